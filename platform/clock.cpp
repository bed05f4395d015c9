/*
 * Keeps the installed clock in an atomic pointer that clock() reads on every call, falling back to
 * the static real clock when none is installed.
 */
#include "platform/clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace platform {
namespace {
RealClock realClock;
std::atomic<Clock*> installed{nullptr};
}  // namespace

qint64 RealClock::nowMs() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void RealClock::sleepMs(int ms)
{
    // A zero or negative pause returns at once without sleeping.
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

Clock& clock()
{
    Clock* c = installed.load(std::memory_order_acquire);
    return c ? *c : realClock;
}

void setClock(Clock* c) { installed.store(c, std::memory_order_release); }

}  // namespace platform
