// The TCP client dialog and its connection sequence.
#include "link/TCPConnectionForm.h"

#include "link/ConnectionPanel.h"
#include "link/KVX3Variables.h"
#include "link/MainForm.h"
#include "link/common/StringOp.h"
#include "platform/apperror.h"
#include "platform/forminstance.h"
#include "platform/keycodes.h"
#include "platform/messagebox.h"
#include "platform/runtime/VbRuntime.h"
#include "platform/settingsstore.h"
#include "platform/socketcontrol.h"
#include "platform/timerlib.h"
#include "platform/waits.h"
#include "services/HelpContextIds.h"
#include "services/HelpFile.h"
#include "services/HelpKeyFilter.h"
#include "services/RoboHelp_CSH.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Poll interval of the connect and probe loops; each wait pumps events, so Quit and other input
// stay live.
constexpr int kPollMs = 10;

// Values come back as stored, as typed; they are checked only when Connect is pressed.
QString stored(const char* key)
{
    return platform::GetSetting(QLatin1String(MainFormKeys::App), QLatin1String(TCPConnectionKeys::Section),
                                QLatin1String(key));
}

void store(const char* key, const QString& value)
{
    platform::SaveSetting(QLatin1String(MainFormKeys::App), QLatin1String(TCPConnectionKeys::Section),
                          QLatin1String(key), value);
}

// The port of the text, or 0 when it is no port number (1 to 65535).
int portOf(const QString& text)
{
    // Example: "502" gives 502; "0" and "70000" give 0, as does text IsNumberText rejects or that
    // does not convert to a 32-bit value.
    if (!StringOp::IsNumberText(text))
        return 0;
    const std::optional<qint32> port = vb::ToInt32(vb::Val(vb::Trim(text)));
    return port && *port >= 1 && *port <= 65535 ? *port : 0;
}
}  // namespace

// Lays out address and port rows, the two buttons, and a read-only status line across both
// columns, then wires the buttons to their handlers.
TCPConnectionForm::TCPConnectionForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TCPConnectionForm"));
    setWindowTitle(QStringLiteral("TCP/IP Connection"));
    IPAdressLabel = new QLabel(QStringLiteral("IP Adress:"), this);
    IPAdressTextBox = new QLineEdit(this);
    RemotePortLabel = new QLabel(QStringLiteral("Remote Port:"), this);
    RemotePortTextBox = new QLineEdit(this);
    ConnectTCPButton = new QPushButton(QStringLiteral("Connect"), this);
    QuitTCPButton = new QPushButton(QStringLiteral("Quit"), this);
    IDTextBox = new QLineEdit(this);
    IDTextBox->setReadOnly(true);
    IPAdressTextBox->setObjectName(QStringLiteral("IPAdressTextBox"));
    RemotePortTextBox->setObjectName(QStringLiteral("RemotePortTextBox"));
    ConnectTCPButton->setObjectName(QStringLiteral("ConnectTCPButton"));
    QuitTCPButton->setObjectName(QStringLiteral("QuitTCPButton"));
    IDTextBox->setObjectName(QStringLiteral("IDTextBox"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(IPAdressLabel, 0, 0);
    grid->addWidget(IPAdressTextBox, 0, 1);
    grid->addWidget(RemotePortLabel, 1, 0);
    grid->addWidget(RemotePortTextBox, 1, 1);
    grid->addWidget(ConnectTCPButton, 2, 0);
    grid->addWidget(QuitTCPButton, 2, 1);
    grid->addWidget(IDTextBox, 3, 0, 1, 2);
    connect(ConnectTCPButton, &QPushButton::clicked, this, &TCPConnectionForm::ConnectTCPButton_Click);
    connect(QuitTCPButton, &QPushButton::clicked, this, &TCPConnectionForm::QuitTCPButton_Click);
    // The filter always passes F1 to the address field's handler, so both watched fields open the
    // same help topic.
    auto* help = new HelpKeyFilter([this] { IPAdressTextBox_KeyDown(platform::KeyF1, 0); }, this);
    help->watch(IPAdressTextBox);
    help->watch(RemotePortTextBox);
}

// Unregisters this dialog from FormInstance, which tcpConnectionForm and tcpConnectionFormExists
// consult.
TCPConnectionForm::~TCPConnectionForm() { platform::FormInstance<TCPConnectionForm>::forget(this); }

// Fills both fields from the stored settings; m_loaded makes showModal run this once.
void TCPConnectionForm::Form_Load()
{
    m_loaded = true;
    IPAdressTextBox->setText(stored(TCPConnectionKeys::RemoteIP));
    RemotePortTextBox->setText(stored(TCPConnectionKeys::RemotePort));
}

void TCPConnectionForm::showModal()
{
    if (!m_loaded)
        Form_Load();
    // A call while the dialog is already showing returns at once instead of nesting a second modal
    // loop.
    if (!isVisible())
        exec();
}

void TCPConnectionForm::IPAdressTextBox_KeyDown(int keyCode, int /*shift*/)
{
    if (keyCode != platform::KeyF1)
        return;
    RoboHelp_CSH launcher;
    qint32 command = RoboHelp_CSH::HH_HELP_CONTEXT;
    launcher.RH_ShowHelp(this, HelpFile::PanelcastHelpFile(), command, HelpContextIds::TcpClient);
}

// Throws AppError when there is no socket. Otherwise it closes any earlier state, connects, and
// polls the state every kPollMs until sckConnected (true) or an end (false).
bool TCPConnectionForm::connectSocket(const QString& host, int port)
{
    platform::SocketControl* socket = KVXBas::tcpSocket();
    if (!socket)
        throw platform::AppError(10057, QStringLiteral("TCPConnectionForm"), QStringLiteral("No socket"));
    if (socket->State() != platform::SocketControl::sckClosed)
        socket->Close();
    socket->setProtocol(platform::SocketControl::sckTCPProtocol);
    KVXBas::forgetLostLink();
    socket->Connect(host, port);
    // The timeout counts from the Connect call, but it is checked only while the state is
    // sckConnecting.
    const platform::StopWatch connecting;
    while (socket->State() != platform::SocketControl::sckConnected) {
        // Quit, a peer that closes at once and a connect that never ends stop
        // the attempt with the socket closed; an error state is kept.
        if (m_quit) {
            socket->Close();
            return false;
        }
        switch (socket->State()) {
        case platform::SocketControl::sckConnecting:
            IDTextBox->setText(QStringLiteral("CONNECTING..."));
            if (connecting.Elapsed() > kConnectTimeoutMs) {
                IDTextBox->setText(QStringLiteral("TCP Socket Error."));
                socket->Close();
                return false;
            }
            break;
        case platform::SocketControl::sckClosing:
            IDTextBox->setText(QStringLiteral("Remote host is closing the connection."));
            socket->Close();
            return false;
        case platform::SocketControl::sckError: IDTextBox->setText(QStringLiteral("TCP Socket Error.")); return false;
        // Any other state just waits another poll interval.
        default: break;
        }
        platform::pumpEventsFor(kPollMs);
    }
    IDTextBox->setText(QStringLiteral("CONNECTED"));
    return true;
}

// Checks the port and stores both fields. It starts the main timer and connects, then sends a CR
// and waits up to kProbeTimeoutMs for any byte. On an answer it consumes the reply, runs
// InitConnection and may read the first trace. m_attempting is cleared on each exit shown.
void TCPConnectionForm::ConnectTCPButton_Click()
{
    // The loops below pump events; a second press would close the socket
    // under the running attempt.
    if (m_attempting)
        return;
    const int port = portOf(RemotePortTextBox->text());
    // An invalid port stops before anything is stored, so stored values always carry a valid port.
    if (port == 0) {
        unsetCursor();
        platform::showMessageBox(QStringLiteral("Please enter a valid TCP port!"));
        return;
    }
    m_attempting = true;
    // Cleared per attempt, so a Quit from an earlier attempt does not end this one.
    m_quit = false;
    KVX3Variables::Settings.CancelPressed = false;
    MainForm& window = mainForm();
    try {
        store(TCPConnectionKeys::RemoteIP, IPAdressTextBox->text());
        store(TCPConnectionKeys::RemotePort, RemotePortTextBox->text());
        window.InitTimer(QStringLiteral("start"));
        const QString host = vb::Trim(IPAdressTextBox->text());
        if (!connectSocket(host, port)) {
            m_attempting = false;
            return;
        }
        IDTextBox->setText(QStringLiteral("CONNECTED to ") + host + QLatin1Char(':')
                           + vb::Trim(RemotePortTextBox->text()));
        platform::SocketControl* socket = KVXBas::tcpSocket();
        // Reset here, so the probe's timeout counts from the CR being sent.
        KVX3Variables::Settings.StopWatch.Reset();
        socket->SendData(QByteArray("\r"));
        QByteArray probe;
        while (!m_quit) {
            // PeekData leaves the bytes in the socket; the loop only waits for something to
            // arrive.
            probe = socket->PeekData();
            if (!probe.isEmpty() || KVX3Variables::Settings.StopWatch.Elapsed() > kProbeTimeoutMs)
                break;
            // When waitForInput returns a negative value, the loop waits through pumpEventsFor
            // instead, still paced at kPollMs.
            if (socket->waitForInput(kPollMs) < 0)
                platform::pumpEventsFor(kPollMs);
            else
                platform::pumpEvents();
        }
        if (probe.isEmpty()) {
            // A Quit during the probe ends quietly; only a timeout shows the message.
            if (!m_quit)
                platform::showMessageBox(QStringLiteral("No V&D KVX3 found at the specified adress!"),
                                         platform::MsgIcon::Information, platform::MsgButtons::OK,
                                         QStringLiteral("No KVX3 found"));
            window.InitTimer(QStringLiteral("stop"));
            m_attempting = false;
            return;
        }
        // The answer to the CR is read out and dropped, so InitConnection starts from empty input.
        socket->GetData();
        window.InitConnection();
        hide();
        ConnectionPanel& panel = connectionPanel();
        // No trace read follows a failed identification or a power sensor.
        if (panel.linkState().isConnected && panel.instrumentMode() != PanelIds::POWERSENSOR)
            panel.readFirstTrace();
    } catch (const platform::AppError&) {
        // An AppError from any step stops the main timer and ends the attempt without a message.
        window.InitTimer(QStringLiteral("stop"));
    }
    m_attempting = false;
}

// Hides the dialog and clears the link's error flag. During an attempt it only raises m_quit:
// closing the socket here would pull it from under the loops polling it.
void TCPConnectionForm::QuitTCPButton_Click()
{
    hide();
    connectionPanel().linkState().ErrorFlag = false;
    if (m_attempting) {
        // The running attempt closes the socket and ends.
        m_quit = true;
    } else if (platform::SocketControl* socket = KVXBas::tcpSocket();
               socket && socket->State() == platform::SocketControl::sckOpen) {
        socket->Close();
    }
    IDTextBox->clear();
}

TCPConnectionForm& tcpConnectionForm() { return platform::FormInstance<TCPConnectionForm>::get(); }

bool tcpConnectionFormExists() { return platform::FormInstance<TCPConnectionForm>::exists(); }
