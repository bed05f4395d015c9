// The measurement-mode keys, their option buttons and PRESET. A mode key
// switches the instrument with "MEAS,n" and opens the mode's menu; an option
// button that becomes checked, by the user or by code, runs its mode key.
// Checking the option from within a mode key runs that key once more, nested:
// it finds its mode current and repeats only the layout (and the fill), so
// the outcome is that of a single run.
#include "frontpanel/ControllerForm.h"
#include "link/KVX3Variables.h"
#include "link/KVXBas.h"
#include "link/MainForm.h"
#include "link/common/Numeric.h"
#include "menus/PanelAction.h"
#include "menus/PanelMessages.h"
#include "platform/graph/CWGraph.h"
#include "platform/graph/CWGraphItems.h"
#include "platform/waits.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <array>

namespace {

struct ModeKey {
    qint16 mode;
    qint16 menuId;
    const char* setting;
    // Soft keys 0 to 4; an empty caption hides the key.
    std::array<const char*, 5> captions;
    const char* fillName;  // nullptr: the menu is filled by its soft keys
    qint64 settleMs;  // the instrument's pause after a successful switch
    const char* failure;
};

using S = ControllerFormState;

const ModeKey kTrack{
    S::TRACKINGGENERATOR,
    S::TRACKINGGEN,
    "MEAS,2",
    {"TRANS\r\nCAL", "REFLECT\r\nCAL", "TRANSM\r\nVECT CAL", "REFLECT\r\nVECT CAL", "TRACGEN\r\nLEVEL"},
    nullptr,
    0,
    "Tracking Generator Mode unsuccessful"};
const ModeKey kPower{S::POWERSENSOR,
                     S::POWER,
                     "MEAS,3",
                     {"POWER", "FREQ", "POWER-\r\nREF", "MEAS\r\nTIME", "REFL\r\nLEVEL"},
                     nullptr,
                     2500,
                     "Power Sensor Mode unsuccessful"};
const ModeKey kChnPwr{S::CHANNELPOWER,
                      S::CHNPOWER,
                      "MEAS,4",
                      {"CHN\r\nPOWER", "CHN\r\nPWRSTD", "CHN\r\nPWRUNIT", "CHN\r\nPWRBW", "LEVEL\r\nADJ"},
                      "CHANNELPOWER",
                      0,
                      "Channer Power Mode unsuccessful"};
const ModeKey kOccBW{S::OCCBANDWIDTH,
                     S::OCCBW,
                     "MEAS,5",
                     {"OCCUP\r\nBW", "OCCBW\r\nSTD", "OCCBW\r\nCHNBW", "LVL\r\nADJ", ""},
                     "OCCBANDWIDTH",
                     2000,
                     "Occupied Bandwidth Mode unsuccessful"};
const ModeKey kTDMA{S::TDMAPOWERMODE,
                    S::TDMA,
                    "MEAS,6",
                    {"TDMA\r\nPOWER", "TDMA\r\nPWRSTD", "MEAS\r\nTIME", "LVL\r\nADJ", ""},
                    "TDMAPOWER",
                    0,
                    "TDMA Power unsuccessful"};
const ModeKey kDistFault{S::DISTTOFAULTMEASURE,
                         S::DISTFAULT,
                         "MEAS,7",
                         {"CABLE\r\nMODEL", "CABLE\r\nLEN", "DTF\r\nMODE", "LEN\r\nUNIT", ""},
                         "DTF",
                         0,
                         "Distance to Fault Mode unsuccessful"};

// Every path of a key ends with the default pointer, early exits included; a
// nested key's end shows the default as well, so nothing saved is restored.
class DefaultPointerOnExit {
public:
    explicit DefaultPointerOnExit(ControllerForm& form) : m_form(form) {}
    ~DefaultPointerOnExit() { m_form.setBusyPointer(false); }
    DefaultPointerOnExit(const DefaultPointerOnExit&) = delete;
    DefaultPointerOnExit& operator=(const DefaultPointerOnExit&) = delete;

private:
    ControllerForm& m_form;
};

void showFailure(const char* text)
{
    platform::showMessageBox(QString::fromLatin1(text), platform::MsgIcon::Exclamation);
}

QRadioButton* optionOf(ControllerForm& f, qint16 mode)
{
    const std::array<QRadioButton*, 7> options{f.AnalyzerCheck,     f.TrackingGenCheck, f.PowerSensorCheck,
                                               f.ChannelPowerCheck, f.OccBWCheck,       f.TDMAPowerCheck,
                                               f.DistFaultCheck};
    return mode >= S::ANALYZER && mode <= S::DISTTOFAULTMEASURE ? options[std::size_t(mode - S::ANALYZER)] : nullptr;
}

void layOut(ControllerForm& f, const ModeKey& key)
{
    f.InitForm(key.menuId);
    for (int i = 0; i < 5; ++i) {
        const QString caption = QString::fromLatin1(key.captions[std::size_t(i)]);
        if (caption.isEmpty())
            f.SoftKey[std::size_t(i)]->hide();
        else
            f.setSoftKeyCaption(i, caption);
    }
    f.SetTextFieldsAndFrames(key.menuId);
}

// The mode is in effect: mode, range and unit, then the option (which runs
// this key once more, nested).
void enterMode(ControllerForm& f, const ModeKey& key)
{
    f.InstrumentMode = key.mode;
    KVX3Variables::Settings.RangeIndex = 0;
    KVX3Variables::Settings.LevelUnit = 0;
    optionOf(f, key.mode)->setChecked(true);
}

// Channel power, occupied bandwidth, TDMA power and distance to fault: the
// switch may run while the connection sequence is still connecting, and the
// menu is filled after it.
void runFullModeKey(ControllerForm& f, const ModeKey& key)
{
    if (f.ContinuosLoopActive) {
        PanelMessages::showExitContinuousView();
        return;
    }
    if (PanelAction::nestedUserEvent())
        return;
    PanelAction::Scope action;
    layOut(f, key);
    if (!mainForm().IsConnecting && !f.isConnected) {
        PanelMessages::showConnectFirst();
        return;
    }
    DefaultPointerOnExit pointer(f);
    f.setBusyPointer(true);
    platform::pumpEvents();
    if (f.InstrumentMode != key.mode) {
        if (!KVXBas::SendSetCommand(QString::fromLatin1(key.setting))) {
            showFailure(key.failure);
            f.setBusyPointer(false);
            platform::pumpEvents();
            return;
        }
        if (key.settleMs > 0)
            platform::sleepMs(key.settleMs);
    }
    enterMode(f, key);
    if (!f.ContinuosLoopActive && f.isConnected)
        f.FillTextFields(QString::fromLatin1(key.fillName));
    f.setBusyPointer(false);
    platform::pumpEvents();
}

// Tracking generator and power sensor: their menus are filled by their soft
// keys, so a current mode only lays the menu out.
void runShortModeKey(ControllerForm& f, const ModeKey& key)
{
    if (f.ContinuosLoopActive) {
        PanelMessages::showExitContinuousView();
        return;
    }
    if (PanelAction::nestedUserEvent())
        return;
    PanelAction::Scope action;
    DefaultPointerOnExit pointer(f);
    layOut(f, key);
    if (f.InstrumentMode == key.mode)
        return;
    if (!f.isConnected) {
        PanelMessages::showConnectFirst();
        return;
    }
    f.setBusyPointer(true);
    platform::pumpEvents();
    if (KVXBas::SendSetCommand(QString::fromLatin1(key.setting))) {
        if (key.settleMs > 0)
            platform::sleepMs(key.settleMs);
        enterMode(f, key);
    } else {
        showFailure(key.failure);
    }
    f.setBusyPointer(false);
    platform::pumpEvents();
}

}  // namespace

void ControllerForm::TrackButton_Click() { runShortModeKey(*this, kTrack); }

void ControllerForm::PwrButton_Click()
{
    // This key ends without a message when anything after its first test
    // fails.
    try {
        runShortModeKey(*this, kPower);
    } catch (...) {
        setBusyPointer(false);
    }
}

void ControllerForm::ChnPwrButton_Click() { runFullModeKey(*this, kChnPwr); }
void ControllerForm::OccBWButton_Click() { runFullModeKey(*this, kOccBW); }
void ControllerForm::TDMAButton_Click() { runFullModeKey(*this, kTDMA); }
void ControllerForm::DistFaultButton_Click() { runFullModeKey(*this, kDistFault); }

void ControllerForm::AnalyzerButton_Click()
{
    if (InstrumentMode == ANALYZER)
        return;
    if (ContinuosLoopActive) {
        PanelMessages::showExitContinuousView();
        return;
    }
    if (PanelAction::nestedUserEvent())
        return;
    PanelAction::Scope action;
    DefaultPointerOnExit pointer(*this);
    // The FREQ key lets this switch leave the power-sensor mode.
    KVX3Variables::Settings.ModeSwitchPending = true;
    FrequencyButton_Click();
    if (!isConnected) {
        PanelMessages::showConnectFirst();
        // FREQ stays laid out, but no menu counts as open.
        State = 0;
        return;
    }
    setBusyPointer(true);
    platform::pumpEvents();
    if (KVXBas::SendSetCommand(QStringLiteral("MEAS,1"))) {
        InstrumentMode = ANALYZER;
        AnalyzerCheck->setChecked(true);
    } else {
        showFailure("Analyzer Mode unsuccessful");
    }
    setBusyPointer(false);
    platform::pumpEvents();
}

void ControllerForm::ResetButton_Click()
{
    if (ContinuosLoopActive) {
        PanelMessages::showExitContinuousView();
        return;
    }
    // Without a link the preset would fail in the protocol layer (or wait
    // out a dead link) and leave nothing preset.
    if (!isConnected) {
        PanelMessages::showConnectFirst();
        return;
    }
    if (PanelAction::nestedUserEvent())
        return;
    PanelAction::Scope action;
    DefaultPointerOnExit pointer(*this);
    setBusyPointer(true);
    platform::pumpEvents();
    // A preset the instrument did not take must not show preset values the
    // instrument lacks.
    if (!KVXBas::SendCmdCommand(QStringLiteral("PRESET")))
        return;

    InstrumentSettings& s = KVX3Variables::Settings;
    s.CenterFrequency = 1.5E9;
    s.Span = 3E9;
    s.FrequencyOffset = 0.1;
    s.MarkerModeText = QStringLiteral("0");
    s.MeasModeText = QStringLiteral("0");
    s.ReferenceLevel = -20;
    s.ReferenceLevelOffset = 0;
    s.RangeIndex = 0;
    s.LevelUnit = 0;
    s.RBWIndex = 0;
    s.VBWIndex = 0;
    s.RFInput = 0;
    s.SweepContinuous = 1;
    s.TriggerSource = 0;
    s.TraceMode = 0;
    s.TraceDetector = 0;
    SingleSweepModeActive = false;

    // A ticked box runs its handler, which switches that marker off.
    MarkerCheckBox->setChecked(false);
    DeltaCheckBox->setChecked(false);
    // An exclusive group ignores unchecking its checked button.
    modeGroup->setExclusive(false);
    PowerSensorCheck->setChecked(false);
    ChannelPowerCheck->setChecked(false);
    modeGroup->setExclusive(true);
    if (CWAnnotation* trigger = CWGraph1->Annotations(QStringLiteral("Trigger")))
        trigger->setVisible(0);

    AnalyzerButton_Click();
    FrequencyButton_Click();

    auto hz = [](double v) { return Numeric::FormatValueWithUnit(v, QStringLiteral("Hz"), QString(), true, false, 0); };
    SoftTextBox[0]->setText(hz(s.CenterFrequency));
    SoftTextBox[1]->setText(hz(s.Span));
    SoftTextBox[2]->setText(hz(s.CenterFrequency - s.Span / 2));
    SoftTextBox[3]->setText(hz(s.CenterFrequency + s.Span / 2));
    SoftTextBox[4]->setText(hz(0));
    CFLabel->setText(QStringLiteral("Center: ") + hz(s.CenterFrequency));
    SpanLabel->setText(QStringLiteral("Span: ") + hz(s.Span));
    setBusyPointer(false);
    platform::pumpEvents();
}

void ControllerForm::connectModeHandlers()
{
    connect(AnalyzerButton, &QPushButton::clicked, this, &ControllerForm::AnalyzerButton_Click);
    connect(TrackButton, &QToolButton::clicked, this, &ControllerForm::TrackButton_Click);
    connect(PwrButton, &QPushButton::clicked, this, &ControllerForm::PwrButton_Click);
    connect(ChnPwrButton, &QPushButton::clicked, this, &ControllerForm::ChnPwrButton_Click);
    connect(OccBWButton, &QPushButton::clicked, this, &ControllerForm::OccBWButton_Click);
    connect(TDMAButton, &QPushButton::clicked, this, &ControllerForm::TDMAButton_Click);
    connect(DistFaultButton, &QPushButton::clicked, this, &ControllerForm::DistFaultButton_Click);
    connect(ResetButton, &QPushButton::clicked, this, &ControllerForm::ResetButton_Click);
    // Checks made by code must run the mode keys too: toggled, never clicked.
    connect(modeGroup, &QButtonGroup::idToggled, this, &ControllerForm::modeOptionToggled);
}
