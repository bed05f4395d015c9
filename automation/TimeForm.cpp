// The recording window and the start of a recording.
#include "automation/TimeForm.h"

#include "frontpanel/ControllerForm.h"
#include "frontpanel/FileOps.h"
#include "link/KVX3Variables.h"
#include "platform/forminstance.h"
#include "platform/formregistry.h"
#include "platform/keycodes.h"
#include "platform/messagebox.h"
#include "platform/runtime/VbRuntime.h"
#include "platform/timerlib.h"
#include "services/HelpContextIds.h"
#include "services/HelpFile.h"
#include "services/HelpKeyFilter.h"
#include "services/RoboHelp_CSH.h"

#include <QAction>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace {
// One name serves as the object name and as the key for the shutdown registration.
const char kName[] = "TimeForm";
}

// Builds the frame's grid with the icon spanning both rows of column 0 and the start button under
// the "seconds" label. Form_Load comes last so that it finds the label already built.
TimeForm::TimeForm(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QLatin1String(kName));
    setWindowTitle(QStringLiteral("Record Time Interval"));
    // A closing recording window does not count towards quitting the application.
    setAttribute(Qt::WA_QuitOnClose, false);
    Frame1 = new QGroupBox(this);
    Image1 = new QLabel(Frame1);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(32, 32));
    lblRecText = new QLabel(Frame1);
    TimeIntervalBox = new QLineEdit(Frame1);
    Label2 = new QLabel(QStringLiteral("seconds"), Frame1);
    SubmitTimeButton = new QPushButton(Frame1);
    SubmitTimeButton->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    SubmitTimeButton->setToolTip(QStringLiteral("Start recording"));
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Image1->setObjectName(QStringLiteral("Image1"));
    lblRecText->setObjectName(QStringLiteral("lblRecText"));
    TimeIntervalBox->setObjectName(QStringLiteral("TimeIntervalBox"));
    Label2->setObjectName(QStringLiteral("Label2"));
    SubmitTimeButton->setObjectName(QStringLiteral("SubmitTimeButton"));
    auto* grid = new QGridLayout(Frame1);
    grid->addWidget(Image1, 0, 0, 2, 1);
    grid->addWidget(lblRecText, 0, 1);
    grid->addWidget(TimeIntervalBox, 0, 2);
    grid->addWidget(Label2, 0, 3);
    grid->addWidget(SubmitTimeButton, 1, 3);
    auto* outer = new QGridLayout(this);
    outer->addWidget(Frame1, 0, 0);
    connect(SubmitTimeButton, &QPushButton::clicked, this, &TimeForm::SubmitTimeButton_Click);
    // F1 in the interval box opens the same help as the key handler below.
    auto* help = new HelpKeyFilter([this] { TimeIntervalBox_KeyDown(platform::KeyF1, 0); }, this);
    help->watch(TimeIntervalBox);
    platform::registerForm(QLatin1String(kName), [this] { Form_Unload(); });
    Form_Load();
}

TimeForm::~TimeForm()
{
    platform::unregisterForm(QLatin1String(kName));
    platform::FormInstance<TimeForm>::forget(this);
}

// Deletes any earlier timer first (a no-op on the first load), so repeated loads keep a single
// timer. The new timer is disabled, so nothing ticks before a start.
void TimeForm::Form_Load()
{
    lblRecText->setText(KVX3Variables::Settings.ExtTriggerActive ? QStringLiteral("Timeout (ExtTrigger): ")
                                                                 : QStringLiteral("Record data every"));
    delete X;
    X = new platform::TimerObject(this);
    X->setEnabled(false);
    X->setHandler([this](qint32 ms) { X_Timer(ms); });
    m_tickCount = 0;
}

void TimeForm::TimeIntervalBox_KeyDown(int keyCode, int /*shift*/)
{
    // Only F1 acts here; the shift state is ignored.
    if (keyCode != platform::KeyF1)
        return;
    RoboHelp_CSH launcher;
    qint32 command = RoboHelp_CSH::HH_HELP_CONTEXT;
    launcher.RH_ShowHelp(this, HelpFile::PanelcastHelpFile(), command, HelpContextIds::Recording);
}

// Order matters: the entry and the flag are set first, then the file name is asked for. Only then
// is the value checked, and the file is created last.
void TimeForm::SubmitTimeButton_Click()
{
    ControllerForm& f = controllerForm();
    if (f.RecordData->isChecked())
        return;
    f.RecordData->setChecked(true);
    f.RecordDataFlag = true;
    const QString name = FileOps::ShowSaveDataFileDialog(f.CommonDialog1, 4, QStringLiteral("ControllerForm"), &f);
    // Cancel returns an empty name: the start is undone quietly. The front panel's buttons are
    // untouched at this point, so nothing needs putting back.
    if (name.isEmpty()) {
        failStart(QString(), QString());
        return;
    }
    f.DataFileName = name;
    f.PlayContinuousButton->hide();
    f.StopButton->show();
    hide();
    // The value is checked before the file is created, so a refused start
    // does not empty a file the user already had.
    const double seconds = vb::Val(TimeIntervalBox->text());
    const bool timed = !KVX3Variables::Settings.ExtTriggerActive;
    // Only the timed case scales to milliseconds. A trigger time-out stays in seconds: "2.5" gives
    // 2500 ms timed, while "10" under external trigger waits 10 s.
    const std::optional<qint32> value = vb::ToInt32(timed ? seconds * 1000 : seconds);
    // Empty when the result does not fit a qint32, e.g. 3,000,000 seconds timed, which is 3e9 ms.
    if (!value) {
        failStart(name, QStringLiteral("Overflow"));
        return;
    }
    // The timer object fires nothing at 0 ms or less: such a recording
    // would only look as if it ran.
    if (timed && *value < 1) {
        failStart(name, QStringLiteral("The interval must be at least 1 ms."));
        return;
    }
    // Truncate empties any existing file of that name; the front panel's reads then append one
    // trace each.
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        failStart(name, file.errorString());
        return;
    }
    file.close();
    // Timed recording returns at once and the ticks drive it. The triggered loop runs right here
    // and returns only when it ends.
    if (timed) {
        X->setInterval(*value);
        X->setEnabled(true);
        f.PlayContinuousButton->setEnabled(false);
    } else {
        RecordExtTrigger(*value, false);
    }
}

void TimeForm::failStart(const QString& file, const QString& reason)
{
    ControllerForm& f = controllerForm();
    f.RecordData->setChecked(false);
    f.RecordDataFlag = false;
    hide();
    // Without a reason the play and stop buttons stay as the caller left them.
    if (reason.isEmpty())
        return;
    f.StopButton->hide();
    f.PlayContinuousButton->show();
    f.PlayContinuousButton->setEnabled(true);
    platform::showMessageBox(QStringLiteral("The recording into ") + file + QStringLiteral(" could not start:\r\n")
                                 + reason,
                             platform::MsgIcon::Exclamation);
}

// Every caller shares the one window that FormInstance keeps.
TimeForm& timeForm() { return platform::FormInstance<TimeForm>::get(); }
bool timeFormExists() { return platform::FormInstance<TimeForm>::exists(); }
