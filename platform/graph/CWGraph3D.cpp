/*
 * Hosts the 3-D model in a widget whose renderer is created on first show, and turns model changes
 * into geometry moves or paced redraws. The input handler calls the ByUser methods, which change
 * the model, and then userGestureEnded, which raises the matching view signal. A pick moves the
 * last cursor and raises CursorChange.
 */
#include "platform/graph/CWGraph3D.h"

#include "platform/graph/Graph3DInputHandler.h"
#include "platform/graph/Graph3DRenderer.h"
#include "platform/framepace.h"
#include "platform/keycodes.h"

#include <QKeyEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {
constexpr double kTwipsPerPixel = 15.0;
}

CWGraph3D::CWGraph3D(QWidget* parent) : QWidget(parent), m_input(new Graph3DInputHandler(this))
{
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

CWGraph3D::~CWGraph3D() = default;

void CWGraph3D::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The renderer is made only once, and syncAll then pushes everything the model gathered while
    // the graph was hidden.
    if (!m_renderer) {
        m_renderer = std::make_unique<Graph3DRenderer>(*this);
        layout()->addWidget(m_renderer->container());
        m_renderer->syncAll();
    }
}

void CWGraph3D::modelChanged(Change change)
{
    if (change == Change::Geometry) {
        applyGeometry();
        return;
    }
    scheduleSync();
}

void CWGraph3D::scheduleSync()
{
    // One redraw for a burst of changes (a trace adds a plot and sets axes),
    // and at most one per display frame counted from the end of the last:
    // traces may come faster than the screen, and a software renderer may
    // take longer than a frame. The model holds every change meanwhile.
    if (!m_renderer || m_syncQueued)
        return;
    m_syncQueued = true;
    const qint64 frame = platform::displayFrameMs(*this);
    // Before any redraw the wait is zero; with a 16 ms frame and 10 ms since the last redraw, the
    // wait is 6 ms.
    const qint64 since = m_sinceSync.isValid() ? m_sinceSync.elapsed() : frame;
    QTimer::singleShot(int(std::max<qint64>(0, frame - since)), Qt::PreciseTimer, this, [this] {
        m_syncQueued = false;
        if (m_renderer)
            m_renderer->syncAll();
        // Started after syncAll so that the next wait counts from the end of this redraw.
        m_sinceSync.start();
    });
}

void CWGraph3D::applyGeometry()
{
    // Sizes are kept as given; only what is drawn is clamped.
    const int top = int(std::lround(Top() / kTwipsPerPixel));
    // Model sizes are in twips, 15 per pixel: a Width of 3000 gives 200 pixels, and a negative one
    // gives 0.
    const int w = std::max(0, int(std::lround(Width() / kTwipsPerPixel)));
    const int h = std::max(0, int(std::lround(Height() / kTwipsPerPixel)));
    setGeometry(x(), top, w, h);
}

void CWGraph3D::rotateByUser(double dLongitude, double dLatitude)
{
    Graph3DModel::setViewLongitude(ViewLongitude() + dLongitude);
    // Latitude stays within 0 to 180 degrees, while longitude is not limited.
    Graph3DModel::setViewLatitude(std::clamp(ViewLatitude() + dLatitude, 0.0, 180.0));
}

void CWGraph3D::translateByUser(double dx, double dy)
{
    Graph3DModel::setViewTranslationY(ViewTranslationY() + dx);
    Graph3DModel::setViewTranslationZ(ViewTranslationZ() + dy);
}

void CWGraph3D::zoomByUser(double factor) { Graph3DModel::setViewDistance(ViewDistance() * factor); }

void CWGraph3D::userGestureEnded(Gesture gesture)
{
    switch (gesture) {
    case Gesture::Rotate: Q_EMIT ViewRotated(ViewLatitude(), ViewLongitude()); break;
    case Gesture::Translate: Q_EMIT ViewTranslated(ViewTranslationX(), ViewTranslationY(), ViewTranslationZ()); break;
    case Gesture::Zoom: Q_EMIT ViewZoomed(ViewDistance()); break;
    }
}

void CWGraph3D::userPicked(bool found, double row, double xValue, double level, int plotIndex)
{
    // Only the last cursor follows a pick; a miss, or a graph with no cursors, changes nothing.
    if (!found || CursorsCount() == 0)
        return;
    Cursor3D c = Cursors(CursorsCount());
    // The row is rounded to a whole index before it is stored and reported.
    c.X = std::round(row);
    c.Y = xValue;
    c.Z = level;
    setCursorValues(CursorsCount(), c);
    Q_EMIT CursorChange(CursorsCount(), c.X, c.Y, c.Z, plotIndex);
}

void CWGraph3D::userClickDone() { Q_EMIT Click(); }

void CWGraph3D::keyFromRenderer(QKeyEvent* event)
{
    Q_EMIT KeyDown(platform::keyCodeOf(*event), platform::shiftStateOf(event->modifiers()));
}

void CWGraph3D::keyPressEvent(QKeyEvent* event)
{
    keyFromRenderer(event);
    QWidget::keyPressEvent(event);
}
