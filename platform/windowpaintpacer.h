#pragma once
// Paces the painting of one top-level window to the display frame. A window
// whose controls change state many times a second (a button disabled and
// enabled around every trace read) would otherwise paint on every pass of
// the event loop; state changes stay immediate, only the pixels wait for the
// next frame, where every change since is painted at once.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QWidget;

namespace platform {

class WindowPaintPacer : public QObject {
public:
    // Installs itself on the window, which owns it.
    explicit WindowPaintPacer(QWidget* window);

    // Paints what is waiting now.
    void flush();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    QTimer m_frameTimer;
    QElapsedTimer m_sincePaint;
    bool m_passing = false;
};

}  // namespace platform
