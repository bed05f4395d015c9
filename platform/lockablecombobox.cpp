#include "platform/lockablecombobox.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

namespace platform {

LockableComboBox::LockableComboBox(QWidget* parent) : QComboBox(parent) { setFocusPolicy(Qt::StrongFocus); }

void LockableComboBox::setLocked(bool on)
{
    m_locked = on;
    // Typing in an editable list goes to its text field, not to this box.
    if (lineEdit())
        lineEdit()->setReadOnly(on);
}

void LockableComboBox::showPopup()
{
    if (!m_locked)
        QComboBox::showPopup();
}

void LockableComboBox::keyPressEvent(QKeyEvent* event)
{
    if (m_locked) {
        event->ignore();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void LockableComboBox::wheelEvent(QWheelEvent* event)
{
    if (m_locked || !hasFocus()) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

}  // namespace platform
