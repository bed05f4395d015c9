// Binary transfers that end on their time limits (5 to 45 s), in test time;
// tst_kvxbas_trace_limits_slow runs some of them in real time.
#include "link/KVX3Variables.h"
#include "link/KVXBas.h"
#include "platform/timerlib.h"
#include "platform/waits.h"
#include "tests/support/kvxlinkfixture.h"
#include "tests/support/messageboxrecorder.h"
#include "tests/support/scriptedpeer.h"
#include "tests/support/testclock.h"

#include <QTest>

using namespace testsupport;

class TstKvxBasTraceLimits : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Installed once for the whole run; the timed reads below then go through test time under
    // FastForward rather than real seconds.
    void initTestCase() { TestClock::install(); }

    void blockEndingAtTheLimit_data()
    {
        QTest::addColumn<bool>("tcp");
        QTest::addColumn<int>("bytes");
        QTest::newRow("pty 1203 bytes") << false << 1203;
        QTest::newRow("tcp 1203 bytes") << true << 1203;
        // A byte count of -1 stands for no reply at all to TRACEBIN (an empty Reply), not even the
        // leading "0" CR; the 1203-byte rows get the acknowledgement and all but the last byte of
        // the half.
        QTest::newRow("tcp nothing") << true << -1;
        // The last byte of a half is never read: every word has arrived.
        QTest::newRow("pty 1204 bytes") << false << 1204;
    }
    void blockEndingAtTheLimit()
    {
        QFETCH(bool, tcp);
        QFETCH(int, bytes);
        // qMax keeps the -1 row at an empty block; left() otherwise takes the first 1203 or 1204
        // bytes of the half built from 'j'.
        const QByteArray block = allByteValuesHalf('j').left(qMax(0, bytes));
        ScriptedPeer peer({{"GET\r", {{0, "0\r"}}}, {"TRACEBIN\r", bytes < 0 ? Reply{} : Reply{{0, "0\r" + block}}}});
        MessageBoxRecorder rec;
        rec.answer(platform::MsgAnswer::OK);
        KvxLinkFixture link(tcp, peer);
        QList<double> values{1, 2, 3};
        FastForward ff;
        platform::StopWatch t;
        // Only the 1204-byte row carries every word (301 words of 4 bytes is 1204), so it alone
        // may succeed; the other rows must end on the time limit.
        const bool whole = bytes == 1204;
        QCOMPARE(KVXBas::ReadTraceBinary(values, false), whole);
        // Even the failing rows must give up in under 15000 ms of stopwatch time.
        QVERIFY(t.Elapsed() < 15000);
        if (whole) {
            QCOMPARE(values.size(), 301);
            // Word k starts at byte 4k, so the last word, k = 300, starts at byte 1200 and ends at
            // byte 1203.
            for (int k = 0; k < 301; ++k)
                QCOMPARE(values[k], double(wordAt(block, 4 * k)));
            QCOMPARE(rec.texts(), QStringList());
            return;
        }
        // On failure the caller's list keeps its old contents and exactly one failure message is
        // shown.
        QCOMPARE(values, (QList<double>{1, 2, 3}));
        QCOMPARE(rec.texts(), QStringList{KVXBas::kTraceFailedText});
    }

    void complexTraceAfterARerequestIsNotShifted_data()
    {
        QTest::addColumn<bool>("tcp");
        QTest::newRow("pty") << false;
        QTest::newRow("tcp") << true;
    }
    // The script answers the first CTRACEBIN with only "0" CR, then serves a lower-case "get", a
    // second CTRACEBIN with the block, and a further GET and CTRACEBIN for the rerun.
    void complexTraceAfterARerequestIsNotShifted()
    {
        // The block comes only after the re-request; the answers to it
        // ("0" CR twice, then the block) must not be taken as the rerun's.
        QFETCH(bool, tcp);
        QList<qint32> words;
        for (int k = 0; k < 301; ++k)
            words.append(1000 + k);
        // Two copies of the 301 words, each followed by one marker byte: 1204 + 1 + 1204 + 1 =
        // 2410 bytes.
        const QByteArray block = le32Words(words) + '\x01' + le32Words(words) + '\x02';
        ScriptedPeer peer({{"GET\r", {{0, "0\r"}}},
                           {"CTRACEBIN\r", {{0, "0\r"}}},
                           {"get\r", {{0, "0\r"}}},
                           {"CTRACEBIN\r", {{0, "0\r" + block}}},
                           {"GET\r", {{0, "0\r"}}},
                           {"CTRACEBIN\r", {{0, "0\r" + block}}}});
        MessageBoxRecorder rec;
        KvxLinkFixture link(tcp, peer);
        FastForward ff;
        // 602 slots hold both halves, 2 × 301.
        std::array<double, 602> values{};
        QVERIFY(KVXBas::ReadCTraceBinary(values));
        for (int k = 0; k < 301; ++k) {
            QCOMPARE(values[size_t(k)], double(1000 + k));
            QCOMPARE(values[size_t(301 + k)], double(1000 + k));
        }
        // After a good read neither the transfer flag nor the re-request flag may stay set.
        QVERIFY(!KVX3Variables::Settings.CTraceTransferActive);
        QVERIFY(!KVX3Variables::Settings.CTraceRerequested);
        QCOMPARE(rec.texts(), QStringList());
        // The pause gives late bytes time to reach the peer, so a stray or out-of-order command
        // shows up in faults().
        platform::waitMs(50);
        QCOMPARE(peer.faults(), QStringList());
    }

    void silentComplexTraceEndsAfterItsBudget()
    {
        // Only the first CTRACEBIN is acknowledged; the three re-requests queued below get no
        // answer.
        ScriptedPeer peer({{"GET\r", {{0, "0\r"}}}, {"CTRACEBIN\r", {{0, "0\r"}}}});
        for (int i = 0; i < 3; ++i) {
            peer.append({"get\r", {}});
            peer.append({"CTRACEBIN\r", {}});
        }
        MessageBoxRecorder rec;
        rec.answer(platform::MsgAnswer::OK);
        KvxLinkFixture link(true, peer);
        std::array<double, 602> values{};
        values[1] = 7;
        FastForward ff;
        platform::StopWatch t;
        QVERIFY(!KVXBas::ReadCTraceBinary(values));
        // All three silent re-requests must still end within 60000 ms of test time.
        QVERIFY(t.Elapsed() < 60000);
        // One plain "Error" box without an icon.
        QCOMPARE(rec.texts(), QStringList{"Error"});
        QCOMPARE(rec.boxes()[0].icon, platform::MsgIcon::None);
        // The sentinel in slot 1 shows the array is not written on failure.
        QCOMPARE(values[1], 7.0);
        platform::waitMs(50);
        QCOMPARE(peer.faults(), QStringList());
    }
};

QTEST_MAIN(TstKvxBasTraceLimits)
#include "tst_kvxbas_trace_limits.moc"
