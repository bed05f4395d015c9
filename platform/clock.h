#pragma once
// The time base of the stopwatch and the waits: a monotonic count of
// milliseconds and a plain pause. It is real time unless a test installs a
// clock of its own, which lets the waits and time limits run faster than the
// wall clock. nowMs() may be read from any thread; install a clock before the
// code that reads it runs and keep it installed while that code runs.
#include <QtGlobal>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds on a monotonic scale (its zero means nothing).
    virtual qint64 nowMs() const = 0;
    // A pause of ms milliseconds that handles no events.
    virtual void sleepMs(int ms) = 0;
};

// The installed clock, or the real one.
Clock& clock();

// Installs c (not owned) as the time base; nullptr gives real time back.
void setClock(Clock* c);

// Real time: the system's steady clock, and a pause that blocks the thread.
class RealClock : public Clock {
public:
    qint64 nowMs() const override;
    void sleepMs(int ms) override;
};

}  // namespace platform
