#pragma once
// Puts the protocol layer on a real link to a peer core for one test: a
// pseudo-terminal (COM3 through the port map, DIRECTCON) or loopback TCP
// (TCPCON), with the settings record and the front panel's state reset, the
// instrument in remote mode and the link marked connected. A recording
// stand-in plays the connection window. Declare the peer core first.
#include "link/KVXBas.h"
#include "platform/serialcontrol.h"
#include "platform/socketcontrol.h"
#include "tests/support/peerthread.h"
#include "tests/support/ptypair.h"
#include "tests/support/testenv.h"

#include <memory>

namespace testsupport {

// Records what the protocol layer asks of the connection window.
class RecordingConnectionWindow : public KVXBasConnectionWindow {
public:
    platform::SerialControl& KVXCommC() override { return port; }
    bool IsConnectedToPort() const override { return connectedToPort; }
    void setIsConnectedToPort(bool connected) override { connectedToPort = connected; }
    void DisconnectButton_Click() override { ++disconnectClicks; }
    void hideOnPic() override { ++onPicHidden; }
    void setDefaultPointer() override { ++pointerResets; }

    platform::SerialControl port;
    bool connectedToPort = false;
    int disconnectClicks = 0;
    int onPicHidden = 0;
    int pointerResets = 0;
};

class KvxLinkFixture {
public:
    KvxLinkFixture(bool tcp, PeerCore& peer);
    // A serial link whose far end the test serves itself through pty().
    KvxLinkFixture();
    // Loopback TCP to a peer that listens on port elsewhere (Echobench in a
    // process of its own, for the bench).
    explicit KvxLinkFixture(quint16 port);
    ~KvxLinkFixture();
    KvxLinkFixture(const KvxLinkFixture&) = delete;
    KvxLinkFixture& operator=(const KvxLinkFixture&) = delete;

    bool ready() const;
    bool tcp() const { return m_tcp; }
    RecordingConnectionWindow& window() { return m_window; }
    platform::SocketControl& socket() { return m_socket; }
    PtyPair* pty() { return m_com ? &m_com->pty() : nullptr; }
    // The text the front panel's debug box shows.
    static QString debugText();

private:
    void prepare();
    void openSerial();
    void connectTcp(quint16 port);

    TestEnvironment m_env;
    bool m_tcp;
    RecordingConnectionWindow m_window;
    platform::SocketControl m_socket;
    platform::SocketControl* m_previousSocket = nullptr;
    KVXBasConnectionWindow* m_previousWindow = nullptr;
    std::unique_ptr<PortMapFixture> m_com;
    std::unique_ptr<PeerThread> m_peer;
};

}  // namespace testsupport
