#pragma once
// The hand-over of the trace reads to the trace file writer: while Record
// Data is on, every trace read ("trace") and every power reading taken by
// the single view ("power") is passed on once it is on screen. With none
// registered through ControllerForm::setTraceRecorder the front panel's own
// writer takes them; a registered one replaces it (tests record them).
// GUI thread only; the call may pump events.
#include <QString>

class TraceRecorder {
public:
    virtual ~TraceRecorder() = default;
    // kind: "trace" or "power". The trace and its settings are the front
    // panel's public state at the time of the call.
    virtual void SaveView(const QString& kind) = 0;
};
