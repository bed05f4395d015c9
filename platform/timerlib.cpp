/*
 * Starts the stopwatch from the installed clock's reading and drives the periodic timer. Each
 * setter stores its value and calls apply, which starts or stops the QTimer. Each timeout reaches
 * the handler through tick.
 */
#include "platform/timerlib.h"

#include "platform/clock.h"

#include <limits>

namespace platform {

void StopWatch::Reset() { m_startMs = clock().nowMs(); }

qint32 StopWatch::Elapsed() const
{
    const qint64 ms = clock().nowMs() - m_startMs;
    // The difference is 64-bit but the result is 32-bit, so after about 24.8 days the reading
    // stays at 2147483647 instead of wrapping to a negative number.
    return ms > std::numeric_limits<qint32>::max() ? std::numeric_limits<qint32>::max() : static_cast<qint32>(ms);
}

TimerObject::TimerObject(QObject* parent) : QObject(parent)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &TimerObject::tick);
}

void TimerObject::setInterval(qint32 ms)
{
    m_interval = ms;
    apply();
}

void TimerObject::setEnabled(bool on)
{
    m_enabled = on;
    apply();
}

void TimerObject::setHandler(std::function<void(qint32)> handler)
{
    m_handler = std::move(handler);
    apply();
}

void TimerObject::apply()
{
    if (m_enabled && m_handler && m_interval > 0)
        m_timer.start(m_interval);
    else
        m_timer.stop();
}

void TimerObject::tick()
{
    // m_busy stays set across the handler call, so a tick delivered by the handler's own event
    // pumping only counts into m_dropped.
    if (m_busy) {
        ++m_dropped;
        return;
    }
    m_busy = true;
    auto handler = m_handler;  // the handler may replace itself
    if (handler)
        handler(m_interval);
    m_busy = false;
}

}  // namespace platform
