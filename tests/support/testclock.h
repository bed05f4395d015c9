#pragma once
// Test time: a clock for the code under test and the peers that is real time
// plus the jumps a test makes, so waits and time limits of many seconds run
// in a fraction of a second while real data still arrives in real time.
//
//   testsupport::TestClock& clock = testsupport::TestClock::install();
//   testsupport::FastForward ff;   // after the link is up
//   QVERIFY(!KVXBas::SendSetCommand("RBW,3"));   // a 16 s time-out
//
// GUI thread only, except nowMs() (any thread).
#include "platform/clock.h"

#include <QObject>
#include <QTimer>
#include <atomic>
#include <functional>

namespace testsupport {

class FastForward;

class TestClock : public platform::Clock {
public:
    // Installs the test clock for the rest of the program; it is never taken
    // back, so times read before and after a jump stay on one scale.
    static TestClock& install();

    qint64 nowMs() const override;
    // While a fast-forward runs, a pause jumps in place of blocking once
    // every peer is idle.
    void sleepMs(int ms) override;
    // Moves the clock forward and wakes the peer threads.
    void advance(qint64 ms);

private:
    friend class FastForward;
    TestClock() = default;

    std::atomic<qint64> m_offset{0};
    FastForward* m_forward = nullptr;
};

// While it lives, the test clock jumps ahead whenever nothing can arrive:
// every peer thread waits with nothing to read and nothing due, and allowed()
// (if given) is true. A jump is at most stepMs, never past a peer's next
// write or timer, and comes at most once per 2 ms of real time (so bytes the
// program has just sent reach the peer first): from a 1 ms timer while the
// code pumps events, and in place of each plain pause. With the environment
// variable PANELCAST_REAL_TIME set it does nothing: the test runs in real time.
class FastForward : public QObject {
    Q_OBJECT
public:
    explicit FastForward(std::function<bool()> allowed = {}, int stepMs = 200);
    ~FastForward() override;
    FastForward(const FastForward&) = delete;
    FastForward& operator=(const FastForward&) = delete;

    // Jumps when it may; true when the clock moved.
    bool tryJump();
    int jumps() const { return m_jumps; }

private:
    TestClock& m_clock;
    std::function<bool()> m_allowed;
    int m_step;
    qint64 m_idleSince = -1;
    int m_jumps = 0;
    QTimer m_timer;
};

}  // namespace testsupport
