#pragma once
// Mouse input of the 3-D graph. Move mode (20): a left drag turns the view,
// Shift with a left drag moves it, a right drag (up: closer) or the wheel
// zooms; each gesture raises its view event once, when it ends. Marker mode (1): a click or a left drag
// asks the renderer for the point under the mouse; each pick it reports
// moves the last cursor, and Click follows the release once the pick is
// known (or known to have found nothing). GUI thread only.
#include <QPoint>
#include <QTimer>
#include <QtDataVisualization/Q3DInputHandler>

class CWGraph3D;

class Graph3DInputHandler : public Q3DInputHandler {
    Q_OBJECT
public:
    explicit Graph3DInputHandler(CWGraph3D* graph);

    void mousePressEvent(QMouseEvent* event, const QPoint& mousePos) override;
    void mouseMoveEvent(QMouseEvent* event, const QPoint& mousePos) override;
    void mouseReleaseEvent(QMouseEvent* event, const QPoint& mousePos) override;
    void wheelEvent(QWheelEvent* event) override;

    // The renderer's answer to the last pick asked for.
    void pickReported(bool found, double row, double xValue, double level, int plotIndex);

private:
    enum class Drag { None, Rotate, Translate, Zoom, Pick };
    void askPick(const QPoint& pos);
    void finishClick();

    CWGraph3D* m_graph;
    Drag m_drag = Drag::None;
    QPoint m_last;
    bool m_moved = false;
    bool m_pickAsked = false;
    bool m_clickPending = false;
    QTimer m_clickFallback;
};
