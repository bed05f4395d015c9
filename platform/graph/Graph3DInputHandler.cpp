#include "platform/graph/Graph3DInputHandler.h"

#include "platform/graph/CWGraph3D.h"

#include <QMouseEvent>
#include <QWheelEvent>
#include <QtDataVisualization/Q3DScene>
#include <cmath>

namespace {
constexpr double kDegreesPerPixel = 0.4;
constexpr double kTranslationPerPixel = 0.02;
constexpr double kZoomStep = 0.9;
// A right drag of this many pixels up or down changes the distance by e.
constexpr double kZoomPixelsPerE = 200.0;
// A pick normally arrives with the next frame; without a drawing window
// (or when nothing was hit) the click must still come.
constexpr int kPickWaitMs = 300;
}  // namespace

Graph3DInputHandler::Graph3DInputHandler(CWGraph3D* graph) : Q3DInputHandler(graph), m_graph(graph)
{
    setRotationEnabled(false);
    setZoomEnabled(false);
    setSelectionEnabled(false);
    m_clickFallback.setSingleShot(true);
    m_clickFallback.setInterval(kPickWaitMs);
    connect(&m_clickFallback, &QTimer::timeout, this, &Graph3DInputHandler::finishClick);
}

void Graph3DInputHandler::mousePressEvent(QMouseEvent* event, const QPoint& mousePos)
{
    m_moved = false;
    m_last = mousePos;
    m_drag = Drag::None;
    if (event->button() == Qt::RightButton) {
        // The left button turns and, with Shift, moves; zooming has the
        // other button so that no gesture changes meaning.
        if (m_graph->TrackMode() != CWGraph3D::TrackMarkers)
            m_drag = Drag::Zoom;
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    if (m_graph->TrackMode() == CWGraph3D::TrackMarkers) {
        m_drag = Drag::Pick;
        askPick(mousePos);
    } else if (event->modifiers() & Qt::ShiftModifier) {
        m_drag = Drag::Translate;
    } else {
        m_drag = Drag::Rotate;
    }
}

void Graph3DInputHandler::mouseMoveEvent(QMouseEvent* /*event*/, const QPoint& mousePos)
{
    const QPoint d = mousePos - m_last;
    m_last = mousePos;
    if (d.isNull())
        return;
    switch (m_drag) {
    case Drag::Rotate:
        m_graph->rotateByUser(d.x() * kDegreesPerPixel, d.y() * kDegreesPerPixel);
        m_moved = true;
        break;
    case Drag::Translate:
        m_graph->translateByUser(d.x() * kTranslationPerPixel, -d.y() * kTranslationPerPixel);
        m_moved = true;
        break;
    case Drag::Zoom:
        // Up brings the view closer, as the wheel turned forward does.
        m_graph->zoomByUser(std::exp(d.y() / kZoomPixelsPerE));
        m_moved = true;
        break;
    case Drag::Pick: askPick(mousePos); break;
    case Drag::None: break;
    }
}

void Graph3DInputHandler::mouseReleaseEvent(QMouseEvent* event, const QPoint& /*mousePos*/)
{
    // Only the release of the button that started the drag ends it.
    const Qt::MouseButton started = m_drag == Drag::Zoom ? Qt::RightButton : Qt::LeftButton;
    if (m_drag != Drag::None && event->button() != started)
        return;
    const Drag drag = m_drag;
    m_drag = Drag::None;
    if (drag == Drag::Rotate && m_moved)
        m_graph->userGestureEnded(CWGraph3D::Gesture::Rotate);
    else if (drag == Drag::Translate && m_moved)
        m_graph->userGestureEnded(CWGraph3D::Gesture::Translate);
    else if (drag == Drag::Zoom && m_moved)
        m_graph->userGestureEnded(CWGraph3D::Gesture::Zoom);
    else if (drag == Drag::Pick) {
        m_clickPending = true;
        if (!m_pickAsked)
            finishClick();
        else
            m_clickFallback.start();
    }
}

void Graph3DInputHandler::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    if (delta == 0 || m_graph->TrackMode() == CWGraph3D::TrackMarkers)
        return;
    m_graph->zoomByUser(delta > 0 ? kZoomStep : 1.0 / kZoomStep);
    m_graph->userGestureEnded(CWGraph3D::Gesture::Zoom);
}

void Graph3DInputHandler::askPick(const QPoint& pos)
{
    if (!scene())
        return;
    m_pickAsked = true;
    scene()->setSelectionQueryPosition(pos);
}

void Graph3DInputHandler::pickReported(bool found, double row, double xValue, double level, int plotIndex)
{
    if (!m_pickAsked)
        return;  // a selection the user did not make
    m_pickAsked = false;
    m_graph->userPicked(found, row, xValue, level, plotIndex);
    if (m_clickPending)
        finishClick();
}

void Graph3DInputHandler::finishClick()
{
    m_clickFallback.stop();
    if (!m_clickPending)
        return;
    m_clickPending = false;
    m_pickAsked = false;
    m_graph->userClickDone();
}
