// The results file of the special measurements: the line format in two
// locales, the value formatting, the name templates, the question when no
// file is chosen, and appending and failing writes.
#include "automation/ResultsFormat.h"
#include "automation/ScriptInterpreter.h"
#include "services/VDStandard.h"
#include "tests/support/filedialogrecorder.h"
#include "tests/support/localerows.h"
#include "tests/support/messageboxrecorder.h"
#include "tests/support/scriptrecorders.h"
#include "tests/support/testenv.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Fixed instant that each Rig installs as the clock, so every line written through the interpreter
// carries a known time stamp whose milliseconds are 250.
const QDateTime kNow(QDate(2026, 12, 14), QTime(10, 32, 7, 250));

// Returns the marker bytes "missing" when the file cannot be opened, so an absent file never
// matches expected content and holds no CRLF to count.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing");
}

// An interpreter between stand-ins, its clock fixed.
struct Rig {
    // Members are built in declaration order: the folder, then host and panel, then the
    // interpreter that takes both by reference, so this order must stay.
    QTemporaryDir dir;
    testsupport::FakeScriptHost host;
    testsupport::RecordingScriptPanel panel;
    ScriptInterpreter run{host, panel};
    Rig()
    {
        // The host points back at the interpreter and serves the temporary folder; the clock swap
        // makes every time stamp equal kNow.
        host.interpreter = &run;
        host.folder = dir.path();
        VDStandard::setClock([] { return kNow; });
    }
    // An empty function restores the real clock for later tests.
    ~Rig() { VDStandard::setClock({}); }
    // Paths live in the temporary folder, which is removed together with the Rig.
    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }
};
}  // namespace

class TstResultsFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Locale rows depend on the C library locales, so the whole case fails up front when they are
    // missing.
    void initTestCase() { QVERIFY2(testsupport::requiredLocaleAvailable(), "C library locale not available"); }
    // Tests switch the default locale; resetting it to en_US after each test keeps locale-free
    // expectations valid, such as the AM/PM stamp in appendingKeepsEarlierLines.
    void cleanup() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::system()); }

    void lineInTheUsersLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("line");
        // The line is date, time with milliseconds, two blanks, the key field in angle brackets,
        // then the value; "-23,4567" is read as a number and written with the locale's decimal
        // mark.
        QTest::newRow("de_DE") << "de_DE" << "14.12.2026; 10:32:07.250;  <3:meanlvl______>; -23,4567";
        QTest::newRow("en_US") << "en_US" << "12/14/2026; 10:32:07 AM.250;  <3:meanlvl______>; -23.4567";
    }
    void lineInTheUsersLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, line);
        QLocale::setDefault(QLocale(locale));
        // "3:MEANLVL" has nine characters, so the key field lowercases it and adds six underscores
        // to reach fifteen.
        QCOMPARE(ResultsFormat::line(kNow, QStringLiteral("3:MEANLVL"), QStringLiteral("-23,4567")), line);
        // Milliseconds always have three digits after a point.
        QVERIFY(ResultsFormat::timeStamp(QDateTime(QDate(2026, 1, 2), QTime(9, 5, 3, 7))).endsWith(".007"));
    }

    void values_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("written");
        // Values are split at semicolons and rejoined with "; ", each numeric part written with
        // the locale's decimal mark.
        QTest::newRow("en_US two parts") << "en_US" << "GET X" << "12.5;-3" << "12.5; -3";
        QTest::newRow("de_DE two parts") << "de_DE" << "GET X" << "12.5;-3" << "12,5; -3";
        // Adds the row once per locale, for results that read the same in both; a third part is
        // dropped, keeping only "1; 2".
        testsupport::rowInBothLocales("three parts", "GET X", "1;2;3", "1; 2");
        // Text under a measuring key is written as 0, while COMMENT and LOOPCOUNT pass their value
        // through unchanged.
        testsupport::rowInBothLocales("text", "GET IDN?", "IDN text", "0");
        testsupport::rowInBothLocales("text under comment", "COMMENT", "IDN text", "IDN text");
        testsupport::rowInBothLocales("loopcount as given", "LOOPCOUNT", "2; ATTENX", "2; ATTENX");
        testsupport::rowInBothLocales("small", "GET X", "1E-05", "1E-05");
        // An empty part before the semicolon is written as 0.
        testsupport::rowInBothLocales("leading semicolon", "GET X", ";5", "0; 5");
        testsupport::rowInBothLocales("whole", "GET X", "1000000", "1000000");
        // A comma input is still read as a decimal mark under en_US and rewritten with a point.
        QTest::newRow("en_US comma") << "en_US" << "GET X" << "-0,5" << "-0.5";
        QTest::newRow("de_DE comma") << "de_DE" << "GET X" << "-0,5" << "-0,5";
    }
    void values()
    {
        QFETCH(QString, locale);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, written);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(ResultsFormat::valueField(key, value), written);
    }

    void keyField_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("field");
        // The field is always fifteen characters: "get span" has eight, so seven underscores
        // follow; the nineteen-character key is cut to "get verylongkey"; an exact fifteen stays
        // as is.
        QTest::newRow("short") << "GET SPAN" << "get span_______";
        QTest::newRow("long") << "GET VERYLONGKEYWORD" << "get verylongkey";
        QTest::newRow("exact") << "123456789012345" << "123456789012345";
    }
    void keyField()
    {
        QFETCH(QString, key);
        QFETCH(QString, field);
        QCOMPARE(ResultsFormat::keyField(key), field);
    }

    void templateNames_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("file");
        // The "*" is filled from the key: a plain key gives VALUES, "CTRACE_TEMP" gives the part
        // after the underscore plus ctraceMeasurementNo, a numbered "3:" prefix gives 3; bare
        // "CTRACE" gives no name at all.
        QTest::newRow("plain key") << "get freq" << "run_VALUES.txt";
        QTest::newRow("phase points") << "CTRACE_TEMP" << "run_TEMP_3.txt";
        QTest::newRow("keyed statistics") << "3:meanLVL" << "run_3.txt";
        QTest::newRow("ctrace unexpanded") << "CTRACE" << "";
    }
    void templateNames()
    {
        QFETCH(QString, key);
        QFETCH(QString, file);
        testsupport::MessageBoxRecorder boxes;
        boxes.answer(platform::MsgAnswer::OK);  // "CTRACE" writes to a name with "*"
        Rig rig;
        rig.run.DataFileNameSpec = rig.path("run_*.txt");
        // With the flag set, the template is expanded again for each value rather than being fixed
        // by the first one.
        rig.run.hasFileNameTemplate = true;
        rig.run.ctraceMeasurementNo = 3;
        // Both values share a key, so when a name is produced the one file must hold two CRLF
        // lines.
        rig.run.saveValue(key, QStringLiteral("1"));
        rig.run.saveValue(key, QStringLiteral("2"));
        if (file.isEmpty()) {
            // Neither value is written: a single box names the unexpanded template path, and the
            // folder stays empty.
            QCOMPARE(boxes.boxes().size(), 1);
            QVERIFY(boxes.texts()[0].contains(rig.path("run_*.txt")));
            QCOMPARE(QDir(rig.dir.path()).entryList(QDir::Files), QStringList());
        } else {
            QVERIFY(boxes.boxes().isEmpty());
            QCOMPARE(QDir(rig.dir.path()).entryList(QDir::Files), QStringList{file});
            QCOMPARE(readAll(rig.dir.filePath(file)).count("\r\n"), 2);
            // The template is back after each value.
            QCOMPARE(rig.run.DataFileNameSpec, rig.path("run_*.txt"));
        }
    }

    // Without the flag, the first key's expansion replaces DataFileNameSpec, so "3:x" also lands
    // in run_VALUES.txt instead of run_3.txt.
    void withoutTheFlagTheFirstValueFixesTheName()
    {
        testsupport::MessageBoxRecorder boxes;
        Rig rig;
        rig.run.DataFileNameSpec = rig.path("run_*.txt");
        rig.run.ctraceMeasurementNo = 3;
        rig.run.saveValue(QStringLiteral("get freq"), QStringLiteral("1"));
        rig.run.saveValue(QStringLiteral("3:x"), QStringLiteral("2"));
        QCOMPARE(QDir(rig.dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("run_VALUES.txt")});
        QCOMPARE(readAll(rig.path("run_VALUES.txt")).count("\r\n"), 2);
    }

    void blanksGoOnlyFromTheFileName()
    {
        testsupport::MessageBoxRecorder boxes;
        Rig rig;
        QVERIFY(QDir(rig.dir.path()).mkpath(QStringLiteral("My Data")));
        // The blank in the folder name stays, while the blank in the file name is removed, giving
        // "My Data/res.txt".
        rig.run.DataFileNameSpec = rig.path("My Data/re s.txt");
        rig.run.saveValue(QStringLiteral("COMMENT"), QStringLiteral("x"));
        QVERIFY(QFile::exists(rig.path("My Data/res.txt")));
        QVERIFY(boxes.boxes().isEmpty());
    }

    void appendingKeepsEarlierLines()
    {
        testsupport::MessageBoxRecorder boxes;
        Rig rig;
        // A file that already holds one line shows that saveValue appends rather than truncating.
        QFile f(rig.path("res.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("earlier\r\n");
        f.close();
        rig.run.DataFileNameSpec = rig.path("res.txt");
        rig.run.saveValue(QStringLiteral("GET SPAN"), QStringLiteral("1000000"));
        // The en_US AM/PM stamp relies on the default locale that cleanup set after the earlier
        // tests.
        QCOMPARE(readAll(rig.path("res.txt")),
                 QByteArray("earlier\r\n12/14/2026; 10:32:07 AM.250;  <get span_______>; 1000000\r\n"));
        // A missing file is created.
        rig.run.DataFileNameSpec = rig.path("new.txt");
        rig.run.saveValue(QStringLiteral("comment"), QStringLiteral("\xb5 ok"));
        // The non-ASCII character comes out as a single byte 0xb5, not as a multi-byte UTF-8
        // sequence.
        QVERIFY(readAll(rig.path("new.txt")).endsWith("<comment________>; \xb5 ok\r\n"));
    }

    void failedWritesShowOneBoxPerRun()
    {
        testsupport::MessageBoxRecorder boxes;
        boxes.answer(platform::MsgAnswer::OK);
        Rig rig;
        // The SAVERESULTS target sits in a folder that does not exist, so both COMMENT writes
        // fail, yet only one exclamation box appears for the run.
        rig.host.entries = {QStringLiteral("SAVERESULTS missing/res.txt"), QStringLiteral("COMMENT a"),
                            QStringLiteral("COMMENT b")};
        rig.run.cmdExecute_Click();
        QCOMPARE(boxes.boxes().size(), 1);
        QVERIFY(boxes.texts()[0].contains(rig.path("missing/res.txt")));
        QCOMPARE(boxes.boxes()[0].icon, platform::MsgIcon::Exclamation);
        // The next run reports again.
        boxes.answer(platform::MsgAnswer::OK);
        // Each queued answer serves one box, so the second run has had a fresh answer queued and
        // must report again on its own.
        rig.run.cmdExecute_Click();
        QCOMPARE(boxes.boxes().size(), 2);
    }

    void questionWithoutAFile_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("dialogAnswered");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("stopped");
        // No skips the writes and the run goes on; Cancel stops the run; Yes with a cancelled
        // dialog asks once more, and the queued No ends it; Yes with a chosen file takes all three
        // comments.
        QTest::newRow("no") << int(platform::MsgAnswer::No) << false << 1 << false;
        QTest::newRow("cancel") << int(platform::MsgAnswer::Cancel) << false << 1 << true;
        QTest::newRow("yes, dialog cancelled") << int(platform::MsgAnswer::Yes) << false << 2 << false;
        QTest::newRow("yes, file chosen") << int(platform::MsgAnswer::Yes) << true << 1 << false;
    }
    void questionWithoutAFile()
    {
        QFETCH(int, answer);
        QFETCH(bool, dialogAnswered);
        QFETCH(int, questions);
        QFETCH(bool, stopped);
        testsupport::MessageBoxRecorder boxes;
        testsupport::FileDialogRecorder dialogs;
        boxes.answer(platform::MsgAnswer(answer));
        // The second queued answer serves only the repeated question in the cancelled-dialog row;
        // the other rows leave it unused.
        boxes.answer(platform::MsgAnswer::No);
        Rig rig;
        if (answer == int(platform::MsgAnswer::Yes)) {
            if (dialogAnswered)
                dialogs.answer(rig.path("chosen.txt"));
            else
                dialogs.cancel();
        }
        rig.host.entries = {QStringLiteral("COMMENT a"), QStringLiteral("COMMENT b"), QStringLiteral("COMMENT c")};
        rig.run.cmdExecute_Click();
        // After No, the question is not repeated for the second and third COMMENT lines.
        QCOMPARE(boxes.boxes().size(), questions);
        QCOMPARE(boxes.boxes()[0].title, QStringLiteral("No output file specified"));
        QCOMPARE(boxes.boxes()[0].text,
                 QStringLiteral("There are instructions to save data in the script, but no file has been "
                                "selected.\r\nDo you want to select a file now?"));
        QCOMPARE(boxes.boxes()[0].icon, platform::MsgIcon::None);
        QCOMPARE(boxes.boxes()[0].buttons, platform::MsgButtons::YesNoCancel);
        if (answer == int(platform::MsgAnswer::Yes)) {
            QCOMPARE(dialogs.requests().size(), 1);
            // The dialog is a save dialog opened at filter index 4.
            QCOMPARE(dialogs.requests()[0].filterIndex, 4);
            QVERIFY(dialogs.requests()[0].save);
        }
        // Three lines appear only when a file was chosen; otherwise readAll returns "missing",
        // which contains no CRLF.
        QCOMPARE(readAll(rig.path("chosen.txt")).count("\r\n"), dialogAnswered ? 3 : 0);
        // continue_ goes false, stopping the run, only in the Cancel row.
        QCOMPARE(!rig.run.continue_, stopped);
        // No file named res.txt is created in the folder as a fallback.
        QVERIFY(!QFile::exists(rig.path("res.txt")));
    }
};

QTEST_MAIN(TstResultsFile)
#include "tst_results_file.moc"
