// The measuring rows of the scripts with the real rows and statistics
// window, the interpreter between its stand-in script window and a recording
// front panel, against the fake instrument on loopback TCP: sweeps and the
// trigger, the averaged complex trace, the scan, screen images, recall,
// trace loading, the statistics window's buttons, and the recording
// window's triggered sweep for a script.
#include "automation/AutomationWindows.h"
#include "automation/ControllerScriptPanel.h"
#include "automation/PhaseStatistics.h"
#include "automation/STDForm.h"
#include "automation/ScriptInterpreter.h"
#include "automation/ScriptMeasurementsSetup.h"
#include "automation/TimeForm.h"
#include "frontpanel/ControllerForm.h"
#include "frontpanel/TraceFileFormat.h"
#include "link/KVX3Variables.h"
#include "tests/support/endlessfiles.h"
#include "tests/support/fakeinstrument.h"
#include "tests/support/filedialogrecorder.h"
#include "tests/support/kvxlinkfixture.h"
#include "tests/support/messageboxrecorder.h"
#include "tests/support/panelprobe.h"
#include "tests/support/scriptrecorders.h"

#include <QDir>
#include <QElapsedTimer>
#include <cmath>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

using testsupport::FakeInstrument;
using Option = ScriptHost::Option;

namespace {

// The recording front panel, telling when the current view is saved.
class SavingPanel : public testsupport::RecordingScriptPanel {
public:
    std::function<void()> onSave;
    void SaveCurrentView_Click() override
    {
        RecordingScriptPanel::SaveCurrentView_Click();
        if (onSave)
            onSave();
    }
};

// A script run with the real measuring rows, against the fake instrument.
class MeasuringRun {
public:
    FakeInstrument inst;
    testsupport::KvxLinkFixture link{true, inst};
    QTemporaryDir dir;
    testsupport::FakeScriptHost host;
    SavingPanel panel;
    ScriptInterpreter run{host, panel};

    MeasuringRun()
    {
        host.interpreter = &run;
        host.folder = dir.path();
        attachMeasurements(run);
    }
    ~MeasuringRun() { detachMeasurements(run); }

    // Runs the lines as they stand (no results file unless a line names one).
    void runScript(const QStringList& lines)
    {
        host.entries = lines;
        inst.clearTranscript();
        run.cmdExecute_Click();
    }
    QString wire() const { return testsupport::wireText(inst, QLatin1Char(' ')); }
    // The front panel's routines called by the lines (the run's start
    // always clears the waterfall).
    QStringList calls() const
    {
        QStringList out = panel.calls;
        out.removeAll(QStringLiteral("clearWaterfall"));
        return out;
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    // From now on the results name of each saved view is added to `names`.
    void recordSavedNames(QStringList& names)
    {
        panel.onSave = [this, &names] { names.append(run.DataFileNameSpec); };
    }
    // Key field and value of each results line: "<get freq_______>; 1".
    QStringList results(const QString& name = QStringLiteral("res.txt")) const
    {
        QFile f(path(name));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList out;
        for (const QString& l : QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            out.append(l.mid(l.indexOf(QLatin1Char('<'))));
        return out;
    }
};

// Builds the 301 words of one trace, even indexes first, so it holds 151 of `even` and 150 of
// `odd`; the complex-trace test relies on that split.
QVector<qint32> alternatingWords(qint32 even, qint32 odd)
{
    QVector<qint32> v(301);
    for (int i = 0; i < 301; ++i)
        v[i] = i % 2 == 0 ? even : odd;
    return v;
}

// An empty reply leaves the rule's reply list as the default Rule has it, so the rule only matches
// the line without queuing an answer.
FakeInstrument::Rule answer(FakeInstrument::Mode mode, const QByteArray& line, const QByteArray& reply)
{
    FakeInstrument::Rule r;
    r.mode = mode;
    r.line = line;
    if (!reply.isEmpty())
        r.reply = {{0, reply}};
    return r;
}

// The number written for a key, "" when the key is not there.
double resultValue(const QStringList& results, const QString& keyField)
{
    // Keys are matched by prefix, and the value starts two characters after the key field, past
    // the "; " that the results lines put between them.
    for (const QString& r : results)
        if (r.startsWith(keyField))
            return r.mid(keyField.size() + 2).toDouble();
    // A missing key gives NaN, so any check of the form qAbs(value - expected) < tolerance fails
    // instead of passing on a default 0.
    return qQNaN();
}

// The statistics window is one shared window that outlives each test, so every test starts from it
// hidden, set to degrees, with both boxes empty and Execute enabled.
void resetStatisticsWindow()
{
    STDForm& w = stdForm();
    w.hide();
    w.optDegrees->setChecked(true);
    w.refMeasBox->clear();
    w.rtfReceive->clear();
    w.cmdExecute->setEnabled(true);
}

}  // namespace

class TstScriptMeasurements : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The automation windows are registered once, before any test asks for stdForm(), timeForm()
    // or controllerForm().
    void initTestCase() { registerAutomationWindows(); }

    void init()
    {
        // A fixed en_US locale keeps the decimal point a '.', which the texts compared below (such
        // as "-17.53 dBm") depend on.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        resetStatisticsWindow();
    }

    // Each row gives a script line, the instrument's trigger source, the trigger mode known before
    // the line, and whether INIT is refused; "wire" is the space-joined transcript and "calls" the
    // front-panel routines joined by '|'.
    void sweeps_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QByteArray>("trigsrc");  // "" : the trigger stays as known
        QTest::addColumn<bool>("external");       // known before the line
        QTest::addColumn<bool>("initFails");
        QTest::addColumn<QString>("wire");
        QTest::addColumn<QString>("calls");
        QTest::newRow("free run") << "GET TRACE 5" << QByteArray("0") << true << false << "GET TRIGSRC cmd AFTER"
                                  << "PlaySingleButton_Click";
        QTest::newRow("external rising") << "GET TRACE 5" << QByteArray("2") << false << false
                                         << "GET TRIGSRC cmd AFTER" << "recordExtTrigger(5)";
        // GETSWEEP 2.5 with trigger source 3 records two sweeps: 2.5 is halved to the even 2, not
        // rounded up to 3.
        QTest::newRow("external falling, halves to even")
            << "GETSWEEP 2.5" << QByteArray("3") << false << false << "GET TRIGSRC cmd AFTER" << "recordExtTrigger(2)";
        QTest::newRow("quick, external") << "QUICK TRACE 7" << QByteArray() << true << false << "cmd AFTER"
                                         << "recordExtTrigger(7)";
        // A quick trace with the internal trigger sends INIT itself and reads the trace through
        // ReadSingleTrace2, with no GET TRIGSRC.
        QTest::newRow("quick, internal") << "QUICK TRACE" << QByteArray() << false << false << "cmd INIT cmd AFTER"
                                         << "ReadSingleTrace2(0,0,0,0,0)";
        // INIT answered "1\r" ends the run at once: CMD AFTER is never sent and no routine is
        // called, yet no message box is shown.
        QTest::newRow("quick, INIT refused") << "QUICKSWEEP" << QByteArray() << false << true << "cmd INIT" << "";
    }
    void sweeps()
    {
        QFETCH(QString, line);
        QFETCH(QByteArray, trigsrc);
        QFETCH(bool, external);
        QFETCH(bool, initFails);
        QFETCH(QString, wire);
        QFETCH(QString, calls);
        testsupport::MessageBoxRecorder boxes;  // no box may come
        MeasuringRun r;
        // An empty trigsrc leaves the fake's TRIGSRC value as it was, which the quick rows use
        // because they never ask for it.
        if (!trigsrc.isEmpty())
            r.inst.setValue("TRIGSRC", trigsrc);
        if (initFails)
            r.inst.addRule(answer(FakeInstrument::Mode::Cmd, "INIT", "1\r"));
        // ExtTriggerActive is a global setting, so every row sets it before its run and no row
        // depends on the row before.
        KVX3Variables::Settings.ExtTriggerActive = external;
        r.runScript({line, QStringLiteral("CMD AFTER")});
        QCOMPARE(r.wire(), wire);
        QCOMPARE(r.calls().join('|'), calls);
        // Each row must leave the interpreter stopped, including the row whose INIT is refused.
        QVERIFY(!r.run.running());
    }

    void sweepRowsOfTheWaterfall()
    {
        testsupport::MessageBoxRecorder boxes;
        MeasuringRun r;
        r.host.options[Option::Waterfall] = true;
        // Starting from row 4 shows that the run's start resets the waterfall row rather than
        // adding to it.
        r.panel.yVector = 4;
        r.runScript({QStringLiteral("QUICK TRACE"), QStringLiteral("QUICK TRACE")});
        // The run's start puts the row back to 0; each sweep adds one.
        QCOMPARE(r.panel.yVector, 2);
        r.host.options[Option::Waterfall] = false;
        // With the waterfall off, the row stays at the 0 the start gives it even though a sweep
        // ran.
        r.runScript({QStringLiteral("QUICK TRACE")});
        QCOMPARE(r.panel.yVector, 0);
    }

    void complexTraceAveragesThePasses()
    {
        testsupport::MessageBoxRecorder boxes;
        MeasuringRun r;
        // The first pass reads these values: trace words in thousandths of a dB (-20000 is -20
        // dBm) and phase words in millionths of a radian (100000 is 0.1).
        r.inst.setTrace(QVector<qint32>(301, -20000));
        r.inst.setPhases(QVector<qint32>(301, 100000));
        QStringList labels;
        auto label = [&labels] { labels.append(stdForm().lblAvgCount->text()); };
        // The hook on the nth CTRACEBIN line records the countdown label and loads the data for
        // the next pass; values set here are not read until the following INIT and CTRACEBIN.
        r.inst.onLine("CTRACEBIN", 1, this, [&] {
            label();
            r.inst.setTrace(QVector<qint32>(301, -30000));
            r.inst.setPhases(QVector<qint32>(301, 200000));
        });
        r.inst.onLine("CTRACEBIN", 2, this, [&] {
            label();
            r.inst.setTrace(alternatingWords(0, -10000));
            r.inst.setPhases(alternatingWords(0, 1000000));
        });
        r.inst.onLine("CTRACEBIN", 3, this, label);
        r.runScript({QStringLiteral("SAVERESULTS res.txt"), QStringLiteral("AVGCOUNT 3"), QStringLiteral("ctrace")});
        // Only the first pass waits after INIT; the later passes go straight from INIT to the
        // read.
        QCOMPARE(r.wire(), QStringLiteral("cmd INIT cmd WAIT GET CTRACEBIN cmd INIT GET CTRACEBIN cmd INIT GET CTRACEBIN"));
        // The label counts down the passes still to come (3, 2, 1) and is left empty after the
        // last one (checked below).
        QCOMPARE(labels, (QStringList{"3", "2", "1"}));
        STDForm& w = stdForm();
        QCOMPARE(w.lblAvgCount->text(), QString());
        QVERIFY(w.isVisible());
        QVERIFY(w.cmdExecute->isEnabled());

        // Means of the pass means; deviations of the last pass.
        const double level = (-20 - 30 + 10 * std::log10(166.0 / 301)) / 3;
        // The third pass has 151 phases of 0 and 150 of 1 rad, a mean of 150/301 rad; the average
        // of the three means is converted to degrees for the results.
        const double phase = (0.1 + 0.2 + 150.0 / 301) / 3;
        const double d = PhaseStatistics::kDegreesPerRadian;
        const QStringList res = r.results();
        QVERIFY2(qAbs(resultValue(res, "<1:meanlvl______>") - level) < 1e-5, qPrintable(res.filter("1:").join('|')));
        QVERIFY(qAbs(resultValue(res, "<1:stdlvl_______>") - 5.564144) < 1e-5);
        QVERIFY(qAbs(resultValue(res, "<1:meanphase(d)_>") - phase * d) < 1e-5);
        QVERIFY(qAbs(resultValue(res, "<1:stdphase(d)__>") - 0.5016667 * d) < 1e-4);
        // Each pass writes all 301 points as temporary lines, plus one "next meas" line, so three
        // passes give 903 and 3.
        QCOMPARE(res.filter(QStringLiteral("<ctrace_temp____>")).size(), 3 * 301);
        QCOMPARE(res.filter(QStringLiteral("<next meas:_____>; 1")).size(), 3);
        QVERIFY(qAbs(w.refMeasLevel - level) < 1e-9);
        QVERIFY(qAbs(w.refPhase - phase * d) < 1e-9);
        QVERIFY(w.refMeasBox->toPlainText().startsWith(QStringLiteral("Level: -17.53 dBm\t\tStd Dev Lvl: 5.56 dB\t\t")));
        // The first measurement after a clear becomes the reference and sets the counter to 1.
        QCOMPARE(r.run.ctraceMeasurementNo, qint16(1));

        // No average count: one pass; the second measurement is a line of
        // differences.
        KVX3Variables::Settings.AverageCount = 0;
        // Hiding the window keeps the reference from the first run, so the second measurement is
        // compared with it.
        w.hide();  // a visible window would be cleared by the run's start
        r.runScript({QStringLiteral("SAVERESULTS res.txt"), QStringLiteral("CTRACE")});
        QCOMPARE(r.wire(), QStringLiteral("cmd INIT cmd WAIT GET CTRACEBIN"));
        QCOMPARE(r.run.ctraceMeasurementNo, qint16(2));
        // The fake still serves the third pass's data, -2.58 dB, so the difference from the -17.53
        // dBm reference is about 14.94 dB.
        QVERIFY(w.rtfReceive->toPlainText().startsWith(QStringLiteral("[ 1] Level: 14.94 dB\t\t")));
    }

    void failedComplexTraceReadEndsTheRun()
    {
        testsupport::MessageBoxRecorder boxes;
        // Answers are used in the order the boxes appear: first the refusal of the transfer, then
        // the failure that ends the run.
        boxes.answer(platform::MsgAnswer::OK);  // the refusal
        boxes.answer(platform::MsgAnswer::OK);  // the run's failure
        MeasuringRun r;
        // The plain-mode GET line is answered "3\r" and the fake stays in plain mode, so the
        // complex trace request is refused.
        FakeInstrument::Rule refused = answer(FakeInstrument::Mode::None, "GET", "3\r");
        refused.nextMode = FakeInstrument::Mode::None;
        r.inst.addRule(refused);
        r.runScript({QStringLiteral("SAVERESULTS res.txt"), QStringLiteral("CTRACE"), QStringLiteral("CMD AFTER")});
        QCOMPARE(boxes.texts().size(), 2);
        QCOMPARE(boxes.texts().last(), QStringLiteral("Complex trace transfer failed"));
        // The run ends at the failed read, so CMD AFTER is never sent, no results file is written
        // (results() then gives an empty list) and no reference is set.
        QVERIFY(!r.wire().contains(QStringLiteral("AFTER")));
        QCOMPARE(r.results(), QStringList());
        QVERIFY(stdForm().refMeasBox->toPlainText().isEmpty());
    }

    void scan_data()
    {
        // Each row changes only the reply to the second LEVEL; the first and third levels are
        // always -20 and -10 dBm.
        QTest::addColumn<QByteArray>("second");  // the reply to the second LEVEL
        QTest::addColumn<QStringList>("results");
        QTest::newRow("levels -20, -40, -10")
            << QByteArray("0\r-40\r")
            << QStringList{"<100000000______>; -20", "<102000000______>; -10"};
        // Nothing is filed for a level that did not come.
        QTest::newRow("second level refused")
            << QByteArray("1\r") << QStringList{"<100000000______>; -20", "<102000000______>; -10"};
        // SCANLVLUPPL -30 acts as a threshold: -29.5 lies above it and is filed, while the -40 of
        // the first row lies below it and is dropped.
        QTest::newRow("second level above")
            << QByteArray("0\r-29.5\r")
            << QStringList{"<100000000______>; -20", "<101000000______>; -29.5", "<102000000______>; -10"};
    }
    void scan()
    {
        QFETCH(QByteArray, second);
        QFETCH(QStringList, results);
        testsupport::MessageBoxRecorder boxes;  // muted: no box
        MeasuringRun r;
        // The three LEVEL rules are used in order, one for each scan point at 100, 101 and 102
        // MHz.
        r.inst.addRule(answer(FakeInstrument::Mode::Get, "LEVEL", "0\r-20\r"));
        r.inst.addRule(answer(FakeInstrument::Mode::Get, "LEVEL", second));
        r.inst.addRule(answer(FakeInstrument::Mode::Get, "LEVEL", "0\r-10\r"));
        QList<bool> muted;
        // The muted flag is sampled at each MARK: errors are not yet muted at the first point but
        // are muted at the following ones, and the flag is off again after the run (checked
        // below).
        for (int n = 1; n <= 3; ++n)
            r.inst.onLine("MARK", n, this, [&muted] { muted.append(KVX3Variables::Settings.InstrumentErrorsMuted); });
        r.runScript({QStringLiteral("SAVERESULTS res.txt"), QStringLiteral("SCANLVLUPPL -30"),
                     QStringLiteral("SCANSTART 100000000"), QStringLiteral("SCANSTEP 1000000"), QStringLiteral("CMD MARK"),
                     QStringLiteral("SCANSTOP 102000000"), QStringLiteral("CMD END")});
        // Stepping 1 MHz from 100 to 102 MHz gives three points; the frequency is read back only
        // after the first set, and CMD MARK runs at every point before the level is read.
        QCOMPARE(r.wire(), QStringLiteral("set FREQ,100000000 GET FREQ cmd MARK GET LEVEL set FREQ,101000000 cmd MARK "
                                          "GET LEVEL set FREQ,102000000 cmd MARK GET LEVEL cmd END"));
        QCOMPARE(r.results(), results);
        QCOMPARE(muted, (QList<bool>{false, true, true}));
        QVERIFY(!KVX3Variables::Settings.InstrumentErrorsMuted);
        // The scan leaves the centre frequency at its last point and clears the upper-level
        // switch.
        QCOMPARE(KVX3Variables::Settings.CenterFrequency, 102e6);
        QVERIFY(!r.run.run.scanUpperOn);
    }

    void screenImagesInALoop()
    {
        testsupport::MessageBoxRecorder boxes;
        MeasuringRun r;
        // The "*" in the template is replaced by the loop's pass number, and the space before it
        // is dropped: "pic *.wmf" becomes pic1.wmf and then pic2.wmf.
        r.runScript({QStringLiteral("DO"), QStringLiteral("SAVESCREEN pic *.wmf"), QStringLiteral("LOOP 2")});
        QCOMPARE(r.calls(), (QStringList{"saveGraphImage(" + r.path("pic1.wmf") + ")",
                                             "saveGraphImage(" + r.path("pic2.wmf") + ")"}));
        QVERIFY(r.run.hasFileNameTemplate == false);  // the block's end clears it
    }

    void screenImageIsAMetafileOfTheGraph()
    {
        // A missing converter fails the test rather than skipping it, so this check cannot pass
        // unnoticed.
        if (QStandardPaths::findExecutable(QStringLiteral("wmf2svg")).isEmpty())
            QFAIL("wmf2svg (libwmf-bin) is needed to check the metafiles");
        testsupport::MessageBoxRecorder boxes;
        QTemporaryDir dir;
        testsupport::FakeScriptHost host;
        host.folder = dir.path();
        // The real panel draws and writes its graph, so the files exist on disk and can be
        // converted.
        ControllerScriptPanel panel;  // the real front panel's graph
        ScriptInterpreter run{host, panel};
        host.interpreter = &run;
        attachMeasurements(run);
        host.entries = {QStringLiteral("DO"), QStringLiteral("SAVESCREEN pic*.wmf"), QStringLiteral("LOOP 2")};
        run.cmdExecute_Click();
        detachMeasurements(run);
        const QString pic = dir.filePath(QStringLiteral("pic2.wmf"));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("pic1.wmf"))));
        QProcess p;
        // A successful wmf2svg conversion to a non-empty SVG shows that the second picture is a
        // readable metafile; 30 seconds is allowed for the tool.
        p.start(QStringLiteral("wmf2svg"), {QStringLiteral("-o"), dir.filePath(QStringLiteral("pic2.svg")), pic});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("pic2.svg"))).size() > 0);
    }

    void screenImageNameWithAStarOutsideALoopFails()
    {
        testsupport::MessageBoxRecorder boxes;
        boxes.answer(platform::MsgAnswer::OK);
        MeasuringRun r;
        // A "*" outside a DO...LOOP block gives the access error and ends the run, so CMD AFTER
        // never reaches the wire and no picture is saved.
        r.runScript({QStringLiteral("SAVESCREEN PIC*.WMF"), QStringLiteral("CMD AFTER")});
        QCOMPARE(boxes.texts(), QStringList{"Path/File access error"});
        QCOMPARE(r.calls(), QStringList());
        QCOMPARE(r.wire(), QString());
    }

    void screenImageWithoutAName()
    {
        testsupport::MessageBoxRecorder boxes;
        // The first SAVESCREEN asks once and "No" lets the run go on to CMD BETWEEN; the second
        // opens the file dialog, whose cancel gives "Wrong file type" and then the failure that
        // ends the run.
        boxes.answer(platform::MsgAnswer::No);
        boxes.answer(platform::MsgAnswer::OK);  // wrong file type
        boxes.answer(platform::MsgAnswer::OK);  // the run's failure
        testsupport::FileDialogRecorder dialogs;
        dialogs.cancel();
        MeasuringRun r;
        r.runScript({QStringLiteral("SAVESCREEN"), QStringLiteral("CMD BETWEEN"), QStringLiteral("SAVESCREEN"),
                     QStringLiteral("CMD AFTER")});
        QCOMPARE(boxes.boxes().size(), 3);
        const platform::MessageBoxRequest& q = boxes.boxes()[0];
        QCOMPARE(q.title, QStringLiteral("No output file specified"));
        QCOMPARE(q.text, QStringLiteral("There are instructions to save data in the script, but no WMF file has been "
                                        "selected.\r\nDo you want to select a file now?\r\n\r\nPlease note that you "
                                        "can save images only in WMF format."));
        QCOMPARE(q.buttons, platform::MsgButtons::YesNoCancel);
        QCOMPARE(boxes.boxes()[1].title, QStringLiteral("Wrong file type"));
        QCOMPARE(boxes.boxes()[1].text, QStringLiteral("The file you specified is not a WMF file."));
        QCOMPARE(boxes.boxes()[2].text, QStringLiteral("Path/File access error"));
        QCOMPARE(dialogs.requests().size(), 1);
        QCOMPARE(dialogs.requests()[0].owner, QStringLiteral("ControllerForm"));
        QCOMPARE(dialogs.requests()[0].filter, QStringLiteral("All Files (*.*)|*.*|Text Files(*.wmf)|*.wmf"));
        // Filter index 2 preselects the "*.wmf" entry of the two-entry filter.
        QCOMPARE(dialogs.requests()[0].filterIndex, 2);
        QCOMPARE(r.wire(), QStringLiteral("cmd BETWEEN"));
        QCOMPARE(r.calls(), QStringList());
    }

    void recall()
    {
        testsupport::MessageBoxRecorder boxes;
        boxes.answer(platform::MsgAnswer::OK);
        MeasuringRun r;
        // The AUTORECALL outside the loop gives one error box but the run goes on to CMD NEXT;
        // inside the loop each pass recalls SETUP with the pass number as a three-digit extension.
        r.runScript({QStringLiteral("AUTORECALL setup"), QStringLiteral("CMD NEXT"), QStringLiteral("DO"),
                     QStringLiteral("AUTORECALL setup"), QStringLiteral("LOOP 3")});
        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes()[0].title, QStringLiteral("Erroneous usage of a statement"));
        QCOMPARE(boxes.boxes()[0].text,
                 QStringLiteral("The filenames can only be genarated automatically within a loop.\r\nThe last "
                                "character of your file name will then be replaced with the current index\r\n"
                                "Otherwise it is obsolete"));
        QCOMPARE(r.wire(), QStringLiteral("cmd NEXT cmd recall,SETUP.001 cmd recall,SETUP.002 cmd recall,SETUP.003"));
    }

    void aBlockLeftOpenEndsWithItsRun_data()
    {
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("box");
        const QString recallError = QStringLiteral(
            "The filenames can only be genarated automatically within a loop.\r\nThe last character of your file "
            "name will then be replaced with the current index\r\nOtherwise it is obsolete");
        // Two ways of leaving a block open, times two lines that need a block, give four rows.
        for (const bool stopped : {true, false}) {
            const char* how = stopped ? "stopped in the block: " : "no LOOP line: ";
            QTest::addRow("%sAUTORECALL", how) << stopped << "AUTORECALL setup" << recallError;
            QTest::addRow("%sSAVESCREEN", how) << stopped << "SAVESCREEN pic*.wmf" << "Path/File access error";
        }
    }
    void aBlockLeftOpenEndsWithItsRun()
    {
        QFETCH(bool, stopped);
        QFETCH(QString, line);
        QFETCH(QString, box);
        testsupport::MessageBoxRecorder boxes;
        MeasuringRun r;
        if (stopped) {
            boxes.answer(platform::MsgAnswer::OK);
            // The box shown by SHOWDIALOG STOP stops the run while it is inside the block, so CMD
            // LOST and LOOP 3 are never reached; the hook is removed right after, so later boxes
            // do not stop anything.
            boxes.setOnBox([&r](const platform::MessageBoxRequest&) { r.run.cmdStop_Click(); });
            r.runScript({QStringLiteral("DO"), QStringLiteral("CMD IN"), QStringLiteral("SHOWDIALOG STOP"),
                         QStringLiteral("CMD LOST"), QStringLiteral("LOOP 3")});
            boxes.setOnBox(nullptr);
        } else {
            r.runScript({QStringLiteral("DO"), QStringLiteral("CMD IN")});
        }
        QCOMPARE(r.wire(), QStringLiteral("cmd IN"));
        boxes.clear();
        boxes.answer(platform::MsgAnswer::OK);
        // The second run on the same interpreter must not count the block left open by the first,
        // so the line is treated as standing outside any loop.
        r.runScript({line, QStringLiteral("CMD AFTER")});
        QCOMPARE(boxes.texts(), QStringList{box});
        QCOMPARE(r.calls(), QStringList());
        // The recall's error lets the run go on; the picture's failure ends it.
        QCOMPARE(r.wire(), line.startsWith(QLatin1String("AUTORECALL")) ? QStringLiteral("cmd AFTER") : QString());
    }

    void loadTraceDecidesByContent()
    {
        testsupport::MessageBoxRecorder boxes;
        MeasuringRun r;
        // The relative name "DATA/run.dat" is resolved against the host's folder, so the file is
        // created in a subfolder of it.
        QVERIFY(QDir(r.dir.path()).mkpath(QStringLiteral("DATA")));
        const QString current = r.path(QStringLiteral("DATA/run.dat"));
        const QString older = r.path(QStringLiteral("old.txt"));
        // The first file has the current header, "Trace Name"; the second ends with "END OF LOG".
        // The loader is chosen by that content, not by the .dat or .txt extension.
        for (const auto& [file, text] : {std::pair{current, QByteArray("Trace Name;Analyzer\r\n1;2\r\n")},
                                         std::pair{older, QByteArray("x;1\r\nEND OF LOG\r\n")}}) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(text) == text.size());
        }
        // The date passed to the loader comes from the file's modification time, in the trace file
        // format's date text.
        const QString date = TraceFile::dateTimeText(QFileInfo(current).lastModified());
        r.host.options[Option::Waterfall] = true;
        r.runScript({QStringLiteral("LOADTRACE DATA/run.dat"), QStringLiteral("LOADTRACE ") + current,
                     QStringLiteral("LOADTRACE old.txt"), QStringLiteral("LOADTRACE run*.dat")});
        // The ';' separators reach the loader as '\r'. The trailing number goes 1, 2, 4 because
        // the older-format load takes the third without passing it on, and "run*.dat" outside a
        // loop names no file, so its load gets no text and a blank date.
        QCOMPARE(r.calls(),
                 (QStringList{"LoadTheData(Trace Name\rAnalyzer\r\n1\r2\r\n|" + date + "|1)",
                              "LoadTheData(Trace Name\rAnalyzer\r\n1\r2\r\n|" + date + "|2)",
                              "LoadTheDataForOlderVersions(x\r1\r\nEND OF LOG\r\n)", "LoadTheData(| |4)"}));
    }

    void loadTraceOfAnEndlessFileLoadsNothing_data() { testsupport::addEndlessFileRows(); }
    void loadTraceOfAnEndlessFileLoadsNothing()
    {
        QFETCH(QString, kind);
        testsupport::MessageBoxRecorder boxes;
        MeasuringRun r;
        // The helper creates, under the run's folder, a file of the row's kind that never reaches
        // an end when read; an empty name would mean it could not be created.
        const QString name = testsupport::endlessFile(kind, r.dir.path());
        QVERIFY(!name.isEmpty());
        QElapsedTimer clock;
        clock.start();
        r.runScript({QStringLiteral("LOADTRACE ") + name, QStringLiteral("CMD NEXT")});
        // The five-second limit shows that the read gives up instead of blocking the run.
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        // As for a file that cannot be read: the loader gets no text, the run goes on.
        QCOMPARE(r.calls().size(), 1);
        QVERIFY2(r.calls()[0].startsWith(QLatin1String("LoadTheData(|")), qPrintable(r.calls()[0]));
        QCOMPARE(r.wire(), QStringLiteral("cmd NEXT"));
        QVERIFY(boxes.boxes().isEmpty());
    }

    void savedSweepsGoToTheNumberedName()
    {
        testsupport::MessageBoxRecorder boxes;
        MeasuringRun r;
        QStringList names;
        r.recordSavedNames(names);
        // The template "sweep *.csv" is numbered by the loop's pass; the SAVESWEEP after LOOP
        // stands outside any block.
        r.runScript({QStringLiteral("SAVERESULTS sweep *.csv"), QStringLiteral("DO"), QStringLiteral("SAVESWEEP"),
                     QStringLiteral("LOOP 2"), QStringLiteral("SAVESWEEP")});
        // Outside a block "*" is 0; the block's end leaves the name expanded.
        QCOMPARE(names, (QStringList{r.path("sweep1.csv"), r.path("sweep2.csv"), r.path("sweep0.csv")}));
        QCOMPARE(r.run.DataFileNameSpec, r.path("sweep0.csv"));
        // Without a results name nothing is saved.
        names.clear();
        // Clearing the host's Save option together with NOSAVE leaves the run with no results
        // name.
        r.host.setOption(Option::Save, false);
        r.runScript({QStringLiteral("NOSAVE"), QStringLiteral("SAVESWEEP")});
        QCOMPARE(names, QStringList());
    }

    void aKeptResultsTemplateStillNumbersTheNextRun()
    {
        testsupport::MessageBoxRecorder boxes;
        MeasuringRun r;
        QStringList names;
        r.recordSavedNames(names);
        r.runScript({QStringLiteral("SAVERESULTS sweep *.csv"), QStringLiteral("DO"), QStringLiteral("SAVESWEEP"),
                     QStringLiteral("LOOP 2")});
        // The next run writes to the same template without naming it again.
        r.runScript({QStringLiteral("DO"), QStringLiteral("SAVESWEEP"), QStringLiteral("LOOP 2")});
        QCOMPARE(names, (QStringList{r.path("sweep1.csv"), r.path("sweep2.csv"), r.path("sweep1.csv"),
                                     r.path("sweep2.csv")}));
        QVERIFY(boxes.boxes().isEmpty());
    }

    void waterfallSwitch()
    {
        testsupport::MessageBoxRecorder boxes;
        MeasuringRun r;
        r.runScript({QStringLiteral("WATERFALL ON")});
        QVERIFY(r.host.options.value(Option::Waterfall));
        QVERIFY(r.panel.waterfallShown);
        r.runScript({QStringLiteral("WATERFALL OFF")});
        QVERIFY(!r.host.options.value(Option::Waterfall));
        QVERIFY(!r.panel.waterfallShown);
    }

    void statisticsWindowButtons()
    {
        testsupport::MessageBoxRecorder boxes;
        MeasuringRun r;
        STDForm& w = stdForm();
        // NOSAVE: the results are dropped without a question.
        r.runScript({QStringLiteral("NOSAVE"), QStringLiteral("CTRACE"), QStringLiteral("CTRACE")});
        QVERIFY(!w.refMeasBox->toPlainText().isEmpty());
        QCOMPARE(w.rtfReceive->toPlainText().count(QLatin1Char('\n')), 1);
        // Clear: the next measurement is the reference again.
        w.cmdClear->click();
        QCOMPARE(r.run.ctraceMeasurementNo, qint16(0));
        QVERIFY(w.refMeasBox->toPlainText().isEmpty());
        QVERIFY(w.rtfReceive->toPlainText().isEmpty());
        // Execute runs the loaded script (the window is visible: the run
        // clears it first) and is usable again afterwards.
        r.host.entries = {QStringLiteral("NOSAVE"), QStringLiteral("CTRACE"), QStringLiteral("CMD X")};
        // Execute runs the script held in host.entries, the same entries that cmdExecute_Click
        // reads.
        w.cmdExecute->click();
        QVERIFY(r.wire().endsWith(QStringLiteral("cmd X")));
        QVERIFY(w.cmdExecute->isEnabled());
        QCOMPARE(r.run.ctraceMeasurementNo, qint16(1));
        QVERIFY(!w.refMeasBox->toPlainText().isEmpty());
        QVERIFY(!w.cmdStop->isEnabled());  // the run's end
        // Closing clears as well.
        w.close();
        QCOMPARE(r.run.ctraceMeasurementNo, qint16(0));
        QVERIFY(w.refMeasBox->toPlainText().isEmpty());
        // Stop stops the run it belongs to.
        r.run.continue_ = true;
        w.cmdStop->setEnabled(true);
        w.cmdStop->click();
        QVERIFY(!r.run.continue_);
        QVERIFY(!w.cmdStop->isEnabled());
    }

    void triggeredSweepOfAScript()
    {
        testsupport::MessageBoxRecorder boxes;
        boxes.answer(platform::MsgAnswer::OK);  // the failed wait
        MeasuringRun r;
        // Deleting any earlier time window gives a fresh one, so its tick count starts at 0 for
        // the checks below.
        if (timeFormExists())
            delete &timeForm();
        ControllerForm& f = controllerForm();
        // One pass: the sweep armed, one trigger, one reading.
        r.run.continue_ = true;
        // One external-trigger pass for a script arms the sweep with INIT and WAIT, reads the
        // frequency, and ends with the binary trace read.
        timeForm().RecordExtTrigger(1, true);
        QVERIFY(r.wire().startsWith(QStringLiteral("cmd INIT cmd WAIT GET FREQ ")));
        QVERIFY(r.wire().endsWith(QStringLiteral("GET TRACEBIN")));
        QCOMPARE(timeForm().tickCount(), 1.0);
        QVERIFY(!timeForm().ContinuousRecording);
        QVERIFY(r.run.continue_);
        QVERIFY(f.STOPFlag);  // left set after a script's sweep
        // A failed wait stops the script and drains the link; no reading.
        r.inst.clearTranscript();
        // A WAIT rule with no reply leaves the wait unanswered, so the trigger times out.
        r.inst.addRule(answer(FakeInstrument::Mode::Cmd, "WAIT", QByteArray()));
        timeForm().RecordExtTrigger(1, true);
        QCOMPARE(boxes.texts(), QStringList{"External trigger timed out!"});
        QVERIFY(!r.run.continue_);
        // The second bare CR may still be on its way.
        QTRY_COMPARE(r.inst.lines(), (QList<QByteArray>{"cmd", "INIT", "cmd", "WAIT", "", ""}));
        QCOMPARE(timeForm().tickCount(), 1.0);
        QVERIFY(!timeForm().ContinuousRecording);
    }
};

QTEST_MAIN(TstScriptMeasurements)
#include "tst_script_measurements.moc"
