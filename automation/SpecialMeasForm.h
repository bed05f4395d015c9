#pragma once
// The special-measurement window as the front panel uses it until the
// window itself is built: its waterfall option, its results-file name and
// its speed slider (0 to 10, start 0: one second between played traces).
// Created hidden on first use; reading its members never shows it.
// GUI thread only.
#include <QString>
#include <QWidget>

class QCheckBox;
class QSlider;

class SpecialMeasForm : public QWidget {
    Q_OBJECT
public:
    explicit SpecialMeasForm(QWidget* parent = nullptr);
    ~SpecialMeasForm() override;

    // Checked: the special measurements keep the waterfall history.
    QCheckBox* chkWaterfall = nullptr;
    // Results file of the special measurements.
    QString DataFileNameSpec;
    QSlider* sldSpeed = nullptr;

protected:
    // The window is no longer open, whichever way it was closed.
    void closeEvent(QCloseEvent* event) override;
};

SpecialMeasForm& specialMeasForm();
bool specialMeasFormExists();
