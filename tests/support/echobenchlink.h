#pragma once
// Echobench in the test's process, listening on a loopback port of the
// system's choice with the trace fixture as its TRACE.DAT, and Panelcast's
// protocol layer connected to it over TCP: the front panel's state reset,
// ConnectionState TCPCON, isConnected set, the settings record fresh. The
// destructor disconnects and resets both again. Create a TestEnvironment
// first (TRACE.DAT goes into its program folder). GUI thread only.
#include "link/KVXBas.h"
#include "platform/socketcontrol.h"
#include "tests/support/kvxlinkfixture.h"

#include <memory>

namespace echobench {
class EchobenchMain;
}

namespace testsupport {

class TestEnvironment;

class EchobenchLink {
public:
    explicit EchobenchLink(const TestEnvironment& env);
    ~EchobenchLink();
    EchobenchLink(const EchobenchLink&) = delete;
    EchobenchLink& operator=(const EchobenchLink&) = delete;

    // Listening, and the socket connected.
    bool ready() const { return m_ready; }
    echobench::EchobenchMain& bench() { return *m_bench; }
    // Echobench's receive log as plain text.
    QString log() const;

private:
    std::unique_ptr<echobench::EchobenchMain> m_bench;
    RecordingConnectionWindow m_window;
    platform::SocketControl m_socket;
    bool m_ready = false;
};

}  // namespace testsupport
