#include "tests/support/windowconnect.h"

#include "link/MainForm.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace testsupport {

void openAndFill(QWidget* window, const std::function<void()>& open, const std::function<void()>& fill)
{
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&poll, window, &fill] {
        if (!window->isVisible())
            return;
        poll.stop();
        fill();
    });
    poll.start();
    open();
}

void connectThroughConnectionWindow(const QString& port, const std::function<void()>& openWindow, const QString& number)
{
    MainForm& w = mainForm();
    openAndFill(&w, openWindow, [&w, &port, &number] {
        w.COMList->setCurrentText(port);
        w.BaudList->setCurrentText(QStringLiteral("19200"));
        QPushButton* button = w.KVXButton;
        if (w.ModemConnectionFrame->isVisible()) {
            w.TelNumberBox->setText(number);
            button = w.DialButton;
        }
        // A hidden or greyed button takes no click from a user; QTest would
        // deliver it all the same. The test fails, and the window closes so
        // that it does not wait on it.
        if (QTest::qVerify(button->isVisible() && button->isEnabled(), "button usable",
                           qPrintable(button->objectName() + QStringLiteral(" is hidden or greyed")), __FILE__,
                           __LINE__))
            QTest::mouseClick(button, Qt::LeftButton);
        else
            w.hide();
    });
}

}  // namespace testsupport
