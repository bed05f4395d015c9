#pragma once
// The recording window ("Record Time Interval"): asks for the recording
// file, creates it empty and starts recording, either at a fixed interval
// (the timer object X drives the front panel's trace reads) or once per
// external trigger of the instrument. The front panel's reads append each
// trace to the file while its RecordDataFlag is set. Scripts record their
// externally triggered sweeps through RecordExtTrigger.
//
// The window exists once: timeForm() creates it hidden on first use, which
// is its load (Form_Load); it is only hidden afterwards. It registers its
// unload handler for the shutdown. Intervals in milliseconds, trigger
// time-outs in whole seconds. GUI thread only.
#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class TimerObject;
}

class TimeForm : public QWidget {
    Q_OBJECT
public:
    explicit TimeForm(QWidget* parent = nullptr);
    ~TimeForm() override;

    // A timed or externally triggered recording is running.
    bool ContinuousRecording = false;
    // The interval timer of timed recording (owned by the window).
    platform::TimerObject* X = nullptr;

    QGroupBox* Frame1 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* lblRecText = nullptr;
    // Seconds: the interval, or the trigger time-out.
    QLineEdit* TimeIntervalBox = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* SubmitTimeButton = nullptr;

    // The label tells the trigger source as it is now; it is set only here.
    void Form_Load();
    void Form_Unload() {}
    void TimeIntervalBox_KeyDown(int keyCode, int shift);
    // Starts a recording, unless the front panel's Record Data entry is
    // already checked.
    void SubmitTimeButton_Click();
    void X_Timer(qint32 milliseconds);
    // Arms, waits up to timeout seconds for the trigger and reads, until the
    // front panel's Stop or a failed wait. fromScript: one pass only; a
    // failed wait stops the running script instead of the recording.
    void RecordExtTrigger(qint32 timeout, bool fromScript);

    // Readings taken: reset only when a timed recording stops.
    double tickCount() const { return m_tickCount; }

private:
    // A start that did not come about: the entry and the flag off, the
    // window hidden. With a reason (not for Cancel) the user is told, and
    // the front panel's play buttons are put back.
    void failStart(const QString& file, const QString& reason);
    // Reads and drops what the link holds after a failed trigger wait.
    static void drainLink();
    // The one trace reading of a tick or trigger; false: the read failed.
    bool takeReading(bool restyle);

    double m_tickCount = 0;
};

TimeForm& timeForm();
bool timeFormExists();
