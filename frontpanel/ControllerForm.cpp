/*
 * Builds the front panel window and ties it to the rest of the program. Construction creates the
 * controls and menus, wires every handler, and registers the window with the protocol layer and as
 * the connection panel. Destruction undoes each registration that still points at this window. The
 * window is reached as a single instance through controllerForm(), and resetState restores its two
 * state bases. Keys and graph events are wired here, but their handlers sit in other folders.
 */
#include "frontpanel/ControllerForm.h"

#include "frontpanel/MeasurementWindows.h"
#include "link/DeviceSetup.h"
#include "link/KVXBas.h"
#include "link/ManualCommandTerminal.h"
#include "platform/backcolor.h"
#include "platform/forminstance.h"
#include "platform/graph/CWGraph.h"
#include "platform/keycodes.h"
#include "platform/lockablecombobox.h"
#include "platform/richtext/DisplayLines.h"
#include "platform/timerlib.h"
#include "platform/waits.h"
#include "platform/windowpaintpacer.h"
#include "services/HelpContextIds.h"
#include "services/HelpKeyFilter.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

ControllerForm::ControllerForm(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("ControllerForm"));
    // Closing this window does not quit the application by itself. endProgram is the path that
    // ends the event loop, and tests can swap it.
    setAttribute(Qt::WA_QuitOnClose, false);
    endProgram = [](int code) { QCoreApplication::exit(code); };
    // The controls must exist before the menus and the wiring that connect to them, and the
    // terminal below takes controls built here.
    buildControls();
    buildMenus();
    connectHandlers();
    connectConnectionMenu();
    connectFileMenu();
    new ManualCommandTerminal(ManualCommandText, SendButton, ManualCommandTextAnsw, LocalButton, this);
    KVXBas::setFrontPanel(this);
    setConnectionPanel(this);
    // Traces arrive faster than the screen shows them; the panel's buttons
    // change state around every read.
    new platform::WindowPaintPacer(this);
}

ControllerForm::~ControllerForm()
{
    // The protocol layer must not keep a socket that is going away.
    if (KVXBas::tcpSocket() == TCPSocket)
        KVXBas::setTCPSocket(nullptr);
    if (KVXBas::frontPanel() == this)
        KVXBas::setFrontPanel(nullptr);
    if (&connectionPanel() == this)
        setConnectionPanel(nullptr);
    platform::FormInstance<ControllerForm>::forget(this);
}

void ControllerForm::resetState()
{
    // Assigning default-constructed bases resets only the state parts; widgets and private members
    // such as m_lastLaidOutMenu keep their values.
    static_cast<ControllerFormState&>(*this) = ControllerFormState{};
    static_cast<TraceReadState&>(*this) = TraceReadState{};
}

void ControllerForm::showDebugLine(const QString& text)
{
    // Peer text may be one very long line: laid out whole it would freeze the
    // window, so the box shows it in blocks of bounded length.
    DebugTextBox->clear();
    QTextCursor cursor(DebugTextBox->document());
    DisplayLines::insertText(cursor, text, QTextCharFormat());
}

void ControllerForm::setBusyPointer(bool busy)
{
    if (busy)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

QString ControllerForm::remoteLocalCaption() const { return OnOffButton->text(); }

void ControllerForm::setRemoteLocalCaption(const QString& caption) { OnOffButton->setText(caption); }

void ControllerForm::connectHandlers()
{
    connect(ExitObject, &QAction::triggered, this, &ControllerForm::ExitObject_Click);
    connect(HelpHelp, &QAction::triggered, this, &ControllerForm::HelpHelp_Click);
    connect(About, &QAction::triggered, this, &ControllerForm::About_Click);
    connect(Disconnect, &QAction::triggered, this, &ControllerForm::Disconnect_Click);
    connect(UtilityTrouble, &QAction::triggered, this, &ControllerForm::UtilityTrouble_Click);
    connect(UtilityGraphSettings, &QAction::triggered, this, &ControllerForm::UtilityGraphSettings_Click);
    connect(UtilityServer, &QAction::triggered, this, &ControllerForm::UtilityServer_Click);
    connect(SetDevice, &QAction::triggered, this, [] { DeviceSetup::SetDevice_Click(); });
    connect(UtilityStartup, &QAction::triggered, this, [this](bool checked) {
        // The action has flipped its own mark; the handler decides by the
        // mark as it was and sets it itself.
        UtilityStartup->setChecked(!checked);
        UtilityStartup_Click();
    });
    connect(OnOffButton, &QPushButton::clicked, this, &ControllerForm::OnOffButton_Click);
    connect(cmdSpecial, &QPushButton::clicked, this, &ControllerForm::cmdSpecial_Click);
    connect(CWGraph1, &CWGraph::KeyDown, this, &ControllerForm::CWGraph1_KeyDown);
    connect(CWGraph1, &CWGraph::CursorChange, this, &ControllerForm::ShowCursorReadout);
    connectMenuHandlers();
    connectModeHandlers();
    connectMarkerHandlers();
    connectTraceHandlers();
    // The clock handler ignores the value the timer passes.
    UpNow->setHandler([this](qint32) { UpNow_Timer(); });
    auto* help = new HelpKeyFilter([this] { ShowHelpTopic(HelpContextIds::FrontPanel); }, this);
    // Every control in the list shares one filter, so F1 on any of them opens the front panel
    // topic.
    for (QWidget* w : helpKeyControls())
        help->watch(w);
}

QList<QWidget*> ControllerForm::helpKeyControls() const
{
    QList<QWidget*> list{AmplitudeButton,      AnalyzerButton,   BWButton,       ChnPwrButton,   DeltaCheckBox,
                         FrequencyButton,      MarkerButton,     MarkerCheckBox, MarkPkButton,   MarkToCentButton,
                         MarkToRefButton,      MeasButton,       MinPeakButton,  NextPeakButton, OccBWButton,
                         PlayContinuousButton, PlaySingleButton, PwrButton,      SendButton,     SpanButton,
                         SweepButton,          TDMAButton,       TraceButton,    TrackButton};
    // Appends all five soft keys after the 24 named controls.
    for (QPushButton* k : SoftKey)
        list.append(k);
    return list;
}

void ControllerForm::CWGraph1_KeyDown(int keyCode, int /*shift*/)
{
    // Other keys and the shift state are ignored.
    if (keyCode == platform::KeyF1)
        ShowHelpTopic(HelpContextIds::FrontPanel);
}

void ControllerForm::cmdSpecial_Click()
{
    isSpecMeas = true;
    measurementWindows().showSpecialMeasurements();
}

ControllerForm& controllerForm() { return platform::FormInstance<ControllerForm>::get(); }

bool controllerFormExists() { return platform::FormInstance<ControllerForm>::exists(); }
