#include "platform/windowpaintpacer.h"

#include "platform/framepace.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace platform {

WindowPaintPacer::WindowPaintPacer(QWidget* window) : QObject(window), m_window(window)
{
    m_frameTimer.setSingleShot(true);
    m_frameTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_frameTimer, &QTimer::timeout, this, &WindowPaintPacer::flush);
    window->installEventFilter(this);
}

void WindowPaintPacer::flush()
{
    m_frameTimer.stop();
    // The window's own request was held back; this one is let through.
    QEvent request(QEvent::UpdateRequest);
    m_passing = true;
    QCoreApplication::sendEvent(m_window, &request);
    m_passing = false;
    m_sincePaint.start();
}

bool WindowPaintPacer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window || event->type() != QEvent::UpdateRequest || m_passing)
        return false;
    // Qt asks for no further paint of the window until this request has been
    // handled, so holding it back loses nothing: the flush paints every
    // region marked since.
    const qint64 frame = displayFrameMs(*m_window);
    if (!m_sincePaint.isValid() || m_sincePaint.elapsed() >= frame) {
        m_frameTimer.stop();
        m_sincePaint.start();
        return false;
    }
    if (!m_frameTimer.isActive())
        m_frameTimer.start(int(frame - m_sincePaint.elapsed()));
    return true;
}

}  // namespace platform
