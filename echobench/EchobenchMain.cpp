/*
 * Builds the main window in code. Fixed-geometry controls, some placed from twips, come first,
 * then menus, object names and signal connections, and finally the first layout. Three layout
 * methods switch which controls are shown and which menu entries are enabled: link choice, serial
 * and TCP. ConnectionMode picks the link that Disconnect closes and that sends use, and
 * isConnected gates sending. Typed text goes out encoded as code page 1252 plus a CR and is
 * logged. Enter in the send box sends through an event filter, and closing the window asks for
 * confirmation before the program exits explicitly.
 */
#include "echobench/EchobenchMain.h"

#include "echobench/DisplayText.h"
#include "echobench/EchobenchAbout.h"
#include "echobench/Form1.h"
#include "echobench/Parser.h"
#include "platform/messagebox.h"
#include "platform/runtime/TextCodec1252.h"
#include "services/HelpContextIds.h"
#include "services/HelpFile.h"
#include "services/RoboHelp_CSH.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTextEdit>

namespace echobench {
namespace {

// Positions of the layout tables are in twips; at 96 dpi 15 twips make one
// pixel.
constexpr int px(int twips) { return twips / 15; }

// Draws a 24x24 status picture on a transparent background: a green tick when connected, a red
// cross otherwise, both with a 4-pixel pen.
QPixmap statusPicture(bool connected)
{
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(connected ? QColor(0, 160, 0) : QColor(200, 0, 0), 4));
    if (connected) {
        p.drawLine(4, 13, 10, 19);
        p.drawLine(10, 19, 20, 5);
    } else {
        p.drawLine(5, 5, 19, 19);
        p.drawLine(19, 5, 5, 19);
    }
    return pm;
}

// Places a caption at x 10 and a 140-pixel box at x 100 on the same top. Both are children of
// parent, so they are destroyed with it, and only the box is returned.
QLineEdit* labelledBox(QWidget* parent, const QString& label, int top)
{
    auto* caption = new QLabel(label, parent);
    caption->setGeometry(10, top, 90, 22);
    auto* box = new QLineEdit(parent);
    box->setGeometry(100, top, 140, 22);
    return box;
}

}  // namespace

// The order matters. nameControls and connectHandlers dereference the pointers set by
// buildControls and buildMenus, and Form_Load sets up a layout that uses all of them.
EchobenchMain::EchobenchMain(QWidget* parent) : QMainWindow(parent)
{
    buildControls();
    buildMenus();
    nameControls();
    connectHandlers();
    Form_Load();
}

void EchobenchMain::nameControls()
{
    // Every pointer here must already be set by buildControls or buildMenus, or setObjectName
    // would be called through null.
    const std::pair<QObject*, const char*> names[] = {
        {dialFrame, "dialFrame"},
        {cmdCom, "cmdCom"},
        {cmdTCP, "cmdTCP"},
        {txtNumber, "txtNumber"},
        {cmdDial, "cmdDial"},
        {cmdResetM, "cmdResetM"},
        {cmdStandBy, "cmdStandBy"},
        {aaFrame, "aaFrame"},
        {aaOnLabel, "aaOnLabel"},
        {aaOffLabel, "aaOffLabel"},
        {frmLocalNet, "frmLocalNet"},
        {txtLocalNetIP, "txtLocalNetIP"},
        {txtLocalNetMask, "txtLocalNetMask"},
        {txtLocalNetPort, "txtLocalNetPort"},
        {frmRemoteNet, "frmRemoteNet"},
        {txtRemoteNetIP, "txtRemoteNetIP"},
        {txtRemoteNetPort, "txtRemoteNetPort"},
        {txtSend, "txtSend"},
        {cmdSend, "cmdSend"},
        {txtReceive, "txtReceive"},
        {DisconnectButton, "DisconnectButton"},
        {listReceive, "listReceive"},
        {cmdSaveLog, "cmdSaveLog"},
        {cmdLoadLog, "cmdLoadLog"},
        {cmdClear, "cmdClear"},
        {ConnectedPic, "ConnectedPic"},
        {picRedCross, "picRedCross"},
        {Label1, "Label1"},
        {Command1, "Command1"},
        {FileSaveLog, "FileSaveLog"},
        {FileLoad, "FileLoad"},
        {FileExit, "FileExit"},
        {ConnectionComm, "ConnectionComm"},
        {ConnectionTCPIP, "ConnectionTCPIP"},
        {ConnectionDisconnect, "ConnectionDisconnect"},
        {UtilitySetDevice, "UtilitySetDevice"},
        {HelpHelp, "HelpHelp"},
        {HelpAbout, "HelpAbout"},
    };
    for (const auto& [object, name] : names)
        object->setObjectName(QString::fromLatin1(name));
}

EchobenchMain::~EchobenchMain() = default;

void EchobenchMain::buildControls()
{
    auto* central = new QWidget(this);
    setCentralWidget(central);
    setWindowTitle(QStringLiteral("Echobench v1.1.0"));
    resize(800, 600);

    dialFrame = new QGroupBox(QStringLiteral("Connection type"), central);
    // px divides with integers, so px(80) is 5 pixels and px(1600) is 106 (1600/15 = 106.67,
    // truncated).
    dialFrame->setGeometry(8, px(80), 250, px(1600));
    cmdCom = new QPushButton(QStringLiteral("COM Port"), dialFrame);
    cmdCom->setToolTip(QStringLiteral("Connection to a com port"));
    cmdTCP = new QPushButton(QStringLiteral("TCP/IP"), dialFrame);
    cmdTCP->setToolTip(QStringLiteral("TCP/IP Connection"));
    txtNumber = new QLineEdit(dialFrame);
    txtNumber->setGeometry(10, 28, 140, 24);
    cmdDial = new QPushButton(QStringLiteral("Dial"), dialFrame);
    cmdDial->setGeometry(158, 26, 80, 26);
    cmdDial->setToolTip(QStringLiteral("Dial a telephone number"));
    cmdResetM = new QPushButton(QStringLiteral("Reset Modem"), central);
    cmdResetM->setGeometry(8, px(2000), 120, 26);
    cmdResetM->setToolTip(QStringLiteral("Reset modem"));
    cmdStandBy = new QPushButton(QStringLiteral("Stand By"), central);
    cmdStandBy->setGeometry(138, px(2000), 120, 26);
    cmdStandBy->setToolTip(QStringLiteral("Set the modem to auto answer"));
    aaFrame = new QGroupBox(QStringLiteral("Auto Answer"), central);
    aaFrame->setGeometry(8, px(2500), 250, 56);
    aaOnLabel = new QLabel(QStringLiteral("ON"), aaFrame);
    aaOnLabel->setGeometry(20, 24, 60, 22);
    aaOffLabel = new QLabel(QStringLiteral("OFF"), aaFrame);
    aaOffLabel->setGeometry(120, 24, 60, 22);

    frmLocalNet = new QGroupBox(QStringLiteral("Local Settings"), central);
    frmLocalNet->setGeometry(8, px(180), 250, 120);
    txtLocalNetIP = labelledBox(frmLocalNet, QStringLiteral("Local IP:"), 26);
    txtLocalNetMask = labelledBox(frmLocalNet, QStringLiteral("Local Subnet:"), 56);
    txtLocalNetPort = labelledBox(frmLocalNet, QStringLiteral("Local Port:"), 86);
    frmRemoteNet = new QGroupBox(QStringLiteral("Remote Settings"), central);
    frmRemoteNet->setGeometry(8, px(3010), 250, 90);
    txtRemoteNetIP = labelledBox(frmRemoteNet, QStringLiteral("Remote IP:"), 26);
    txtRemoteNetPort = labelledBox(frmRemoteNet, QStringLiteral("Remote Port:"), 56);
    // The network boxes only display values and cannot be edited.
    for (QLineEdit* box : {txtLocalNetIP, txtLocalNetMask, txtLocalNetPort, txtRemoteNetIP, txtRemoteNetPort})
        box->setReadOnly(true);

    // The cross gets its geometry from the layout methods, and ShowLinkChoiceLayout sets it first.
    picRedCross = new QLabel(central);
    picRedCross->setPixmap(statusPicture(false));
    // The connected picture covers the cross while a link is up.
    ConnectedPic = new QLabel(central);
    ConnectedPic->setPixmap(statusPicture(true));
    // An opaque background stops the cross beneath from showing through the transparent parts of
    // the tick picture.
    ConnectedPic->setAutoFillBackground(true);
    ConnectedPic->setGeometry(8, px(4200), 24, 24);

    txtSend = new QLineEdit(central);
    txtSend->setToolTip(QStringLiteral("Data to send"));
    txtSend->setGeometry(8, 440, 170, 26);
    cmdSend = new QPushButton(QStringLiteral("Send"), central);
    cmdSend->setToolTip(QStringLiteral("Send data to the remote host"));
    cmdSend->setGeometry(186, 440, 72, 26);
    txtReceive = new QLineEdit(central);
    txtReceive->setToolTip(QStringLiteral("Received Data"));
    txtReceive->setGeometry(8, 474, 250, 26);
    DisconnectButton = new QPushButton(QStringLiteral("Disconnect"), central);
    DisconnectButton->setGeometry(8, 508, 250, 28);

    listReceive = new QTextEdit(central);
    // Pasted text stays plain; the log's formatting comes only from AddText's explicit character
    // formats.
    listReceive->setAcceptRichText(false);
    // Every entry would stay on the undo stack, and the text of the oldest
    // lines with it when they go: the log would keep growing however it is
    // bounded.
    listReceive->setUndoRedoEnabled(false);
    listReceive->setGeometry(270, 8, 520, 500);
    cmdSaveLog = new QPushButton(QStringLiteral("Save Log"), central);
    cmdSaveLog->setToolTip(QStringLiteral("Save the log data into a file"));
    cmdSaveLog->setGeometry(270, 514, 100, 28);
    cmdLoadLog = new QPushButton(QStringLiteral("Load Log"), central);
    cmdLoadLog->setGeometry(378, 514, 100, 28);
    cmdClear = new QPushButton(QStringLiteral("Clear"), central);
    cmdClear->setToolTip(QStringLiteral("Clear the log area"));
    cmdClear->setGeometry(486, 514, 100, 28);

    Label1 = new QLabel(QStringLiteral("VALDANE"), central);
    Label1->setGeometry(600, 514, 100, 28);
    // Opens the Form1 window, created on first click; see Command1_Click.
    Command1 = new QPushButton(QStringLiteral("Command1"), central);
    Command1->setGeometry(700, 514, 90, 28);
}

void EchobenchMain::buildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    FileSaveLog = file->addAction(QStringLiteral("Save Log..."));
    FileLoad = file->addAction(QStringLiteral("Load Log..."));
    FileExit = file->addAction(QStringLiteral("Exit"));
    QMenu* connection = menuBar()->addMenu(QStringLiteral("&Connection"));
    ConnectionComm = connection->addAction(QStringLiteral("COM Port..."));
    ConnectionTCPIP = connection->addAction(QStringLiteral("TCP/IP..."));
    connection->addSeparator();
    ConnectionDisconnect = connection->addAction(QStringLiteral("Disconnect"));
    QMenu* utility = menuBar()->addMenu(QStringLiteral("&Utility"));
    UtilitySetDevice = utility->addAction(QStringLiteral("Set Device"));
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    HelpHelp = help->addAction(QStringLiteral("Help"));
    HelpAbout = help->addAction(QStringLiteral("About"));
}

// Several actions share a slot with a button, so the menu and the button behave the same. The
// event filter feeds typed characters to txtSend_KeyPress.
void EchobenchMain::connectHandlers()
{
    connect(cmdCom, &QPushButton::clicked, this, &EchobenchMain::cmdCom_Click);
    connect(ConnectionComm, &QAction::triggered, this, &EchobenchMain::cmdCom_Click);
    connect(cmdTCP, &QPushButton::clicked, this, &EchobenchMain::cmdTCP_Click);
    connect(ConnectionTCPIP, &QAction::triggered, this, &EchobenchMain::cmdTCP_Click);
    connect(DisconnectButton, &QPushButton::clicked, this, &EchobenchMain::DisconnectButton_Click);
    connect(ConnectionDisconnect, &QAction::triggered, this, &EchobenchMain::ConnectionDisconnect_Click);
    connect(cmdSend, &QPushButton::clicked, this, &EchobenchMain::cmdSend_Click);
    connect(cmdClear, &QPushButton::clicked, this, &EchobenchMain::cmdClear_Click);
    connect(cmdSaveLog, &QPushButton::clicked, this, &EchobenchMain::SaveLog);
    connect(FileSaveLog, &QAction::triggered, this, &EchobenchMain::SaveLog);
    connect(cmdLoadLog, &QPushButton::clicked, this, &EchobenchMain::LoadLog);
    connect(FileLoad, &QAction::triggered, this, &EchobenchMain::LoadLog);
    connect(FileExit, &QAction::triggered, this, &EchobenchMain::FileExit_Click);
    connect(HelpHelp, &QAction::triggered, this, &EchobenchMain::HelpHelp_Click);
    connect(HelpAbout, &QAction::triggered, this, &EchobenchMain::HelpAbout_Click);
    connect(Command1, &QPushButton::clicked, this, &EchobenchMain::Command1_Click);
    connect(UtilitySetDevice, &QAction::triggered, this, &EchobenchMain::UtilitySetDevice_Click);
    connect(cmdDial, &QPushButton::clicked, this, &EchobenchMain::cmdDial_Click);
    connect(cmdResetM, &QPushButton::clicked, this, &EchobenchMain::cmdResetM_Click);
    connect(cmdStandBy, &QPushButton::clicked, this, &EchobenchMain::cmdStandBy_Click);
    // With this filter installed, eventFilter sees each key press in the send box before the box
    // handles it.
    txtSend->installEventFilter(this);
}

void EchobenchMain::Form_Load()
{
    // Disconnect stays disabled until a serial or TCP layout enables it.
    ConnectionDisconnect->setEnabled(false);
    ShowLinkChoiceLayout();
}

void EchobenchMain::ShowLinkChoiceLayout()
{
    // Title and geometry are restored here because ShowSerialLayout changes both.
    dialFrame->setTitle(QStringLiteral("Connection type"));
    dialFrame->setGeometry(8, px(80), 250, px(1600));
    dialFrame->show();
    cmdCom->setGeometry(20, px(500), 210, 28);
    cmdTCP->setGeometry(20, px(1050), 210, 28);
    cmdCom->show();
    cmdTCP->show();
    for (QWidget* w :
         std::initializer_list<QWidget*>{txtNumber, cmdDial, cmdResetM, cmdStandBy, aaFrame, aaOnLabel, aaOffLabel,
                                         frmLocalNet, frmRemoteNet, ConnectedPic, DisconnectButton, cmdSend})
        w->hide();
    // Geometry is reset because ShowTcpLayout moves the cross to px(5500), which is 366 pixels;
    // here it returns to px(4200), which is 280.
    picRedCross->setGeometry(8, px(4200), 24, 24);
    picRedCross->show();
    ConnectionComm->setEnabled(true);
    ConnectionTCPIP->setEnabled(true);
    UtilitySetDevice->setEnabled(true);
    ConnectionDisconnect->setEnabled(false);
}

void EchobenchMain::ShowSerialLayout()
{
    dialFrame->setTitle(QStringLiteral("Dial Number"));
    dialFrame->setGeometry(8, px(780), 250, px(1155));
    dialFrame->show();
    // The tick is moved onto the cross's current position, so the two pictures always share one
    // spot.
    ConnectedPic->move(picRedCross->pos());
    cmdCom->hide();
    cmdTCP->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{txtNumber, cmdDial, cmdResetM, cmdStandBy, aaFrame, aaOnLabel,
                                                      aaOffLabel, ConnectedPic, DisconnectButton, cmdSend})
        w->show();
    // Both auto-answer labels get an opaque background in the button colour of the palette.
    for (QLabel* label : {aaOnLabel, aaOffLabel}) {
        label->setAutoFillBackground(true);
        label->setBackgroundRole(QPalette::Button);
    }
    // While a link layout is shown, the other link choices and Set Device stay disabled until
    // Disconnect restores the choice layout.
    ConnectionComm->setEnabled(false);
    ConnectionTCPIP->setEnabled(false);
    UtilitySetDevice->setEnabled(false);
    ConnectionDisconnect->setEnabled(true);
}

void EchobenchMain::ShowTcpLayout()
{
    dialFrame->hide();
    cmdCom->hide();
    cmdTCP->hide();
    // Local settings go at px(180), which is 12 pixels, and remote settings at px(3010), which is
    // 200.
    frmLocalNet->move(8, px(180));
    frmLocalNet->show();
    frmRemoteNet->move(8, px(3010));
    frmRemoteNet->show();
    picRedCross->move(8, px(5500));
    // The tick follows the cross to its new spot and keeps covering it.
    ConnectedPic->move(picRedCross->pos());
    for (QWidget* w : std::initializer_list<QWidget*>{ConnectedPic, DisconnectButton, cmdSend})
        w->show();
    ConnectionComm->setEnabled(false);
    ConnectionTCPIP->setEnabled(false);
    UtilitySetDevice->setEnabled(false);
    ConnectionDisconnect->setEnabled(true);
}

void EchobenchMain::cmdCom_Click()
{
    // The mode is set before the window opens, so a later Disconnect knows which link to close.
    ConnectionMode = MODEM;
    ShowSerialWindow();
}

void EchobenchMain::cmdTCP_Click()
{
    ConnectionMode = TCPIP;
    ShowTcpWindow();
}

void EchobenchMain::ConnectionDisconnect_Click()
{
    // With neither mode set, no link is closed, but the caption, layout and flag are still reset.
    if (ConnectionMode == TCPIP)
        CloseTcpLink();
    else if (ConnectionMode == MODEM)
        CloseSerialLink();
    ResetCaption();
    ShowLinkChoiceLayout();
    isConnected = false;
}

void EchobenchMain::cmdSend_Click()
{
    if (!isConnected) {
        platform::showMessageBox(QStringLiteral("Please connect to a port first!"), platform::MsgIcon::Information);
        return;
    }
    // The wire's code page, the same one that shows received bytes in the
    // boxes, so a shown answer sent back keeps its bytes.
    const QByteArray bytes = TextCodec1252::encode(txtSend->text()) + '\r';
    // SendOverTcp turns a socket error into false. A mode that is neither TCPIP nor MODEM also
    // gives false, and then nothing is logged.
    const bool sent = ConnectionMode == TCPIP ? SendOverTcp(bytes) : ConnectionMode == MODEM && SendOverSerial(bytes);
    if (!sent)
        return;
    // The log gets a bold "Sent: " line, then the typed text with its carriage returns marked. The
    // trailing "-CR-" stands for the CR that was added to the bytes.
    AddText(QStringLiteral("Sent: "), true, 0, true);
    AddText(Parser::MarkCarriageReturns(txtSend->text()) + QStringLiteral("-CR-"), false, 0, true);
}

bool EchobenchMain::eventFilter(QObject* watched, QEvent* event)
{
    // The forms runtime raises its key-press event for character keys only
    // (Enter and Backspace included); the key always goes on to the box.
    if (watched == txtSend && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Keys without text, such as arrows and modifiers, never reach the handler.
        if (!key->text().isEmpty())
            txtSend_KeyPress(key->text());
    }
    // The event is never consumed here, so the box still receives every key.
    return QMainWindow::eventFilter(watched, event);
}

void EchobenchMain::txtSend_KeyPress(const QString& keyText)
{
    // Any character key shows this box while disconnected, not only Enter.
    if (!isConnected) {
        platform::showMessageBox(QStringLiteral("Please establish a connection first."),
                                 platform::MsgIcon::Information);
        return;
    }
    // Enter arrives as the text "\r". cmdSend_Click checks isConnected again and reads the box as
    // it stands, before this key reaches it.
    if (keyText == QLatin1String("\r"))
        cmdSend_Click();
}

void EchobenchMain::ResetCaption() { setWindowTitle(QStringLiteral("Echobench v1.0.0")); }

void EchobenchMain::FileExit_Click()
{
    // Closing asks the question once, in closeEvent.
    close();
}

void EchobenchMain::closeEvent(QCloseEvent* event)
{
    // The question uses the window title as its caption, and any answer except Yes keeps the
    // window open.
    const auto answer =
        platform::showMessageBox(QStringLiteral("Are you sure you want to close Echobench?"),
                                 platform::MsgIcon::Question, platform::MsgButtons::YesNo, windowTitle());
    if (answer != platform::MsgAnswer::Yes) {
        event->ignore();
        return;
    }
    event->accept();
    // Set before the exit call, so code that runs while the program ends can tell it is closing.
    m_exiting = true;
    // An open modeless test window would keep the last-window-closed quit
    // from coming, so the program ends explicitly; nothing is sent.
    if (m_exit)
        m_exit(0);
    else
        QCoreApplication::exit(0);
}

void EchobenchMain::HelpHelp_Click()
{
    RoboHelp_CSH launcher;
    qint32 command = RoboHelp_CSH::HH_HELP_CONTEXT;
    // Opens the help file at the help-menu context id.
    launcher.RH_ShowHelp(this, HelpFile::EchobenchHelpFile(), command, HelpContextIds::EchobenchHelpMenu);
}

void EchobenchMain::HelpAbout_Click() { showEchobenchAbout(); }

void EchobenchMain::Command1_Click()
{
    // Created once on the first click as a child of this window, then reused. raise brings it in
    // front when it is already open.
    if (!m_form1)
        m_form1 = new Form1(this);
    m_form1->show();
    m_form1->raise();
}

}  // namespace echobench
