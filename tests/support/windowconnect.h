#pragma once
// Panelcast's connection window as a user fills it: openWindow shows it (a
// Connection menu entry), the user picks the port and 19200, types the
// number when the dial-up frame is shown, and clicks the connect or the dial
// button. Returns when openWindow returns (connected or not). A button the
// user could not click (hidden or greyed) fails the test and closes the
// window. GUI thread.
#include <QString>
#include <functional>

class QWidget;

namespace testsupport {

void connectThroughConnectionWindow(const QString& port, const std::function<void()>& openWindow,
                                    const QString& number = QStringLiteral("5551234"));

// Calls open; once window is visible (a modal window's event loop has
// started) fill runs from the event loop, once. A fill still due when open
// returns is dropped.
void openAndFill(QWidget* window, const std::function<void()>& open, const std::function<void()>& fill);

}  // namespace testsupport
