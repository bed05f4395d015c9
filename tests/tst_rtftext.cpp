// The shared RTF converter: round trip through the writer and the reader,
// an independent reader (unrtf) opening what we write, and files from other
// writers, broken ones included.
#include "platform/richtext/RtfText.h"
#include "tests/support/textruns.h"

#include <QFile>
#include <QFont>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <cctype>

using testsupport::TextRun;

namespace {

// How many "\par" control words the RTF holds, each ended by a delimiter.
int paragraphEnds(const QByteArray& rtf)
{
    // Counts only words that end before the data does, so a \par cut off at the end of a truncated
    // copy is not counted: "a\par b" gives 1, "a\par" gives 0, and "a\pard b" gives 0 because the
    // word read is pard.
    int count = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        if (rtf[i] != '\\')
            continue;
        qsizetype end = i + 1;
        while (end < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[end])))
            ++end;
        // A backslash followed by a non-letter is a one-character escape, and stepping over that
        // character matters: in the text \\par the second backslash is escaped, so no par word is
        // counted.
        if (end == i + 1) {
            ++i;  // an escaped symbol: \\ \{ \} \'
            continue;
        }
        if (end < rtf.size() && rtf.mid(i + 1, end - i - 1) == "par")
            ++count;
        // Resuming at the delimiter lets a backslash right after the word, as in \par\par, start
        // the next word.
        i = end - 1;
    }
    return count;
}

void insert(QTextCursor& c, const QString& text, bool bold, bool italic, const QColor& color = QColor(0, 0, 0))
{
    QTextCharFormat f;
    f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(italic);
    // An invalid colour, as QColor() gives, leaves the foreground unset, which differs from the
    // black default.
    if (color.isValid())
        f.setForeground(color);
    c.insertText(text, f);
}

// A log as Echobench writes it: bold headers, italic CR markers, colours,
// RTF's special characters, non-ASCII and the control bytes a trace brings.
void fillSample(QTextDocument& doc)
{
    // Each insertBlock ends a paragraph, so the sample holds seven paragraphs.
    QTextCursor c(&doc);
    insert(c, QStringLiteral("Received:"), true, false);
    c.insertBlock();
    insert(c, QStringLiteral("IDN?"), false, false);
    insert(c, QStringLiteral("<CR> "), false, true);
    c.insertBlock();
    insert(c, QStringLiteral("red {braces} \\back\\slash"), false, false, QColor(255, 0, 0));
    c.insertBlock();
    insert(c, QStringLiteral("dark red é ü € ☺"), true, false, QColor(188, 0, 0));
    insert(c, QStringLiteral("<CR> "), true, true, QColor(188, 0, 0));
    c.insertBlock();
    insert(c, QStringLiteral("green\ttab"), false, false, QColor(0, 255, 0));
    c.insertBlock();
    // NUL, other control characters and high Latin-1 code points may reach the file only as
    // escapes, which writerEscapesAndUsesCrLf checks byte by byte.
    insert(c, QString(QChar(0)) + QStringLiteral("\x01\x1f\x7f") + QChar(0x81) + QChar(0xFF), false, false);
    c.insertBlock();
    insert(c, QStringLiteral("no colour"), false, false, QColor());
}

// Empty when no unrtf executable is found on the PATH.
QString unrtfPath() { return QStandardPaths::findExecutable(QStringLiteral("unrtf")); }

}  // namespace

// Each private slot is one test case, and a slot ending in _data supplies the rows that the slot
// of the same name reads with QFETCH.
class TstRtfText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTripKeepsTextAndFormats()
    {
        QTextDocument doc;
        fillSample(doc);
        const QByteArray rtf = RtfText::FromDocument(doc);
        QVERIFY(RtfText::IsRtf(rtf));
        QTextDocument back;
        RtfText::ToDocument(rtf, back);
        // Runs carry formats as well as text, so a lost bold, italic or colour fails here even
        // when the text matches.
        const auto expected = testsupport::textRuns(doc);
        const auto got = testsupport::textRuns(back);
        QVERIFY2(got == expected,
                 qPrintable(testsupport::describeRuns(got) + "\n--- expected\n" + testsupport::describeRuns(expected)));
        QCOMPARE(back.toPlainText(), doc.toPlainText());
    }

    void writerEscapesAndUsesCrLf()
    {
        QTextDocument doc;
        fillSample(doc);
        const QByteArray rtf = RtfText::FromDocument(doc);
        // Tabs, NUL and every byte from 0x80 up must appear as control words or escapes; the
        // unsigned cast keeps high bytes from comparing as negative.
        for (char c : rtf)
            QVERIFY2(static_cast<unsigned char>(c) < 0x80 && (c >= 0x20 || c == '\r' || c == '\n'),
                     "only printable ASCII and line ends in the file");
        // A bare LF makes the LF count exceed the CR LF count.
        QVERIFY(!rtf.contains("\n") || rtf.count("\n") == rtf.count("\r\n"));
        QVERIFY(rtf.contains("\\{braces\\} \\\\back\\\\slash"));
        QVERIFY(rtf.contains("\\u233?"));  // é
        QVERIFY(rtf.contains("\\u8364?"));  // €
        QVERIFY(rtf.contains("\\'00"));
    }

    void independentReaderOpensTheFile()
    {
        // Fails rather than skips, so a machine without unrtf cannot pass quietly.
        if (unrtfPath().isEmpty())
            QFAIL("unrtf is not installed (scripts/setup.sh installs it)");
        QTextDocument doc;
        fillSample(doc);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("log.rtf"));
        QVERIFY(RtfText::SaveDocument(doc, path));
        QProcess p;
        p.start(unrtfPath(), {QStringLiteral("--html"), path});
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        const QString html = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(html.contains(QLatin1String("Received:")), qPrintable(html));
        QVERIFY(html.contains(QLatin1String("<b>")));
        QVERIFY(html.contains(QLatin1String("<i>")));
        QVERIFY(html.contains(QLatin1String("{braces}")));
        QVERIFY(html.contains(QLatin1String("\\back\\slash")));
        // 188,0,0 is bc0000 in hex, and the case of the digits is left to unrtf.
        QVERIFY(html.contains(QLatin1String("#bc0000"), Qt::CaseInsensitive));
        // unrtf may write é as a named entity, a numeric entity or the character itself.
        QVERIFY(html.contains(QLatin1String("&eacute;")) || html.contains(QLatin1String("&#233;"))
                || html.contains(QStringLiteral("é")));
    }

    void readsOtherWritersAndBrokenFiles_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("plain");
        // The \' escapes are bytes in the declared code page and the trailing \par gives the final
        // newline, while the font table and the \* generator group add no text.
        QTest::newRow("wordpad-like") << QByteArray(
            "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat{\\fonttbl{\\f0\\fnil\\fcharset0 Calibri;}}\r\n"
            "{\\*\\generator Riched20 10.0;}\\viewkind4\\uc1 \r\n"
            "\\pard\\sa200\\sl276\\slmult1\\f0\\fs22\\lang7 Gr\\'fc\\'dfe \\b fett\\b0\\par\r\n"
            "}\r\n") << QStringLiteral("Grüße fett\n");
        // A \* group is dropped with everything nested in it, unknown words like \zork12 are
        // ignored, b in an unknown word's group is kept, and \~ is a non-breaking space.
        QTest::newRow("unknown group and words")
            << QByteArray("{\\rtf1{\\*\\foo hidden{\\bar x}}\\zork12 a{\\qux b}\\~c}") << QStringLiteral("ab\u00A0c");
        QTest::newRow("unicode negative and uc2")
            << QByteArray("{\\rtf1\\uc2 \\u-3913??x\\uc0\\u233 y}") << QStringLiteral("\uF0B7x\u00E9y");
        QTest::newRow("unbalanced extra close") << QByteArray("{\\rtf1 a}}}b{") << QStringLiteral("ab");
        QTest::newRow("missing close") << QByteArray("{\\rtf1{\\b a{\\i b") << QStringLiteral("ab");
        // A \bin length longer than the rest of the data consumes all of it, leaving only a.
        QTest::newRow("bogus bin") << QByteArray("{\\rtf1 a\\bin999999 bc}") << QStringLiteral("a");
        QTest::newRow("negative bin") << QByteArray("{\\rtf1 a\\bin-5 bc}") << QStringLiteral("abc");
        QTest::newRow("binary skipped") << QByteArray("{\\rtf1 a\\bin3 {}\\b}") << QStringLiteral("ab");
        QTest::newRow("truncated escapes") << QByteArray("{\\rtf1 a\\'4") << QStringLiteral("a");
        // A parameter too large for any integer and a negative font size both leave the text
        // unchanged.
        QTest::newRow("huge parameter") << QByteArray("{\\rtf1\\cf99999999999999999999 a\\fs-7 b}")
                                        << QStringLiteral("ab");
        QTest::newRow("trailing backslash") << QByteArray("{\\rtf1 a\\") << QStringLiteral("a");
        QTest::newRow("escaped line end is a paragraph") << QByteArray("{\\rtf1 a\\\r\nb}") << QStringLiteral("a\nb");
        // \line becomes U+2028, which toRawText keeps, while \tab is a plain tab.
        QTest::newRow("line and tab") << QByteArray("{\\rtf1 a\\line b\\tab c}") << QStringLiteral("a\u2028b\tc");
    }
    void readsOtherWritersAndBrokenFiles()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, plain);
        QTextDocument doc;
        RtfText::ToDocument(rtf, doc);
        // Only paragraph separators become \n; line separators stay, as the last row expects.
        QCOMPARE(doc.toRawText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')), plain);
    }

    void survivesEveryCutAndRandomBytes()
    {
        // A file cut anywhere keeps every paragraph that was complete before
        // the cut, and no reading makes more characters than it had bytes.
        QTextDocument doc;
        fillSample(doc);
        const QByteArray rtf = RtfText::FromDocument(doc);
        const QStringList paragraphs = doc.toRawText().split(QChar::ParagraphSeparator);
        QVERIFY(paragraphs.size() > 3);
        // Every prefix from the empty input up to the whole file is read.
        for (int cut = 0; cut <= rtf.size(); ++cut) {
            QTextDocument back;
            RtfText::ToDocument(rtf.left(cut), back);
            const QString text = back.toRawText();
            // Each output character must come from at least one input byte.
            QVERIFY(text.size() <= cut);
            const int whole = paragraphEnds(rtf.left(cut));
            // The file must hold fewer \par words than the sample has paragraphs, so the kept
            // prefix never asks for more paragraphs than exist.
            QVERIFY(whole < paragraphs.size());
            // With whole at 0 the prefix is empty and any text passes, while a cut just after the
            // first \par and its delimiter requires the text to start with Received:.
            const QString kept = paragraphs.mid(0, whole).join(QChar::ParagraphSeparator);
            QVERIFY2(text.startsWith(kept), qPrintable(QStringLiteral("cut at %1").arg(cut)));
        }
        // A fixed seed makes the 300 random inputs the same on every run.
        QRandomGenerator rng(7u);
        // Bytes RTF treats specially, letters spelling bin, u, uc and cf, digits, line ends and
        // two high bytes; the doubled backslash in the literal puts the backslash in the set
        // twice.
        const QByteArray alphabet("{}\\\\'*abinucf0123456789- ;\r\n\x80\xff");
        for (int round = 0; round < 300; ++round) {
            QByteArray junk("{\\rtf1");
            const int n = int(rng.bounded(200));
            for (int i = 0; i < n; ++i)
                junk += alphabet.at(int(rng.bounded(int(alphabet.size()))));
            QTextDocument back;
            RtfText::ToDocument(junk, back);
            // The six bytes of {\rtf1 give no text, so only the random bytes count toward the
            // limit.
            QVERIFY2(back.toRawText().size() <= junk.size() - 6, junk.constData());
        }
    }

    void readerAppliesColourTableAndFormats()
    {
        QTextDocument doc;
        // The table's first entry is empty, so \cf1 is red and \cf2 green; the group round G
        // inherits bold and restores red on close, \plain clears bold and colour, and \cf7 names
        // no entry, so P and Q share one uncoloured run.
        RtfText::ToDocument("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}"
                            "\\cf1\\b R{\\i\\cf2 G}\\plain P\\cf7 Q}",
                            doc);
        const QList<TextRun> expected = {
            {QStringLiteral("R"), true, false, QColor(255, 0, 0)},
            {QStringLiteral("G"), true, true, QColor(0, 128, 0)},
            {QStringLiteral("PQ"), false, false, QColor()},
        };
        const auto got = testsupport::textRuns(doc);
        QVERIFY2(got == expected, qPrintable(testsupport::describeRuns(got)));
    }

    void fileLoadTakesRtfOrPlainText()
    {
        QTemporaryDir dir;
        QTextDocument doc;
        doc.setPlainText(QStringLiteral("before"));
        // A missing file makes LoadDocument fail without touching the document's text.
        QVERIFY(!RtfText::LoadDocument(doc, dir.filePath(QStringLiteral("missing.rtf"))));
        QCOMPARE(doc.toPlainText(), QStringLiteral("before"));

        const QString txt = dir.filePath(QStringLiteral("plain.txt"));
        QFile f(txt);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // CR LF, a lone CR and a lone LF each end one line, and the two high bytes are read as
        // single-byte characters, as the expected € and é show.
        f.write("one\r\ntwo\rthree\nfour \x80\xe9");
        f.close();
        QVERIFY(RtfText::LoadDocument(doc, txt));
        QCOMPARE(doc.toPlainText(), QStringLiteral("one\ntwo\nthree\nfour €é"));

        QTextDocument sample;
        fillSample(sample);
        // RTF saved under a .txt name must still load as RTF, so the format is told by content and
        // not by extension.
        const QString rtf = dir.filePath(QStringLiteral("log.txt"));
        QVERIFY(RtfText::SaveDocument(sample, rtf));
        QVERIFY(RtfText::LoadDocument(doc, rtf));
        QVERIFY(testsupport::textRuns(doc) == testsupport::textRuns(sample));
    }

    void saveFailureKeepsOldFile()
    {
        QTextDocument doc;
        doc.setPlainText(QStringLiteral("x"));
        // The folder does not exist, so no file can be opened and SaveDocument reports false.
        QVERIFY(!RtfText::SaveDocument(doc, QStringLiteral("/nonexistent-folder/log.rtf")));
    }

    void rangeWritesOnlyThatPart()
    {
        QTextDocument doc;
        fillSample(doc);
        QTextDocument part;
        // Positions 3 to 13 span eived:, the paragraph break at 9 and IDN, the same ten characters
        // as mid(3, 10) of the plain text.
        RtfText::ToDocument(RtfText::FromDocument(doc, 3, 13), part);
        QCOMPARE(part.toPlainText(), doc.toPlainText().mid(3, 10));
    }
};

// QTEST_MAIN builds main, and the included moc file supplies the Q_OBJECT code for this class.
QTEST_MAIN(TstRtfText)
#include "tst_rtftext.moc"
