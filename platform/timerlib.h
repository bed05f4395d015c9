#pragma once
// Stand-ins for the timer library: a stopwatch and a periodic timer object.
// Milliseconds throughout; GUI thread only. The stopwatch reads the installed
// clock (platform/clock.h), real time unless a test installs its own.
#include <QObject>
#include <QTimer>
#include <functional>

namespace platform {

// Monotonic stopwatch: creation counts as a reset, so a wait that spans
// midnight still ends on time.
class StopWatch {
public:
    StopWatch() { Reset(); }
    void Reset();
    // Whole milliseconds since the last reset, clamped to the 32-bit range.
    qint32 Elapsed() const;

private:
    qint64 m_startMs = 0;
};

// Periodic timer whose handler runs on the window thread. A tick that arrives
// while the handler still runs (its waits pump events) is dropped, so two
// handler runs never overlap. A timer without a handler starts nothing, and
// an interval of 0 ms or less fires nothing.
class TimerObject : public QObject {
    Q_OBJECT
public:
    explicit TimerObject(QObject* parent = nullptr);

    qint32 Interval() const { return m_interval; }
    void setInterval(qint32 ms);
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool on);

    // The handler gets the interval as its argument.
    void setHandler(std::function<void(qint32)> handler);
    bool isRunning() const { return m_timer.isActive(); }
    int ticksDropped() const { return m_dropped; }

private:
    void apply();
    void tick();

    QTimer m_timer;
    std::function<void(qint32)> m_handler;
    qint32 m_interval = 0;
    bool m_enabled = true;
    bool m_busy = false;
    int m_dropped = 0;
};

}  // namespace platform
