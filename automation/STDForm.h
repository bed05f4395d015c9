#pragma once
// The statistics window ("Complex Trace") of the complex-trace measurements:
// the reference measurement on its own line, every later measurement as a
// numbered line of differences to it, the last values in labels, phases in
// degrees or radians. Its Execute and Stop run and stop the loaded script.
//
// The window exists once: stdForm() creates it hidden on first use. Closing
// it only hides it (a script may be running inside its Execute). Levels in
// dBm and dB; phases in the unit selected unless named radians. GUI thread
// only.
#include <QWidget>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTextEdit;

class STDForm : public QWidget {
    Q_OBJECT
public:
    explicit STDForm(QWidget* parent = nullptr);
    ~STDForm() override;

    QPushButton* cmdExecute = nullptr;
    QPushButton* cmdStop = nullptr;
    QPushButton* cmdClear = nullptr;
    QLabel* Label1 = nullptr;
    QTextEdit* refMeasBox = nullptr;
    QTextEdit* rtfReceive = nullptr;
    QGroupBox* Frame5 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLabel* lblMeanLevel = nullptr;
    QLabel* lblStdLevel = nullptr;
    QGroupBox* Frame6 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QGroupBox* frameStdPhase = nullptr;
    QLabel* lblMeanPhase = nullptr;
    QLabel* lblStdPhase = nullptr;
    QRadioButton* optRadians = nullptr;
    QRadioButton* optDegrees = nullptr;
    QGroupBox* Frame4 = nullptr;
    // Passes of the averaging still to run; empty after the last.
    QLabel* lblAvgCount = nullptr;

    // Mean level (dBm) and mean phase (selected unit) of the reference.
    double refMeasLevel = 0;
    double refPhase = 0;

    void cmdExecute_Click();
    void cmdStop_Click();
    // Empties both boxes and restarts the count, so that the next
    // measurement is the reference; labels and reference values stay.
    void cmdClear_Click();
    // The labels and the reference phase converted to the new unit; the
    // lines already shown and the results written are not.
    void optDegrees_Click();
    void optRadians_Click();

    // Shows measurement n (1: the reference): mean level in dBm, its
    // deviation in dB, mean phase in radians, phase deviation in the
    // selected unit.
    void showMeasurement(qint16 n, double lvlVal, double stdDevLevel, double phaseVal, double stdDevPhase);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    // Both boxes emptied and the measurement count restarted.
    void clearMeasurements();

    // The pi of the unit switch (not the statistics' degrees per radian).
    double piValue = 0;
};

STDForm& stdForm();
bool stdFormExists();
