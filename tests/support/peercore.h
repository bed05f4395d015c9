#pragma once
// The byte-level peers of the link tests (the fake instrument, the scripted
// modem) are cores that turn received bytes into timed writes; a transport
// (pseudo-terminal or loopback TCP, see peerthread.h) runs a core on its own
// thread. Cores are called on that thread only, except where a member says
// it may be called from the test's thread (those take the core's lock).
#include "platform/clock.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

namespace testsupport {

// One write of a reply: wait delayMs after the previous write of the same
// reply (or after the input, for the first), then write bytes in one call.
struct TimedWrite {
    int delayMs = 0;
    QByteArray bytes;
};
using Reply = QList<TimedWrite>;

// Milliseconds on the clock shared by all peers, the tests and the code under
// test: real time, or test time once a test installs the test clock, so a
// reply's delay runs on the same clock as the time limit that waits for it.
inline qint64 peerNowMs() { return platform::clock().nowMs(); }

class PeerCore {
public:
    virtual ~PeerCore() = default;
    // Bytes from the program under test. lineBaud is the rate the program set
    // on its end of a pseudo-terminal (0 on TCP).
    virtual Reply onInput(const QByteArray& bytes, qint32 lineBaud) = 0;
    // Called when nextTimerMs() has come (absolute, peerNowMs()).
    virtual Reply onTimer() { return {}; }
    virtual qint64 nextTimerMs() const { return -1; }
    // A TCP client connected or went away.
    virtual void onConnectionStart() {}
    virtual void onConnectionEnd() {}
    // Set by the transport: makes it call nextTimerMs()/onTimer() again
    // (for writes injected from the test's thread).
    void setWakeup(std::function<void()> wake) { m_wake = std::move(wake); }

protected:
    void wake() const
    {
        if (m_wake)
            m_wake();
    }

private:
    std::function<void()> m_wake;
};

}  // namespace testsupport
