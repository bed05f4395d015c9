#pragma once
// Records every message box shown while it lives and answers from a script.
// A box with no scripted answer fails the running test (naming its text) and
// gets the box's default answer, so nothing blocks.
#include "platform/messagebox.h"

#include <QList>
#include <functional>

namespace testsupport {

class MessageBoxRecorder {
public:
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    // Answers in the order the boxes come.
    void answer(platform::MsgAnswer a) { m_script.append(a); }
    // Pump events for this long before each answer (for paths that depend on
    // events while a box is open).
    void setPumpBeforeAnswerMs(int ms) { m_pumpMs = ms; }
    // No failure for boxes without a scripted answer; they get the default.
    void setAllowUnscripted(bool allow) { m_allowUnscripted = allow; }
    // Called as each box appears, before it is answered (to check the state
    // of windows and ports at that moment).
    void setOnBox(std::function<void(const platform::MessageBoxRequest&)> onBox) { m_onBox = std::move(onBox); }

    const QList<platform::MessageBoxRequest>& boxes() const { return m_boxes; }
    QStringList texts() const;
    void clear() { m_boxes.clear(); }

private:
    QList<platform::MessageBoxRequest> m_boxes;
    QList<platform::MsgAnswer> m_script;
    int m_pumpMs = 0;
    bool m_allowUnscripted = false;
    std::function<void(const platform::MessageBoxRequest&)> m_onBox;
};

}  // namespace testsupport
