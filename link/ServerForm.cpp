// The relay server window: controls, loading, listening, cancel and close.
#include "link/ServerForm.h"

#include "link/MainForm.h"
#include "link/RelayServerPanel.h"
#include "link/common/RS232Ops.h"
#include "link/common/StringOp.h"
#include "link/common/TCPIPOps.h"
#include "link/common/WireContract.h"
#include "platform/apperror.h"
#include "platform/forminstance.h"
#include "platform/formregistry.h"
#include "platform/keycodes.h"
#include "platform/messagebox.h"
#include "platform/runtime/VbRuntime.h"
#include "platform/serialcontrol.h"
#include "platform/settingsstore.h"
#include "platform/socketcontrol.h"
#include "platform/waits.h"
#include "services/HelpContextIds.h"
#include "services/HelpFile.h"
#include "services/HelpKeyFilter.h"
#include "services/RoboHelp_CSH.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace {

// Reads a key of the ServerForm section under the main program's name, passing fallback as the
// default.
QString stored(const char* key, const QString& fallback = QString())
{
    return platform::GetSetting(QLatin1String(MainFormKeys::App), QLatin1String(ServerFormKeys::Section),
                                QLatin1String(key), fallback);
}

// A stored list index: read with Val, negative counts as 0, past the end
// selects the first entry; an empty list gets no selection.
void selectStoredIndex(QComboBox* list, const QString& text)
{
    if (list->count() == 0)
        return;
    // With five entries, '3' selects index 3, '2.7' index 2, and both '-1' and '7' index 0.
    const double v = vb::Val(text);
    int index = v < 0 ? 0 : (v < list->count() ? static_cast<int>(v) : 0);
    list->setCurrentIndex(index);
}

}  // namespace

// Widgets are built in code. The client row and the instrument marker stay hidden until a relay
// shows them, and the cancel button starts as Cancel.
ServerForm::ServerForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ServerForm"));
    setWindowTitle(QLatin1String(kStoppedCaption));
    SystemCommPort = new platform::SerialControl(this);
    TCPSocket = new platform::SocketControl(this);

    COMList = new QComboBox(this);
    BaudList = new QComboBox(this);
    chkBaudRate = new QCheckBox(QStringLiteral("Check Baud Rate Compatibility"), this);
    localPortTextBox = new QLineEdit(QLatin1String(WireContract::RELAY_DEFAULT_PORT), this);
    localIPTextBox = new QLineEdit(this);
    localIPTextBox->setReadOnly(true);
    txtClientIP = new QLineEdit(this);
    txtClientIP->setReadOnly(true);
    lblClient = new QLabel(QStringLiteral("Client:"), this);
    picConnected = new QLabel(QStringLiteral("KVX:"), this);
    cmdConnect = new QPushButton(this);
    cmdCancel = new QPushButton(this);
    COMList->setObjectName(QStringLiteral("COMList"));
    BaudList->setObjectName(QStringLiteral("BaudList"));
    chkBaudRate->setObjectName(QStringLiteral("chkBaudRate"));
    localPortTextBox->setObjectName(QStringLiteral("localPortTextBox"));
    localIPTextBox->setObjectName(QStringLiteral("localIPTextBox"));
    txtClientIP->setObjectName(QStringLiteral("txtClientIP"));
    lblClient->setObjectName(QStringLiteral("lblClient"));
    picConnected->setObjectName(QStringLiteral("picConnected"));
    cmdConnect->setObjectName(QStringLiteral("cmdConnect"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    txtClientIP->hide();
    lblClient->hide();
    picConnected->hide();

    auto* com = new QGroupBox(QStringLiteral("COM Settings"), this);
    auto* comGrid = new QGridLayout(com);
    comGrid->addWidget(new QLabel(QStringLiteral("KVX Com Port:"), com), 0, 0);
    comGrid->addWidget(COMList, 0, 1);
    comGrid->addWidget(new QLabel(QStringLiteral("KVX Baud Rate:"), com), 1, 0);
    comGrid->addWidget(BaudList, 1, 1);
    comGrid->addWidget(chkBaudRate, 2, 0, 1, 2);
    auto* tcp = new QGroupBox(QStringLiteral("TCP Settings"), this);
    auto* tcpGrid = new QGridLayout(tcp);
    tcpGrid->addWidget(new QLabel(QStringLiteral("Listener port:"), tcp), 0, 0);
    tcpGrid->addWidget(localPortTextBox, 0, 1);
    tcpGrid->addWidget(new QLabel(QStringLiteral("Local IP:"), tcp), 1, 0);
    tcpGrid->addWidget(localIPTextBox, 1, 1);
    tcpGrid->addWidget(lblClient, 2, 0);
    tcpGrid->addWidget(txtClientIP, 2, 1);
    auto* grid = new QGridLayout(this);
    grid->addWidget(com, 0, 0, 1, 2);
    grid->addWidget(tcp, 1, 0, 1, 2);
    grid->addWidget(picConnected, 2, 0, 1, 2);
    grid->addWidget(cmdConnect, 3, 0);
    grid->addWidget(cmdCancel, 3, 1);
    cmdConnect->setText(QStringLiteral("Connect"));
    setCancelPicture(QStringLiteral("cancel"));

    connect(cmdConnect, &QPushButton::clicked, this, &ServerForm::cmdConnect_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &ServerForm::cmdCancel_Click);
    connect(TCPSocket, &platform::SocketControl::ConnectionRequest, this, &ServerForm::TCPSocket_ConnectionRequest);
    connect(TCPSocket, &platform::SocketControl::DataArrival, this, &ServerForm::TCPSocket_DataArrival);
    connect(TCPSocket, &platform::SocketControl::CloseEvent, this, &ServerForm::TCPSocket_Close);
    connect(SystemCommPort, &platform::SerialControl::OnComm, this, &ServerForm::SystemCommPort_OnComm);
    // F1 on the window, or on any child that exists at this point, opens the relay help through
    // the port box's key handler.
    auto* help = new HelpKeyFilter([this] { localPortTextBox_KeyDown(platform::KeyF1, 0); }, this);
    help->watch(this);
    for (QWidget* w : findChildren<QWidget*>())
        help->watch(w);
}

// Clears the single-instance slot, so the next serverForm() call builds and loads a new window.
ServerForm::~ServerForm() { platform::FormInstance<ServerForm>::forget(this); }

void ServerForm::Form_Load()
{
    // The front panel's caption is kept, to be put back when the relay is cancelled or the window
    // closes.
    m_mainCaption = relayServerPanel().caption();
    // The local address box is refilled on each load from the socket's own address.
    localIPTextBox->setText(TCPSocket->LocalIP());
    CommPorts.clear();
    RS232Ops::EnumerateSerialPorts(CommPorts);
    COMList->clear();
    // COMList was just cleared, so on every load it is refilled from the port enumeration and
    // starts on the first port.
    if (COMList->count() == 0)
        COMList->addItems(CommPorts);
    if (COMList->count() > 0)
        COMList->setCurrentIndex(0);
    // The rates are added only once, with 19200 preselected before the stored index applies.
    if (BaudList->count() == 0) {
        BaudList->addItems({QStringLiteral("9600"), QStringLiteral("19200"), QStringLiteral("38400"),
                            QStringLiteral("57600"), QStringLiteral("115200")});
        BaudList->setCurrentIndex(1);
    }
    localPortTextBox->setText(stored(ServerFormKeys::LocalTCPPort, QLatin1String(WireContract::RELAY_DEFAULT_PORT)));
    // The stored indexes apply only after both lists are filled.
    selectStoredIndex(COMList, stored(ServerFormKeys::COMPort, QStringLiteral("COM1")));
    selectStoredIndex(BaudList, stored(ServerFormKeys::BaudRate, QStringLiteral("19200")));
    // With Run on Startup checked, the relay starts straight from the load.
    if (relayServerPanel().runOnStartup())
        cmdConnect_Click();
}

bool ServerForm::StartTCPServer()
{
    // Any text that IsNumberText rejects stops the start with a message; listenForClients may
    // still raise on the port or on the stored address.
    if (!StringOp::IsNumberText(localPortTextBox->text())) {
        platform::pumpEvents();
        platform::showMessageBox(QStringLiteral("Please enter a valid TCP port!"));
        return false;
    }
    listenForClients();
    // The front panel and this window then both show the host name and the port.
    setCaptions(QStringLiteral("Panelcast Server TCP/IP: ") + TCPSocket->LocalHostName() + QStringLiteral(": ")
                + localPortTextBox->text());
    return true;
}

void ServerForm::listenForClients()
{
    // An empty stored address listens on every address. One that QHostAddress cannot parse raises
    // AppError 5 before any listening starts.
    const QString address = vb::Trim(stored(ServerFormKeys::ListenAddress));
    QHostAddress host(QHostAddress::Any);
    if (!address.isEmpty() && !host.setAddress(address))
        throw platform::AppError(5, QStringLiteral("ServerForm"),
                                 QStringLiteral("Invalid listening address: ") + address);
    // StartListening gets the port as text, together with the chosen host address.
    TCPIPOps::StartListening(*TCPSocket, localPortTextBox->text(), host);
}

bool ServerForm::clientAllowed(const QString& address) const
{
    // A list with a comma comes back joined with commas; blanks also part.
    const QStringList allowed =
        stored(ServerFormKeys::AllowedClients).split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
    if (allowed.isEmpty())
        return true;
    const QHostAddress client(address);
    for (const QString& entry : allowed)
        if (QHostAddress(entry).isEqual(client, QHostAddress::ConvertV4MappedToIPv4))
            return true;
    return false;
}

void ServerForm::setCaptions(const QString& caption)
{
    // Both captions change together; cmdCancel_Click restores only the front panel's caption, from
    // m_mainCaption.
    relayServerPanel().setCaption(caption);
    setWindowTitle(caption);
}

void ServerForm::hideClient()
{
    lblClient->hide();
    txtClientIP->hide();
    txtClientIP->clear();
    fitToContents();
}

void ServerForm::fitToContents()
{
    // A frame tells the window its new size only when events run; asked
    // before that, the window would keep the room of the rows just hidden.
    for (QGroupBox* frame : findChildren<QGroupBox*>())
        frame->updateGeometry();
    adjustSize();
}

void ServerForm::showStopped()
{
    setWindowTitle(QLatin1String(kStoppedCaption));
    hideClient();
}

void ServerForm::setCancelPicture(const QString& picture)
{
    m_cancelPicture = picture;
    // Any picture other than 'disconnect' labels the button Cancel.
    cmdCancel->setText(picture == QLatin1String("disconnect") ? QStringLiteral("Disconnect")
                                                              : QStringLiteral("Cancel"));
}

void ServerForm::CloseCommPort() { RS232Ops::ClosePortIfOpen(*SystemCommPort); }

// When a relay is connected, Cancel closes the port and the socket; otherwise it only hides the
// window. In both cases the front panel's caption returns and the window shows its stopped state.
void ServerForm::cmdCancel_Click()
{
    if (m_serverConnected) {
        CloseCommPort();
        TCPIPOps::CloseSocket(*TCPSocket);
        setCancelPicture(QStringLiteral("cancel"));
    } else {
        hide();
    }
    m_serverConnected = false;
    relayServerPanel().setCaption(m_mainCaption);
    // Before the client's row goes, so that the window gives back the room
    // of both.
    picConnected->hide();
    showStopped();
    // A start still running enables it again when it ends.
    if (!m_starting)
        cmdConnect->setEnabled(true);
}

bool ServerForm::Form_Unload()
{
    // Anything but Yes keeps the window open. In server mode the program ends at once. Otherwise
    // the front panel gets its caption back, and the window is either destroyed after this handler
    // or marked for the running start to close.
    const platform::MsgAnswer answer = platform::showMessageBox(
        QStringLiteral("Are you sure you want to close Panelcast Server\r\nand disconnect client computer?"),
        platform::MsgIcon::Question, platform::MsgButtons::YesNo, windowTitle());
    if (answer != platform::MsgAnswer::Yes)
        return false;
    RelayServerPanel& panel = relayServerPanel();
    if (panel.serverMode()) {
        panel.endProgram();
        return true;
    }
    panel.setCaption(m_mainCaption);
    // Destroying the window closes port and socket; a hidden one would go on
    // relaying. A start pumping events below this handler ends first.
    if (m_starting)
        m_closeRequested = true;
    else
        deleteLater();
    return true;
}

void ServerForm::closeEvent(QCloseEvent* event)
{
    // While the application quits, the window closes without the question.
    if (platform::isQuitting() || Form_Unload())
        event->accept();
    else
        event->ignore();
}

void ServerForm::reject() { close(); }

void ServerForm::localPortTextBox_KeyDown(int keyCode, int /*shift*/)
{
    if (keyCode != platform::KeyF1)
        return;
    RoboHelp_CSH launcher;
    qint32 command = RoboHelp_CSH::HH_HELP_CONTEXT;
    // HelpContextIds::RelayServer picks the topic in the Panelcast help file.
    launcher.RH_ShowHelp(this, HelpFile::PanelcastHelpFile(), command, HelpContextIds::RelayServer);
}

ServerForm& serverForm()
{
    // The slot is set before Form_Load runs: a start inside the load pumps
    // events, and a tick or click that refers to the window meanwhile must
    // find this one.
    if (platform::FormInstance<ServerForm>::exists())
        return platform::FormInstance<ServerForm>::get();
    // get() creates the window when the slot is empty, so Form_Load runs only on this first
    // creation.
    ServerForm& form = platform::FormInstance<ServerForm>::get();
    form.Form_Load();
    return form;
}

// Reports the slot without creating the window, unlike serverForm().
bool serverFormExists() { return platform::FormInstance<ServerForm>::exists(); }
