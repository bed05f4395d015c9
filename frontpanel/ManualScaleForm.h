#pragma once
// "Manual Scaling": sets the front panel graph's level range by hand. The
// dialog is modeless; it reads the graph's range when it is opened and sets
// it on each press of its accept button, staying open. The next trace's
// axis set-up replaces the range again. Its close box destroys it, so the
// next opening reads the range afresh. Levels in the graph's y unit.
// GUI thread only.
#include <QDialog>

class CWGraph;
class QLineEdit;
class QToolButton;

class ManualScaleForm : public QDialog {
    Q_OBJECT
public:
    // graph: the graph whose y axis is set; it must outlive the dialog.
    explicit ManualScaleForm(CWGraph* graph, QWidget* parent = nullptr);
    ~ManualScaleForm() override;

    // The boxes show the y axis's range (Str form).
    void Form_Load();
    // Reads both boxes (a text that is no number counts as 0) and gives the
    // y axis that range; a minimum not below the maximum keeps the range.
    void cmdAccept_Click();

    QLineEdit* manualSizeMin = nullptr;
    QLineEdit* manualSizeMax = nullptr;
    QToolButton* cmdAccept = nullptr;

private:
    CWGraph* m_graph;
};

// Opens the dialog for the graph (loaded on its first opening, raised when
// it is open already) and gives it.
ManualScaleForm& showManualScaleForm(CWGraph* graph, QWidget* parent);
// The open dialog, or nullptr.
ManualScaleForm* openManualScaleForm();
