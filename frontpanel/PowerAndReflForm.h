#pragma once
// The "Power Sensor" dialog: whether a power reading also reads the
// reflection. Shown modally before a continuous view in the power menu;
// its close button hides it and keeps the choice, its close box destroys
// it, so the next use starts at "Read Power Only". GUI thread only.
#include <QDialog>

class QGroupBox;
class QPushButton;
class QRadioButton;

class PowerAndReflForm : public QDialog {
    Q_OBJECT
public:
    explicit PowerAndReflForm(QWidget* parent = nullptr);
    ~PowerAndReflForm() override;

    bool ReadPowerOnly = true;
    bool ReadPowerAndRefl = false;

    QGroupBox* ReadPowerQuery = nullptr;
    QRadioButton* PowerOnlyOption = nullptr;
    QRadioButton* PowerAndLeflOption = nullptr;
    QPushButton* ClosePwrForm = nullptr;

    void ClosePwrForm_Click();
    void Form_Unload() {}

protected:
    void closeEvent(QCloseEvent* event) override;
};

PowerAndReflForm& powerAndReflForm();
bool powerAndReflFormExists();
