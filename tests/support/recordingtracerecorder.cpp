/*
 * Installs itself on the controller form while alive and logs each SaveView kind with the form's
 * YVectorVal; it uninstalls only while still the form's recorder.
 */
#include "tests/support/recordingtracerecorder.h"

#include "frontpanel/ControllerForm.h"

namespace testsupport {

RecordingTraceRecorder::RecordingTraceRecorder() { controllerForm().setTraceRecorder(this); }

RecordingTraceRecorder::~RecordingTraceRecorder()
{
    if (controllerForm().traceRecorder() == this)
        controllerForm().setTraceRecorder(nullptr);
}

void RecordingTraceRecorder::SaveView(const QString& kind)
{
    kinds.append(kind);
    rows.append(controllerForm().YVectorVal);
}

}  // namespace testsupport
