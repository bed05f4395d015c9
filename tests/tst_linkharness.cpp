// The fake instrument and the scripted modem answer real bytes over a
// pseudo-terminal and loopback TCP, as the link tests rely on.
#include "platform/serialcontrol.h"
#include "platform/socketcontrol.h"
#include "platform/waits.h"
#include "tests/support/fakeinstrument.h"
#include "tests/support/peerthread.h"
#include "tests/support/ptypair.h"
#include "tests/support/scriptedmodem.h"
#include "tests/support/testenv.h"

#include <QElapsedTimer>
#include <QTest>

using namespace testsupport;
using platform::SerialControl;
using platform::SocketControl;

namespace {

// Sends bytes over either transport and gathers the answer until it has
// `expect` bytes or `ms` pass.
class Link {
public:
    // For TCP the fake instrument is served on a loopback port and the socket waits up to 3 s to
    // connect; for the serial case COM3 is mapped to a pseudo-terminal with the instrument behind
    // it, and the port opens at 19200 8N1.
    Link(bool tcp, FakeInstrument& inst) : m_tcp(tcp)
    {
        if (tcp) {
            inst.setTransportName(QStringLiteral("tcp"));
            m_tcpPeer = std::make_unique<TcpPeer>(inst);
            m_sock.Connect(QStringLiteral("127.0.0.1"), m_tcpPeer->port());
            platform::waitUntil([&] { return m_sock.State() == SocketControl::sckConnected; }, 3000);
        } else {
            m_com = std::make_unique<PortMapFixture>(3);
            m_ptyPeer = std::make_unique<PtyPeer>(m_com->pty(), inst);
            m_port.setCommPort(3);
            m_port.setSettings(QStringLiteral("19200,N,8,1"));
            m_port.setPortOpen(true);
        }
    }
    bool ready() const { return m_tcp ? m_sock.State() == SocketControl::sckConnected : m_port.PortOpen(); }
    // Polls both transports the same way, appending each read to what came before.
    QByteArray exchange(const QByteArray& bytes, int expect, int ms = 3000)
    {
        if (m_tcp)
            m_sock.SendData(bytes);
        else
            m_port.setOutput(bytes);
        QByteArray got;
        platform::waitUntil(
            [&] {
                got += m_tcp ? m_sock.GetData() : m_port.InputBytes();
                // With expect at zero or below the condition never holds, so the wait runs the
                // full ms and returns whatever arrived; the tests use this to check for silence.
                return expect > 0 && got.size() >= expect;
            },
            ms);
        return got;
    }

private:
    // Declared first, so it is built before the port fixture and peers and destroyed after them;
    // members are destroyed in reverse order, so the socket and serial port go before the peers
    // and the mapping.
    TestEnvironment m_env;
    bool m_tcp;
    std::unique_ptr<PortMapFixture> m_com;
    std::unique_ptr<PtyPeer> m_ptyPeer;
    std::unique_ptr<TcpPeer> m_tcpPeer;
    SerialControl m_port;
    SocketControl m_sock;
};

}  // namespace

class TstLinkHarness : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void answersTheProtocol_data()
    {
        QTest::addColumn<bool>("tcp");
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QByteArray>("expected");
        struct Row {
            const char* name;
            QByteArray sent, expected;
        };
        const QByteArray id = FakeInstrument::defaultIdentity();
        // Each mode word and each command line is answered "0" CR, a query adds its value after
        // that, an unknown query gets "1" CR, and a line sent without a mode word first gets no
        // answer.
        const Row rows[] = {
            {"query", "GET\rFREQ\r", "0\r0\r92.6e6\r"},
            {"query any case", "get\rspan\r", "0\r0\r10e6\r"},
            {"set then query", "set\rREFLVL,-20\rGET\rREFLVL\r", "0\r0\r0\r0\r-20\r"},
            {"command", "cmd\rREMOTE\r", "0\r0\r"},
            {"bare CR", "\r", "0\r"},
            {"CR LF probe", "\r\n", "0\r"},
            {"identity", "GET\rIDN?\r", "0\r0\r" + id + "\r"},
            {"unknown query", "GET\rNOPE\r", "0\r1\r"},
            {"no mode word", "REMOTE\rFREQ\r", ""},
        };
        // Every row runs on both transports, and its name is prefixed with "pty" or "tcp".
        for (bool tcp : {false, true})
            for (const Row& r : rows)
                QTest::addRow("%s %s", tcp ? "tcp" : "pty", r.name) << tcp << r.sent << r.expected;
    }
    void answersTheProtocol()
    {
        QFETCH(bool, tcp);
        QFETCH(QByteArray, sent);
        QFETCH(QByteArray, expected);
        FakeInstrument inst;
        Link link(tcp, inst);
        QVERIFY(link.ready());
        // An empty expectation means expect is 0, so only 300 ms are spent making sure nothing
        // comes back.
        const QByteArray got = link.exchange(sent, int(expected.size()), expected.isEmpty() ? 300 : 3000);
        QCOMPARE(got, expected);
    }

    void traceBlocksAndOverrides_data()
    {
        QTest::addColumn<bool>("tcp");
        QTest::newRow("pty") << false;
        QTest::newRow("tcp") << true;
    }
    void traceBlocksAndOverrides()
    {
        QFETCH(bool, tcp);
        FakeInstrument inst;
        Link link(tcp, inst);
        QVERIFY(link.ready());
        // Two "0" CR acknowledgements, 4 bytes, then the 1205-byte trace block.
        QByteArray got = link.exchange("GET\rTRACEBIN\r", 4 + 1205);
        QCOMPARE(got, QByteArray("0\r0\r") + inst.traceBlock(false));
        QCOMPARE(inst.traceBlock(false).size(), 1205);

        // After TRACEDET,0 the TRACEBIN block is 2410 bytes, the same length as the complex block.
        link.exchange("set\rTRACEDET,0\r", 4);
        got = link.exchange("GET\rTRACEBIN\r", 4 + 2410);
        QCOMPARE(got.size(), 4 + 2410);
        got = link.exchange("GET\rCTRACEBIN\r", 4 + 2410);
        QCOMPARE(got, QByteArray("0\r0\r") + inst.complexTraceBlock());

        inst.setTraceBlockLength(1000);
        // The cut block never reaches 2414 bytes, so the wait is shortened to 500 ms and the size
        // shows the cut to 1000.
        got = link.exchange("GET\rTRACEBIN\r", 4 + 2410, 500);
        QCOMPARE(got.size(), 4 + 1000);
        // -1 puts back the normal block length for the steps that follow.
        inst.setTraceBlockLength(-1);

        // The added rule answers FREQ in two parts, "0" CR at offset 0 and "1e9" CR at offset 80;
        // the 9 bytes expected cover both mode-word acknowledgements and the value.
        inst.addRule({FakeInstrument::Mode::Get, "FREQ", false, false, {{0, "0\r"}, {80, "1e9\r"}}, {}});
        got = link.exchange("GET\rFREQ\r", 9);
        QCOMPARE(got, QByteArray("0\r0\r1e9\r"));
        inst.setSilent(true);
        QCOMPARE(link.exchange("GET\r", 1, 300), QByteArray());
        inst.setSilent(false);
        // A line sent while silent is still recorded, even though nothing answered it.
        QCOMPARE(inst.lines().last(), QByteArray("GET"));
        QCOMPARE(inst.transcript().first().transport, QString(tcp ? "tcp" : "pty"));
    }

    // The instrument runs at 9600 while the port runs at 19200, so each byte that arrives has its
    // high bit set; only the serial link is tested.
    void wrongRateGivesHighBytes()
    {
        FakeInstrument inst;
        inst.setInstrumentRate(9600);
        Link link(false, inst);
        const QByteArray got = link.exchange("GET\r", 2);
        QCOMPARE(got.size(), 2);
        for (char c : got)
            QVERIFY(static_cast<unsigned char>(c) >= 0x80);
    }

    void modemDialsPassesDataAndEscapes()
    {
        TestEnvironment env;
        PortMapFixture com(4);
        FakeInstrument inst;
        ScriptedModem modem(inst);
        // The 1200 dial delay is checked below against 1100 ms of real time, which leaves slack
        // for timing jitter.
        modem.setDialDelayMs(1200);
        modem.setGuardTimeMs(300);
        PtyPeer peer(com.pty(), modem);
        SerialControl port;
        port.setCommPort(4);
        port.setSettings(QStringLiteral("19200,N,8,1"));
        port.setPortOpen(true);
        auto talk = [&](const QByteArray& bytes, const QByteArray& until, int ms) {
            port.setOutput(bytes);
            QByteArray got;
            platform::waitUntil(
                [&] {
                    got += port.InputBytes();
                    return got.contains(until);
                },
                ms);
            return got;
        };
        QCOMPARE(talk("AT&F\r", "OK", 1000), QByteArray("\r\nOK\r\n"));
        QElapsedTimer t;
        t.start();
        QCOMPARE(talk("ATDT5551234\r", "CONNECT", 3000), QByteArray("\r\nCONNECT 19200\r\n"));
        QVERIFY(t.elapsed() >= 1100);
        // After CONNECT, bytes pass through the modem to the fake instrument and its answers come
        // back unchanged.
        QCOMPARE(talk("GET\rFREQ\r", "92.6e6\r", 2000), QByteArray("0\r0\r92.6e6\r"));
        QCOMPARE(talk("+++", "OK", 2000), QByteArray("\r\nOK\r\n"));
        QCOMPARE(talk("ATH0\r", "OK", 1000), QByteArray("\r\nOK\r\n"));
        // The modem records the "+++" escape among its command lines, while the instrument saw
        // only the two data-mode lines.
        QCOMPARE(modem.commandLines(), (QList<QByteArray>{"AT&F", "ATDT5551234", "+++", "ATH0"}));
        QCOMPARE(inst.lines(), (QList<QByteArray>{"GET", "FREQ"}));

        // A rule that answers ATX3 with ERROR.
        modem.addRule({"ATX3", false, true, 0, "ERROR", {}});
        QCOMPARE(talk("ATX3\r", "ERROR", 1000), QByteArray("\r\nERROR\r\n"));
        // An incoming call gives RING and then CONNECT without any ATA sent, and the modem ends in
        // data mode.
        modem.injectIncomingCall(50);
        QByteArray got;
        platform::waitUntil(
            [&] {
                got += port.InputBytes();
                return got.contains("CONNECT");
            },
            2000);
        QCOMPARE(got, QByteArray("\r\nRING\r\n\r\nCONNECT 19200\r\n"));
        QVERIFY(platform::waitUntil([&] { return modem.mode() == ScriptedModem::Mode::Data; }, 1000));
    }
};

QTEST_MAIN(TstLinkHarness)
#include "tst_linkharness.moc"
