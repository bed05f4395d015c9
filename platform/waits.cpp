#include "platform/waits.h"

#include "platform/clock.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <limits>

namespace platform {
namespace {
int depth = 0;

// The end of a wait on the installed clock; a negative time never ends. The
// clock reads whole milliseconds, so the true start may lie up to 1 ms before
// the reading: one more keeps a wait of n ms from ending after n - 1.
qint64 deadlineAfter(qint64 ms)
{
    if (ms < 0)
        return std::numeric_limits<qint64>::max();
    return clock().nowMs() + ms + (ms > 0 ? 1 : 0);
}

// Counts a pumping call for as long as it runs.
class PumpScope {
public:
    PumpScope() { ++depth; }
    ~PumpScope() { --depth; }
    PumpScope(const PumpScope&) = delete;
    PumpScope& operator=(const PumpScope&) = delete;
};
}  // namespace

int pumpDepth() { return depth; }

void sleepMs(qint64 ms)
{
    // The clock sleeps in int slices.
    for (; ms > 0; ms -= std::numeric_limits<int>::max())
        clock().sleepMs(static_cast<int>(qMin<qint64>(ms, std::numeric_limits<int>::max())));
}

void pumpEvents()
{
    PumpScope scope;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void waitMs(qint64 ms)
{
    // Deadlines are on the installed clock; a test clock that runs ahead
    // ends the wait early, while each slice still blocks in real time.
    const qint64 end = deadlineAfter(ms);
    for (qint64 left = ms < 0 ? 1 : ms; left > 0; left = end - clock().nowMs())
        pumpEventsFor(left);
    pumpEvents();
}

void pumpEventsFor(qint64 maxMs)
{
    if (maxMs <= 0) {
        pumpEvents();
        return;
    }
    // A single-shot timer bounds the sleep; any other event ends it sooner.
    QTimer guard;
    guard.setSingleShot(true);
    guard.setTimerType(Qt::PreciseTimer);
    // The timer counts in int; a longer wait wakes early and its caller waits on.
    guard.start(static_cast<int>(qMin<qint64>(maxMs, std::numeric_limits<int>::max())));
    PumpScope scope;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

bool waitUntil(const std::function<bool()>& done, qint64 timeoutMs)
{
    const qint64 end = deadlineAfter(timeoutMs);
    while (!done()) {
        const qint64 left = end - clock().nowMs();
        if (left <= 0)
            return done();
        pumpEventsFor(qMin<qint64>(left, 10));
    }
    return true;
}

}  // namespace platform
