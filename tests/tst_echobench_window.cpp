// Echobench's main window: layouts, manual send guards, the dialogue log's
// formatting, saving and loading the log as rich text, and the close
// question.
#include "echobench/EchobenchMain.h"
#include "echobench/FileOps.h"
#include "echobench/Form1.h"
#include "echobench/Parser.h"
#include "echobench/TCPConnectionForm.h"
#include "platform/richtext/BoundedLog.h"
#include "platform/richtext/DisplayLines.h"
#include "platform/richtext/RtfText.h"
#include "services/HelpContextIds.h"
#include "services/RoboHelp_CSH.h"
#include "tests/support/messageboxrecorder.h"
#include "tests/support/recordinghelplayer.h"
#include "tests/support/testenv.h"
#include "tests/support/textruns.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

using echobench::EchobenchMain;
using platform::MsgAnswer;
using platform::MsgIcon;
using testsupport::TextRun;

namespace {

const QColor kBlack(0, 0, 0);
const QColor kRed(255, 0, 0);
const QColor kDarkRed(188, 0, 0);
const QColor kGreen(0, 255, 0);

// Holds the arguments of one AddText call, so that the same entries can be replayed into a
// reference window.
struct Entry {
    QString text;
    bool bold;
    // The colour is an int with red in the low byte and green in the next one: 255 shows as kRed,
    // 188 as kDarkRed and 0xFF00 as kGreen.
    qint32 color;
    // When set, AddText ends the entry with a line break, which becomes a new block in the
    // document.
    bool addCr;
};

QList<TextRun> runsOf(const EchobenchMain& w) { return testsupport::textRuns(*w.listReceive->document()); }

// Uses isHidden rather than isVisible, so the check also works on windows that were never shown.
bool shown(const QWidget* w) { return !w->isHidden(); }

// Scripts the log's file dialogs for one test.
class DialogScript {
public:
    // Each file dialog of the log is answered with the given path, and each request is recorded.
    // An empty answer acts as a cancelled dialog. The lambda captures this, so the script must
    // outlive every dialog it answers.
    explicit DialogScript(const QString& answer)
    {
        echobench::FileOps::setLogDialogHandler([this, answer](const echobench::FileOps::LogDialogRequest& r) {
            requests.append(r);
            return answer;
        });
    }
    // Clearing the handler on destruction keeps the script from answering dialogs of later tests.
    ~DialogScript() { echobench::FileOps::setLogDialogHandler({}); }
    QList<echobench::FileOps::LogDialogRequest> requests;
};

// Numbered entries of about `length` characters, each ended by a marker and
// a line break, in turns bold and red.
QList<Entry> numberedEntries(int count, int length)
{
    QList<Entry> out;
    for (int i = 0; i < count; ++i) {
        // Example: i = 3 and length 20 gives "entry 3 " (8 characters), twelve 'd', then "-CR-".
        // The entry is bold because 3 is odd and red because 3 % 3 == 0. Texts are never cut when
        // the prefix is longer than length.
        QString text = QStringLiteral("entry %1 ").arg(i);
        text += QString(std::max<qsizetype>(0, length - text.size()), QLatin1Char(char('a' + i % 26)));
        out.append({text + QStringLiteral("-CR-"), i % 2 == 1, i % 3 == 0 ? 255 : 0, true});
    }
    return out;
}

void addAll(EchobenchMain& w, const QList<Entry>& entries)
{
    for (const Entry& e : entries)
        w.AddText(e.text, e.bold, e.color, e.addCr);
}

// The log's lines as the user reads them.
QStringList logLines(const EchobenchMain& w)
{
    return DisplayLines::plainText(*w.listReceive->document()).split(QLatin1Char('\n'));
}

// Checks that the log says at its top, once, that entries were removed, and
// that it holds, after that, exactly the newest entries, whole and in their
// formats. Returns how many entries it holds (-1: check failed).
int checkNewestEntriesKept(const EchobenchMain& w, const QList<Entry>& entries)
{
    const QStringList lines = logLines(w);
    // The first line must be the notice, it must appear only once, and the last line must be empty
    // because the final entry ends in a break.
    if (lines.value(0) != BoundedLog::kNotice || lines.count(BoundedLog::kNotice) != 1 || lines.last() != QString()) {
        qWarning() << "no single notice at the top:" << lines.mid(0, 3);
        return -1;
    }
    // Every line between the notice and the final empty line is one entry. Example: notice + 50
    // entries + "" is 52 lines, so kept is 50.
    const int kept = int(lines.size()) - 2;
    const QList<Entry> newest = entries.mid(entries.size() - kept);
    // A fresh window holding only the newest kept entries gives the runs those entries must have,
    // so format and wholeness are checked in a single comparison.
    EchobenchMain reference;
    addAll(reference, newest);
    const TextRun notice{BoundedLog::kNotice, false, false, kBlack};
    const QList<TextRun> expected = QList<TextRun>{notice, {QStringLiteral("\n"), false, false, QColor()}}
                                    + runsOf(reference);
    const auto got = runsOf(w);
    if (kept <= 0 || got != expected) {
        qWarning().noquote() << "kept" << kept << "\n" << testsupport::describeRuns(got);
        return -1;
    }
    return kept;
}

}  // namespace

// QTest data columns of these list types need them registered as metatypes.
Q_DECLARE_METATYPE(QList<Entry>)
Q_DECLARE_METATYPE(QList<TextRun>)

class TstEchobenchWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startsInLinkChoiceLayout()
    {
        testsupport::TestEnvironment env;
        EchobenchMain w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Echobench v1.1.0"));
        QVERIFY(shown(w.dialFrame) && shown(w.cmdCom) && shown(w.cmdTCP));
        QCOMPARE(w.dialFrame->title(), QStringLiteral("Connection type"));
        // None of these widgets are visible before a link is chosen.
        const QList<QWidget*> hiddenAtStart{w.DisconnectButton, w.cmdSend,   w.ConnectedPic, w.frmLocalNet,
                                            w.frmRemoteNet,     w.txtNumber, w.aaFrame};
        for (QWidget* hidden : hiddenAtStart)
            QVERIFY(!shown(hidden));
        // Only the disconnect entry is disabled at start.
        QVERIFY(w.ConnectionComm->isEnabled() && w.ConnectionTCPIP->isEnabled() && w.UtilitySetDevice->isEnabled());
        QVERIFY(!w.ConnectionDisconnect->isEnabled());
        QVERIFY(w.HelpAbout->isEnabled());
        QVERIFY(!w.isConnected);
        const std::pair<QWidget*, const char*> toolTips[] = {
            {w.cmdCom, "Connection to a com port"},          {w.cmdTCP, "TCP/IP Connection"},
            {w.cmdDial, "Dial a telephone number"},          {w.cmdResetM, "Reset modem"},
            {w.cmdStandBy, "Set the modem to auto answer"},  {w.txtSend, "Data to send"},
            {w.cmdSend, "Send data to the remote host"},     {w.txtReceive, "Received Data"},
            {w.cmdSaveLog, "Save the log data into a file"}, {w.cmdClear, "Clear the log area"},
        };
        for (const auto& [control, tip] : toolTips)
            QCOMPARE(control->toolTip(), QString::fromLatin1(tip));
        QCOMPARE(w.Label1->text(), QStringLiteral("VALDANE"));
    }

    void layoutsFollowTheTable()
    {
        testsupport::TestEnvironment env;
        EchobenchMain w;
        // The TCP layout hides the link choice widgets and disables the menu entries that would
        // open another link.
        w.ShowTcpLayout();
        QVERIFY(!shown(w.dialFrame) && !shown(w.cmdCom) && !shown(w.cmdTCP));
        QVERIFY(shown(w.frmLocalNet) && shown(w.frmRemoteNet) && shown(w.DisconnectButton) && shown(w.cmdSend));
        QVERIFY(!w.ConnectionComm->isEnabled() && !w.ConnectionTCPIP->isEnabled() && !w.UtilitySetDevice->isEnabled());
        QVERIFY(w.ConnectionDisconnect->isEnabled());
        // Returning to the link choice layout first means the serial layout is applied from the
        // same state as at start.
        w.ShowLinkChoiceLayout();
        w.ShowSerialLayout();
        QVERIFY(shown(w.dialFrame) && !shown(w.cmdCom));
        QCOMPARE(w.dialFrame->title(), QStringLiteral("Dial Number"));
        QVERIFY(shown(w.txtNumber) && shown(w.cmdDial) && shown(w.aaFrame) && !shown(w.frmLocalNet));
        QVERIFY(w.ConnectionDisconnect->isEnabled() && !w.ConnectionComm->isEnabled());
    }

    void sendAndKeysNeedALink()
    {
        testsupport::TestEnvironment env;
        testsupport::MessageBoxRecorder rec;
        // Two OK answers are queued, one for each box the test expects.
        rec.answer(MsgAnswer::OK);
        rec.answer(MsgAnswer::OK);
        EchobenchMain w;
        // Sending without a link raises the first box. Typing raises the second, but the key still
        // reaches the box, so txtSend ends up holding "a".
        w.cmdSend_Click();
        QTest::keyClick(w.txtSend, Qt::Key_A);
        // Keys without a character (Shift alone) raise no key press.
        QTest::keyClick(w.txtSend, Qt::Key_Shift);
        QCOMPARE(rec.texts(), (QStringList{QStringLiteral("Please connect to a port first!"),
                                           QStringLiteral("Please establish a connection first.")}));
        QCOMPARE(rec.boxes()[0].icon, MsgIcon::Information);
        QCOMPARE(rec.boxes()[1].icon, MsgIcon::Information);
        QCOMPARE(w.txtSend->text(), QStringLiteral("a"));
        QVERIFY(w.listReceive->toPlainText().isEmpty());
    }

    void logFormatting_data()
    {
        QTest::addColumn<QList<Entry>>("entries");
        QTest::addColumn<QList<TextRun>>("runs");
        const TextRun nl{QStringLiteral("\n"), false, false, QColor()};
        const QString cr = QStringLiteral("<CR> ");
        // "-CR-" in the text is shown as a separate "<CR> " run with the second flag set. That run
        // keeps the bold and colour of its entry.
        QTest::newRow("query with marker")
            << QList<Entry>{{"IDN?-CR-", false, 0, true}}
            << QList<TextRun>{{"IDN?", false, false, kBlack}, {cr, false, true, kBlack}, nl};
        QTest::newRow("two markers") << QList<Entry>{{"0-CR-1-CR-", false, 0, true}}
                                     << QList<TextRun>{{"0", false, false, kBlack},
                                                       {cr, false, true, kBlack},
                                                       {"1", false, false, kBlack},
                                                       {cr, false, true, kBlack},
                                                       nl};
        // Each entry keeps its own format even when it is only one character and follows another
        // entry in the same block.
        QTest::newRow("one bold red character")
            << QList<Entry>{{"a", false, 0, false}, {"b", true, 255, false}, {"c", false, 0, false}}
            << QList<TextRun>{{"a", false, false, kBlack}, {"b", true, false, kRed}, {"c", false, false, kBlack}};
        QTest::newRow("markers keep bold and colour")
            << QList<Entry>{{"x-CR-", true, 188, false}}
            << QList<TextRun>{{"x", true, false, kDarkRed}, {cr, true, true, kDarkRed}};
        QTest::newRow("earlier marker stays")
            << QList<Entry>{{"a-CR-", false, 0, true}, {"b-CR-", false, 0xFF00, true}}
            << QList<TextRun>{{"a", false, false, kBlack}, {cr, false, true, kBlack}, nl,
                              {"b", false, false, kGreen}, {cr, false, true, kGreen}, nl};
        // A marker in the middle of an entry splits it into runs. The following empty entry with
        // addCr adds only the break.
        QTest::newRow("marker inside a longer entry")
            << QList<Entry>{{"Received: -CR- ", false, 0, false}, {"", false, 0, true}, {"z", false, 0, false}}
            << QList<TextRun>{{"Received: ", false, false, kBlack},
                              {cr, false, true, kBlack},
                              {" ", false, false, kBlack},
                              nl,
                              {"z", false, false, kBlack}};
        // An empty text adds one break whether addCr is set or not, and the break has no format.
        QTest::newRow("empty text adds one line break")
            << QList<Entry>{{"a", false, 0, false}, {"", true, 255, false}, {"", true, 255, true}}
            << QList<TextRun>{{"a", false, false, kBlack}, nl, nl};
        // A CRLF inside an entry starts a new block, and the text after it keeps the entry's
        // colour.
        QTest::newRow("crlf inside an entry")
            << QList<Entry>{{"AT\r\n   *** x-CR-", false, 255, true}}
            << QList<TextRun>{
                   {"AT", false, false, kRed}, nl, {"   *** x", false, false, kRed}, {cr, false, true, kRed}, nl};
    }
    void logFormatting()
    {
        QFETCH(QList<Entry>, entries);
        QFETCH(QList<TextRun>, runs);
        testsupport::TestEnvironment env;
        EchobenchMain w;
        for (const Entry& e : entries)
            w.AddText(e.text, e.bold, e.color, e.addCr);
        // The document starts with one empty block; runs list a break per
        // further block.
        const auto got = runsOf(w);
        // describeRuns prints the actual runs when the lists differ.
        QVERIFY2(got == runs, qPrintable(testsupport::describeRuns(got)));
    }

    void logRoundTripsThroughRtf()
    {
        testsupport::TestEnvironment env;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("dialogue.rtf"));
        EchobenchMain w;
        w.AddText(QStringLiteral("Received:"), true, 0, true);
        w.AddText(QStringLiteral("IDN?-CR-"), false, 0, true);
        // The entries include RTF special characters (braces, backslash), a non-ASCII letter, and
        // the control characters NUL, 0x01 and 0x81, all of which must survive the round trip.
        w.AddText(QStringLiteral("braces {x} and \\ back é"), false, 255, true);
        w.AddText(QStringLiteral("dark-CR-"), true, 188, true);
        w.AddText(QStringLiteral("green"), false, 0xFF00, true);
        w.AddText(QString(QChar(0)) + QStringLiteral("\x01") + QChar(0x81), false, 0, true);
        const auto before = runsOf(w);
        {
            // The save dialog asks with the rtf filter selected, and the dialog's path becomes the
            // file written.
            DialogScript script(path);
            w.SaveLog();
            QCOMPARE(script.requests.size(), 1);
            QVERIFY(script.requests[0].save);
            QCOMPARE(script.requests[0].selectedFilter, QStringLiteral("log Files (*.rtf)"));
            QCOMPARE(script.requests[0].filter, QStringLiteral("All Files (*);;Text Files(*.txt);;log Files (*.rtf)"));
        }
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(RtfText::IsRtf(saved.readAll()));

        // unrtf reads the file independently of RtfText. Finding the marker as "<CR>" and the
        // braces and backslash as text shows they were written as text, not as RTF syntax.
        const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
        QVERIFY2(!unrtf.isEmpty(), "unrtf is not installed (scripts/setup.sh installs it)");
        QProcess reader;
        reader.start(unrtf, {QStringLiteral("--text"), path});
        QVERIFY(reader.waitForFinished(10000));
        QCOMPARE(reader.exitCode(), 0);
        const QByteArray text = reader.readAllStandardOutput();
        QVERIFY2(text.contains("IDN?<CR>") && text.contains("braces {x} and \\ back"), text.constData());

        w.cmdClear_Click();
        QVERIFY(w.listReceive->toPlainText().isEmpty());
        {
            DialogScript script(path);
            w.LoadLog();
            // After a save, the load dialog is offered the path that was last saved.
            QCOMPARE(script.requests[0].lastName, path);  // remembered
            QVERIFY(!script.requests[0].save);
        }
        const auto after = runsOf(w);
        // Loading restores every run as it was before the save, control characters included.
        QVERIFY2(after == before, qPrintable(testsupport::describeRuns(after)));
    }

    // A received chunk of 200,000 characters without a line end, with one
    // CR where the screen cuts the line: the log shows it in blocks of
    // bounded length, and holds it whole, as the saved file and the log
    // loaded back from it do.
    void longLineKeptWholeInLogAndSavedLog()
    {
        testsupport::TestEnvironment env;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("long.rtf"));
        QString chunk;
        // Every 11th character is U+00FF and the rest are letters. The one CR sits at index
        // kMaxChars - 2, and in the log it becomes the five-character "<CR> ".
        for (int i = 0; i < 200000; ++i)
            chunk.append(QChar(i % 11 == 0 ? 0xFF : 'A' + i % 26));
        chunk[DisplayLines::kMaxChars - 2] = QLatin1Char('\r');
        QString shown = chunk;
        shown.replace(QLatin1Char('\r'), QStringLiteral("<CR> "));
        const QString whole = QStringLiteral("Received:\n") + shown + QStringLiteral("\nSent:\n");

        EchobenchMain w;
        w.AddText(QStringLiteral("Received:"), true, 0, true);
        // The chunk goes through Parser::MarkCarriageReturns, as received data does, so its CR
        // reaches the log as the marker.
        w.AddText(echobench::Parser::MarkCarriageReturns(chunk), false, 0, true);
        w.AddText(QStringLiteral("Sent:"), true, 0, true);
        QTextDocument& log = *w.listReceive->document();
        // DisplayLines::plainText joins the display blocks again, so the 200,000 characters read
        // back as one line between the headings.
        QCOMPARE(DisplayLines::plainText(log), whole);
        for (QTextBlock b = log.begin(); b.isValid(); b = b.next())
            QVERIFY2(b.length() - 1 <= DisplayLines::kMaxChars, qPrintable(QString::number(b.length())));
        const auto before = runsOf(w);
        {
            DialogScript script(path);
            w.SaveLog();
        }
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray rtf = saved.readAll();
        // Only the three real lines (Received, the chunk, Sent) end in \par. The display breaks of
        // the chunk are not written to the file as paragraphs.
        QCOMPARE(rtf.count("\\par\r\n"), 3);
        QTextDocument fromFile;
        RtfText::ToDocument(rtf, fromFile);
        QCOMPARE(DisplayLines::plainText(fromFile), whole);

        w.cmdClear_Click();
        {
            DialogScript script(path);
            w.LoadLog();
        }
        QCOMPARE(DisplayLines::plainText(log), whole);
        QVERIFY(runsOf(w) == before);
    }

    // Entries of one screen line and entries that the box shows on several
    // (display breaks): the box never holds more lines than its limit, keeps
    // the newest entries whole and says once at its top that older ones
    // were removed.
    void logHoldsTheNewestEntriesUpToItsLimit_data()
    {
        QTest::addColumn<int>("length");
        QTest::newRow("short entries") << 20;
        QTest::newRow("entries over three screen lines") << 3 * DisplayLines::kMaxChars + 10;
    }
    void logHoldsTheNewestEntriesUpToItsLimit()
    {
        QFETCH(int, length);
        // The limit counts document blocks, so an entry shown on several screen lines uses several
        // of its 50.
        constexpr int kLimit = 50;
        testsupport::TestEnvironment env;
        EchobenchMain w;
        w.setLogLimit(kLimit);
        const QList<Entry> entries = numberedEntries(300, length);
        int most = 0;
        for (const Entry& e : entries) {
            w.AddText(e.text, e.bold, e.color, e.addCr);
            // The highest block count is tracked after every AddText, so the limit must hold at
            // every step, not only at the end.
            most = std::max(most, w.listReceive->document()->blockCount());
        }
        QVERIFY2(most <= kLimit, qPrintable(QString::number(most)));
        // Trimming must not remove more than is needed: over half the limit stays filled.
        QVERIFY(w.listReceive->document()->blockCount() > kLimit / 2);
        QVERIFY(checkNewestEntriesKept(w, entries) > 0);
    }

    // One line longer than the whole limit is cut too, its end kept.
    void lineLongerThanTheLimitIsCut()
    {
        // A single line of 100 * kMaxChars characters is far more than the 20 blocks allow.
        constexpr int kLimit = 20;
        testsupport::TestEnvironment env;
        EchobenchMain w;
        w.setLogLimit(kLimit);
        QString chunk;
        for (int i = 0; i < 100 * DisplayLines::kMaxChars; ++i)
            chunk.append(QLatin1Char(char('a' + i % 26)));
        w.AddText(QStringLiteral("Received:"), true, 0, true);
        w.AddText(chunk, false, 0, true);
        QVERIFY(w.listReceive->document()->blockCount() <= kLimit);
        const QStringList lines = logLines(w);
        // The log is left with three lines: the notice, the kept end of the chunk, and the empty
        // last line. The chunk's end runs over more than one display block and is a suffix of the
        // chunk.
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], BoundedLog::kNotice);
        QVERIFY(lines[1].size() > DisplayLines::kMaxChars);
        QVERIFY(chunk.endsWith(lines[1]));
    }

    // Saved, cleared and loaded back, a log that lost entries still says so
    // once; further entries roll off below the notice; Clear empties it.
    void saveLoadAndClearKeepTheNotice()
    {
        constexpr int kLimit = 40;
        testsupport::TestEnvironment env;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bounded.rtf"));
        EchobenchMain w;
        w.setLogLimit(kLimit);
        QList<Entry> entries = numberedEntries(120, 30);
        addAll(w, entries);
        const auto before = runsOf(w);
        {
            DialogScript script(path);
            w.SaveLog();
        }
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QTextDocument fromFile;
        RtfText::ToDocument(saved.readAll(), fromFile);
        // The notice is saved into the file as an ordinary first line.
        QVERIFY(DisplayLines::plainText(fromFile).startsWith(BoundedLog::kNotice + QLatin1Char('\n')));

        w.cmdClear_Click();
        QVERIFY(w.listReceive->toPlainText().isEmpty());
        w.AddText(QStringLiteral("after clear"), false, 0, true);
        // After Clear no notice appears, so a notice only exists when entries have been removed.
        QCOMPARE(logLines(w).first(), QStringLiteral("after clear"));
        {
            DialogScript script(path);
            w.LoadLog();
        }
        // Loading replaces "after clear" and restores the saved runs exactly, notice included.
        QVERIFY2(runsOf(w) == before, qPrintable(testsupport::describeRuns(runsOf(w))));

        // mid(120) keeps the numbering going from entry 120, so entries + more is one numbered
        // series for the check.
        const QList<Entry> more = numberedEntries(200, 30).mid(120);
        addAll(w, more);
        QVERIFY(w.listReceive->document()->blockCount() <= kLimit);
        // An undo history would hold every entry, removed ones included,
        // after Clear and Load as before.
        QCOMPARE(w.listReceive->document()->availableUndoSteps(), 0);
        QVERIFY(checkNewestEntriesKept(w, entries + more) > 0);
    }

    // A file that holds more than the limit is cut as the log would have
    // been: the newest entries whole, the notice at the top.
    void loadedFileLargerThanTheLimitIsCut()
    {
        testsupport::TestEnvironment env;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("large.rtf"));
        const QList<Entry> entries = numberedEntries(500, 2 * DisplayLines::kMaxChars);
        {
            EchobenchMain writer;
            addAll(writer, entries);
            // Each entry is padded to 2 * kMaxChars, and its marker shows as five more characters,
            // so it takes three blocks. 500 entries plus the document's first block gives 1501,
            // which shows that the writer's own limit does not cut this log.
            QCOMPARE(writer.listReceive->document()->blockCount(), 3 * 500 + 1);
            DialogScript script(path);
            writer.SaveLog();
        }
        EchobenchMain w;
        w.setLogLimit(100);
        // This entry must be replaced by the loaded file, not kept above it.
        w.AddText(QStringLiteral("replaced"), false, 0, true);
        {
            DialogScript script(path);
            w.LoadLog();
        }
        QVERIFY(w.listReceive->document()->blockCount() <= 100);
        QVERIFY(checkNewestEntriesKept(w, entries) > 0);
    }

    void cancelledDialogsChangeNothing()
    {
        testsupport::TestEnvironment env;
        QTemporaryDir dir;
        EchobenchMain w;
        w.AddText(QStringLiteral("keep"), true, 0, true);
        const auto before = runsOf(w);
        // The empty answer cancels both dialogs: no file appears in the folder and the log stays
        // as it was.
        DialogScript cancel{QString()};
        w.SaveLog();
        w.LoadLog();
        QCOMPARE(cancel.requests.size(), 2);
        QVERIFY(QDir(dir.path()).isEmpty());
        QVERIFY(runsOf(w) == before);
    }

    void plainTextFileLoadsAsPlainText()
    {
        testsupport::TestEnvironment env;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("notes.txt"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file mixes CRLF and LF, contains byte 0xE9 and braces, and is not RTF.
        f.write("line one\r\nline two \xe9\n{not rtf}");
        f.close();
        EchobenchMain w;
        w.AddText(QStringLiteral("old"), true, 255, true);
        DialogScript script(path);
        w.LoadLog();
        // Both line ends become breaks, 0xE9 reads as é, the braces stay as text, and "old" is
        // replaced.
        QCOMPARE(w.listReceive->toPlainText(), QStringLiteral("line one\nline two é\n{not rtf}"));
    }

    void closeQuestion()
    {
        testsupport::TestEnvironment env;
        testsupport::MessageBoxRecorder rec;
        // The first close question gets No and the second gets Yes.
        rec.answer(MsgAnswer::No);
        rec.answer(MsgAnswer::Yes);
        EchobenchMain w;
        QList<int> exits;
        w.setExitHandler([&exits](int code) { exits.append(code); });
        w.show();
        // Waiting for the window to be exposed makes the isVisible check after No meaningful.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.FileExit_Click();
        QVERIFY(w.isVisible());
        QVERIFY(exits.isEmpty());
        w.FileExit_Click();
        QCOMPARE(exits, QList<int>{0});
        QCOMPARE(rec.boxes().size(), 2);
        QCOMPARE(rec.boxes()[0].text, QStringLiteral("Are you sure you want to close Echobench?"));
        QCOMPARE(rec.boxes()[0].icon, MsgIcon::Question);
        QCOMPARE(rec.boxes()[0].buttons, platform::MsgButtons::YesNo);
        // The box title is the window's start title.
        QCOMPARE(rec.boxes()[0].title, QStringLiteral("Echobench v1.1.0"));
    }

    void helpEntriesReachTheLauncher()
    {
        testsupport::TestEnvironment env;
        QTemporaryDir tmp;
        testsupport::RecordingHelpLayer help(tmp.path());
        EchobenchMain w;
        w.HelpHelp->trigger();
        QCOMPARE(help.viewerCalls.size(), 1);
        // Help from the menu opens the help file, which sits one folder above the program folder,
        // with the menu's context id, HH_HELP_CONTEXT and the main window as parent.
        QCOMPARE(help.viewerCalls[0].data, HelpContextIds::EchobenchHelpMenu);
        QCOMPARE(help.viewerCalls[0].command, qint32(RoboHelp_CSH::HH_HELP_CONTEXT));
        QCOMPARE(help.viewerCalls[0].parent, &w);
        QCOMPARE(help.viewerCalls[0].source,
                 QDir::cleanPath(QDir(env.programFolder()).filePath(QStringLiteral("../PanelcastHelp.chm"))));

        // F1 on every control of the TCP window's row, and on the window.
        help.viewerCalls.clear();
        echobench::TCPConnectionForm& tcp = w.TCPForm();
        QStringList controls;
        // The controls to test are the ones the help table lists for Echobench's
        // TCPConnectionForm. Each one must exist under that name as a child of the form.
        for (const HelpContextIds::Row& row : HelpContextIds::Table()) {
            if (row.program == HelpContextIds::Program::Echobench && row.window == QLatin1String("TCPConnectionForm"))
                controls += row.controls;
        }
        QVERIFY(!controls.isEmpty());
        for (const QString& name : controls) {
            auto* control = tcp.findChild<QWidget*>(name);
            QVERIFY2(control, qPrintable(name));
            // Shift+F1 is sent to each listed control, then plain F1 to the form and to
            // txtPhysAddr. That makes controls + 2 calls, and every one uses the TCP context with
            // the form as parent.
            QTest::keyClick(control, Qt::Key_F1, Qt::ShiftModifier);
        }
        QTest::keyClick(&tcp, Qt::Key_F1);
        QTest::keyClick(tcp.txtPhysAddr, Qt::Key_F1);
        QCOMPARE(help.viewerCalls.size(), controls.size() + 2);
        for (const auto& call : help.viewerCalls) {
            QCOMPARE(call.data, HelpContextIds::EchobenchTcp);
            QCOMPARE(call.parent, &tcp);
        }
    }

    void testWindowOpensWithoutBlocking()
    {
        testsupport::TestEnvironment env;
        testsupport::MessageBoxRecorder rec;  // no box expected
        EchobenchMain w;
        // The net server window opens without being modal, so this call returns and the test goes
        // on.
        w.Command1_Click();
        QVERIFY(w.NetServerWindow());
        QVERIFY(w.NetServerWindow()->isVisible());
        QVERIFY(!w.NetServerWindow()->isModal());
        QCOMPARE(w.NetServerWindow()->Command1->text(), QStringLiteral("Net Server Enum"));
        // Its enumeration leaves List1 empty and raises no box.
        w.NetServerWindow()->Command1_Click();
        QCOMPARE(w.NetServerWindow()->List1->count(), 0);
        QVERIFY(rec.boxes().isEmpty());
    }
};

QTEST_MAIN(TstEchobenchWindow)
#include "tst_echobench_window.moc"
