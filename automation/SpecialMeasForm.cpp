/*
 * Builds the special-measurement window in code, owns the script interpreter and the panel it
 * drives, and forwards the run buttons and the Step and Save boxes to that interpreter.
 * Construction builds the widgets, connects them and only then applies Form_Load's starting
 * states, which need the widgets to exist. Closing only marks the window closed; the next show
 * returns it to the load state unless the interpreter is still running. The single instance is
 * reached through specialMeasForm().
 */
#include "automation/SpecialMeasForm.h"

#include "automation/ControllerScriptPanel.h"
#include "automation/ScriptInterpreter.h"
#include "frontpanel/ControllerForm.h"
#include "platform/forminstance.h"
#include "platform/programfolder.h"
#include "services/HelpContextIds.h"
#include "services/HelpFile.h"
#include "services/HelpKeyFilter.h"
#include "services/RoboHelp_CSH.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QStyle>

namespace {
const char kTitle[] = "Special Measurement";

QPushButton* pictureButton(const char* name, QStyle::StandardPixmap picture, const char* tip)
{
    auto* b = new QPushButton;
    b->setObjectName(QLatin1String(name));
    b->setIcon(b->style()->standardIcon(picture));
    if (*tip)
        b->setToolTip(QLatin1String(tip));
    return b;
}

QCheckBox* checkBox(const char* name, const char* caption)
{
    auto* c = new QCheckBox(QLatin1String(caption));
    c->setObjectName(QLatin1String(name));
    return c;
}
}  // namespace

// The initialisers follow the members' declared order: the panel first, then the interpreter that
// takes it, then DataFileNameSpec, which binds to the interpreter's string and so needs the
// interpreter built.
SpecialMeasForm::SpecialMeasForm(QWidget* parent)
    : QWidget(parent, Qt::Window), m_panel(std::make_unique<ControllerScriptPanel>()),
      m_interpreter(std::make_unique<ScriptInterpreter>(*this, *m_panel)),
      DataFileNameSpec(m_interpreter->DataFileNameSpec)
{
    setObjectName(QStringLiteral("SpecialMeasForm"));
    // Closing this window never counts toward quitting the application.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QLatin1String(kTitle));
    buildControls();
    connectHandlers();
    Form_Load();
}

SpecialMeasForm::~SpecialMeasForm() { platform::FormInstance<SpecialMeasForm>::forget(this); }

void SpecialMeasForm::setMeasurements(ScriptMeasurements* measurements)
{
    m_interpreter->setMeasurements(measurements);
}

void SpecialMeasForm::setStatistics(ScriptStatisticsWindow* statistics) { m_interpreter->setStatistics(statistics); }

void SpecialMeasForm::buildControls()
{
    lstCommands = new QListWidget;
    lstCommands->setObjectName(QStringLiteral("lstCommands"));
    cmdOpenCommandsFile = pictureButton("cmdOpenCommandsFile", QStyle::SP_DialogOpenButton, "Open a script");
    cmdEdit = pictureButton("cmdEdit", QStyle::SP_FileDialogDetailedView, "Edit the script");
    cmdExecute = pictureButton("cmdExecute", QStyle::SP_MediaPlay, "Run the script");
    // Next, Save and Cancel get no tooltip; pictureButton skips the empty text.
    cmdNext = pictureButton("cmdNext", QStyle::SP_MediaSkipForward, "");
    cmdStop = pictureButton("cmdStop", QStyle::SP_MediaStop, "Stop the execution");
    cmdSave = pictureButton("cmdSave", QStyle::SP_DialogSaveButton, "");
    cmdCancel = pictureButton("cmdCancel", QStyle::SP_DialogCloseButton, "");
    chkWaterfall = checkBox("chkWaterfall", "Waterfall");
    chkStep = checkBox("chkStep", "Step Mode");
    chkSave = checkBox("chkSave", "Save Results");
    chkGetSweep = checkBox("chkGetSweep", "Get Sweep");
    sldSpeed = new QSlider(Qt::Horizontal);
    sldSpeed->setObjectName(QStringLiteral("sldSpeed"));
    sldSpeed->setValue(0);
    cmboSpecialMeasList = new QComboBox;
    cmboSpecialMeasList->setObjectName(QStringLiteral("cmboSpecialMeasList"));
    cmboSpecialMeasList->setPlaceholderText(QStringLiteral("Available Files"));
    Label1 = new QLabel(QStringLiteral("Edit script"));
    Label1->setObjectName(QStringLiteral("Label1"));

    // Four columns: files box on row 0, script lines on row 1, buttons on rows 2 and 3, check
    // boxes on rows 4 and 5, and the speed slider on row 6.
    auto* grid = new QGridLayout(this);
    grid->addWidget(cmboSpecialMeasList, 0, 0, 1, 4);
    grid->addWidget(lstCommands, 1, 0, 1, 4);
    grid->addWidget(cmdOpenCommandsFile, 2, 0);
    grid->addWidget(cmdEdit, 2, 1);
    grid->addWidget(Label1, 2, 2);
    grid->addWidget(cmdSave, 2, 3);
    grid->addWidget(cmdExecute, 3, 0);
    grid->addWidget(cmdNext, 3, 1);
    grid->addWidget(cmdStop, 3, 2);
    grid->addWidget(cmdCancel, 3, 3);
    grid->addWidget(chkWaterfall, 4, 0, 1, 2);
    grid->addWidget(chkStep, 4, 2, 1, 2);
    grid->addWidget(chkSave, 5, 0, 1, 2);
    grid->addWidget(chkGetSweep, 5, 2, 1, 2);
    grid->addWidget(sldSpeed, 6, 0, 1, 4);
}

void SpecialMeasForm::connectHandlers()
{
    connect(cmdOpenCommandsFile, &QPushButton::clicked, this, &SpecialMeasForm::cmdOpenCommandsFile_Click);
    connect(cmdEdit, &QPushButton::clicked, this, &SpecialMeasForm::cmdEdit_Click);
    connect(cmdExecute, &QPushButton::clicked, this, &SpecialMeasForm::cmdExecute_Click);
    connect(cmdNext, &QPushButton::clicked, this, &SpecialMeasForm::cmdNext_Click);
    connect(cmdStop, &QPushButton::clicked, this, &SpecialMeasForm::cmdStop_Click);
    connect(cmdSave, &QPushButton::clicked, this, &SpecialMeasForm::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &SpecialMeasForm::cmdCancel_Click);
    // Changes made by code run the handlers too.
    connect(chkStep, &QCheckBox::toggled, this, [this](bool on) { m_interpreter->chkStep_Click(on); });
    connect(chkSave, &QCheckBox::toggled, this, [this](bool on) { m_interpreter->chkSave_Click(on); });
    // The help key opens the script-window topic from each watched widget. The Save and Cancel
    // buttons, the Get Sweep box, the slider and the files box are not watched.
    auto* help = new HelpKeyFilter([this] { ShowHelpTopic(HelpContextIds::ScriptWindow); }, this);
    for (QWidget* w : QList<QWidget*>{lstCommands, cmdOpenCommandsFile, cmdEdit, cmdExecute, cmdNext, cmdStop, chkSave,
                                      chkStep, chkWaterfall})
        help->watch(w);
}

void SpecialMeasForm::Form_Load()
{
    // Load state: Execute is shown but disabled, Edit is disabled, Stop and Next are hidden, and
    // the slider's range becomes 0 to 10.
    cmdEdit->setEnabled(false);
    cmdExecute->setVisible(true);
    cmdExecute->setEnabled(false);
    cmdStop->setEnabled(false);
    cmdStop->setVisible(false);
    cmdNext->setVisible(false);
    chkStep->setChecked(false);
    sldSpeed->setMaximum(10);
    sldSpeed->setToolTip(QStringLiteral("Set the speed for loading traces."));
}

void SpecialMeasForm::resetToLoadState()
{
    for (QCheckBox* c : {chkWaterfall, chkStep, chkSave, chkGetSweep}) {
        // A fresh window's boxes start unchecked without running handlers.
        const QSignalBlocker block(c);
        c->setChecked(false);
    }
    sldSpeed->setValue(0);
    lstCommands->clear();
    currFileName.clear();
    CurrScriptFile.clear();
    setWindowTitle(QLatin1String(kTitle));
    // The interpreter's window state is reset before Form_Load re-applies the button states.
    m_interpreter->resetWindowState();
    Form_Load();
}

void SpecialMeasForm::cmdExecute_Click() { m_interpreter->cmdExecute_Click(); }
void SpecialMeasForm::cmdStop_Click() { m_interpreter->cmdStop_Click(); }
void SpecialMeasForm::cmdNext_Click() { m_interpreter->cmdNext_Click(); }

void SpecialMeasForm::cmdCancel_Click()
{
    // Cancel clears the controller's record and special-measurement flags and hides the window. It
    // does not set m_closed, so the next show keeps the loaded script.
    chkWaterfall->setChecked(false);
    controllerForm().RecordDataFlag = false;
    hide();
    controllerForm().isSpecMeas = false;
}

void SpecialMeasForm::ShowHelpTopic(qint32 contextId)
{
    RoboHelp_CSH launcher;
    qint32 command = RoboHelp_CSH::HH_HELP_CONTEXT;
    // Failures of the help viewer are not reported.
    launcher.RH_ShowHelp(this, HelpFile::PanelcastHelpFile(), command, contextId);
}

void SpecialMeasForm::closeEvent(QCloseEvent* event)
{
    controllerForm().isSpecMeas = false;
    // The flag makes the next showEvent decide whether to reset.
    m_closed = true;
    QWidget::closeEvent(event);
}

void SpecialMeasForm::showEvent(QShowEvent* event)
{
    if (m_closed) {
        m_closed = false;
        // A run executing inside a handler of this window keeps its state.
        if (!m_interpreter->running())
            resetToLoadState();
    }
    QWidget::showEvent(event);
}

SpecialMeasForm& specialMeasForm() { return platform::FormInstance<SpecialMeasForm>::get(); }
bool specialMeasFormExists() { return platform::FormInstance<SpecialMeasForm>::exists(); }
