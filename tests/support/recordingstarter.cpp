/*
 * Hands out callbacks that capture this recorder, so it must outlive the starter; failed starts
 * are still recorded, and processId is written only on success.
 */
#include "tests/support/recordingstarter.h"

namespace testsupport {

ProcessStarter RecordingStarter::starter()
{
    ProcessStarter s;
    s.start = [this](const QString& program, const QStringList& arguments, qint64* processId) {
        started.append({program, arguments});
        if (startSucceeds && processId)
            *processId = pid;
        return startSucceeds;
    };
    s.findExecutable = [this](const QString& name) {
        return installed.contains(name) ? QStringLiteral("/usr/bin/") + name : QString();
    };
    return s;
}

}  // namespace testsupport
