/*
 * Installs a platform file-dialog handler for this object's lifetime that logs each request and
 * answers with the next scripted path; the destructor removes the handler.
 */
#include "tests/support/filedialogrecorder.h"

#include <QTest>

namespace testsupport {

FileDialogRecorder::FileDialogRecorder()
{
    platform::setFileDialogHandler([this](const platform::FileDialogRequest& r) {
        m_requests.append(r);
        if (m_script.isEmpty()) {
            // qFail records the failure and returns; the empty path then reads as Cancel.
            QTest::qFail("unscripted file dialog", __FILE__, __LINE__);
            return QString();
        }
        return m_script.takeFirst();
    });
}

FileDialogRecorder::~FileDialogRecorder() { platform::setFileDialogHandler({}); }

}  // namespace testsupport
