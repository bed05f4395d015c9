#pragma once
// A peer core that passes bytes on to another program's serial port: what
// it is given goes to the master of a second pseudo-terminal pair, and what
// that program writes comes back as the core's writes (read every few
// milliseconds). Put behind the scripted modem, it is the far modem's data
// line to a second program:
//   PtyForward far(benchCom.pty()); ScriptedModem modem(far);
//   PtyPeer peer(panelcastCom.pty(), modem);
// Runs on the transport's thread, like every core.
#include "tests/support/peercore.h"

#include <atomic>

namespace testsupport {

class PtyPair;

class PtyForward : public PeerCore {
public:
    explicit PtyForward(PtyPair& far) : m_far(far) {}

    Reply onInput(const QByteArray& bytes, qint32 lineBaud) override;
    Reply onTimer() override;
    qint64 nextTimerMs() const override { return m_nextRead.load(); }

private:
    static constexpr int kPollMs = 5;
    PtyPair& m_far;
    std::atomic<qint64> m_nextRead{0};
};

}  // namespace testsupport
