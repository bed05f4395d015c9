// The script interpreter without windows, against the fake instrument on
// loopback TCP: which lines go on the wire, which values reach the results
// file, which measuring rows are called, and the run's control flow (loops,
// pauses, step mode, Stop, aborts and failures).
#include "automation/ScriptInterpreter.h"
#include "link/KVX3Variables.h"
#include "platform/waits.h"
#include "services/VDStandard.h"
#include "tests/support/fakeinstrument.h"
#include "tests/support/filedialogrecorder.h"
#include "tests/support/kvxlinkfixture.h"
#include "tests/support/messageboxrecorder.h"
#include "tests/support/panelprobe.h"
#include "tests/support/scriptrecorders.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using testsupport::FakeScriptHost;
using Button = ScriptHost::Button;
using Option = ScriptHost::Option;

namespace {

// The instrument, the link and the interpreter between recording stand-ins.
struct Rig {
    // Members are built in declaration order and destroyed in reverse, so the instrument exists
    // before the link built on it, and host and panel are built before run, which takes them at
    // construction, and are destroyed after it.
    testsupport::FakeInstrument inst;
    testsupport::KvxLinkFixture link{true, inst};
    QTemporaryDir dir;
    FakeScriptHost host;
    testsupport::RecordingScriptPanel panel;
    testsupport::RecordingMeasurements rows;
    ScriptInterpreter run{host, panel};

    Rig()
    {
        // The back pointer lets the host reach the interpreter, and the folder makes relative
        // script file names resolve inside the temporary directory, as fileNamesKeepTheirCase
        // shows.
        host.interpreter = &run;
        host.folder = dir.path();
        run.setMeasurements(&rows);
        // A fixed clock keeps any time stamps the results get the same on every run; the
        // destructor clears it so later tests see no fixed time.
        VDStandard::setClock([] { return QDateTime(QDate(2026, 12, 14), QTime(10, 32, 7, 250)); });
    }
    ~Rig() { VDStandard::setClock({}); }

    QString results() const { return dir.filePath(QStringLiteral("res.txt")); }
    // Runs the lines after a SAVERESULTS line naming results().
    void execute(const QStringList& lines)
    {
        // The SAVERESULTS line comes first so every later line files into res.txt.
        host.entries = QStringList{QStringLiteral("SAVERESULTS ") + results()} + lines;
        // Clearing the transcript leaves wire() showing only this run's traffic.
        inst.clearTranscript();
        // Returns once the run has ended, while events keep running meanwhile, which is how the
        // single-shot timers and the pacer in the pause and step tests press Stop or Next during a
        // run.
        run.cmdExecute_Click();
    }
    // Every line the instrument received, joined by "|".
    QString wire() const { return testsupport::wireText(inst); }
    // The results file's lines from the key field on.
    QStringList resultLines() const
    {
        QFile f(results());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QByteArray bytes = f.readAll();
        // Every line ends in CR LF.
        if (!bytes.isEmpty() && (!bytes.endsWith("\r\n") || bytes.count('\n') != bytes.count("\r\n")))
            return {QStringLiteral("bad line ends")};
        QStringList out;
        for (const QByteArray& l : bytes.split('\n')) {
            if (l.isEmpty())
                continue;
            // Splitting at LF leaves the CR on each line, and chopped(1) removes it.
            const QString text = QString::fromLatin1(l.chopped(1));
            // The "<" lies three characters past the match of ";  <", so a line ending ";
            // <comment________>; DONE" yields "<comment________>; DONE".
            out.append(text.mid(text.indexOf(QLatin1String(";  <")) + 3));
        }
        return out;
    }
    QString rowCalls() const
    {
        // Each call reads as row name, colon and the line handed to the row, such as Sweep:GET
        // TRACEDET.
        QStringList out;
        for (const auto& c : rows.calls)
            out.append(testsupport::measuringRowName(c.row) + QLatin1Char(':') + c.line);
        return out.join(QLatin1Char('|'));
    }
};

}  // namespace

class TstScriptInterpreter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dispatch_data()
    {
        // Columns are the script line, the instrument transcript joined by |, the filed result
        // lines joined by |, and the measuring row calls; an empty string means nothing of that
        // kind happened.
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("wire");
        QTest::addColumn<QString>("results");
        QTest::addColumn<QString>("rows");
        QTest::newRow("cmd") << "cmd init" << "cmd|INIT" << "" << "";
        // The comma between 1 and 5e9 becomes a decimal point and the line is upper-cased, giving
        // FREQ,1.5E9.
        QTest::newRow("set commas") << "  SET freq,1,5e9" << "set|FREQ,1.5E9" << "" << "";
        QTest::newRow("set no comma") << "SET SPAN" << "set|SPAN" << "" << "";
        QTest::newRow("keyword kept inside") << "SET OFFSET,5" << "set|OFFSET,5" << "" << "";
        QTest::newRow("cmd keyword inside") << "CMD RECALL,CMDX" << "cmd|RECALL,CMDX" << "" << "";
        // Keys are padded with underscores to 15 characters inside angle brackets: get freq has 8
        // characters, so 7 underscores follow.
        QTest::newRow("query") << "GET FREQ" << "GET|FREQ" << "<get freq_______>; 92600000" << "";
        // The answer 1.5,-20 set below is filed with its comma turned into the field separator ";
        // ".
        QTest::newRow("query commas") << "get mkr" << "GET|MKR" << "<get mkr________>; 1.5; -20" << "";
        // Trace queries go to the Sweep row and send nothing on the wire.
        QTest::newRow("trace query is a sweep") << "GET TRACEDET" << "" << "" << "Sweep:GET TRACEDET";
        QTest::newRow("ctrace comment") << "COMMENT CTRACE TEST" << "" << "" << "ComplexTrace:COMMENT CTRACE TEST";
        // Leading blanks are dropped, as the set commas row shows, but a leading tab leaves the
        // line unrecognised.
        QTest::newRow("tab not stripped") << "\tCMD X" << "" << "" << "";
        QTest::newRow("nosave not alone") << "NOSAVE X" << "" << "" << "";
        QTest::newRow("unknown") << "XYZ" << "" << "" << "";
        // Comment text is upper-cased and trimmed.
        QTest::newRow("comment") << "Comment  hello there " << "" << "<comment________>; HELLO THERE" << "";
        QTest::newRow("getsweep") << "getsweep 2.5" << "" << "" << "Sweep:GETSWEEP 2.5";
        QTest::newRow("quick trace") << "QUICK TRACE 7" << "" << "" << "QuickSweep:QUICK TRACE 7";
        QTest::newRow("quicksweep") << "QUICKSWEEP" << "" << "" << "QuickSweep:QUICKSWEEP";
        QTest::newRow("savesweep") << "SAVESWEEP" << "" << "" << "SaveSweep:SAVESWEEP";
        QTest::newRow("waterfall on") << "waterfall on" << "" << "" << "WaterfallOn:WATERFALL ON";
        QTest::newRow("waterfall off") << "WATERFALL OFF" << "" << "" << "WaterfallOff:WATERFALL OFF";
        QTest::newRow("autorecall") << "AUTORECALL setup" << "" << "" << "AutoRecall:AUTORECALL SETUP";
        QTest::newRow("upper limit") << "SCANLVLUPPL -30" << "" << "" << "ScanUpperLimit:SCANLVLUPPL -30";
        QTest::newRow("avgcount") << "AVGCOUNT 3" << "" << "" << "AverageCount:AVGCOUNT 3";
        QTest::newRow("lower limit") << "SCANLVLLOWL -60" << "" << "" << "ScanLowerLimit:SCANLVLLOWL -60";
        QTest::newRow("scanstart") << "SCANSTART 100E6" << "" << "" << "ScanStart:SCANSTART 100E6";
        QTest::newRow("scanstep") << "SCANSTEP 1E6" << "" << "" << "ScanStep:SCANSTEP 1E6";
        QTest::newRow("scanstop") << "SCANSTOP 102E6" << "" << "" << "ScanStop:SCANSTOP 102E6";
        // Rows are called with the upper-cased line, while their entry keeps it as written.
        QTest::newRow("loadtrace") << "LOADTRACE a.txt" << "" << "" << "LoadTrace:LOADTRACE A.TXT";
        QTest::newRow("savescreen") << "SAVESCREEN p.wmf" << "" << "" << "SaveScreen:SAVESCREEN P.WMF";
        // A second SAVERESULTS without a name files nothing and calls no row.
        QTest::newRow("saveresults again") << "SAVERESULTS" << "" << "" << "";
    }
    void dispatch()
    {
        QFETCH(QString, line);
        QFETCH(QString, wire);
        QFETCH(QString, results);
        QFETCH(QString, rows);
        testsupport::MessageBoxRecorder boxes;  // no box may come
        Rig rig;
        // Answer for the get mkr row.
        rig.inst.setValue("MKR", "1.5,-20");
        // A setting without a value is the instrument's business; this one takes it.
        rig.inst.addRule({testsupport::FakeInstrument::Mode::Set, "SPAN", false, true, {{0, "0\r"}}, {}});
        rig.execute({line});
        QCOMPARE(rig.wire(), wire);
        QCOMPARE(rig.resultLines().join(QLatin1Char('|')), results);
        QCOMPARE(rig.rowCalls(), rows);
        // The run must have ended by the time execute returns.
        QVERIFY(!rig.run.running());
    }

    void upperCaseStaysInTheCodePage_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("upper");
        QTest::newRow("ascii") << "get freq" << "GET FREQ";
        // µ and ß have no one-character capital in the code page and stay as they are, while ÿ, é
        // and š map to Ÿ, É and Š.
        QTest::newRow("micro sign kept") << "pause 5 \u00B5s" << "PAUSE 5 \u00B5S";
        QTest::newRow("sharp s kept") << "stra\u00DFe" << "STRA\u00DFE";
        QTest::newRow("y diaeresis") << "\u00FF" << "\u0178";
        QTest::newRow("latin-1 letters") << "\u00E9\u0161" << "\u00C9\u0160";
    }
    void upperCaseStaysInTheCodePage()
    {
        QFETCH(QString, text);
        QFETCH(QString, upper);
        QCOMPARE(ScriptInterpreter::upperCase(text), upper);
    }

    void measuringRowsDoNothingWithoutCommands_data()
    {
        QTest::addColumn<bool>("defaultCommands");
        QTest::newRow("none installed") << false;
        QTest::newRow("do-nothing default") << true;
    }
    void measuringRowsDoNothingWithoutCommands()
    {
        QFETCH(bool, defaultCommands);
        testsupport::MessageBoxRecorder boxes;
        Rig rig;
        NoScriptMeasurements none;
        // With no measurements object, or one whose commands do nothing, the row lines must pass
        // silently and the script still reach its last comment.
        rig.run.setMeasurements(defaultCommands ? &none : nullptr);
        rig.execute({QStringLiteral("GET TRACE 5"), QStringLiteral("COMMENT CTRACE"), QStringLiteral("SCANSTOP 9"),
                     QStringLiteral("SAVESCREEN x.wmf"), QStringLiteral("COMMENT done")});
        QCOMPARE(rig.wire(), QString());
        QCOMPARE(rig.resultLines(), QStringList{QStringLiteral("<comment________>; DONE")});
        QVERIFY(boxes.boxes().isEmpty());
        // The only panel call left is the clearWaterfall that starts the run.
        QVERIFY(rig.panel.calls == QStringList{QStringLiteral("clearWaterfall")});
    }

    void measuringRowsGetTheLineAsWritten()
    {
        testsupport::MessageBoxRecorder boxes;
        Rig rig;
        rig.execute({QStringLiteral("  LoadTrace Traces/Run_1.txt ")});
        QCOMPARE(rig.rows.calls.size(), 1);
        // The row sees the entry exactly as written, blanks and case included.
        QCOMPARE(rig.rows.calls[0].entry, QStringLiteral("  LoadTrace Traces/Run_1.txt "));
        // fileNameArgument keeps the name's case, drops the surrounding blanks and resolves it in
        // the host folder.
        QCOMPARE(rig.run.fileNameArgument(QStringLiteral("LOADTRACE")), rig.dir.filePath("Traces/Run_1.txt"));
    }

    void fileNamesKeepTheirCase_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        // Backslashes become slashes, blanks leave the file name but not the folder, and * becomes
        // VALUES, with case kept throughout.
        QTest::newRow("relative") << "Results/Run_A.txt" << "Results/Run_A.txt";
        QTest::newRow("backslashes") << "Results\\Run_B.TXT" << "Results/Run_B.TXT";
        QTest::newRow("blanks in the folder") << "My Data/Res 1.txt" << "My Data/Res1.txt";
        QTest::newRow("template") << "My Data/run_*.txt" << "My Data/run_VALUES.txt";
    }
    void fileNamesKeepTheirCase()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        testsupport::MessageBoxRecorder boxes;
        Rig rig;
        QVERIFY(QDir(rig.dir.path()).mkpath(QStringLiteral("Results")));
        QVERIFY(QDir(rig.dir.path()).mkpath(QStringLiteral("My Data")));
        // Lower-case saveresults is recognised too.
        rig.host.entries = {QStringLiteral("saveresults ") + name, QStringLiteral("COMMENT x")};
        rig.run.cmdExecute_Click();
        QFile f(rig.dir.filePath(file));
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
        QVERIFY(f.readAll().endsWith("<comment________>; X\r\n"));
        // The panel is told the cleaned path of the name as written, before blanks are removed and
        // * replaced.
        QCOMPARE(rig.panel.dialogFileName, QDir::cleanPath(rig.dir.filePath(name).replace('\\', '/')));
        // Naming a results file turns the Save option on.
        QVERIFY(rig.host.option(Option::Save));
    }

    void commentLoopCounts_data()
    {
        QTest::addColumn<QString>("loop");
        QTest::addColumn<QStringList>("values");
        // The body runs before LOOP is read, so LOOP 0 and LOOP 1 both give one round; each round
        // files its number followed by the comment's other words run together.
        QTest::newRow("LOOP 3") << "LOOP 3" << QStringList{"1; ATTENX", "2; ATTENX", "3; ATTENX"};
        QTest::newRow("LOOP 1") << "LOOP 1" << QStringList{"1; ATTENX"};
        QTest::newRow("LOOP 0") << "LOOP 0" << QStringList{"1; ATTENX"};
        QTest::newRow("LOOP 2,6 rounds") << "LOOP 2,6" << QStringList{"1; ATTENX", "2; ATTENX", "3; ATTENX"};
    }
    void commentLoopCounts()
    {
        QFETCH(QString, loop);
        QFETCH(QStringList, values);
        testsupport::MessageBoxRecorder boxes;
        Rig rig;
        rig.execute({QStringLiteral("DO"), QStringLiteral("COMMENT ATTEN I X"), loop, QStringLiteral("COMMENT end")});
        QStringList expected;
        for (const QString& v : values)
            expected.append(QStringLiteral("<loopcount______>; ") + v);
        expected.append(QStringLiteral("<comment________>; END"));
        QCOMPARE(rig.resultLines(), expected);
        // Leaving the loop clears isInLoop.
        QVERIFY(!rig.run.isInLoop);
    }

    void endlessLoopRunsUntilStop()
    {
        testsupport::MessageBoxRecorder boxes;
        Rig rig;
        // The fifth row call presses Stop from inside the row, so the endless LOOP -1 ends there
        // and COMMENT never does not run.
        rig.rows.onRow = [&](MeasuringRow, ScriptInterpreter& run) {
            if (rig.rows.calls.size() == 5)
                run.cmdStop_Click();
            return RowOutcome::Continue;
        };
        rig.execute({QStringLiteral("DO"), QStringLiteral("AVGCOUNT 1"), QStringLiteral("LOOP -1"),
                     QStringLiteral("COMMENT never")});
        QCOMPARE(rig.rows.calls.size(), 5);
        // SAVERESULTS alone files nothing.
        QVERIFY(rig.resultLines().isEmpty());
        // The run end was performed.
        QVERIFY(!rig.host.visible[Button::Stop]);
        QVERIFY(rig.host.enabled[Button::Execute]);
    }

    void pauseWithoutTimeAsksToContinue_data()
    {
        QTest::addColumn<QString>("line");
        // A missing, zero or non-numeric time means waiting for the user instead of a timer.
        QTest::newRow("alone") << "PAUSE";
        QTest::newRow("zero") << "PAUSE 0";
        QTest::newRow("text") << "PAUSE abc";
    }
    void pauseWithoutTimeAsksToContinue()
    {
        QFETCH(QString, line);
        testsupport::MessageBoxRecorder boxes;
        // The scripted OK lets the run go on past the box.
        boxes.answer(platform::MsgAnswer::OK);
        Rig rig;
        rig.execute({line});
        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes()[0].text, QStringLiteral("Press OK to continue"));
        QCOMPARE(boxes.boxes()[0].icon, platform::MsgIcon::Information);
        QCOMPARE(boxes.boxes()[0].buttons, platform::MsgButtons::OK);
        QCOMPARE(boxes.boxes()[0].title, QStringLiteral("Panelcast"));
    }

    void pauseWaits_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("point") << "PAUSE 0.5";
        // A decimal comma gives the same half second as a point.
        QTest::newRow("comma") << "PAUSE 0,5";
    }
    void pauseWaits()
    {
        QFETCH(QString, line);
        testsupport::MessageBoxRecorder boxes;
        Rig rig;
        QElapsedTimer t;
        t.start();
        rig.execute({line});
        QVERIFY2(t.elapsed() >= 500, qPrintable(QString::number(t.elapsed())));
        QVERIFY(boxes.boxes().isEmpty());
    }

    void stopEndsALongPause()
    {
        testsupport::MessageBoxRecorder boxes;
        Rig rig;
        // Stop comes 100 ms into a 60 s pause, which must then end within a second and skip the
        // next line.
        QTimer::singleShot(100, [&] { rig.run.cmdStop_Click(); });
        QElapsedTimer t;
        t.start();
        rig.execute({QStringLiteral("PAUSE 60"), QStringLiteral("COMMENT skipped")});
        QVERIFY2(t.elapsed() < 1000, qPrintable(QString::number(t.elapsed())));
        QVERIFY(rig.resultLines().isEmpty());
        QVERIFY(!rig.host.visible[Button::Stop]);
    }

    void notConnectedAbortsTheRun()
    {
        testsupport::MessageBoxRecorder boxes;
        boxes.answer(platform::MsgAnswer::OK);
        Rig rig;
        rig.panel.connected = false;
        // A scan muted the instrument errors before the abort.
        rig.rows.onRow = [](MeasuringRow, ScriptInterpreter&) {
            KVX3Variables::Settings.InstrumentErrorsMuted = true;
            return RowOutcome::Continue;
        };
        // CMD X needs the connection, so the run aborts there and nothing is sent or filed.
        rig.execute({QStringLiteral("AVGCOUNT 2"), QStringLiteral("CMD X"), QStringLiteral("COMMENT skipped")});
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Please connect to the instrument first")});
        QCOMPARE(boxes.boxes()[0].icon, platform::MsgIcon::Information);
        QCOMPARE(boxes.boxes()[0].title, QStringLiteral("Panelcast"));
        QCOMPARE(rig.wire(), QString());
        QVERIFY(rig.resultLines().isEmpty());
        // The abort shows and enables Execute and hides Next but, unlike the normal run end,
        // leaves Stop visible; it still unmutes instrument errors and re-enables waterfall
        // clearing.
        QVERIFY(rig.host.visible[Button::Execute]);
        QVERIFY(rig.host.enabled[Button::Execute]);
        QVERIFY(!rig.host.visible[Button::Next]);
        QVERIFY(rig.host.visible[Button::Stop]);
        QVERIFY(!rig.host.busy);
        QVERIFY(!KVX3Variables::Settings.InstrumentErrorsMuted);
        QVERIFY(rig.panel.waterfallClearEnabled);
        QVERIFY(!rig.run.running());
    }

    void notConnectedOnEveryInstrumentRow_data()
    {
        QTest::addColumn<QString>("line");
        // Each line here needs the connection and aborts with the same box before any row is
        // called or anything sent.
        for (const char* l : {"CMD X", "SET X", "GET X", "COMMENT CTRACE", "GET TRACE", "GETSWEEP", "QUICK TRACE",
                              "QUICKSWEEP", "AUTORECALL X", "SCANSTART 1", "SCANSTEP 1", "SCANSTOP 2"})
            QTest::newRow(l) << QString::fromLatin1(l);
    }
    void notConnectedOnEveryInstrumentRow()
    {
        QFETCH(QString, line);
        testsupport::MessageBoxRecorder boxes;
        boxes.answer(platform::MsgAnswer::OK);
        Rig rig;
        rig.panel.connected = false;
        rig.execute({line});
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Please connect to the instrument first")});
        QVERIFY(rig.rows.calls.isEmpty());
        QCOMPARE(rig.wire(), QString());
    }

    void runTimeFailureEndsTheRun()
    {
        testsupport::MessageBoxRecorder boxes;
        boxes.answer(platform::MsgAnswer::OK);
        Rig rig;
        // Muted beforehand so the test can see the failure path unmute errors.
        KVX3Variables::Settings.InstrumentErrorsMuted = true;
        // A loop count of 40000 fails at run time with an Overflow box.
        rig.execute({QStringLiteral("DO"), QStringLiteral("LOOP 40000"), QStringLiteral("COMMENT skipped")});
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Overflow")});
        QCOMPARE(boxes.boxes()[0].buttons, platform::MsgButtons::OK);
        QCOMPARE(boxes.boxes()[0].title, QStringLiteral("Panelcast"));
        // Unlike an abort, the failure leaves Execute disabled until Stop is pressed.
        QVERIFY(!rig.host.enabled[Button::Execute]);
        QVERIFY(rig.resultLines().isEmpty());
        QVERIFY(!KVX3Variables::Settings.InstrumentErrorsMuted);
        QVERIFY(rig.panel.waterfallClearEnabled);
        QVERIFY(!rig.host.busy);
        // Stop makes Execute usable again.
        rig.run.cmdStop_Click();
        QVERIFY(rig.host.enabled[Button::Execute]);
    }

    void rowThatEndsTheRunSkipsTheRunEnd()
    {
        testsupport::MessageBoxRecorder boxes;
        Rig rig;
        // GetSweep would add a single view at the run end, which EndRun must skip.
        rig.host.options[Option::GetSweep] = true;
        rig.rows.onRow = [](MeasuringRow, ScriptInterpreter&) {
            KVX3Variables::Settings.InstrumentErrorsMuted = true;
            return RowOutcome::EndRun;
        };
        rig.execute({QStringLiteral("QUICK TRACE"), QStringLiteral("COMMENT skipped")});
        QVERIFY(boxes.boxes().isEmpty());
        QVERIFY(rig.resultLines().isEmpty());
        QVERIFY(!rig.panel.calls.contains(QStringLiteral("PlaySingleButton_Click")));
        // The cleanup that unmutes errors and re-enables waterfall clearing still happens.
        QVERIFY(!KVX3Variables::Settings.InstrumentErrorsMuted);
        QVERIFY(rig.panel.waterfallClearEnabled);
        QVERIFY(!rig.run.running());
    }

    void failedQueryFilesNothing()
    {
        testsupport::MessageBoxRecorder boxes;
        boxes.setAllowUnscripted(true);  // the protocol layer's error box
        Rig rig;
        // GET NOSUCH gets no answer, so only GET FREQ is filed and lastAnswer ends up empty.
        rig.execute({QStringLiteral("GET FREQ"), QStringLiteral("GET NOSUCH")});
        QCOMPARE(rig.resultLines(), QStringList{QStringLiteral("<get freq_______>; 92600000")});
        QVERIFY(rig.run.lastAnswer.isEmpty());
    }

    void showDialogKeepsTheLineBreak()
    {
        testsupport::MessageBoxRecorder boxes;
        boxes.answer(platform::MsgAnswer::OK);
        Rig rig;
        rig.execute({QStringLiteral("SHOWDIALOG Insert cable CRLF then press OK")});
        // The word CRLF becomes a CR LF pair with its surrounding blanks kept, and the rest is
        // upper-cased.
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("INSERT CABLE \r\n THEN PRESS OK")});
        QCOMPARE(boxes.boxes()[0].buttons, platform::MsgButtons::OK);
        QCOMPARE(boxes.boxes()[0].title, QStringLiteral("Panelcast"));
    }

    void getSweepMakesOneSingleViewAtTheEnd()
    {
        testsupport::MessageBoxRecorder boxes;
        Rig rig;
        rig.host.options[Option::GetSweep] = true;
        // A script of comments alone, one with leading blanks, still starts and ends a run.
        rig.host.entries = {QStringLiteral("# only"), QStringLiteral("  # comments")};
        rig.run.cmdExecute_Click();
        // With GetSweep on, the run end makes exactly one single view, after the clearWaterfall
        // that opens the run.
        QCOMPARE(rig.panel.calls.count(QStringLiteral("PlaySingleButton_Click")), 1);
        QCOMPARE(rig.panel.calls.first(), QStringLiteral("clearWaterfall"));
        QVERIFY(rig.host.visible[Button::Execute]);
        QVERIFY(!rig.host.visible[Button::Stop]);
        QCOMPARE(rig.host.selected, 1);
    }

    void stepModeOneLinePerNext()
    {
        testsupport::MessageBoxRecorder boxes;
        Rig rig;
        rig.host.options[Option::Step] = true;
        // Cleared so the first line that runs must wait for Next.
        rig.run.stepReleased = false;
        QStringList seen;
        QTimer pacer;
        pacer.setInterval(150);
        // Every 150 ms the slot records the transcript, checks that the step buttons are shown and
        // presses Next; lines run only between presses.
        QObject::connect(&pacer, &QTimer::timeout, [&] {
            seen.append(rig.wire());
            QVERIFY(rig.host.visible[Button::Next]);
            QVERIFY(!rig.host.visible[Button::Execute]);
            rig.run.cmdNext_Click();
        });
        pacer.start();
        rig.execute({QStringLiteral("# the comment takes no Next"), QStringLiteral("CMD A"), QStringLiteral("CMD B")});
        // Stopped once the run has ended so no later tick presses Next outside it.
        pacer.stop();
        // SAVERESULTS and the comment ran on the first press, with CMD A.
        QCOMPARE(seen.value(0), QString());
        QCOMPARE(seen.value(1), QString());
        QCOMPARE(seen.value(2), QStringLiteral("cmd|A"));
        QCOMPARE(rig.wire(), QStringLiteral("cmd|A|cmd|B"));
        // Three presses release three waits; the third sends CMD B and ends the run before another
        // tick.
        QCOMPARE(seen.size(), 3);
    }

    void stopDuringTheStepWaitEndsTheRun()
    {
        testsupport::MessageBoxRecorder boxes;
        Rig rig;
        rig.host.options[Option::Step] = true;
        rig.run.stepReleased = false;
        // Stop arrives while the first line waits for Next.
        QTimer::singleShot(100, [&] { rig.run.cmdStop_Click(); });
        rig.execute({QStringLiteral("CMD A")});
        // Nothing is sent, and the normal run end hides Stop and Next and enables Execute.
        QCOMPARE(rig.wire(), QString());
        QVERIFY(!rig.host.visible[Button::Stop]);
        QVERIFY(!rig.host.visible[Button::Next]);
        QVERIFY(rig.host.enabled[Button::Execute]);
        QVERIFY(rig.panel.waterfallClearEnabled);
    }

    void stepReleasedFromAnEarlierRunRunsTheFirstLine()
    {
        testsupport::MessageBoxRecorder boxes;
        Rig rig;
        rig.host.entries = {QStringLiteral("CMD A")};
        rig.run.cmdExecute_Click();  // without step mode: leaves the release set
        QVERIFY(rig.run.stepReleased);
        rig.host.options[Option::Step] = true;
        rig.host.entries = {QStringLiteral("CMD B"), QStringLiteral("CMD C")};
        rig.inst.clearTranscript();
        // Stop after 400 ms ends the run while CMD C waits for Next.
        QTimer::singleShot(400, [&] { rig.run.cmdStop_Click(); });
        rig.run.cmdExecute_Click();
        // CMD B ran at once on the release left by the earlier run; CMD C never did.
        QCOMPARE(rig.wire(), QStringLiteral("cmd|B"));
    }

    void stepModeLineMakesTheNextLineWait()
    {
        testsupport::MessageBoxRecorder boxes;
        Rig rig;
        rig.host.entries = {QStringLiteral("STEPMODE"), QStringLiteral("CMD A")};
        QString seen = QStringLiteral("unset");
        // After 300 ms CMD A is still waiting; Stop then ends the run.
        QTimer::singleShot(300, [&] {
            seen = rig.wire();
            rig.run.cmdStop_Click();
        });
        rig.run.cmdExecute_Click();
        QCOMPARE(seen, QString());
        QCOMPARE(rig.wire(), QString());
        // STEPMODE leaves the Step option and isStepMode on after the run.
        QVERIFY(rig.host.option(Option::Step));
        QVERIFY(rig.run.isStepMode);
    }

    void secondExecuteDuringARunDoesNothing()
    {
        testsupport::MessageBoxRecorder boxes;
        Rig rig;
        rig.rows.onRow = [&](MeasuringRow, ScriptInterpreter& run) {
            // The statistics window's Execute after a Stop.
            run.cmdStop_Click();
            run.cmdExecute_Click();
            return RowOutcome::Continue;
        };
        rig.execute({QStringLiteral("AVGCOUNT 1"), QStringLiteral("CMD A"), QStringLiteral("AVGCOUNT 2")});
        // The inner Execute is ignored while the stopped run unwinds, so the row runs once and CMD
        // A is never sent.
        QCOMPARE(rig.rows.calls.size(), 1);
        QCOMPARE(rig.wire(), QString());
        QVERIFY(!rig.run.running());
        // A later run starts normally.
        rig.rows.onRow = {};
        rig.execute({QStringLiteral("CMD A")});
        QCOMPARE(rig.wire(), QStringLiteral("cmd|A"));
    }

    void listShrinkingDuringARunEndsQuietly()
    {
        testsupport::MessageBoxRecorder boxes;
        Rig rig;
        rig.rows.onRow = [&](MeasuringRow, ScriptInterpreter&) {
            // Shrinking the list to one line while the run is on its second line ends the run
            // without sending CMD A.
            rig.host.entries = {QStringLiteral("X")};
            return RowOutcome::Continue;
        };
        rig.execute({QStringLiteral("AVGCOUNT 1"), QStringLiteral("CMD A"), QStringLiteral("CMD B")});
        QCOMPARE(rig.wire(), QString());
        QVERIFY(!rig.run.running());
    }

    void saveResultsWithoutNameAsksForAFile()
    {
        testsupport::MessageBoxRecorder boxes;
        Rig rig;
        rig.host.options[Option::Save] = true;
        // With Save on and no file name, the run must ask for one.
        rig.run.DataFileNameSpec.clear();
        // The dialog is cancelled: the box is unchecked, recording is off.
        testsupport::FileDialogRecorder dialogs;
        dialogs.cancel();
        rig.host.entries = {QStringLiteral("# nothing")};
        rig.run.cmdExecute_Click();
        QCOMPARE(dialogs.requests().size(), 1);
        QCOMPARE(dialogs.requests()[0].filterIndex, 4);
        QVERIFY(!rig.host.option(Option::Save));
        // Cancelling also turns recording off on the panel.
        QVERIFY(!rig.panel.recordData);
    }
};

// QTEST_MAIN builds main, and the included moc file supplies the Q_OBJECT code for this class.
QTEST_MAIN(TstScriptInterpreter)
#include "tst_script_interpreter.moc"
