// The continuous view: a loop in the click handler that repeats the trace
// (or power) reading until Stop, which runs inside one of its waits, clears
// the running flag.
#include "frontpanel/ControllerForm.h"
#include "frontpanel/Graph3dOps.h"
#include "frontpanel/PowerAndReflForm.h"
#include "frontpanel/WaterfallForm.h"
#include "link/KVXBas.h"
#include "platform/apperror.h"
#include "platform/graph/CWGraph.h"
#include "platform/graph/CWGraph3D.h"
#include "platform/messagebox.h"
#include "platform/waits.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

namespace {
// Runs the end of the view on every way out of the loop.
class ViewEnd {
public:
    explicit ViewEnd(ControllerForm& form) : m_form(form) {}
    // Runs on every way out of RunContinuousView after the view has started: a failed read,
    // NoAnswer, a cleared STOPFlag or a caught exception. StopButton_Click therefore runs again
    // even after Stop was pressed.
    ~ViewEnd()
    {
        m_form.StopButton_Click();
        // The graph draws at the screen's pace; the view's last trace is
        // shown now, not at the next frame.
        m_form.CWGraph1->FlushReplot();
        // These are the two menus RunContinuousView hid when the view began.
        m_form.Connection->menuAction()->setVisible(true);
        m_form.Utility->menuAction()->setVisible(true);
        m_form.RecordData->setEnabled(true);
        m_form.ContinuosLoopActive = false;
    }
    // Copying is deleted so the end of the view runs exactly once.
    ViewEnd(const ViewEnd&) = delete;
    ViewEnd& operator=(const ViewEnd&) = delete;

private:
    ControllerForm& m_form;
};
}  // namespace

void ControllerForm::connectTraceHandlers()
{
    connect(PlaySingleButton, &QPushButton::clicked, this, &ControllerForm::PlaySingleButton_Click);
    connect(PlayContinuousButton, &QPushButton::clicked, this, &ControllerForm::PlayContinuousButton_Click);
    connect(StopButton, &QPushButton::clicked, this, &ControllerForm::StopButton_Click);
    connect(cmdZoom, &QPushButton::clicked, this, &ControllerForm::cmdZoom_Click);
    connect(cmd3D, &QPushButton::clicked, this, &ControllerForm::cmd3D_Click);
    connect(CWGraph1, &CWGraph::MouseUp, this, &ControllerForm::CWGraph1_MouseUp);
    // Only the plot coordinates x and y are passed on; the four int arguments are dropped.
    connect(CWGraph1, &CWGraph::PlotMouseMove, this,
            [this](int, int, double x, double y, int, int) { CWGraph1_PlotMouseMove(x, y); });
}

void ControllerForm::PlayContinuousButton_Click()
{
    // Record Data stays disabled for the whole view. ViewEnd, or the not-connected branch, enables
    // it again.
    RecordData->setEnabled(false);
    if (State == POWER || InstrumentMode == POWERSENSOR)
        powerAndReflForm().exec();
    RunContinuousView();
}

void ControllerForm::RunContinuousView()
{
    // This branch returns before ViewEnd exists, so it restores Record Data and the loop flag
    // itself. The menus were never hidden here.
    if (!isConnected) {
        platform::showMessageBox(QStringLiteral("Please connect to the intrument first."),
                                 platform::MsgIcon::Information);
        RecordData->setEnabled(true);
        ContinuosLoopActive = false;
        return;
    }
    Connection->menuAction()->setVisible(false);
    Utility->menuAction()->setVisible(false);
    PlayContinuousButton->hide();
    StopButton->show();
    SetPlayState(true);
    ContinuosLoopActive = true;
    // Created after the menus are hidden, so each return below, including those inside the loop,
    // restores them.
    ViewEnd end(*this);
    try {
        // Returns true when the pass was a power reading: "PowerSensor" for POWER or POWERSENSOR,
        // "TDMAPower" for TDMA. Returns false when a trace has to be read instead.
        auto powerReading = [this]() -> bool {
            if (State == POWER || InstrumentMode == POWERSENSOR) {
                ReadPowerValues(QStringLiteral("PowerSensor"), 0);
                return true;
            }
            if (State == TDMA) {
                ReadPowerValues(QStringLiteral("TDMAPower"), 0);
                return true;
            }
            return false;
        };
        if (!powerReading()) {
            // The first pass reads a trace with every flag true in single-sweep mode, otherwise
            // with ReadSingleTrace. If that read fails, the view ends before the loop.
            const bool ok = SingleSweepModeActive ? ReadSingleTrace2(true, true, true, true, true) : ReadSingleTrace();
            if (!ok)
                return;
        }
        // The flag is tested once per pass, so a pass in progress finishes before a cleared flag
        // ends the loop.
        while (STOPFlag) {
            CWGraph3D& graph = *waterfallForm().Graph3D;
            Graph3dOps::FormatLastPlot(graph);
            if (KVXBas::NoAnswer)
                return;
            ContinuosLoopActive = true;
            // The interval is in seconds and X2 takes milliseconds. For example, 1.5 becomes 1500;
            // the cast drops any fraction of a millisecond.
            X2->setInterval(qint32(ContinuousViewInterval * 1000));
            X2->setEnabled(true);
            if (!powerReading()) {
                // The newest plot, numbered by PlotsCount, is drawn unsmoothed at width 2 before
                // the next trace arrives. An empty graph is skipped.
                const int last = graph.PlotsCount();
                if (last > 0) {
                    graph.setPlotSmoothing(last, false);
                    graph.setPlotLineWidth(last, 2);
                }
                // Counts only passes that read a trace; power passes leave it unchanged.
                ++YVectorVal;
                if (!ReadSingleTrace2(false, false, false, false, false))
                    return;
            }
            ContinuosLoopActive = false;
        }
    } catch (const std::exception&) {
        // The view ends as after Stop; nothing of the failed pass is shown.
    }
}

void ControllerForm::StopButton_Click()
{
    // This handler also runs from ViewEnd and from showDisconnected, so each step must bear being
    // repeated.
    SetPlayState(false);
    ContinuosLoopActive = false;
    // The power dialog is closed only when State is POWER and the dialog already exists, so
    // stopping never creates it.
    if (State == POWER && powerAndReflFormExists()) {
        powerAndReflForm().hide();
        powerAndReflForm().Form_Unload();
    }
    StopButton->hide();
    // Stopping ends any recording: the mark and RecordDataFlag are both cleared.
    RecordData->setChecked(false);
    PlayContinuousButton->show();
    PlayContinuousButton->setEnabled(true);
    RecordDataFlag = false;
    RecordData->setEnabled(true);
    // Lets queued events run before returning, so the swapped buttons are drawn at once.
    platform::pumpEvents();
}
