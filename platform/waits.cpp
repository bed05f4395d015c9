#include "platform/waits.h"

#include "platform/clock.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <limits>

namespace platform {
namespace {
int depth = 0;

// The end of a wait on the installed clock; a negative time never ends.
qint64 deadlineAfter(int ms)
{
    return ms < 0 ? std::numeric_limits<qint64>::max() : clock().nowMs() + ms;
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

void sleepMs(int ms)
{
    if (ms > 0)
        clock().sleepMs(ms);
}

void pumpEvents()
{
    PumpScope scope;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void waitMs(int ms)
{
    // Deadlines are on the installed clock; a test clock that runs ahead
    // ends the wait early, while each slice still blocks in real time.
    const qint64 end = deadlineAfter(ms);
    for (qint64 left = ms < 0 ? 1 : ms; left > 0; left = end - clock().nowMs())
        pumpEventsFor(static_cast<int>(qMin<qint64>(left, std::numeric_limits<int>::max())));
    pumpEvents();
}

void pumpEventsFor(int maxMs)
{
    if (maxMs <= 0) {
        pumpEvents();
        return;
    }
    // A single-shot timer bounds the sleep; any other event ends it sooner.
    QTimer guard;
    guard.setSingleShot(true);
    guard.setTimerType(Qt::PreciseTimer);
    guard.start(maxMs);
    PumpScope scope;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    const qint64 end = deadlineAfter(timeoutMs);
    while (!done()) {
        const qint64 left = end - clock().nowMs();
        if (left <= 0)
            return done();
        pumpEventsFor(static_cast<int>(qMin<qint64>(left, 10)));
    }
    return true;
}

}  // namespace platform
