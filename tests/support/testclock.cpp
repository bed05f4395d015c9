#include "tests/support/testclock.h"

#include "tests/support/peerthread.h"

#include <QThread>
#include <algorithm>

namespace testsupport {

namespace {
// Real time a quiet spell must last before the clock may jump again.
constexpr qint64 kQuietMs = 2;

qint64 realNowMs() { return platform::RealClock().nowMs(); }

// Set by the "_slow" runs of a test-time program: the same cases in real time.
bool realTimeRun() { return qEnvironmentVariableIsSet("PANELCAST_REAL_TIME"); }
}  // namespace

TestClock& TestClock::install()
{
    static TestClock clock;
    platform::setClock(&clock);
    return clock;
}

qint64 TestClock::nowMs() const { return realNowMs() + m_offset.load(); }

void TestClock::sleepMs(int ms)
{
    if (!m_forward || QThread::currentThread() != m_forward->thread()) {
        platform::RealClock().sleepMs(ms);
        return;
    }
    // Real 1 ms slices while a peer is busy, jumps once all are idle; a
    // jump may end the pause later than asked, as a busy system's would.
    const qint64 end = nowMs() + ms;
    while (nowMs() < end)
        if (!m_forward->tryJump())
            platform::RealClock().sleepMs(1);
}

void TestClock::advance(qint64 ms)
{
    if (ms <= 0)
        return;
    m_offset += ms;
    wakeAllPeers();
}

FastForward::FastForward(std::function<bool()> allowed, int stepMs)
    : m_clock(TestClock::install()), m_allowed(std::move(allowed)), m_step(stepMs)
{
    if (realTimeRun())
        return;
    m_clock.m_forward = this;
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(1);
    connect(&m_timer, &QTimer::timeout, this, &FastForward::tryJump);
    m_timer.start();
}

FastForward::~FastForward()
{
    if (m_clock.m_forward == this)
        m_clock.m_forward = nullptr;
}

bool FastForward::tryJump()
{
    qint64 due = -1;
    if ((m_allowed && !m_allowed()) || !allPeersIdle(due)) {
        m_idleSince = -1;
        return false;
    }
    const qint64 real = realNowMs();
    if (m_idleSince < 0)
        m_idleSince = real;
    if (real - m_idleSince < kQuietMs)
        return false;
    qint64 step = m_step;
    if (due >= 0)
        step = std::min(step, due - m_clock.nowMs());
    if (step <= 0)
        return false;
    m_clock.advance(step);
    m_idleSince = real;
    ++m_jumps;
    return true;
}

}  // namespace testsupport
