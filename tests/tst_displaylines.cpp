// Long runs of text in a text box: cut into display blocks of bounded
// length for the screen, whole for the plain text, the rich-text file and
// the round trip through it.
#include "platform/richtext/DisplayLines.h"
#include "platform/richtext/RtfText.h"

#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// This is the largest number of characters one display block may hold.
constexpr int kMax = DisplayLines::kMaxChars;

// Returns each block's text in document order.
QStringList blockTexts(const QTextDocument& doc)
{
    QStringList out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        out.append(b.text());
    return out;
}

// Returns a string of n copies of c.
QString run(int n, char c) { return QString(n, QLatin1Char(c)); }

}  // namespace

class TstDisplayLines : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cutsOnlyRunsLongerThanTheBound_data()
    {
        QTest::addColumn<QStringList>("appends");
        QTest::addColumn<QStringList>("blocks");
        const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");  // a surrogate pair
        QTest::newRow("short") << QStringList{"abc"} << QStringList{"abc"};
        QTest::newRow("exactly the bound") << QStringList{run(kMax, 'a')} << QStringList{run(kMax, 'a')};
        // kMax + 1 characters give one full block of kMax plus a block holding a single "a".
        QTest::newRow("one over") << QStringList{run(kMax + 1, 'a')} << QStringList{run(kMax, 'a'), "a"};
        // 2 * kMax + 5 characters split into blocks of kMax, kMax and 5.
        QTest::newRow("three blocks") << QStringList{run(2 * kMax + 5, 'a')}
                                      << QStringList{run(kMax, 'a'), run(kMax, 'a'), run(5, 'a')};
        // "\n" and "\r\n" each end a block and restart the count, so three runs of exactly kMax
        // give three uncut blocks.
        QTest::newRow("line ends start the count again")
            << QStringList{run(kMax, 'a') + "\n" + run(kMax, 'b') + "\r\n" + run(kMax, 'c')}
            << QStringList{run(kMax, 'a'), run(kMax, 'b'), run(kMax, 'c')};
        // The second append continues the count: kMax - 2 characters are already in the block, so
        // "bc" fills it and "de" starts a new one.
        QTest::newRow("text already in the block counts")
            << QStringList{run(kMax - 2, 'a'), "bcde"} << QStringList{run(kMax - 2, 'a') + "bc", "de"};
        // A cut at kMax would split the surrogate pair, so the pair moves whole to the next block
        // and the first block keeps kMax - 1 characters.
        QTest::newRow("surrogate pair kept whole")
            << QStringList{run(kMax - 1, 'a') + smile + "z"} << QStringList{run(kMax - 1, 'a'), smile + "z"};
    }

    void cutsOnlyRunsLongerThanTheBound()
    {
        QFETCH(QStringList, appends);
        QFETCH(QStringList, blocks);
        QTextDocument doc;
        QTextCursor cursor(&doc);
        for (const QString& text : appends)
            DisplayLines::insertText(cursor, text, QTextCharFormat());
        QCOMPARE(blockTexts(doc), blocks);
        // The plain text joins the cut blocks back without breaks, and it counts a "\r\n" as a
        // single "\n".
        QString all = appends.join(QString());
        all.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        QCOMPARE(DisplayLines::plainText(doc), all);
        // A plain block break after the text is a real line end.
        cursor.insertBlock();
        cursor.insertText(QStringLiteral("next"));
        QCOMPARE(DisplayLines::plainText(doc), all + QStringLiteral("\nnext"));
    }

    // The file holds the line whole; loading it cuts it for the screen
    // again, and saving that gives the same file.
    void richTextKeepsTheLineWhole()
    {
        QString line;
        // The line is 5 * kMax + 17 characters long, with é at every seventh place, so the file
        // round trip carries a non-ASCII character.
        for (int i = 0; i < 5 * kMax + 17; ++i)
            line.append(QChar(i % 7 == 0 ? 0xE9 : 'a' + i % 26));
        QTextDocument doc;
        QTextCursor cursor(&doc);
        cursor.insertText(QStringLiteral("Received:"));
        cursor.insertBlock();
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        DisplayLines::insertText(cursor, line, bold);
        cursor.insertBlock();
        cursor.insertText(QStringLiteral("Sent:"));
        // More than three blocks proves the long line was cut for the screen.
        QVERIFY(doc.blockCount() > 3);

        const QByteArray rtf = RtfText::FromDocument(doc);
        // Only the two real line ends write "\par"; the cuts made for the screen write none.
        QCOMPARE(rtf.count("\\par\r\n"), 2);
        QTextDocument loaded;
        RtfText::ToDocument(rtf, loaded);
        const QString whole = QStringLiteral("Received:\n") + line + QStringLiteral("\nSent:");
        QCOMPARE(DisplayLines::plainText(loaded), whole);
        for (QTextBlock b = loaded.begin(); b.isValid(); b = b.next())
            QVERIFY(b.length() - 1 <= kMax);
        // Saving the loaded document must give the same bytes as the first save.
        QCOMPARE(RtfText::FromDocument(loaded), rtf);
    }
};

QTEST_MAIN(TstDisplayLines)
#include "tst_displaylines.moc"
