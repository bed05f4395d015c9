#pragma once
// The 3-D graph of the waterfall window: the model of Graph3DModel shown
// through Qt Data Visualization. The renderer (an OpenGL window) is created
// only when the graph is first shown, so the graph can be filled while it
// is hidden and in tests without a display.
//
// Events are raised for user gestures only, never for values set by code:
// the view events after the gesture (with the new values, which the
// properties also return), CursorChange while the user places the last
// cursor in marker mode (x row, y x value, z level, then the plot index),
// and Click once the pick under the mouse is known. GUI thread only.
#include "platform/graph/Graph3DModel.h"

#include <QElapsedTimer>
#include <QWidget>
#include <memory>

class Graph3DInputHandler;
class Graph3DRenderer;

class CWGraph3D : public QWidget, public Graph3DModel {
    Q_OBJECT
public:
    explicit CWGraph3D(QWidget* parent = nullptr);
    ~CWGraph3D() override;

    // Whether the drawing window exists yet.
    bool hasRenderer() const { return m_renderer != nullptr; }
    Graph3DRenderer* renderer() const { return m_renderer.get(); }
    Graph3DInputHandler* inputHandler() const { return m_input; }

    // --- For the input handler: the user's gestures ---
    void rotateByUser(double dLongitude, double dLatitude);
    void translateByUser(double dx, double dy);
    void zoomByUser(double factor);
    enum class Gesture { Rotate, Translate, Zoom };
    void userGestureEnded(Gesture gesture);
    // A pick of the user in marker mode: the point under the mouse, or none.
    void userPicked(bool found, double row, double xValue, double level, int plotIndex);
    void userClickDone();
    // Raises KeyDown for a key that reached the drawing window.
    void keyFromRenderer(QKeyEvent* event);

Q_SIGNALS:
    void Click();
    void KeyDown(int keyCode, int shift);
    void CursorChange(int cursorIndex, double x, double y, double z, int plotIndex);
    void ViewZoomed(double distance);
    void ViewTranslated(double x, double y, double z);
    void ViewRotated(double latitude, double longitude);

protected:
    void modelChanged(Change change) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void applyGeometry();
    void scheduleSync();

    Graph3DInputHandler* m_input = nullptr;
    std::unique_ptr<Graph3DRenderer> m_renderer;
    bool m_syncQueued = false;
    QElapsedTimer m_sinceSync;  // since the last redraw ended
};
