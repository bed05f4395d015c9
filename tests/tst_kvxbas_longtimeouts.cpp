// Time-outs far beyond 24 days (seconds times 1000 above the 32-bit range)
// must not expire at once: a silent serial link is ended after a short wait
// by closing the port, and the line reader must report that, not a time-out.
#include "link/KVX3Variables.h"
#include "link/KVXBas.h"
#include "tests/support/fakeinstrument.h"
#include "tests/support/kvxlinkfixture.h"
#include "tests/support/messageboxrecorder.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

using namespace testsupport;

class TstKvxBasLongTimeouts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void hugeTimeoutOutlastsAShortWait_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<qint32>("seconds");
        QTest::addColumn<double>("sweepTime");
        QTest::newRow("line read, 2,200,000 s") << "read" << 2200000 << 0.0;
        QTest::newRow("line read, longest") << "read" << std::numeric_limits<qint32>::max() << 0.0;
        QTest::newRow("trigger wait, 2,200,000 s") << "trigger" << 2200000 << 0.0;
        QTest::newRow("after WAIT, sweep 1.1e6 s") << "own" << 0 << 1.1e6;
    }
    void hugeTimeoutOutlastsAShortWait()
    {
        QFETCH(QString, call);
        QFETCH(qint32, seconds);
        QFETCH(double, sweepTime);
        FakeInstrument inst;
        inst.setSilent(true);
        KvxLinkFixture link(false, inst);
        QVERIFY(link.ready());
        // Both settings are global, so each row sets them; only the "own" row has a sweep time
        // above 0, so only that row runs with the WAIT mode active.
        KVX3Variables::Settings.WaitCommandActive = sweepTime > 0;
        KVX3Variables::Settings.SweepTime = sweepTime;
        MessageBoxRecorder boxes;
        boxes.answer(platform::MsgAnswer::OK);
        constexpr int kCloseAfterMs = 300;
        // The timer fires only if the call under test keeps running the Qt event loop while it
        // waits; this is what ends each wait after 300 ms.
        QTimer::singleShot(kCloseAfterMs, [&] { link.window().port.setPortOpen(false); });
        QElapsedTimer t;
        t.start();
        // Starts true, so the check below proves that the call itself cleared it.
        bool arrived = true;
        if (call == QLatin1String("read"))
            KVXBas::ReadResponseTimeout(seconds, &arrived);
        else if (call == QLatin1String("own"))
            KVXBas::ReadResponse(&arrived);
        else
            arrived = KVXBas::SendCmdCommandWaitTrigger(QStringLiteral("TRIG"), seconds);
        QVERIFY(!arrived);
        // Exactly one text is expected: closing the port must be reported as "Port not open!",
        // with no time-out box beside it.
        QCOMPARE(boxes.texts(), QStringList{"Port not open!"});
        // The 10 ms slack allows for timer jitter. A shorter time means the call returned before
        // the port was closed, because its long time-out expired at once.
        QVERIFY2(t.elapsed() >= kCloseAfterMs - 10, qPrintable(QString::number(t.elapsed())));
    }
};

QTEST_MAIN(TstKvxBasLongTimeouts)
#include "tst_kvxbas_longtimeouts.moc"
