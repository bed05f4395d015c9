#include "automation/AutomationWindows.h"

#include "automation/ScriptMeasurementsSetup.h"
#include "automation/SpecialMeasForm.h"
#include "automation/TimeForm.h"
#include "frontpanel/MeasurementWindows.h"

#include <QCheckBox>
#include <QSlider>

namespace {

// Each answer reads the window itself, which loads it on the first use.
class AutomationWindows : public MeasurementWindows {
public:
    bool recordingWindowLoaded() const override { return timeFormExists(); }
    bool recordingRunning() override { return timeForm().ContinuousRecording; }
    void showRecordingWindow() override { timeForm().show(); }
    bool waterfallSeries() override { return specialMeasForm().chkWaterfall->isChecked(); }
    QString resultsFileName() override { return specialMeasForm().DataFileNameSpec; }
    int playbackSpeed() override { return specialMeasForm().sldSpeed->value(); }
    void showSpecialMeasurements() override
    {
        // Runs start from this window only; its run measures with the real
        // rows.
        attachMeasurements(specialMeasForm().interpreter());
        specialMeasForm().show();
    }
};

}  // namespace

void registerAutomationWindows()
{
    static AutomationWindows windows;
    setMeasurementWindows(&windows);
}
