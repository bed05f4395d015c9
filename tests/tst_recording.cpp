// The recording window: starting (the file dialog, the value, the failures),
// timed recording tick by tick and at its interval, triggered recording from
// the window with its end after a failed wait or read, and a timed
// recording against Echobench that writes every trace to the file.
#include "automation/AutomationWindows.h"
#include "automation/TimeForm.h"
#include "frontpanel/ControllerForm.h"
#include "frontpanel/Graph3dOps.h"
#include "frontpanel/WaterfallForm.h"
#include "link/KVX3Variables.h"
#include "link/KVXBas.h"
#include "platform/graph/CWGraph3D.h"
#include "platform/timerlib.h"
#include "platform/waits.h"
#include "services/HelpContextIds.h"
#include "tests/support/echobenchlink.h"
#include "tests/support/fakeinstrument.h"
#include "tests/support/filedialogrecorder.h"
#include "tests/support/kvxlinkfixture.h"
#include "tests/support/messageboxrecorder.h"
#include "tests/support/recordinghelplayer.h"
#include "tests/support/recordingtracerecorder.h"
#include "tests/support/testclock.h"
#include "tests/support/testenv.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using testsupport::FakeInstrument;
using S = ControllerFormState;

namespace {

// The front panel's controls as a fresh start leaves them, and a recording
// window loaded afresh (its load resets the reading count).
void resetPanel()
{
    // Buttons and flags are set back to their start-up state because every test shares one front
    // panel.
    ControllerForm& p = controllerForm();
    p.PlaySingleButton->setEnabled(true);
    p.PlayContinuousButton->show();
    p.PlayContinuousButton->setEnabled(true);
    p.StopButton->hide();
    p.RecordData->setEnabled(true);
    p.RecordData->setChecked(false);
    p.RecordDataFlag = false;
    p.State = 0;
    p.YVectorVal = 0;
    // Deleting the window makes the next timeForm() call build a new one, whose load resets the
    // reading count.
    if (timeFormExists())
        delete &timeForm();
    // The waterfall module state and the graph are cleared so that readings start again at row 0,
    // as the rows {0, 1, 2} in ticksOneByOne expect.
    Graph3dOps::resetModuleState();
    Graph3dOps::ClearWaterfall(*waterfallForm().Graph3D);
    KVXBas::NoAnswer = false;
}

// A file that cannot be opened gives "<missing>", so a missing file never matches the empty array
// that timedStart expects.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The spaced text becomes one entry per word, and "CR" becomes an empty entry for a bare carriage
// return. For example, "cmd WAIT CR CR" gives {"cmd", "WAIT", "", ""}.
QList<QByteArray> words(const char* spaced)
{
    QList<QByteArray> out;
    for (const QByteArray& w : QByteArray(spaced).split(' '))
        out.append(w == "CR" ? QByteArray() : w);
    return out;
}

// An answered wait replies "0\r". An unanswered one has no reply, so the instrument stays silent
// and the caller's wait times out.
FakeInstrument::Rule waitRule(bool answered)
{
    FakeInstrument::Rule r;
    r.mode = FakeInstrument::Mode::Cmd;
    r.line = "WAIT";
    if (answered)
        r.reply = {{0, "0\r"}};
    return r;
}

// The next "GET" is refused: in a refresh that is the trace request.
FakeInstrument::Rule failingTraceRead()
{
    FakeInstrument::Rule r;
    r.mode = FakeInstrument::Mode::None;
    r.line = "GET";
    r.reply = {{0, "3\r"}};
    r.nextMode = FakeInstrument::Mode::None;
    return r;
}

// The first reading of a recording fetches eight settings, then waits for a sweep and reads the
// binary trace. kRefresh is the shorter sequence of the later readings: start a sweep, wait, and
// read the trace.
const char* const kFullRead = "GET FREQ GET SPAN GET REFLVL GET UNIT GET RANGE GET DYNRANGE GET TRACEDET GET SWPTIME "
                              "cmd WAIT GET TRACEBIN";
const char* const kRefresh = "cmd INIT cmd WAIT GET TRACEBIN";

}  // namespace

// The test clock is installed once for all slots; init then restores the panel and turns the
// external trigger off before each test.
class TstRecording : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        testsupport::TestClock::install();
        registerAutomationWindows();
    }

    void init()
    {
        resetPanel();
        KVX3Variables::Settings.ExtTriggerActive = false;
    }

    // With the external trigger on, the text is a time-out in seconds, rounded to whole seconds
    // with halves going to even. So "2.5" gives 2 s (2000 ms) and "3.5" gives 4 s (4000 ms).
    void triggerTimeOutsRoundHalvesToEven_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("ms");
        QTest::newRow("2.5 s") << "2.5" << 2000;
        QTest::newRow("3.5 s") << "3.5" << 4000;
    }
    void triggerTimeOutsRoundHalvesToEven()
    {
        QFETCH(QString, text);
        QFETCH(int, ms);
        FakeInstrument inst;
        testsupport::KvxLinkFixture link(true, inst);
        QVERIFY(link.ready());
        resetPanel();
        KVX3Variables::Settings.ExtTriggerActive = true;
        // The trigger wait gets no answer, so it runs out after the rounded time-out.
        inst.addRule(waitRule(false));
        platform::StopWatch watch;
        qint32 boxAt = -1;
        testsupport::MessageBoxRecorder boxes;
        boxes.answer(platform::MsgAnswer::OK);
        // The box's time is taken from the stopwatch that is reset just before the start, so boxAt
        // measures how long the time-out took.
        boxes.setOnBox([&](const platform::MessageBoxRequest&) { boxAt = watch.Elapsed(); });
        QTemporaryDir dir;
        testsupport::FileDialogRecorder dialogs;
        dialogs.answer(dir.filePath(QStringLiteral("trig.csv")));
        timeForm().TimeIntervalBox->setText(text);
        testsupport::FastForward ff;
        watch.Reset();
        timeForm().SubmitTimeButton_Click();
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("External trigger timed out!")});
        // A wrong rounding lies a whole second away; a loaded machine may
        // show the box late by more than half of that.
        QVERIFY2(boxAt >= ms && boxAt < ms + 900, qPrintable(QString::number(boxAt)));
        // The time-out also ends the recording and unchecks its menu entry.
        QVERIFY(!controllerForm().RecordData->isChecked());
    }

    // While the RecordData entry is checked, the start does nothing: no file dialog appears and
    // the timer stays off.
    void startIgnoredWhileRecordDataIsChecked()
    {
        ControllerForm& f = controllerForm();
        f.RecordData->setChecked(true);
        testsupport::FileDialogRecorder dialogs;  // a dialog would fail the test
        timeForm().SubmitTimeButton_Click();
        QVERIFY(dialogs.requests().isEmpty());
        QVERIFY(f.RecordData->isChecked());
        QVERIFY(!timeForm().X->Enabled());
    }

    // A cancelled save dialog starts nothing, leaves the panel's controls as they were, and hides
    // the window.
    void cancelledDialogStartsNothing()
    {
        ControllerForm& f = controllerForm();
        timeForm().show();
        testsupport::FileDialogRecorder dialogs;
        dialogs.cancel();
        timeForm().TimeIntervalBox->setText(QStringLiteral("1"));
        timeForm().SubmitTimeButton->click();
        QCOMPARE(dialogs.requests().size(), 1);
        const platform::FileDialogRequest& r = dialogs.requests()[0];
        QCOMPARE(r.owner, QStringLiteral("ControllerForm"));
        QVERIFY(r.save);
        QCOMPARE(r.filter, QStringLiteral("All Files (*.*)|*.*|Text Files(*.txt)|*.txt|Dat Files (*.dat)|*.dat|"
                                          "CSV Files (*.csv)|*.csv"));
        // The filter has four name and pattern pairs. Counting from 1, the CSV pair is the fourth,
        // so index 4 preselects it.
        QCOMPARE(r.filterIndex, 4);
        QVERIFY(!f.RecordData->isChecked());
        QVERIFY(!f.RecordDataFlag);
        QVERIFY(!timeForm().isVisible());
        QVERIFY(f.StopButton->isHidden());
        QVERIFY(!f.PlayContinuousButton->isHidden());
        QVERIFY(!timeForm().X->Enabled());
    }

    // Interval text in seconds becomes the timer interval in milliseconds, with halves going to
    // even. "0.0025" is 2.5 ms and becomes 2. In " 2 s" only the leading number counts, giving
    // 2000.
    void timedStart_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("ms");
        QTest::newRow("half a second") << "0.5" << 500;
        QTest::newRow("one millisecond") << "0.001" << 1;
        QTest::newRow("halves to even") << "0.0025" << 2;
        QTest::newRow("leading number") << " 2 s" << 2000;
    }
    void timedStart()
    {
        QFETCH(QString, text);
        QFETCH(int, ms);
        ControllerForm& f = controllerForm();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("rec.csv"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old contents") > 0);
        old.close();
        testsupport::FileDialogRecorder dialogs;
        dialogs.answer(path);
        timeForm().show();
        timeForm().TimeIntervalBox->setText(text);
        timeForm().SubmitTimeButton_Click();
        QCOMPARE(timeForm().X->Interval(), ms);
        QVERIFY(timeForm().X->Enabled());
        QCOMPARE(f.DataFileName, path);
        QCOMPARE(readAll(path), QByteArray());  // created empty
        QVERIFY(f.RecordData->isChecked());
        QVERIFY(f.RecordDataFlag);
        QVERIFY(f.PlayContinuousButton->isHidden());
        QVERIFY(!f.PlayContinuousButton->isEnabled());
        QVERIFY(!f.StopButton->isHidden());
        QVERIFY(!timeForm().isVisible());
        // Stop unchecks the entry; the next tick ends the recording.
        timeForm().X->setEnabled(false);
        f.StopButton_Click();
        // Since the entry is no longer checked, this tick ends the recording: it stops the timer,
        // enables Play Continuous again and sets the count to 0.
        timeForm().X_Timer(ms);
        QVERIFY(!timeForm().ContinuousRecording);
        QVERIFY(!timeForm().X->Enabled());
        QVERIFY(f.PlayContinuousButton->isEnabled());
        QCOMPARE(timeForm().tickCount(), 0.0);
    }

    // Each row must be refused with one Exclamation box that names the path. "0,5" does not count
    // as half a second and is refused like 0. "0.0004" is 0.4 ms, below the 1 ms floor. "3e6"
    // seconds is 3e9 ms, above the 32-bit limit of 2147483647, so it overflows. Row "no such
    // folder" gives a path that cannot be created, and its reason is not checked.
    void refusedStart_data()
    {
        QTest::addColumn<bool>("external");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("reason");
        QTest::newRow("zero interval") << false << "0" << "" << "The interval must be at least 1 ms.";
        QTest::newRow("text") << false << "abc" << "" << "The interval must be at least 1 ms.";
        QTest::newRow("comma") << false << "0,5" << "" << "The interval must be at least 1 ms.";
        QTest::newRow("below a millisecond") << false << "0.0004" << "" << "The interval must be at least 1 ms.";
        QTest::newRow("interval out of range") << false << "3e6" << "" << "Overflow";
        QTest::newRow("time-out out of range") << true << "3e9" << "" << "Overflow";
        QTest::newRow("no such folder") << false << "1" << "no/such/folder" << "";
    }
    void refusedStart()
    {
        QFETCH(bool, external);
        QFETCH(QString, text);
        QFETCH(QString, folder);
        QFETCH(QString, reason);
        ControllerForm& f = controllerForm();
        KVX3Variables::Settings.ExtTriggerActive = external;
        QTemporaryDir dir;
        const QString path = dir.filePath(folder.isEmpty() ? QStringLiteral("rec.csv") : folder + "/rec.csv");
        testsupport::FileDialogRecorder dialogs;
        dialogs.answer(path);
        testsupport::MessageBoxRecorder boxes;
        boxes.answer(platform::MsgAnswer::OK);
        timeForm().show();
        timeForm().TimeIntervalBox->setText(text);
        timeForm().SubmitTimeButton_Click();
        QCOMPARE(boxes.boxes().size(), 1);
        const QString shown = boxes.boxes()[0].text;
        QVERIFY2(shown.startsWith(QStringLiteral("The recording into ") + path + QStringLiteral(" could not start:\r\n")),
                 qPrintable(shown));
        if (!reason.isEmpty())
            QVERIFY2(shown.endsWith(reason), qPrintable(shown));
        QCOMPARE(boxes.boxes()[0].icon, platform::MsgIcon::Exclamation);
        // A refused start leaves no file behind, and every control keeps its idle state.
        QVERIFY(!QFile::exists(path));
        QVERIFY(!f.RecordData->isChecked());
        QVERIFY(!f.RecordDataFlag);
        QVERIFY(!timeForm().isVisible());
        QVERIFY(!timeForm().X->Enabled());
        QVERIFY(f.StopButton->isHidden());
        QVERIFY(!f.PlayContinuousButton->isHidden());
        QVERIFY(f.PlayContinuousButton->isEnabled());
    }

    // The caption is chosen from ExtTriggerActive when the window is first created. Showing it
    // again does not change the caption; only a new window after a delete shows "Record data
    // every".
    void labelIsFixedAtFirstLoad()
    {
        delete &timeForm();
        KVX3Variables::Settings.ExtTriggerActive = true;
        QCOMPARE(timeForm().lblRecText->text(), QStringLiteral("Timeout (ExtTrigger): "));
        QCOMPARE(timeForm().Label2->text(), QStringLiteral("seconds"));
        QCOMPARE(timeForm().windowTitle(), QStringLiteral("Record Time Interval"));
        KVX3Variables::Settings.ExtTriggerActive = false;
        timeForm().show();
        QCOMPARE(timeForm().lblRecText->text(), QStringLiteral("Timeout (ExtTrigger): "));
        timeForm().hide();
        delete &timeForm();
        QCOMPARE(timeForm().lblRecText->text(), QStringLiteral("Record data every"));
    }

    void helpKeyInTheIntervalBox()
    {
        QTemporaryDir pages;
        testsupport::RecordingHelpLayer layer(pages.path());
        timeForm().show();
        QVERIFY(QTest::qWaitForWindowExposed(&timeForm()));
        // F1 in the interval box opens the help viewer once with the Recording context, whose
        // value is 1114.
        QTest::keyClick(timeForm().TimeIntervalBox, Qt::Key_F1);
        QCOMPARE(layer.viewerCalls.size(), 1);
        QCOMPARE(layer.viewerCalls[0].data, HelpContextIds::Recording);
        QCOMPARE(layer.viewerCalls[0].data, 1114);
        timeForm().hide();
    }

    // The slot calls X_Timer directly with a 50 ms interval, so each call is one tick and no real
    // timer runs.
    void ticksOneByOne()
    {
        FakeInstrument inst;
        inst.setValue("PWR", "-12.5");
        testsupport::KvxLinkFixture link(true, inst);
        QVERIFY(link.ready());
        resetPanel();
        testsupport::RecordingTraceRecorder recorder;
        ControllerForm& f = controllerForm();
        f.RecordData->setChecked(true);
        f.RecordDataFlag = true;
        TimeForm& t = timeForm();
        CWGraph3D& graph = *waterfallForm().Graph3D;

        // The first reading is a single view, the next ones refreshes on
        // the next waterfall row with the newest plot restyled.
        t.X_Timer(50);
        QVERIFY(t.ContinuousRecording);
        QCOMPARE(t.tickCount(), 1.0);
        QCOMPARE(inst.lines(), words(kFullRead));
        inst.clearTranscript();
        // The index is taken before the next tick, so `restyled` still names the plot that was
        // newest. The tick then gives it width 2 and turns smoothing off.
        graph.setPlotLineWidth(graph.PlotsCount(), 1);
        graph.setPlotSmoothing(graph.PlotsCount(), true);
        const int restyled = graph.PlotsCount();
        t.X_Timer(50);
        QCOMPARE(graph.Plots(restyled).LineWidth, 2);
        QVERIFY(!graph.Plots(restyled).Smoothing);
        t.X_Timer(50);
        QCOMPARE(inst.lines(), words(kRefresh) + words(kRefresh));
        // Each of the three good readings went to the next waterfall row.
        QCOMPARE(recorder.rows, (QList<qint32>{0, 1, 2}));
        QCOMPARE(t.tickCount(), 3.0);

        // A failed read is not counted; the next tick tries again.
        inst.addRule(failingTraceRead());
        testsupport::MessageBoxRecorder boxes;
        // The failed read may show a box that no script answers; this allows it.
        boxes.setAllowUnscripted(true);
        t.X_Timer(50);
        QCOMPARE(t.tickCount(), 3.0);
        // YVectorVal stays at 3, as the three good readings left it.
        QCOMPARE(f.YVectorVal, 3);
        t.X_Timer(50);
        QCOMPARE(t.tickCount(), 4.0);
        // The next good reading lands on row 4, one past the value that the failed tick left in
        // YVectorVal.
        QCOMPARE(recorder.rows.last(), 4);

        // External trigger: ticks read nothing and count nothing.
        inst.clearTranscript();
        KVX3Variables::Settings.ExtTriggerActive = true;
        t.X_Timer(50);
        QCOMPARE(inst.lines(), QList<QByteArray>());
        QCOMPARE(t.tickCount(), 4.0);
        KVX3Variables::Settings.ExtTriggerActive = false;

        // The power menu: always the single view's power reading.
        f.State = S::POWER;
        t.X_Timer(50);
        t.X_Timer(50);
        // In the power menu each tick sends GET PWR; the fake answers with the -12.5 set at the
        // start.
        QCOMPARE(inst.lines(), (QList<QByteArray>{"GET", "PWR", "GET", "PWR"}));
        QCOMPARE(recorder.kinds.mid(recorder.kinds.size() - 2), (QStringList{"power", "power"}));
        QCOMPARE(t.tickCount(), 6.0);
        f.State = 0;

        // The entry unchecked: the next tick stops and resets the count.
        f.PlayContinuousButton->setEnabled(false);
        f.RecordData->setChecked(false);
        inst.clearTranscript();
        t.X_Timer(50);
        QVERIFY(!t.ContinuousRecording);
        QCOMPARE(t.tickCount(), 0.0);
        QVERIFY(f.PlayContinuousButton->isEnabled());
        QCOMPARE(inst.lines(), QList<QByteArray>());
    }

    void triggeredFromTheWindow()
    {
        // Waits answered, answered, then silent: two readings, the time-out
        // message, the link drained, and the recording ended through Stop.
        FakeInstrument inst;
        testsupport::KvxLinkFixture link(true, inst);
        QVERIFY(link.ready());
        resetPanel();
        KVX3Variables::Settings.ExtTriggerActive = true;
        // An open script window does not make this a script's single pass.
        controllerForm().isSpecMeas = true;
        // The trigger waits and the readings' own sweep waits alternate.
        for (bool answered : {true, true, true, true, false})
            inst.addRule(waitRule(answered));
        testsupport::RecordingTraceRecorder recorder;
        testsupport::MessageBoxRecorder boxes;
        boxes.answer(platform::MsgAnswer::OK);
        QTemporaryDir dir;
        testsupport::FileDialogRecorder dialogs;
        dialogs.answer(dir.filePath(QStringLiteral("trig.csv")));
        ControllerForm& f = controllerForm();
        timeForm().TimeIntervalBox->setText(QStringLiteral("1"));
        timeForm().SubmitTimeButton_Click();
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("External trigger timed out!")});
        QCOMPARE(recorder.kinds, (QStringList{"trace", "trace"}));
        // The transcript shows a trigger wait before each reading, then the wait that times out,
        // then two bare CRs that drain the link.
        const QByteArray expected = QByteArray("cmd WAIT ") + kFullRead + " cmd WAIT " + kRefresh + " cmd WAIT CR CR";
        // The last bare CR may still be on its way to the instrument.
        QTRY_COMPARE(inst.lines(), words(expected.constData()));
        QVERIFY(!timeForm().ContinuousRecording);
        QVERIFY(!f.STOPFlag);
        QVERIFY(!f.RecordData->isChecked());
        QVERIFY(!f.RecordDataFlag);
        QVERIFY(f.StopButton->isHidden());
        // Only the two completed readings were counted.
        QCOMPARE(timeForm().tickCount(), 2.0);

        // A second triggered recording goes on counting: its first reading
        // is a refresh. Stop during the second reading ends it.
        inst.clearTranscript();
        inst.onLine("TRACEBIN", 2, this, [&f] { f.StopButton->click(); });
        dialogs.answer(dir.filePath(QStringLiteral("trig2.csv")));
        timeForm().SubmitTimeButton_Click();
        const QByteArray second = QByteArray("cmd WAIT ") + kRefresh + " cmd WAIT " + kRefresh;
        QCOMPARE(inst.lines(), words(second.constData()));
        // The count goes from 2 to 4, so the second recording keeps counting from where the first
        // stopped.
        QCOMPARE(timeForm().tickCount(), 4.0);
        QVERIFY(!timeForm().ContinuousRecording);
        // Ending through Stop shows no further box.
        QCOMPARE(boxes.texts().size(), 1);
    }

    void failedReadEndsTheWindowsTriggeredRecording()
    {
        FakeInstrument inst;
        testsupport::KvxLinkFixture link(true, inst);
        QVERIFY(link.ready());
        resetPanel();
        KVX3Variables::Settings.ExtTriggerActive = true;
        testsupport::RecordingTraceRecorder recorder;
        testsupport::MessageBoxRecorder boxes;
        boxes.setAllowUnscripted(true);
        QTemporaryDir dir;
        testsupport::FileDialogRecorder dialogs;
        dialogs.answer(dir.filePath(QStringLiteral("trig.csv")));
        dialogs.answer(dir.filePath(QStringLiteral("trig2.csv")));
        ControllerForm& f = controllerForm();
        // One reading, then Stop; the second recording's refresh fails.
        inst.onLine("TRACEBIN", 1, this, [&f] { f.StopButton->click(); });
        timeForm().TimeIntervalBox->setText(QStringLiteral("1"));
        timeForm().SubmitTimeButton_Click();
        // The first recording was stopped after its single reading, so the count is 1.
        QCOMPARE(timeForm().tickCount(), 1.0);
        inst.addRule(failingTraceRead());
        timeForm().SubmitTimeButton_Click();
        // The failed refresh is not counted; the second recording ends and leaves the panel idle.
        QCOMPARE(timeForm().tickCount(), 1.0);
        QVERIFY(!timeForm().ContinuousRecording);
        // The panel no longer shows a recording.
        QVERIFY(!f.STOPFlag);
        QVERIFY(!f.RecordData->isChecked());
        QVERIFY(!f.RecordDataFlag);
        QVERIFY(f.StopButton->isHidden());
        QVERIFY(!f.PlayContinuousButton->isHidden());
    }

    void timedRecordingAgainstEchobench()
    {
        testsupport::TestEnvironment env;
        testsupport::MessageBoxRecorder boxes;  // any box fails the test
        testsupport::EchobenchLink link(env);
        QVERIFY(link.ready());
        // Remote mode is switched on for the simulated instrument.
        KVX3Variables::Settings.RemoteModeActive = true;
        resetPanel();
        ControllerForm& f = controllerForm();

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("timed.csv"));
        testsupport::FileDialogRecorder dialogs;
        dialogs.answer(path);
        // The trigger source as read before: free run.
        timeForm().TimeIntervalBox->setText(QStringLiteral("0.2"));
        timeForm().SubmitTimeButton_Click();
        // The text "0.2" seconds becomes a timer interval of 200 ms.
        QCOMPARE(timeForm().X->Interval(), 200);
        // The test waits up to 15 s for at least four readings at 200 ms each.
        QVERIFY(platform::waitUntil([] { return timeForm().tickCount() >= 4; }, 15000));
        // No tick runs between the wait's test and this click.
        const int readings = int(timeForm().tickCount());
        f.StopButton->click();
        QVERIFY(platform::waitUntil([] { return !timeForm().ContinuousRecording; }, 5000));
        QVERIFY(!timeForm().X->Enabled());

        // Every reading is in the file: one header and 301 points each.
        const QString text = QString::fromLatin1(readAll(path));
        // Each reading writes one "Trace Name;Analyzer" header, so the header count must equal the
        // number of readings, none lost or overwritten.
        const int traces = int(text.count(QStringLiteral("Trace Name;Analyzer")));
        QCOMPARE(traces, readings);
        QVERIFY(text.endsWith(QStringLiteral("\r\n")));
        QVERIFY(boxes.boxes().isEmpty());
        // The file grew trace by trace; nothing was overwritten.
        const QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // The file has at least 301 lines per trace, one for each point.
        QVERIFY(lines.size() >= traces * 301);
    }
};

QTEST_MAIN(TstRecording)
#include "tst_recording.moc"
