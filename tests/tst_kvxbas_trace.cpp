// Binary trace transfer against scripted peers over a pseudo-terminal and
// loopback TCP: decoding by position, delivery shapes, repeats, errors.
#include "frontpanel/ControllerForm.h"
#include "link/KVX3Variables.h"
#include "link/KVXBas.h"
#include "platform/waits.h"
#include "tests/support/fakeinstrument.h"
#include "tests/support/kvxlinkfixture.h"
#include "tests/support/messageboxrecorder.h"
#include "tests/support/scriptedpeer.h"

#include <QTest>

using namespace testsupport;
using Step = ScriptedPeer::Step;

namespace {

// The result is 1205 bytes long, as decodesEveryShape checks.
QByteArray normalBlock() { return allByteValuesHalf('\x5a'); }
// 1205 + 1204 + 1 = 2410 bytes. The second half's last byte is replaced by a line feed.
QByteArray autoPeakBlock() { return allByteValuesHalf('\x0d') + allByteValuesHalf('\xa5').mid(0, 1204) + '\x0a'; }

// The reply of "TRACEBIN": status and block in the given shape.
QList<TimedWrite> shaped(const QString& shape, const QByteArray& block, bool tcp)
{
    const int apart = tcp ? 250 : 30;  // TCP pieces must arrive separately
    // "one write" sends the status and the block together. "lone 0" sends the status digit alone
    // and its CR together with the block. "status alone" sends the whole status line and then the
    // block.
    if (shape == "one write")
        return {{0, "0\r" + block}};
    if (shape == "lone 0")
        return {{0, "0"}, {apart, "\r" + block}};
    if (shape == "status alone")
        return {{0, "0\r"}, {apart, block}};
    // Any other shape sends the status and then 100-byte pieces 20 ms apart. A 1205-byte block
    // becomes 13 pieces, the last of them 5 bytes.
    QList<TimedWrite> out{{0, "0\r"}};
    for (qsizetype i = 0; i < block.size(); i += 100)
        out.append({20, block.mid(i, 100)});
    return out;
}

// Each half holds 301 signed words at a 4-byte stride, and the halves start 1205 bytes apart. For
// example, half 1 with k = 2 reads offset 1213. Since 301 × 4 = 1204, the last byte of each half
// is never read.
QList<double> expectedValues(const QByteArray& block, int halves)
{
    QList<double> v;
    for (int h = 0; h < halves; ++h)
        for (int k = 0; k < 301; ++k)
            v.append(wordAt(block, h * 1205 + 4 * k));
    return v;
}

}  // namespace

class TstKvxBasTrace : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void decodesEveryShape_data()
    {
        QTest::addColumn<bool>("tcp");
        QTest::addColumn<bool>("autoPeak");
        QTest::addColumn<QString>("shape");
        // 16 rows: both link kinds, both trace modes and the four delivery shapes.
        for (bool tcp : {false, true})
            for (bool autoPeak : {false, true})
                for (const char* shape : {"one write", "lone 0", "status alone", "100-byte chunks"})
                    QTest::addRow("%s %s %s", tcp ? "tcp" : "pty", autoPeak ? "auto peak" : "normal", shape)
                        << tcp << autoPeak << QString(shape);
    }
    void decodesEveryShape()
    {
        QFETCH(bool, tcp);
        QFETCH(bool, autoPeak);
        QFETCH(QString, shape);
        const QByteArray block = autoPeak ? autoPeakBlock() : normalBlock();
        QCOMPARE(block.size(), autoPeak ? 2410 : 1205);
        ScriptedPeer peer({{"GET\r", {{0, "0\r"}}}, {"TRACEBIN\r", shaped(shape, block, tcp)}});
        MessageBoxRecorder rec;
        KvxLinkFixture link(tcp, peer);
        // The list starts with three entries. Comparing the whole list then shows that the call
        // replaces the contents instead of appending to them.
        QList<double> values{1, 2, 3};
        QVERIFY(KVXBas::ReadTraceBinary(values, autoPeak));
        const QList<double> expected = expectedValues(block, autoPeak ? 2 : 1);
        QCOMPARE(values, expected);
        // The word at offset 28 must come out as -1 in both modes, which shows that the words are
        // decoded as signed.
        QCOMPARE(values[7], -1.0);
        // A successful transfer leaves BinaryModeActive set on the controller form.
        QVERIFY(controllerForm().BinaryModeActive);
        QCOMPARE(peer.faults(), QStringList());
    }

    void staleAnswerIsNotReadAsTheTrace_data()
    {
        QTest::addColumn<bool>("tcp");
        QTest::addColumn<bool>("complex");
        for (bool tcp : {false, true})
            for (bool complex : {false, true})
                QTest::addRow("%s %s", tcp ? "tcp" : "pty", complex ? "complex" : "displayed") << tcp << complex;
    }
    void staleAnswerIsNotReadAsTheTrace()
    {
        // An answer nobody read (a raw line's, or one that came after a
        // time-out) waits in the link: it must not become the trace's status
        // and shift the block by its bytes.
        QFETCH(bool, tcp);
        QFETCH(bool, complex);
        const QByteArray block = complex ? autoPeakBlock() : normalBlock();
        // GET's status is sent 30 ms late. The LOCAL reply "0\r" is the unread answer that is
        // already waiting when the trace read starts.
        ScriptedPeer peer({{"LOCAL\r", {{0, "0\r"}}},
                           {"GET\r", {{30, "0\r"}}},
                           {complex ? "CTRACEBIN\r" : "TRACEBIN\r", {{0, "0\r" + block}}}});
        MessageBoxRecorder rec;
        KvxLinkFixture link(tcp, peer);
        // SendString sends the raw line without reading its reply. The 100 ms sleep lets that
        // "0\r" reach the link first.
        KVXBas::SendString("LOCAL\r");
        platform::sleepMs(100);
        if (complex) {
            // The complex read fills a fixed array of 602 values: the levels at 0..300 and the
            // phases at 301..601.
            std::array<double, 602> values{};
            QVERIFY(KVXBas::ReadCTraceBinary(values));
            const QList<double> expected = expectedValues(block, 2);
            QCOMPARE(QList<double>(values.begin(), values.end()), expected);
        } else {
            QList<double> values;
            QVERIFY(KVXBas::ReadTraceBinary(values, false));
            QCOMPARE(values, expectedValues(block, 1));
        }
        QCOMPARE(peer.faults(), QStringList());
    }

    void fakeInstrumentTraceEndToEnd_data()
    {
        QTest::addColumn<bool>("tcp");
        QTest::newRow("pty") << false;
        QTest::newRow("tcp") << true;
    }
    void fakeInstrumentTraceEndToEnd()
    {
        QFETCH(bool, tcp);
        FakeInstrument inst;
        inst.setValue("TRACEDET", "0");
        MessageBoxRecorder rec;
        KvxLinkFixture link(tcp, inst);
        QList<double> values;
        // With auto peak on, the 602 values are the instrument's first half followed by its second
        // half.
        QVERIFY(KVXBas::ReadTraceBinary(values, true));
        QCOMPARE(values.size(), 602);
        const QVector<qint32> a = inst.trace(), b = inst.traceSecondHalf();
        for (int k = 0; k < 301; ++k) {
            QCOMPARE(values[k], double(a[k]));
            QCOMPARE(values[301 + k], double(b[k]));
        }
        std::array<double, 602> c{};
        QVERIFY(KVXBas::ReadCTraceBinary(c));
        const QVector<qint32> ph = inst.phases();
        // The complex read is checked at one level in the middle and at the first and last phase.
        QCOMPARE(c[150], double(a[150]));
        QCOMPARE(c[301], double(ph[0]));
        QCOMPARE(c[601], double(ph[300]));
        // The flag is back to false once the complex read has ended.
        QVERIFY(!KVX3Variables::Settings.CTraceTransferActive);
    }

    void pausesOfTheLinkKinds_data()
    {
        // Least gaps (ms) the instrument sees: from "GET" to the trace
        // request, and from the request to the next "GET" after a "1"
        // answer. Only lower bounds: the peer thread may wake late.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("complex");
        QTest::addColumn<int>("afterGet");
        QTest::addColumn<int>("afterRequest");
        QTest::newRow("modem") << int(ControllerForm::MODEMCON) << false << 100 << 100;
        QTest::newRow("gsm") << int(ControllerForm::GSMCON) << false << 0 << 500;
        QTest::newRow("gsm modem") << int(ControllerForm::GSMMODEMCON) << false << 0 << 500;
        // The complex row never repeats, so only its gap before the request is checked. Its
        // afterRequest of 0 is not used.
        QTest::newRow("modem complex") << int(ControllerForm::MODEMCON) << true << 200 << 0;
    }
    void pausesOfTheLinkKinds()
    {
        QFETCH(int, kind);
        QFETCH(bool, complex);
        QFETCH(int, afterGet);
        QFETCH(int, afterRequest);
        const QByteArray request = complex ? "CTRACEBIN" : "TRACEBIN";
        FakeInstrument inst;
        // For plain traces, the rule answers a trace request with status 1, which forces a repeat.
        // The four transcript lines (GET, request, GET, request) show that exactly one repeat
        // happened.
        if (!complex)
            inst.addRule({FakeInstrument::Mode::Get, request, false, false, {{0, "1\r"}}, FakeInstrument::Mode::None});
        MessageBoxRecorder rec;
        KvxLinkFixture link(false, inst);
        // ConnectionState is set after the fixture is built, so the pauses follow the link kind of
        // the row.
        controllerForm().ConnectionState = qint16(kind);
        if (complex) {
            std::array<double, 602> values{};
            QVERIFY(KVXBas::ReadCTraceBinary(values));
        } else {
            QList<double> values;
            QVERIFY(KVXBas::ReadTraceBinary(values, false));
        }
        const auto t = inst.transcript();
        QCOMPARE(t.size(), complex ? 2 : 4);
        QCOMPARE(t[1].line, request);
        // The 10 ms slack allows for timer jitter, on top of the lower-bound nature noted above.
        QVERIFY2(t[1].ms - t[0].ms >= afterGet - 10, qPrintable(QString::number(t[1].ms - t[0].ms)));
        if (!complex)
            QVERIFY2(t[2].ms - t[1].ms >= afterRequest - 10, qPrintable(QString::number(t[2].ms - t[1].ms)));
    }

    void repeatsAfterStatusOneAreBounded_data()
    {
        QTest::addColumn<bool>("tcp");
        QTest::newRow("pty") << false;
        QTest::newRow("tcp") << true;
    }
    void repeatsAfterStatusOneAreBounded()
    {
        QFETCH(bool, tcp);
        {
            const QByteArray block = normalBlock();
            // One status-1 answer followed by a success: a single repeat recovers and decodes the
            // block.
            ScriptedPeer peer({{"GET\r", {{0, "0\r"}}},
                               {"TRACEBIN\r", {{0, "1\r"}}},
                               {"GET\r", {{0, "0\r"}}},
                               {"TRACEBIN\r", {{0, "0\r" + block}}}});
            MessageBoxRecorder rec;
            KvxLinkFixture link(tcp, peer);
            QList<double> values;
            QVERIFY(KVXBas::ReadTraceBinary(values, false));
            QCOMPARE(values, expectedValues(block, 1));
            QCOMPARE(peer.faults(), QStringList());
        }
        {
            ScriptedPeer peer;
            // Four status-1 answers in a row use up the repeats. The call fails with
            // kTraceFailedText, shows no icon, and leaves the list as {4, 5}.
            for (int i = 0; i < 4; ++i) {
                peer.append({"GET\r", {{0, "0\r"}}});
                peer.append({"TRACEBIN\r", {{0, "1\r"}}});
            }
            MessageBoxRecorder rec;
            rec.answer(platform::MsgAnswer::OK);
            KvxLinkFixture link(tcp, peer);
            QList<double> values{4, 5};
            QVERIFY(!KVXBas::ReadTraceBinary(values, false));
            QCOMPARE(rec.texts(), QStringList{KVXBas::kTraceFailedText});
            QCOMPARE(rec.boxes()[0].icon, platform::MsgIcon::None);
            QCOMPARE(values, (QList<double>{4, 5}));
            // Gives any further request time to reach the peer before its faults are checked.
            platform::waitMs(50);
            QCOMPARE(peer.faults(), QStringList());
        }
    }

    void failuresLeaveTheArray_data()
    {
        QTest::addColumn<bool>("tcp");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("boxes");
        const QStringList failed{KVXBas::kTraceFailedText};
        for (bool tcp : {false, true}) {
            const char* t = tcp ? "tcp" : "pty";
            // Ten bytes too many are rejected. longestAcceptedBlockDecodes shows that three extra
            // bytes are accepted, so the limit lies between the two.
            QTest::addRow("%s block too long", t)
                << tcp << QByteArray("0\r") + normalBlock() + QByteArray(10, 'x') << failed;
            // A status other than 0 or 1 fails even though a correct block follows it.
            QTest::addRow("%s other status", t) << tcp << QByteArray("7\r") + normalBlock() << failed;
        }
    }
    void failuresLeaveTheArray()
    {
        QFETCH(bool, tcp);
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, boxes);
        ScriptedPeer peer({{"GET\r", {{0, "0\r"}}}, {"TRACEBIN\r", {{0, answer}}}});
        MessageBoxRecorder rec;
        // One OK answer is queued for each expected box.
        for (int i = 0; i < boxes.size(); ++i)
            rec.answer(platform::MsgAnswer::OK);
        KvxLinkFixture link(tcp, peer);
        QList<double> values{9};
        QVERIFY(!KVXBas::ReadTraceBinary(values, false));
        QCOMPARE(values, QList<double>{9});
        QCOMPARE(rec.texts(), boxes);
    }

    void longestAcceptedBlockDecodes()
    {
        // Three bytes past the block are tolerated. Decoding still reads only the positions fixed
        // by expectedValues.
        const QByteArray block = normalBlock() + "xyz";  // count + 3
        ScriptedPeer peer({{"GET\r", {{0, "0\r"}}}, {"TRACEBIN\r", {{0, "0\r" + block}}}});
        MessageBoxRecorder rec;
        KvxLinkFixture link(false, peer);
        QList<double> values;
        QVERIFY(KVXBas::ReadTraceBinary(values, false));
        QCOMPARE(values, expectedValues(block, 1));
    }

    void getStatusThreeEndsWithoutStatusBox_data()
    {
        QTest::addColumn<bool>("tcp");
        QTest::newRow("pty") << false;
        QTest::newRow("tcp") << true;
    }
    void getStatusThreeEndsWithoutStatusBox()
    {
        QFETCH(bool, tcp);
        // Status 3 to GET ends the read before any trace request is sent. That is why the peer
        // receives only "GET\r", and the box carries the Information icon.
        ScriptedPeer peer({{"GET\r", {{0, "3\r"}}}});
        MessageBoxRecorder rec;
        rec.answer(platform::MsgAnswer::OK);
        KvxLinkFixture link(tcp, peer);
        QList<double> values;
        QVERIFY(!KVXBas::ReadTraceBinary(values, false));
        QCOMPARE(rec.texts(), QStringList{"GET error 3 for command <TRACEBIN> (while starting)"});
        QCOMPARE(rec.boxes()[0].icon, platform::MsgIcon::Information);
        platform::waitMs(50);
        QCOMPARE(peer.received(), QByteArray("GET\r"));
        QCOMPARE(peer.faults(), QStringList());
    }

    void complexTraceByPosition_data()
    {
        QTest::addColumn<bool>("tcp");
        QTest::addColumn<QString>("shape");
        for (bool tcp : {false, true})
            for (const char* shape : {"one write", "lone 0", "status alone", "100-byte chunks"})
                QTest::addRow("%s %s", tcp ? "tcp" : "pty", shape) << tcp << QString(shape);
    }
    void complexTraceByPosition()
    {
        QFETCH(bool, tcp);
        QFETCH(QString, shape);
        QList<qint32> levels, phases;
        for (int k = 0; k < 301; ++k) {
            // The -1 values at level positions 5 and 300 and phase positions 0 and 299 check that
            // each value is placed by its position in the block, not by its content.
            levels.append(k == 5 || k == 300 ? -1 : -90000 + k);
            phases.append(k == 0 || k == 299 ? -1 : 1000 * k);
        }
        // 1204 + 1 + 1204 + 1 = 2410 bytes, the same layout as the auto-peak block. A CR as the
        // final byte still yields all 602 values.
        const QByteArray block = le32Words(levels) + '\xee' + le32Words(phases) + '\x0d';
        ScriptedPeer peer({{"GET\r", {{0, "0\r"}}}, {"CTRACEBIN\r", shaped(shape, block, tcp)}});
        MessageBoxRecorder rec;
        KvxLinkFixture link(tcp, peer);
        std::array<double, 602> values{};
        QVERIFY(KVXBas::ReadCTraceBinary(values));
        for (int k = 0; k < 301; ++k) {
            QCOMPARE(values[size_t(k)], double(levels[k]));
            QCOMPARE(values[size_t(301 + k)], double(phases[k]));
        }
        QVERIFY(!KVX3Variables::Settings.CTraceTransferActive);
        QCOMPARE(peer.faults(), QStringList());
    }

    void complexTraceStatusTwo()
    {
        // Status 2 to CTRACEBIN gives two boxes: the CMD error and then the execution error titled
        // "KVX3 Error". values[0] keeps its 42.
        ScriptedPeer peer({{"GET\r", {{0, "0\r"}}}, {"CTRACEBIN\r", {{0, "2\r"}}}});
        MessageBoxRecorder rec;
        rec.answer(platform::MsgAnswer::OK);
        rec.answer(platform::MsgAnswer::OK);
        KvxLinkFixture link(false, peer);
        std::array<double, 602> values{};
        values[0] = 42;
        QVERIFY(!KVXBas::ReadCTraceBinary(values));
        QCOMPARE(values[0], 42.0);
        QCOMPARE(
            rec.texts(),
            (QStringList{
                "CMD error 2 for command <CTRACEBIN> (while executing)\r\nCommand not allowed in currend mode",
                "Execution error  for command <CTRACEBIN>\r\nCommand is not allowed in the current measurement mode\r\n"
                "Please refer to the KVX3 Q7 Manual for further instructions."}));
        QCOMPARE(rec.boxes()[1].title, QStringLiteral("KVX3 Error"));
    }
};

QTEST_MAIN(TstKvxBasTrace)
#include "tst_kvxbas_trace.moc"
