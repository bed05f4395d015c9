#include "platform/waits.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

namespace platform {
namespace {
int depth = 0;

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
        QThread::msleep(static_cast<unsigned long>(ms));
}

void pumpEvents()
{
    PumpScope scope;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void waitMs(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        pumpEventsFor(static_cast<int>(deadline.remainingTime()));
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
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return done();
        pumpEventsFor(static_cast<int>(qMin<qint64>(deadline.remainingTime(), 10)));
    }
    return true;
}

}  // namespace platform
