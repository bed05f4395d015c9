#pragma once
// The waterfall window: the history of drawn traces in the 3-D graph
// Graph3D. Created hidden on first use; the front panel's traces address its
// graph even while it is hidden, and the shutdown calls Form_Unload.
// GUI thread only.
#include <QMainWindow>

class CWGraph3D;

class WaterfallForm : public QMainWindow {
    Q_OBJECT
public:
    explicit WaterfallForm(QWidget* parent = nullptr);
    ~WaterfallForm() override;

    // Called by the front panel's unload; the window stays loaded.
    void Form_Unload();
    // F1 on the graph opens the waterfall's help topic.
    void Graph3D_KeyDown(int keyCode, int shift);

    // The trace history (time, frequency, level).
    CWGraph3D* Graph3D = nullptr;

Q_SIGNALS:
    // Raised each time Form_Unload has run.
    void formUnloaded();
};

WaterfallForm& waterfallForm();
bool waterfallFormExists();
