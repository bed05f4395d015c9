// What the connection sequences change on the front panel, and the
// Connection menu's and link buttons' handlers.
#include "frontpanel/ControllerForm.h"
#include "frontpanel/ProgramInfo.h"
#include "link/ConnectionMenu.h"
#include "platform/formsdate.h"
#include "platform/graph/CWGraph.h"
#include "platform/timerlib.h"
#include "services/DebugIf.h"

#include <QAction>
#include <QButtonGroup>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

// These checks keep the form's state numbers equal to the panel ids, so a value of one can be
// passed where the other is expected.
static_assert(ControllerFormState::Freq == PanelIds::Freq);
static_assert(ControllerFormState::ANALYZER == PanelIds::ANALYZER);
static_assert(ControllerFormState::TRACKINGGENERATOR == PanelIds::TRACKINGGENERATOR);
static_assert(ControllerFormState::POWERSENSOR == PanelIds::POWERSENSOR);
static_assert(ControllerFormState::CHANNELPOWER == PanelIds::CHANNELPOWER);
static_assert(ControllerFormState::OCCBANDWIDTH == PanelIds::OCCBANDWIDTH);
static_assert(ControllerFormState::TDMAPOWERMODE == PanelIds::TDMAPOWERMODE);
static_assert(ControllerFormState::DISTTOFAULTMEASURE == PanelIds::DISTTOFAULTMEASURE);

void ControllerForm::connectConnectionMenu()
{
    // The six connection types are menu actions and fire on triggered. Immediate connect and
    // Command1 are push buttons and fire on clicked.
    connect(Direct, &QAction::triggered, this, &ConnectionMenu::Direct_Click);
    connect(Modem, &QAction::triggered, this, &ConnectionMenu::Modem_Click);
    connect(GSM, &QAction::triggered, this, &ConnectionMenu::GSM_Click);
    connect(ModemToGSM, &QAction::triggered, this, &ConnectionMenu::ModemToGSM_Click);
    connect(GSMToModem, &QAction::triggered, this, &ConnectionMenu::GSMToModem_Click);
    connect(TCPConnection, &QAction::triggered, this, &ConnectionMenu::TCPConnection_Click);
    connect(ImmConnect, &QPushButton::clicked, this, &ConnectionMenu::ImmConnect_Click);
    connect(Command1, &QPushButton::clicked, this, &ConnectionMenu::Command1_Click);
}

void ControllerForm::hideImmediateConnect() { ImmConnect->hide(); }

void ControllerForm::startClock()
{
    // The start time is taken before UpNow is enabled.
    StartT = platform::formsNow();
    UpNow->setEnabled(true);
}

void ControllerForm::stopClock() { UpNow->setEnabled(false); }

void ControllerForm::showClockZero() { TimeLabel->setText(QStringLiteral("00:00:00")); }

void ControllerForm::deselectModeOptions()
{
    // An exclusive group ignores unchecking its checked button.
    modeGroup->setExclusive(false);
    // Only these five mode buttons are unchecked. AnalyzerCheck and TrackingGenCheck keep their
    // state.
    for (QRadioButton* b : {PowerSensorCheck, ChannelPowerCheck, OccBWCheck, TDMAPowerCheck, DistFaultCheck})
        b->setChecked(false);
    modeGroup->setExclusive(true);
}

void ControllerForm::checkModeOption(qint16 mode)
{
    // The array's order follows the mode numbers from ANALYZER upward. For example, a mode equal
    // to ANALYZER picks index 0 (AnalyzerCheck), and ANALYZER + 1 picks TrackingGenCheck.
    QRadioButton* buttons[] = {AnalyzerCheck, TrackingGenCheck, PowerSensorCheck, ChannelPowerCheck,
                               OccBWCheck,    TDMAPowerCheck,   DistFaultCheck};
    // A mode outside ANALYZER..DISTTOFAULTMEASURE checks nothing and leaves every button as it
    // was.
    if (mode >= ANALYZER && mode <= DISTTOFAULTMEASURE)
        buttons[mode - ANALYZER]->setChecked(true);
}

void ControllerForm::setCenterLabel(const QString& text) { CFLabel->setText(text); }

void ControllerForm::setSpanLabel(const QString& text) { SpanLabel->setText(text); }

void ControllerForm::showConnected()
{
    // SetDevice stays disabled while connected; setConnectedMenus(false) enables it again.
    SetDevice->setEnabled(false);
    ConnectedPic->show();
    // Whatever menu was open before, every way of connecting ends in the
    // FREQ menu as its key lays it out: a layout alone would leave the keys
    // the previous menu hid hidden and its hard key lit.
    layOutHardKeyMenu(Freq);
    Picture3->show();
    // STAT is recomputed on each call from the upper-cased command line. With BUTTON on the
    // command line, the immediate-connect button is hidden once connected.
    DebugIt->STAT = ProgramInfo::commandLineUpper().contains(QLatin1String("BUTTON"));
    if (DebugIt->STAT)
        ImmConnect->hide();
}

void ControllerForm::setConnectedMenus(bool connected)
{
    Disconnect->setEnabled(connected);
    RecordData->setEnabled(connected);
    // Connecting enables SaveCurrentView but leaves SetDevice as it is. Disconnecting enables
    // SetDevice but leaves SaveCurrentView enabled.
    if (connected)
        SaveCurrentView->setEnabled(true);
    else
        SetDevice->setEnabled(true);
    // The connection-type entries are usable only while disconnected, so a second connection
    // cannot be started over a live one.
    for (QAction* entry : {Direct, Modem, GSM, GSMToModem, ModemToGSM, TCPConnection})
        entry->setEnabled(!connected);
}

void ControllerForm::hideOnlinePicture() { Picture3->hide(); }

void ControllerForm::showDisconnected()
{
    // Clearing State to 0 means later State checks, such as POWER or TDMA, see no mode.
    State = 0;
    ConnectedPic->hide();
    Picture3->hide();
    DebugIt->STAT = ProgramInfo::commandLineUpper().contains(QLatin1String("BUTTON"));
    if (DebugIt->STAT)
        ImmConnect->show();
    Connection->menuAction()->setVisible(true);
    Utility->menuAction()->setVisible(true);
    // A visible Stop button means a continuous view is running. Clicking it runs StopButton_Click,
    // the handler connected in connectTraceHandlers.
    if (!StopButton->isHidden())
        StopButton->click();
    // The graph goes back to cursor tracking, whatever mode it had while connected.
    CWGraph1->setTrackMode(CWGraph::TrackCursors);
    unsetCursor();
}

void ControllerForm::readFirstTrace()
{
    // Each first-trace read is counted before the read itself, so a read that fails is still
    // counted.
    ++m_firstTraceReads;
    ReadSingleTrace2(false, false, false, false, false);
}
