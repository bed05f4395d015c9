// The protocol layer's traffic lines reach the debugger output: "-> " and the
// text for each send on a serial link (none on TCP), "<-" and the text for
// each non-empty receive on either link.
#include "link/KVXBas.h"
#include "platform/debugoutput.h"
#include "tests/support/fakeinstrument.h"
#include "tests/support/kvxlinkfixture.h"

#include <QTest>

using namespace testsupport;

namespace {

// Every line handed to the debugger output while it lives.
struct DebuggerLines {
    DebuggerLines()
    {
        platform::setDebugOutputHandler([this](const QString& l) { lines.append(l); });
    }
    ~DebuggerLines() { platform::setDebugOutputHandler({}); }
    QStringList sent() const
    {
        QStringList out;
        for (const QString& l : lines)
            if (l.startsWith(QLatin1String("-> ")))
                out.append(l.mid(3));
        return out;
    }
    // The received texts joined, and whether every receive line had text.
    QString received(bool* allNonEmpty) const
    {
        QString out;
        *allNonEmpty = true;
        for (const QString& l : lines) {
            if (!l.startsWith(QLatin1String("<-")))
                continue;
            *allNonEmpty = *allNonEmpty && l.size() > 2;
            out += l.mid(2);
        }
        return out;
    }
    QStringList lines;
};

}  // namespace

class TstKvxBasTraffic : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Read once, when the sink is first asked.
        qputenv("PANELCAST_DEBUG_OUTPUT", "1");
    }

    void trafficLines_data()
    {
        QTest::addColumn<bool>("tcp");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("pty") << false << QStringList{"GET\r", "FREQ\r", "set\r", "RBW,3\r"};
        QTest::newRow("tcp") << true << QStringList();
    }
    void trafficLines()
    {
        QFETCH(bool, tcp);
        QFETCH(QStringList, sent);
        FakeInstrument inst;
        KvxLinkFixture link(tcp, inst);
        QVERIFY(link.ready());
        DebuggerLines out;
        QString value;
        QVERIFY(KVXBas::SendGetCommand(QStringLiteral("FREQ"), value));
        QCOMPARE(value, QStringLiteral("92.6e6"));
        QVERIFY(KVXBas::SendSetCommand(QStringLiteral("RBW,3")));
        QCOMPARE(out.sent(), sent);
        bool allNonEmpty = false;
        QCOMPARE(out.received(&allNonEmpty), QStringLiteral("0\r0\r92.6e6\r0\r0\r"));
        QVERIFY(allNonEmpty);
        for (const QString& l : out.lines)
            QVERIFY2(l.startsWith(QLatin1String("-> ")) || l.startsWith(QLatin1String("<-")), qPrintable(l));
    }

    void environmentSwitchShowsTheSink()
    {
        QVERIFY(platform::debugOutputEnabled());
        static QStringList shown;
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& text) {
                if (QLatin1String(context.category) == QLatin1String("panelcast.debugger"))
                    shown.append(text);
            });
        platform::outputDebugString(QStringLiteral("<-0\r"));
        qInstallMessageHandler(previous);
        QCOMPARE(shown, QStringList{"<-0\r"});
    }
};

QTEST_MAIN(TstKvxBasTraffic)
#include "tst_kvxbas_traffic.moc"
