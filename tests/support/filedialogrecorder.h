#pragma once
// Records every file dialog shown while it lives and answers from a script:
// a path, or "" for Cancel. A dialog with no scripted answer fails the
// running test and is cancelled, so nothing blocks. An open dialog's answer
// moves the current folder only through the code under test.
#include "platform/filedialog.h"

#include <QList>
#include <QStringList>

namespace testsupport {

class FileDialogRecorder {
public:
    FileDialogRecorder();
    ~FileDialogRecorder();
    FileDialogRecorder(const FileDialogRecorder&) = delete;
    FileDialogRecorder& operator=(const FileDialogRecorder&) = delete;

    void answer(const QString& path) { m_script.append(path); }
    void cancel() { m_script.append(QString()); }

    const QList<platform::FileDialogRequest>& requests() const { return m_requests; }

private:
    QList<platform::FileDialogRequest> m_requests;
    QStringList m_script;
};

}  // namespace testsupport
