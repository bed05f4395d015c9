#pragma once
// A drop-down list that can be locked like a read-only text box: while
// locked, the user can neither open its list nor change its entry by keys or
// the mouse wheel; code can still change it. F1 and other keys still reach
// key handlers. A wheel step changes the entry only while the list has the
// focus, so scrolling over the window never picks an entry; the wheel does
// not give the focus. GUI thread only.
#include <QComboBox>

namespace platform {

class LockableComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit LockableComboBox(QWidget* parent = nullptr);

    bool Locked() const { return m_locked; }
    void setLocked(bool on);

    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    bool m_locked = false;
};

}  // namespace platform
