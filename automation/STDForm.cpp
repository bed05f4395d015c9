// The statistics window: its controls, the buttons and closing.
#include "automation/STDForm.h"

#include "automation/PhaseStatistics.h"
#include "automation/ScriptInterpreter.h"
#include "automation/ScriptMeasurementsSetup.h"
#include "automation/SpecialMeasForm.h"
#include "platform/forminstance.h"
#include "platform/waits.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// About 3210 twips at 15 twips per pixel.
constexpr int kScriptWindowTop = 214;

// The object name set here is what findChild and style sheets match on.
QGroupBox* frame(const QString& caption, const char* name, QWidget* parent)
{
    auto* f = new QGroupBox(caption, parent);
    f->setObjectName(QLatin1String(name));
    return f;
}

QLabel* valueLabel(const char* name, QWidget* parent)
{
    // Value labels start at "0.000" and are at least 90 pixels wide, so the frames keep their size
    // before the first measurement.
    auto* l = new QLabel(QStringLiteral("0.000"), parent);
    l->setObjectName(QLatin1String(name));
    l->setAlignment(Qt::AlignCenter);
    l->setMinimumWidth(90);
    return l;
}

QTextEdit* darkBox(const char* name, QWidget* parent)
{
    auto* box = new QTextEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setReadOnly(true);
    box->setLineWrapMode(QTextEdit::NoWrap);
    // Tab stops every 40 pixels line up the tab-separated fields that showMeasurement writes.
    box->setTabStopDistance(40);
    // The lines are written in white.
    QPalette p = box->palette();
    // Dark blue background with white default text.
    p.setColor(QPalette::Base, QColor(0, 0, 64));
    p.setColor(QPalette::Text, Qt::white);
    box->setPalette(p);
    return box;
}

// One value group: a frame with a caption holding one label.
QGroupBox* valueFrame(const QString& caption, const char* name, QLabel* label, QWidget* parent)
{
    QGroupBox* f = frame(caption, name, parent);
    auto* v = new QVBoxLayout(f);
    // The label was created with the window as parent; setParent moves it into its frame.
    label->setParent(f);
    v->addWidget(label);
    return f;
}

}  // namespace

STDForm::STDForm(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("STDForm"));
    setWindowTitle(QStringLiteral("Complex Trace"));
    // Closing this window does not count toward ending the application.
    setAttribute(Qt::WA_QuitOnClose, false);
    buildControls();
    // The unit switch divides by piValue, so piValue must be set before a unit is clicked.
    // setChecked(true) in buildControls runs before the toggled connections exist, so no
    // conversion runs while piValue is still 0.
    piValue = PhaseStatistics::kPi;
}

// Removes this window from FormInstance's record as it is destroyed.
STDForm::~STDForm() { platform::FormInstance<STDForm>::forget(this); }

void STDForm::buildControls()
{
    // All controls are children of this window and are deleted with it; they must exist before the
    // grid below places them.
    cmdExecute = new QPushButton(style()->standardIcon(QStyle::SP_MediaPlay), QStringLiteral("Execute"), this);
    cmdExecute->setObjectName(QStringLiteral("cmdExecute"));
    cmdStop = new QPushButton(QStringLiteral("Stop"), this);
    cmdStop->setObjectName(QStringLiteral("cmdStop"));
    cmdClear = new QPushButton(QStringLiteral("Clear"), this);
    cmdClear->setObjectName(QStringLiteral("cmdClear"));
    Label1 = new QLabel(QStringLiteral("Reference Measurement:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    refMeasBox = darkBox("refMeasBox", this);
    refMeasBox->setFixedHeight(64);
    rtfReceive = darkBox("rtfReceive", this);

    lblMeanLevel = valueLabel("lblMeanLevel", this);
    lblStdLevel = valueLabel("lblStdLevel", this);
    lblMeanPhase = valueLabel("lblMeanPhase", this);
    lblStdPhase = valueLabel("lblStdPhase", this);
    Frame5 = frame(QStringLiteral("Level"), "Frame5", this);
    // The level frames sit side by side inside Frame5, and the phase frames and unit buttons
    // inside Frame6.
    Frame1 = valueFrame(QStringLiteral("Mean Value"), "Frame1", lblMeanLevel, Frame5);
    Frame2 = valueFrame(QStringLiteral("Standard Deviation"), "Frame2", lblStdLevel, Frame5);
    auto* level = new QHBoxLayout(Frame5);
    level->addWidget(Frame1);
    level->addWidget(Frame2);
    Frame6 = frame(QStringLiteral("Phase"), "Frame6", this);
    Frame3 = valueFrame(QStringLiteral("Mean Value"), "Frame3", lblMeanPhase, Frame6);
    frameStdPhase = valueFrame(QStringLiteral("Standard Deviation"), "frameStdPhase", lblStdPhase, Frame6);
    optRadians = new QRadioButton(QStringLiteral("Radians"), Frame6);
    optRadians->setObjectName(QStringLiteral("optRadians"));
    optDegrees = new QRadioButton(QStringLiteral("Degrees"), Frame6);
    optDegrees->setObjectName(QStringLiteral("optDegrees"));
    // Degrees is the starting unit; showMeasurement and the results read optRadians again at each
    // use.
    optDegrees->setChecked(true);
    auto* units = new QVBoxLayout;
    units->addWidget(optRadians);
    units->addWidget(optDegrees);
    auto* phase = new QHBoxLayout(Frame6);
    phase->addWidget(Frame3);
    phase->addWidget(frameStdPhase);
    phase->addLayout(units);
    // Frame4's caption is its own name; the frame holds the countdown of remaining passes.
    Frame4 = frame(QStringLiteral("Frame4"), "Frame4", this);
    lblAvgCount = new QLabel(Frame4);
    lblAvgCount->setObjectName(QStringLiteral("lblAvgCount"));
    lblAvgCount->setAlignment(Qt::AlignCenter);
    lblAvgCount->setMinimumWidth(40);
    (new QVBoxLayout(Frame4))->addWidget(lblAvgCount);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0, 1, 4);
    grid->addWidget(refMeasBox, 1, 0, 1, 4);
    grid->addWidget(rtfReceive, 2, 0, 1, 4);
    grid->addWidget(Frame5, 3, 0);
    grid->addWidget(Frame6, 3, 1, 1, 2);
    grid->addWidget(Frame4, 3, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdExecute);
    buttons->addWidget(cmdStop);
    buttons->addWidget(cmdClear);
    buttons->addStretch();
    grid->addLayout(buttons, 4, 0, 1, 4);
    // Only the measurement box row grows when the window is resized.
    grid->setRowStretch(2, 1);
    resize(760, 420);

    connect(cmdExecute, &QPushButton::clicked, this, &STDForm::cmdExecute_Click);
    connect(cmdStop, &QPushButton::clicked, this, &STDForm::cmdStop_Click);
    connect(cmdClear, &QPushButton::clicked, this, &STDForm::cmdClear_Click);
    // Choosing the unit already selected converts nothing.
    connect(optDegrees, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            optDegrees_Click();
    });
    connect(optRadians, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            optRadians_Click();
    });
}

void STDForm::cmdExecute_Click()
{
    // The wait cursor is set and events are pumped so that the cursor shows before the run. The
    // run may keep this handler busy for the whole script. Execute stays disabled meanwhile, so it
    // cannot be started again from inside itself.
    setCursor(Qt::WaitCursor);
    platform::pumpEvents();
    cmdExecute->setEnabled(false);
    // attachedScriptRun() may be null; then only the cursor and the button change.
    if (ScriptInterpreter* run = attachedScriptRun())
        run->cmdExecute_Click();
    unsetCursor();
    cmdExecute->setEnabled(true);
}

void STDForm::cmdStop_Click()
{
    if (ScriptInterpreter* run = attachedScriptRun())
        run->cmdStop_Click();
    // The run is asked to stop first, then the Stop button is disabled.
    cmdStop->setEnabled(false);
}

void STDForm::clearMeasurements()
{
    rtfReceive->clear();
    refMeasBox->clear();
    if (ScriptInterpreter* run = attachedScriptRun())
        run->ctraceMeasurementNo = 0;
}

void STDForm::cmdClear_Click() { clearMeasurements(); }

void STDForm::closeEvent(QCloseEvent* event)
{
    SpecialMeasForm& script = specialMeasForm();
    // Keeps the script window's x position and moves it to y 214.
    script.move(script.x(), kScriptWindowTop);
    // Closing empties both boxes and restarts the count, so the first measurement after reopening
    // is a new reference.
    clearMeasurements();
    QWidget::closeEvent(event);
}

STDForm& stdForm() { return platform::FormInstance<STDForm>::get(); }
// Lets callers check for the window without creating it.
bool stdFormExists() { return platform::FormInstance<STDForm>::exists(); }
