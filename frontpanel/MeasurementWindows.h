#pragma once
// What the front panel uses of the windows above it, the special
// measurements and the recording window: whether a recording runs, the
// waterfall option and results file of the special measurements, the
// playback speed, and the opening of both windows. Those windows implement
// it and are registered at start-up; while none is registered a stand-in
// answers as windows that were never opened would (no recording, no
// waterfall series, no results file, speed 0) and opens nothing.
// GUI thread only.
#include <QString>

class MeasurementWindows {
public:
    virtual ~MeasurementWindows() = default;

    // The recording window has been loaded (asked or opened once).
    virtual bool recordingWindowLoaded() const = 0;
    // A timed or externally triggered recording runs. The first ask loads
    // the recording window, which takes the trigger source as it is then.
    virtual bool recordingRunning() = 0;
    // File > Record Data: shows the recording window.
    virtual void showRecordingWindow() = 0;

    // The special measurements keep the waterfall history (their
    // "Waterfall" option). The first ask loads their window hidden.
    virtual bool waterfallSeries() = 0;
    // The special measurements' results file; empty for none.
    virtual QString resultsFileName() = 0;
    // The playback speed slider, 0 to 10: below 10 a playback pauses
    // 1000 - 100 x speed milliseconds after each trace, at 10 not at all.
    virtual int playbackSpeed() = 0;
    // The front panel's special-measurement button: the window opens, and
    // its runs measure with the front panel's rows.
    virtual void showSpecialMeasurements() = 0;
};

// The registered windows, or the stand-in when none are.
MeasurementWindows& measurementWindows();
// Not owned; nullptr goes back to the stand-in.
void setMeasurementWindows(MeasurementWindows* windows);
