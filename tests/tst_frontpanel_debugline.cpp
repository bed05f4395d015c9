// The front panel's debug box shows whatever the protocol layer reports,
// peer text included: a very long line is shown in blocks of bounded length
// (laid out whole it would freeze the window), while the layer keeps the
// whole line and the box's text is the line unchanged.
#include "frontpanel/ControllerForm.h"
#include "link/KVXBas.h"
#include "platform/richtext/DisplayLines.h"
#include "platform/waits.h"
#include "tests/support/testenv.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QtTest>

namespace {

QList<int> blockLengths(const QTextDocument& doc)
{
    QList<int> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        out.append(b.text().size());
    return out;
}

}  // namespace

class TstFrontPanelDebugLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void longPeerLineIsShownInBoundedBlocks()
    {
        testsupport::TestEnvironment env;
        ControllerForm& f = controllerForm();
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QString line;
        line.reserve(200000);
        for (int i = 0; i < 200000; ++i)
            line.append(QLatin1Char(char('a' + i % 26)));

        KVXBas::ShowDebugText(line);
        QCOMPARE(KVXBas::debugText(), line);
        const QTextDocument& doc = *f.DebugTextBox->document();
        QVERIFY(platform::waitUntil([&] { return DisplayLines::plainText(doc) == line; }, 3000));
        const QList<int> lengths = blockLengths(doc);
        QVERIFY(lengths.size() >= 200000 / DisplayLines::kMaxChars);
        for (int n : lengths)
            QVERIFY2(n <= DisplayLines::kMaxChars, qPrintable(QString::number(n)));
        // The window still handles its events and paints the box.
        f.DebugTextBox->viewport()->repaint();
        platform::waitMs(50);

        // The next line replaces the long one.
        KVXBas::ShowDebugText(QStringLiteral("Successful"));
        QVERIFY(platform::waitUntil([&] { return DisplayLines::plainText(doc) == QLatin1String("Successful"); }, 3000));
        QCOMPARE(doc.blockCount(), 1);
        f.hide();
    }
};

QTEST_MAIN(TstFrontPanelDebugLine)
#include "tst_frontpanel_debugline.moc"
