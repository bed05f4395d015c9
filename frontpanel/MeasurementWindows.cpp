/*
 * Gives the front panel the registered MeasurementWindows, or else a built-in object that reports
 * no recording, no waterfall series, no results file and speed 0, and shows nothing.
 */
#include "frontpanel/MeasurementWindows.h"

namespace {

// A front panel that runs without the measurement windows.
class NoMeasurementWindows : public MeasurementWindows {
public:
    bool recordingWindowLoaded() const override { return false; }
    bool recordingRunning() override { return false; }
    void showRecordingWindow() override {}
    bool waterfallSeries() override { return false; }
    QString resultsFileName() override { return {}; }
    int playbackSpeed() override { return 0; }
    void showSpecialMeasurements() override {}
};

NoMeasurementWindows g_none;
// Not owned; measurementWindows reads it on each call, so a new registration takes effect at once.
MeasurementWindows* g_windows = nullptr;

}  // namespace

MeasurementWindows& measurementWindows() { return g_windows ? *g_windows : g_none; }

void setMeasurementWindows(MeasurementWindows* windows) { g_windows = windows; }
