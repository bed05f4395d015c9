/*
 * Installs a platform message-box handler for this object's lifetime. Each box is logged, passed
 * to the onBox callback, optionally held while events pump, then answered from the front of the
 * script or with the box's default.
 */
#include "tests/support/messageboxrecorder.h"

#include "platform/waits.h"

#include <QTest>

namespace testsupport {

MessageBoxRecorder::MessageBoxRecorder()
{
    platform::setMessageBoxHandler([this](const platform::MessageBoxRequest& req) {
        m_boxes.append(req);
        if (m_onBox)
            m_onBox(req);
        // waitMs pumps events, so queued work runs while the box still counts as open.
        if (m_pumpMs > 0)
            platform::waitMs(m_pumpMs);
        if (!m_script.isEmpty())
            return m_script.takeFirst();
        if (!m_allowUnscripted)
            QTest::qFail(qPrintable(QStringLiteral("unexpected message box: ") + req.text), __FILE__, __LINE__);
        return platform::defaultAnswer(req.buttons, req.defaultButton);
    });
}

MessageBoxRecorder::~MessageBoxRecorder() { platform::setMessageBoxHandler({}); }

QStringList MessageBoxRecorder::texts() const
{
    QStringList out;
    for (const auto& b : m_boxes)
        out.append(b.text);
    return out;
}

}  // namespace testsupport
