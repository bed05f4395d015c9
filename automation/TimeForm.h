#pragma once
// The recording window as the front panel uses it until the window itself
// is built: whether a timed or triggered recording runs, and its unload
// handler (empty; never cancels). Created hidden on first use; it registers
// its unload handler for the shutdown. GUI thread only.
#include <QWidget>

class TimeForm : public QWidget {
    Q_OBJECT
public:
    explicit TimeForm(QWidget* parent = nullptr);
    ~TimeForm() override;

    // A timed or externally triggered recording is running.
    bool ContinuousRecording = false;

    // Records one trace on the instrument's external trigger, waiting up to
    // timeoutSeconds; fromScript: a running script asked for it (a failed
    // wait stops the script). Does nothing until the recording is built.
    void RecordExtTrigger(qint32 timeoutSeconds, bool fromScript);

    void Form_Unload() {}
};

TimeForm& timeForm();
bool timeFormExists();
