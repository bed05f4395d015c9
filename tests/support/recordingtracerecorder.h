#pragma once
// Stands in for the trace file writer: records each hand-over of the trace
// reads ("trace" or "power") with the row it came at, and registers itself
// with the front panel while it lives.
#include "frontpanel/TraceRecorder.h"

#include <QList>
#include <QStringList>

namespace testsupport {

class RecordingTraceRecorder : public TraceRecorder {
public:
    RecordingTraceRecorder();
    ~RecordingTraceRecorder() override;
    RecordingTraceRecorder(const RecordingTraceRecorder&) = delete;
    RecordingTraceRecorder& operator=(const RecordingTraceRecorder&) = delete;

    void SaveView(const QString& kind) override;

    QStringList kinds;
    // The front panel's YVectorVal at each call.
    QList<qint32> rows;
};

}  // namespace testsupport
