// The trace reads and the continuous view against the fake instrument on
// loopback TCP: the exchanges in their order, labels, axes and drawn values,
// the failure ends, and the view's loop with Stop pressed from the peer.
#include "automation/AutomationWindows.h"
#include "automation/SpecialMeasForm.h"
#include "automation/TimeForm.h"
#include "frontpanel/ControllerForm.h"
#include "frontpanel/Graph3dOps.h"
#include "frontpanel/PowerAndReflForm.h"
#include "frontpanel/WaterfallForm.h"
#include "link/KVX3Variables.h"
#include "link/KVXBas.h"
#include "link/MainForm.h"
#include "platform/formregistry.h"
#include "platform/graph/CWGraph.h"
#include "platform/graph/CWGraph3D.h"
#include "tests/support/fakeinstrument.h"
#include "tests/support/kvxlinkfixture.h"
#include "tests/support/messageboxrecorder.h"
#include "tests/support/recordingtracerecorder.h"
#include "tests/support/testclock.h"
#include "tests/support/testenv.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using testsupport::FakeInstrument;

namespace {

// The front panel's controls and the history as a fresh start leaves them.
void resetPanel()
{
    ControllerForm& p = controllerForm();
    p.PlaySingleButton->setEnabled(true);
    p.PlayContinuousButton->show();
    p.PlayContinuousButton->setEnabled(true);
    p.StopButton->hide();
    p.RecordData->setEnabled(true);
    p.RecordData->setChecked(false);
    p.Connection->menuAction()->setVisible(true);
    p.Utility->menuAction()->setVisible(true);
    // Tests that record data or press hard keys change these shared settings. Without this reset,
    // the next test would inherit them.
    timeForm().ContinuousRecording = false;
    specialMeasForm().chkWaterfall->setChecked(false);
    Graph3dOps::resetModuleState();
    Graph3dOps::ClearWaterfall(*waterfallForm().Graph3D);
    // A leftover NoAnswer makes the next refresh fail with "Unsuccessful View" before anything is
    // sent, as the "no answer" row of failedReads shows.
    KVXBas::NoAnswer = false;
}

// Splits on single spaces to match how inst.lines() records an exchange, so "GET FREQ" is two
// entries. A doubled space would add an empty entry.
QList<QByteArray> words(const char* spaced)
{
    QList<QByteArray> out;
    for (const QByteArray& w : QByteArray(spaced).split(' '))
        out.append(w);
    return out;
}

int countOf(const QList<QByteArray>& lines, const char* word)
{
    // Counts whole entries only. For example, "TRACEBIN" counts how many trace requests went out.
    return int(std::count(lines.begin(), lines.end(), QByteArray(word)));
}

// Builds a rule that answers a GET with the given status and a carriage return. With "3", the
// trace request fails with "GET error 3 for command <TRACEBIN> (while starting)".
FakeInstrument::Rule statusOnGet(const QByteArray& status)
{
    FakeInstrument::Rule r;
    r.mode = FakeInstrument::Mode::None;
    r.line = "GET";
    r.reply = {{0, status + '\r'}};
    r.nextMode = FakeInstrument::Mode::None;
    return r;
}

// What a view leaves behind on every way out; empty when all is in place.
QStringList viewEndFaults(const ControllerForm& p)
{
    // Every failed check adds its name. Comparing the result to an empty list then reports all
    // leftover faults at once instead of stopping at the first.
    QStringList faults;
    auto check = [&faults](bool ok, const char* what) {
        if (!ok)
            faults.append(QLatin1String(what));
    };
    check(p.StopButton->isHidden(), "Stop shown");
    check(!p.PlayContinuousButton->isHidden(), "continuous-view button hidden");
    check(p.Connection->menuAction()->isVisible(), "Connection menu hidden");
    check(!p.STOPFlag, "STOPFlag set");
    check(!p.ContinuosLoopActive, "ContinuosLoopActive set");
    check(p.PlaySingleButton->isEnabled(), "single-view button disabled");
    check(p.RecordData->isEnabled(), "Record Data disabled");
    return faults;
}

// Eight setting queries, then the wait and the trace request: 20 entries in all. Tests of the
// continuous view compare the first 20 entries with this and read later passes from entry 20 on.
const char* const kFullRead = "GET FREQ GET SPAN GET REFLVL GET UNIT GET RANGE GET DYNRANGE GET TRACEDET GET SWPTIME "
                              "cmd WAIT GET TRACEBIN";

}  // namespace

class TstTraceView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Done once for the whole run, before any form is used.
        testsupport::TestClock::install();
        registerAutomationWindows();
    }
    // The forms come from shared accessors and live across tests, so each test starts from the
    // fresh-start panel.
    void init() { resetPanel(); }

    void readsInOrder_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<bool>("singleSweep");
        QTest::addColumn<bool>("recording");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<double>("xStart");
        QTest::addColumn<double>("xStop");
        // Both reads should end with the centre of 92.6 MHz and the 10 MHz span, so x runs from
        // 87.6 to 97.6 MHz.
        const double lo = 92.6e6 - 5e6;
        const double hi = 92.6e6 + 5e6;
        QTest::newRow("full read") << "full" << false << false << "" << kFullRead << lo << hi;
        // A single sweep makes the full read start with INIT.
        QTest::newRow("full read, single sweep")
            << "full" << true << false << "" << QString("cmd INIT ") + kFullRead << lo << hi;
        // The full read ignores recording. Only the refresh starts a sweep for it.
        QTest::newRow("full read, recording ignored") << "full" << false << true << "" << kFullRead << lo << hi;
        QTest::newRow("refresh, no flags") << "none" << false << false << ""
                                           << "cmd WAIT GET TRACEBIN" << lo << hi;
        QTest::newRow("refresh, single sweep ignored") << "none" << true << false << ""
                                                       << "cmd WAIT GET TRACEBIN" << lo << hi;
        QTest::newRow("refresh, recording") << "none" << false << true << ""
                                            << "cmd INIT cmd WAIT GET TRACEBIN" << lo << hi;
        // The five flags add the FREQ, SPAN, REFLVL, RANGE and TRACEDET queries. UNIT, DYNRANGE
        // and SWPTIME are still not asked.
        QTest::newRow("refresh, all flags")
            << "all" << false << false << ""
            << "GET FREQ GET SPAN GET REFLVL GET RANGE GET TRACEDET cmd WAIT GET TRACEBIN" << lo << hi;
        // A span of 0 turns x into time, from 0 to 0.1.
        QTest::newRow("zero span") << "full" << false << false << "zero span" << kFullRead << 0.0 << 0.1;
        // Distance to fault puts x from 0 to the 50 cable length.
        QTest::newRow("distance to fault")
            << "all" << false << false << "dtf"
            << "GET FREQ GET SPAN GET REFLVL GET RANGE GET TRACEDET cmd WAIT GET TRACEBIN" << 0.0 << 50.0;
    }
    void readsInOrder()
    {
        QFETCH(QString, call);
        QFETCH(bool, singleSweep);
        QFETCH(bool, recording);
        QFETCH(QString, mode);
        QFETCH(QString, expected);
        QFETCH(double, xStart);
        QFETCH(double, xStop);
        FakeInstrument inst;
        testsupport::KvxLinkFixture link(true, inst);
        testsupport::MessageBoxRecorder boxes;
        testsupport::RecordingTraceRecorder recorder;
        ControllerForm& p = controllerForm();
        if (mode == QLatin1String("zero span"))
            inst.setValue("SPAN", "0");
        if (mode == QLatin1String("dtf")) {
            p.InstrumentMode = ControllerForm::DISTTOFAULTMEASURE;
            KVX3Variables::Settings.CableLength = 50;
        }
        // The refresh uses what the record holds for what it does not query.
        KVX3Variables::Settings.CenterFrequency = 92.6e6;
        KVX3Variables::Settings.Span = 10e6;
        KVX3Variables::Settings.ReferenceLevel = -50;
        KVX3Variables::Settings.RangeIndex = 1;
        KVX3Variables::Settings.TraceDetector = 3;
        KVX3Variables::Settings.SweepTime = 0.1;
        // Both reads see the same two flags. Per the rows above, only the full read acts on the
        // single-sweep flag, and only the refresh acts on recording.
        p.SingleSweepModeActive = singleSweep;
        p.RecordDataFlag = recording;
        bool ok = false;
        // ReadSingleTrace queries every setting. ReadSingleTrace2 with all five flags false only
        // waits and fetches the trace.
        if (call == QLatin1String("full"))
            ok = p.ReadSingleTrace();
        else
            ok = call == QLatin1String("all") ? p.ReadSingleTrace2(true, true, true, true, true)
                                              : p.ReadSingleTrace2(false, false, false, false, false);
        QVERIFY(ok);
        // Checks the exact order of every word exchanged, not just which queries occurred.
        QCOMPARE(inst.lines(), words(qPrintable(expected)));
        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(p.TraceStart, xStart);
        QCOMPARE(p.TraceStop, xStop);
        QCOMPARE(p.CWGraph1->Axes(1).Minimum(), xStart);
        QCOMPARE(p.CWGraph1->Axes(1).Maximum(), xStop);
        // Range 1 puts the bottom 50 dB under the -50 reference in every row.
        QCOMPARE(p.CWGraph1->Axes(2).Minimum(), -100.0);
        QCOMPARE(p.CWGraph1->Axes(2).Maximum(), -50.0);
        // The x origin follows the start, except in zero span, where it is 0.
        QCOMPARE(p.TraceXOrigin, mode.isEmpty() || mode == QLatin1String("dtf") ? xStart : 0.0);
        // Labels are checked only for reads that queried settings.
        if (call != QLatin1String("none")) {
            QCOMPARE(p.CFLabel->text(), QStringLiteral("Center: 92.6 MHz"));
            QCOMPARE(p.SpanLabel->text(), mode == QLatin1String("zero span") ? QStringLiteral("Span: 0 Hz")
                                                                             : QStringLiteral("Span: 10 MHz"));
        }
        // The drawn values are the instrument's, scaled and clipped.
        const QVector<qint32> raw = inst.trace();
        QCOMPARE(p.TraceValues.size(), 301);
        for (int i = 0; i < 301; ++i) {
            // Raw points are thousandths of a dB. Clamping them to the -100..-50 axis reproduces
            // what the read should have drawn.
            const double v = std::clamp(raw[i] / 1000.0, -100.0, -50.0);
            QVERIFY2(std::abs(p.TraceValues[i] - v) < 1e-9, qPrintable(QString::number(i)));
        }
        // Each read also appends its trace to the waterfall, as the newest plot.
        const CWGraph3D& g = *waterfallForm().Graph3D;
        QCOMPARE(g.Plots(g.PlotsCount()).levels, p.TraceValues);
        // The recorder gets one "trace" only when RecordDataFlag is set, in the full read as well
        // as the refresh.
        QCOMPARE(recorder.kinds, recording ? QStringList{QStringLiteral("trace")} : QStringList());
        QVERIFY(p.PlaySingleButton->isEnabled());
        QVERIFY(p.RecordData->isEnabled());
    }

    void autoPeakPointsArePaired()
    {
        FakeInstrument inst;
        // Detector 0 makes the instrument send two halves. Once scaled, they must be woven into
        // 602 points, alternating first-half and second-half values.
        inst.setValue("TRACEDET", "0");
        testsupport::KvxLinkFixture link(true, inst);
        testsupport::MessageBoxRecorder boxes;
        ControllerForm& p = controllerForm();
        QVERIFY(p.ReadSingleTrace());
        const QVector<qint32> first = inst.trace();
        const QVector<qint32> second = inst.traceSecondHalf();
        QCOMPARE(p.TraceValuesRounded.size(), 602);
        for (int j = 0; j < 301; ++j) {
            QCOMPARE(p.TraceValuesRounded[2 * j], first[j] / 1000.0);
            QCOMPARE(p.TraceValuesRounded[2 * j + 1], second[j] / 1000.0);
        }
        // Two values per x step: the 602 points span the trace once.
        QCOMPARE(p.XVector[601] - p.XVector[0], 601 * (10e6 / 600));
    }

    // Each row gives the boxes expected, whether anything reached the instrument, and whether
    // Record Data ends enabled.
    void failedReads_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("expectedBoxes");
        QTest::addColumn<bool>("wireUsed");
        QTest::addColumn<bool>("recordDataEnabled");
        QTest::newRow("full read, not connected")
            << "not connected full" << QStringList(2, "Please connect to the intrument first.") << false << true;
        QTest::newRow("refresh, not connected")
            << "not connected refresh" << QStringList{"Please connect to the intrument first."} << false << true;
        QTest::newRow("no answer before the refresh")
            << "no answer" << QStringList{"Unsuccessful View"} << false << true;
        // If dialling is cancelled, the failure is silent.
        QTest::newRow("no answer, dialling cancelled") << "no answer cancelled" << QStringList() << false << true;
        QTest::newRow("status 3 on GET before TRACEBIN")
            << "status 3" << QStringList{"GET error 3 for command <TRACEBIN> (while starting)"} << true << false;
        // A dynamic range of 300 ends the read after its query, with a box.
        QTest::newRow("dynamic range 300") << "dynrange" << QStringList{"Unsuccessful View"} << true << false;
    }
    void failedReads()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, expectedBoxes);
        QFETCH(bool, wireUsed);
        QFETCH(bool, recordDataEnabled);
        FakeInstrument inst;
        testsupport::KvxLinkFixture link(true, inst);
        testsupport::MessageBoxRecorder boxes;
        for (qsizetype i = 0; i < expectedBoxes.size(); ++i)
            boxes.answer(platform::MsgAnswer::OK);
        ControllerForm& p = controllerForm();
        // Both buttons start disabled so the test can see what each failure turns back on. The
        // full-read and no-answer rows re-enable Record Data themselves first.
        p.PlayContinuousButton->setEnabled(false);
        p.RecordData->setEnabled(false);
        bool ok = true;
        if (kind.startsWith(QLatin1String("not connected"))) {
            p.isConnected = false;
            if (kind.endsWith(QLatin1String("full"))) {
                p.RecordData->setEnabled(true);
                // If the first read fails, the || makes the second call run too.
                ok = p.ReadSingleTrace() || p.ReadSingleTrace();
            } else {
                ok = p.ReadSingleTrace2(true, true, true, true, true)
                     || p.ReadSingleTrace2(true, true, true, true, true);
                // The refresh sets ErrorFlag and re-enables the continuous-view button and Record
                // Data.
                QVERIFY(p.ErrorFlag);
                QVERIFY(p.PlayContinuousButton->isEnabled());
            }
        } else if (kind.startsWith(QLatin1String("no answer"))) {
            KVXBas::NoAnswer = true;
            KVX3Variables::Settings.CancelPressed = kind.endsWith(QLatin1String("cancelled"));
            p.RecordData->setEnabled(true);
            ok = p.ReadSingleTrace2(true, true, true, true, true);
        } else if (kind == QLatin1String("status 3")) {
            inst.addRule(statusOnGet("3"));
            ok = p.ReadSingleTrace2(false, false, false, false, false);
        } else if (kind == QLatin1String("dynrange")) {
            inst.setValue("DYNRANGE", "300");
            ok = p.ReadSingleTrace();
            // The read stops right after the DYNRANGE answer: the first 12 entries are six
            // queries.
            QCOMPARE(inst.lines().mid(0, 12), words("GET FREQ GET SPAN GET REFLVL GET UNIT GET RANGE GET DYNRANGE"));
        }
        QVERIFY(!ok);
        QCOMPARE(boxes.texts(), expectedBoxes);
        // Only the status-3 and dynamic-range rows get as far as the wire.
        QCOMPARE(!inst.lines().isEmpty(), wireUsed);
        // The single view is usable again after every failure.
        QVERIFY(p.PlaySingleButton->isEnabled());
        // After a failure on the wire, Record Data stays as it was, disabled.
        QCOMPARE(p.RecordData->isEnabled(), recordDataEnabled);
    }

    void singleViewRestartsTheHistory_data()
    {
        QTest::addColumn<bool>("series");
        QTest::newRow("alone") << false;
        QTest::newRow("waterfall series") << true;
    }
    void singleViewRestartsTheHistory()
    {
        QFETCH(bool, series);
        FakeInstrument inst;
        testsupport::KvxLinkFixture link(true, inst);
        testsupport::MessageBoxRecorder boxes;
        ControllerForm& p = controllerForm();
        specialMeasForm().chkWaterfall->setChecked(series);
        // A nonzero row counter shows whether a single view restarts it.
        p.YVectorVal = 7;
        p.PlaySingleButton_Click();
        p.PlaySingleButton_Click();
        const CWGraph3D& g = *waterfallForm().Graph3D;
        // As part of a waterfall series, the counter is kept and each click adds a plot, giving 3.
        if (series) {
            QCOMPARE(p.YVectorVal, 7);
            QCOMPARE(g.PlotsCount(), 3);
        } else {
            // Alone, each click restarts the counter at 0 and leaves an empty first plot and one
            // trace in row 0.
            QCOMPARE(p.YVectorVal, 0);
            QCOMPARE(g.PlotsCount(), 2);
            QCOMPARE(g.Plots(1).pointCount(), 0);
            QCOMPARE(g.Plots(2).rows.first(), 0.0);
        }
        // The trace counter restarts with every single view: one label.
        QCOMPARE(g.ValuePairsCount(1), 1);
        QCOMPARE(g.Axes(1).Minimum, 0.0);
        // The waterfall's first axis covers 0 to 99 in both cases.
        QCOMPARE(g.Axes(1).Maximum, 99.0);
        QCOMPARE(countOf(inst.lines(), "TRACEBIN"), 2);
    }

    void continuousViewStopsOnStop_data()
    {
        QTest::addColumn<int>("stopAt");
        QTest::addColumn<qint32>("startRow");
        QTest::newRow("stop at 1") << 1 << 0;
        QTest::newRow("stop at 4") << 4 << 0;
        // Starting at 32767, the counter must reach 32767 + 3 - 1 = 32769, with no wrap at the
        // 16-bit limit.
        QTest::newRow("past 32767") << 3 << 32767;
    }
    void continuousViewStopsOnStop()
    {
        QFETCH(int, stopAt);
        QFETCH(qint32, startRow);
        FakeInstrument inst;
        testsupport::KvxLinkFixture link(true, inst);
        testsupport::MessageBoxRecorder boxes;
        ControllerForm& p = controllerForm();
        p.YVectorVal = startRow;
        bool menusHidden = false;
        // Runs at the stopAt-th trace request. It notes whether, mid-view, the menus are hidden,
        // the Stop button is shown and the continuous-view button is hidden, then presses Stop.
        inst.onLine("TRACEBIN", stopAt, this, [&] {
            menusHidden = !p.Connection->menuAction()->isVisible() && !p.Utility->menuAction()->isVisible()
                          && p.PlayContinuousButton->isHidden() && !p.StopButton->isHidden();
            p.StopButton->click();
        });
        // What the graph last drew; the view's last trace must be among it
        // when the view returns, however fast traces came.
        QList<double> drawn;
        // Keeps only the last replot's values, so after the view they can be compared with the
        // final trace.
        const QMetaObject::Connection spy = connect(p.CWGraph1, &QCustomPlot::afterReplot, this, [&] {
            drawn.clear();
            const auto data = p.CWGraph1->graph(0)->data();
            for (auto it = data->constBegin(); it != data->constEnd(); ++it)
                drawn.append(it->value);
        });
        // The view's loop runs inside this click, which returns only once the view has ended.
        p.PlayContinuousButton->click();
        disconnect(spy);
        QVERIFY(!p.CWGraph1->ReplotPending());
        QCOMPARE(drawn, p.TraceValues);
        const QList<QByteArray> lines = inst.lines();
        // Stop ends the loop after the pass in which it was pressed, so the trace requests number
        // exactly stopAt.
        QCOMPARE(countOf(lines, "TRACEBIN"), stopAt);
        QCOMPARE(lines.mid(0, 20), words(kFullRead));
        // Each pass advances the row counter once after the first, so the last row is startRow +
        // stopAt - 1.
        QCOMPARE(p.YVectorVal, startRow + stopAt - 1);
        const CWGraph3D& g = *waterfallForm().Graph3D;
        QCOMPARE(g.Plots(g.PlotsCount()).rows.first(), double(startRow + stopAt - 1));
        QVERIFY(menusHidden);
        QVERIFY(p.Connection->menuAction()->isVisible());
        QVERIFY(p.Utility->menuAction()->isVisible());
        QVERIFY(p.StopButton->isHidden());
        QVERIFY(!p.PlayContinuousButton->isHidden());
        QVERIFY(p.PlayContinuousButton->isEnabled());
        QVERIFY(!p.STOPFlag);
        QVERIFY(!p.ContinuosLoopActive);
        // Ending the view also clears the recording flag.
        QVERIFY(!p.RecordDataFlag);
        QCOMPARE(boxes.texts(), QStringList());
    }

    void recordingViewHandsEveryTraceOver()
    {
        FakeInstrument inst;
        testsupport::KvxLinkFixture link(true, inst);
        testsupport::MessageBoxRecorder boxes;
        testsupport::RecordingTraceRecorder recorder;
        ControllerForm& p = controllerForm();
        p.RecordDataFlag = true;
        inst.onLine("TRACEBIN", 3, this, [&] { p.StopButton->click(); });
        p.PlayContinuousButton->click();
        // Stop, pressed while the third trace comes, ends the recording
        // before that trace is handed over.
        QCOMPARE(recorder.kinds, QStringList(2, QStringLiteral("trace")));
        // Rows are the counter values of the traces handed over, starting at 0.
        QCOMPARE(recorder.rows, (QList<qint32>{0, 1}));
        // A pass while recording starts a sweep; Stop ends the recording.
        QCOMPARE(inst.lines().mid(20, 8), words("cmd INIT cmd WAIT GET TRACEBIN cmd INIT"));
        QVERIFY(!p.RecordDataFlag);
        QVERIFY(!p.RecordData->isChecked());
    }

    void failedPassEndsTheView()
    {
        FakeInstrument inst;
        testsupport::KvxLinkFixture link(true, inst);
        testsupport::MessageBoxRecorder boxes;
        boxes.answer(platform::MsgAnswer::OK);
        ControllerForm& p = controllerForm();
        // The GET that opens the third pass's trace request gets status 3.
        inst.onLine("TRACEBIN", 2, this, [&] { inst.addRule(statusOnGet("3")); });
        p.PlayContinuousButton->click();
        QCOMPARE(boxes.texts(), QStringList{"GET error 3 for command <TRACEBIN> (while starting)"});
        // Only the two traces before the failing pass were requested.
        QCOMPARE(countOf(inst.lines(), "TRACEBIN"), 2);
        QCOMPARE(viewEndFaults(p), QStringList());
    }

    void singleClickDuringTheViewStaysOffTheWire()
    {
        FakeInstrument inst;
        testsupport::KvxLinkFixture link(true, inst);
        testsupport::MessageBoxRecorder boxes;
        ControllerForm& p = controllerForm();
        // Runs at the second trace request, while the view is still in its loop.
        inst.onLine("TRACEBIN", 2, this, [&] { p.PlaySingleButton_Click(); });
        inst.onLine("TRACEBIN", 3, this, [&] { p.StopButton->click(); });
        p.PlayContinuousButton->click();
        const QList<QByteArray> lines = inst.lines();
        // After entry 20, only two ordinary passes follow, so the single click added no exchange
        // of its own.
        QCOMPARE(lines.mid(20), words("cmd WAIT GET TRACEBIN cmd WAIT GET TRACEBIN"));
        QCOMPARE(boxes.texts(), QStringList());
    }

    // A hard key pressed while a pass waits for its trace lays its menu out
    // and leaves it unfilled; it starts no exchange of its own, and MARKER
    // says why.
    void hardKeyDuringTheView_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("menu");
        QTest::addColumn<QString>("firstCaption");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("FREQ") << "FrequencyButton" << int(ControllerForm::Freq) << "CENTER\r\nFREQ" << QStringList();
        QTest::newRow("SPAN") << "SpanButton" << int(ControllerForm::SPAN) << "MANUAL\r\nSPAN" << QStringList();
        QTest::newRow("AMPT") << "AmplitudeButton" << int(ControllerForm::AMPT) << "REF\r\nLEVEL" << QStringList();
        QTest::newRow("SWEEP") << "SweepButton" << int(ControllerForm::SWEEP) << "MANUAL\r\nSWPTIME"
                               << QStringList();
        QTest::newRow("MARKER") << "MarkerButton" << int(ControllerForm::Marker) << "MARKER"
                                << QStringList{"Please exit the continuous View Mode first\r\n"
                                               "Use the red stop button in the upper right corner."};
    }
    void hardKeyDuringTheView()
    {
        QFETCH(QString, key);
        QFETCH(int, menu);
        QFETCH(QString, firstCaption);
        QFETCH(QStringList, boxes);
        FakeInstrument inst;
        testsupport::KvxLinkFixture link(true, inst);
        testsupport::MessageBoxRecorder rec;
        for (int i = 0; i < boxes.size(); ++i)
            rec.answer(platform::MsgAnswer::OK);
        ControllerForm& p = controllerForm();
        // The button is found by object name. A misspelt name fails here instead of crashing.
        QAbstractButton* button = p.findChild<QAbstractButton*>(key);
        QVERIFY2(button, qPrintable(key));
        QStringList filled;
        double sweepTimeBefore = -1;
        double sweepTimeAfter = -2;
        // Runs at the second trace request. It presses the key and records the sweep time on both
        // sides of the press, along with every soft-key box's text.
        inst.onLine("TRACEBIN", 2, this, [&] {
            sweepTimeBefore = KVX3Variables::Settings.SweepTime;
            button->click();
            sweepTimeAfter = KVX3Variables::Settings.SweepTime;
            for (QLineEdit* b : p.SoftTextBox)
                filled.append(b->text());
        });
        inst.onLine("TRACEBIN", 3, this, [&] { p.StopButton->click(); });
        p.PlayContinuousButton->click();
        // The key press sent nothing: only the second and third passes follow the first read.
        QCOMPARE(inst.lines().mid(20), words("cmd WAIT GET TRACEBIN cmd WAIT GET TRACEBIN"));
        QCOMPARE(rec.texts(), boxes);
        QCOMPARE(p.State, qint16(menu));
        QCOMPARE(p.softKeyCaption(0), firstCaption);
        // All five soft-key boxes are still empty.
        QCOMPARE(filled, QStringList(5, QString()));
        QCOMPARE(sweepTimeAfter, sweepTimeBefore);
        QCOMPARE(viewEndFaults(p), QStringList());
        // resetPanel does not touch State, so this test puts it back itself.
        p.State = 0;
    }

    void silentWaitEndsTheView()
    {
        FakeInstrument inst;
        testsupport::KvxLinkFixture link(true, inst);
        testsupport::MessageBoxRecorder boxes;
        boxes.answer(platform::MsgAnswer::OK);
        boxes.answer(platform::MsgAnswer::OK);
        ControllerForm& p = controllerForm();
        // The second pass's "WAIT" is never answered.
        inst.onLine("TRACEBIN", 1, this, [&] {
            // A Cmd-mode rule for "WAIT" with no reply leaves the second pass's wait unanswered.
            FakeInstrument::Rule silent;
            silent.mode = FakeInstrument::Mode::Cmd;
            silent.line = "WAIT";
            inst.addRule(silent);
        });
        testsupport::FastForward ff;
        // The wait runs under testsupport::FastForward. Its failure gives the two boxes below and
        // ends the view.
        p.PlayContinuousButton->click();
        QCOMPARE(boxes.texts(), (QStringList{"No response received!", "Unsuccessful View"}));
        QCOMPARE(countOf(inst.lines(), "TRACEBIN"), 1);
        // The WAIT was sent twice but the trace was requested once: the second pass never got its
        // trace.
        QCOMPARE(countOf(inst.lines(), "WAIT"), 2);
        QCOMPARE(viewEndFaults(p), QStringList());
        // Cleared here instead of waiting for the next init.
        KVXBas::NoAnswer = false;
    }

    void exitDuringTheViewDisconnectsAfterThePendingExchange()
    {
        testsupport::TestEnvironment env;
        FakeInstrument inst;
        testsupport::KvxLinkFixture link(true, inst);
        // The real connection window, whose disconnect gives the
        // instrument back with "LOCAL".
        KVXBas::setConnectionWindow(&mainForm());
        testsupport::MessageBoxRecorder boxes;
        ControllerForm& p = controllerForm();
        QList<int> endCodes;
        const auto oldEnd = p.endProgram;
        // The real end of the program is replaced by a recorder, so the test process keeps
        // running. The original is put back afterwards.
        p.endProgram = [&endCodes](int code) { endCodes.append(code); };
        // Exit is chosen while the second pass waits for its "WAIT" answer,
        // held back 300 ms; Yes to the question, OK to the disconnect's.
        boxes.answer(platform::MsgAnswer::Yes);
        boxes.answer(platform::MsgAnswer::OK);
        // At the second WAIT, Exit is chosen while the answer to that WAIT is held back 300 ms.
        inst.onLine(
            "WAIT", 2, this, [&] { p.ExitObject_Click(); }, 300);
        p.PlayContinuousButton->click();
        // The click may return with the shutdown still pending or already finished, so either is
        // accepted before waiting.
        QVERIFY(p.shutdownPending() || !endCodes.isEmpty());
        // Waits up to 10 s for the program-end call, which the recorder catches.
        QVERIFY(QTest::qWaitFor([&] { return !endCodes.isEmpty(); }, 10000));
        p.endProgram = oldEnd;
        // The quitting state is cleared so later tests are not treated as shutting down.
        platform::setQuitting(false);
        const QList<QByteArray> lines = inst.lines();
        // The held exchange finished, its trace was read, then the link
        // was given back to the instrument; nothing was refused.
        QVERIFY(lines.size() >= 4);
        QCOMPARE(lines.mid(lines.size() - 4), words("GET TRACEBIN cmd LOCAL"));
        // Both passes got their trace: the held exchange was finished, not cut off.
        QCOMPARE(countOf(lines, "TRACEBIN"), 2);
        QCOMPARE(boxes.texts(), (QStringList{"Are you sure you want to close Panelcast?",
                                             "Are you sure you want to close the connection?"}));
        QVERIFY(!p.isConnected);
        QVERIFY(!p.ContinuosLoopActive);
        QVERIFY(p.StopButton->isHidden());
    }

    void powerMenuViewReadsPower()
    {
        FakeInstrument inst;
        inst.setValue("PWR", "-20.5");
        inst.setValue("REFL", "1.5");
        testsupport::KvxLinkFixture link(true, inst);
        testsupport::MessageBoxRecorder boxes;
        ControllerForm& p = controllerForm();
        // In the POWER menu, the view reads power and reflection instead of traces.
        p.State = ControllerForm::POWER;
        p.YVectorVal = 5;
        // Runs once the click's event loop is turning. It picks the power-and-reflection option
        // and closes the power form, which lets the view go on.
        QTimer::singleShot(0, this, [] {
            PowerAndReflForm& f = powerAndReflForm();
            f.PowerAndLeflOption->setChecked(true);
            f.ClosePwrForm->click();
        });
        // Stop is pressed at the third PWR. That pair still completes, giving three GET PWR / GET
        // REFL pairs.
        inst.onLine("PWR", 3, this, [&] { p.StopButton->click(); });
        p.PlayContinuousButton->click();
        QCOMPARE(inst.lines(), words("GET PWR GET REFL GET PWR GET REFL GET PWR GET REFL"));
        // The row counter stays at 5, so these reads add no waterfall rows.
        QCOMPARE(p.YVectorVal, 5);
        QCOMPARE(p.SoftTextBox[0]->text(), QStringLiteral("-20.5 dBm"));
        QVERIFY(powerAndReflForm().isHidden());
        QVERIFY(powerAndReflForm().ReadPowerAndRefl);
        QCOMPARE(boxes.texts(), QStringList());
        // State is put back by hand, since init does not reset it.
        p.State = 0;
    }
};

// Unlike the scaling tests, these need a full GUI application for the forms.
QTEST_MAIN(TstTraceView)
#include "tst_traceview.moc"
