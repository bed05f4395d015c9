/*
 * Puts the protocol layer on a link for one test. Every constructor first calls prepare, which
 * resets the settings record, the front panel and KVXBas's input flags, and swaps the recording
 * window and the fixture's socket into KVXBas, keeping the previous ones. The link then comes up
 * as serial COM3 at 19200 through a port map, or as a loopback TCP connection. The destructor
 * restores the kept window and socket, closes both transports, stops the peer and resets state
 * again.
 */
#include "tests/support/kvxlinkfixture.h"

#include "frontpanel/ControllerForm.h"
#include "link/KVX3Variables.h"
#include "platform/waits.h"

namespace testsupport {

KvxLinkFixture::KvxLinkFixture(bool tcp, PeerCore& peer) : m_tcp(tcp)
{
    prepare();
    if (tcp) {
        // The server is built first so its port exists before the program connects to it.
        auto server = std::make_unique<TcpPeer>(peer);
        const quint16 port = server->port();
        m_peer = std::move(server);
        connectTcp(port);
    } else {
        // The port map must exist before the PtyPeer takes its pty and before openSerial opens
        // COM3.
        m_com = std::make_unique<PortMapFixture>(3);
        m_peer = std::make_unique<PtyPeer>(m_com->pty(), peer);
        openSerial();
    }
}

KvxLinkFixture::KvxLinkFixture(quint16 port) : m_tcp(true)
{
    prepare();
    connectTcp(port);
}

void KvxLinkFixture::connectTcp(quint16 port)
{
    controllerForm().ConnectionState = ControllerForm::TCPCON;
    m_socket.Connect(QStringLiteral("127.0.0.1"), port);
    // Waits up to 3000 ms while pumping events; the result is not checked here, so tests confirm
    // the link with ready().
    platform::waitUntil([&] { return m_socket.State() == platform::SocketControl::sckConnected; }, 3000);
}

KvxLinkFixture::KvxLinkFixture() : m_tcp(false)
{
    prepare();
    m_com = std::make_unique<PortMapFixture>(3);
    openSerial();
}

void KvxLinkFixture::prepare()
{
    KVX3Variables::Settings = InstrumentSettings{};
    controllerForm().resetState();
    KVXBas::InputBuffer.clear();
    KVXBas::NoAnswer = false;
    KVXBas::DataArrived = false;
    KVX3Variables::Settings.RemoteModeActive = true;
    controllerForm().isConnected = true;
    m_previousWindow = KVXBas::connectionWindow();
    KVXBas::setConnectionWindow(&m_window);
    m_previousSocket = KVXBas::tcpSocket();
    KVXBas::setTCPSocket(&m_socket);
}

void KvxLinkFixture::openSerial()
{
    controllerForm().ConnectionState = ControllerForm::DIRECTCON;
    KVXBas::OpenInstrumentComPort(3, 19200);
}

KvxLinkFixture::~KvxLinkFixture()
{
    KVXBas::setConnectionWindow(m_previousWindow);
    KVXBas::setTCPSocket(m_previousSocket);
    m_socket.Close();
    m_window.port.setPortOpen(false);
    m_peer.reset();
    controllerForm().resetState();
    KVX3Variables::Settings = InstrumentSettings{};
}

bool KvxLinkFixture::ready() const
{
    // Serial counts as ready only with the port open and the window marked connected, which the
    // protocol layer sets through setIsConnectedToPort.
    return m_tcp ? m_socket.State() == platform::SocketControl::sckConnected
                 : m_window.port.PortOpen() && m_window.connectedToPort;
}

QString KvxLinkFixture::debugText() { return KVXBas::debugText(); }

}  // namespace testsupport
