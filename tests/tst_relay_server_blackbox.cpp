// Panelcast started with "server" and stored settings relays a TCP client to
// the fake instrument on a pseudo-terminal without a click: bytes pass both
// ways unchanged, and this process's own TCP connection identifies the
// instrument through the relay and reads a binary trace.
#include "frontpanel/ControllerForm.h"
#include "link/ConnectionMenu.h"
#include "link/KVX3Variables.h"
#include "link/KVXBas.h"
#include "link/MainForm.h"
#include "link/TCPConnectionForm.h"
#include "link/common/RS232Ops.h"
#include "platform/serialportmap.h"
#include "platform/settingsstore.h"
#include "platform/socketcontrol.h"
#include "platform/waits.h"
#include "tests/support/fakeinstrument.h"
#include "tests/support/messageboxrecorder.h"
#include "tests/support/peerthread.h"
#include "tests/support/ptypair.h"
#include "tests/support/relayclient.h"
#include "tests/support/tcpdialogconnect.h"
#include "tests/support/testenv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {

void store(const QString& section, const QString& key, const QString& value)
{
    platform::SaveSetting(QStringLiteral("Panelcast"), section, key, value);
}

// The relay program for the life of the object; its output is printed when
// a test fails.
class RelayProcess {
public:
    explicit RelayProcess(const QString& configFolder)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), configFolder);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        const QString program = QDir(qEnvironmentVariable("PANELCAST_BIN_DIR")).filePath(QStringLiteral("panelcast"));
        m_process.start(program, {QStringLiteral("server")});
    }
    ~RelayProcess()
    {
        if (QTest::currentTestFailed())
            qWarning().noquote() << "relay output:" << m_process.readAllStandardError();
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(2000);
        }
    }
    bool started() { return m_process.waitForStarted(5000); }

private:
    QProcess m_process;
};

}  // namespace

// The fake instrument on COM7 and the relay program started with "server"
// and the stored settings: the listener port, COM7's place in the list the
// program builds, and the other keys a test stores first.
struct RelayBench {
    testsupport::TestEnvironment env;
    testsupport::PortMapFixture com{7};
    testsupport::FakeInstrument inst;
    testsupport::PtyPeer peer{com.pty(), inst};
    quint16 port = testsupport::freeTcpPort();
    std::unique_ptr<RelayProcess> relay;

    RelayBench()
    {
        store(QStringLiteral("ServerForm"), QStringLiteral("LocalTCPPort"), QString::number(port));
        // The program lists the machine's own ports too; the stored index is
        // the pty's place among them.
        platform::setSystemPortsIncluded(true);
        QStringList ports;
        RS232Ops::EnumerateSerialPorts(ports);
        platform::setSystemPortsIncluded(false);
        store(QStringLiteral("ServerForm"), QStringLiteral("COMPort"),
              QString::number(ports.indexOf(QStringLiteral("COM7"))));
    }
    bool start()
    {
        relay = std::make_unique<RelayProcess>(platform::settingsFolder());
        return relay->started();
    }
};

// One exchange through the relay: the status and the centre frequency.
QByteArray freqExchange(testsupport::RelayClient& client)
{
    client.send("GET\rFREQ\r");
    return client.readUntil(11, 3000);
}

class TstRelayServerBlackbox : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void serverStartsByItselfAndRelays()
    {
        RelayBench b;
        QVERIFY(b.start());
        testsupport::RelayClient client;
        QVERIFY(client.connectRetrying(b.port, 10000));
        QVERIFY(client.quietFor(300));
        // Nothing reaches the instrument before the client speaks.
        QVERIFY(b.inst.transcript().isEmpty());

        client.send("GET\r");
        QCOMPARE(client.readUntil(2, 3000), QByteArray("0\r"));
        client.send("TRACEBIN\r");
        QCOMPARE(client.readUntil(2 + 1205, 5000), QByteArray("0\r") + b.inst.traceBlock(false));
        QCOMPARE(b.inst.lines(), (QList<QByteArray>{"GET", "TRACEBIN"}));
        client.close();

        // This process's own TCP link: connect, identify, read a trace.
        // The relay listens again once the first client is gone.
        platform::waitMs(300);
        testsupport::MessageBoxRecorder boxes;
        KVX3Variables::Settings = InstrumentSettings{};
        controllerForm().resetState();
        KVXBas::setConnectionWindow(&mainForm());
        KVXBas::setTCPSocket(controllerForm().TCPSocket);
        testsupport::connectThroughTcpDialog(b.port);
        QVERIFY(controllerForm().isConnected);
        QCOMPARE(KVX3Variables::Settings.CenterFrequency, 92.6e6);
        QVERIFY(boxes.texts().isEmpty());
        KVXBas::InputBuffer.clear();
        QList<double> values;
        QVERIFY(KVXBas::ReadTraceBinary(values, false));
        QCOMPARE(values.size(), 301);
        const QVector<qint32> levels = b.inst.trace();
        for (int i = 0; i < 301; ++i)
            QCOMPARE(values[i], double(levels[i]));
        QVERIFY(b.inst.lines().contains("IDN?"));
        controllerForm().TCPSocket->Close();
    }

    void storedRateWithoutTheSearch()
    {
        RelayBench b;
        // "38400": the instrument answers only at that rate.
        store(QStringLiteral("ServerForm"), QStringLiteral("BaudRate"), QStringLiteral("2"));
        b.inst.setInstrumentRate(38400, true);
        QVERIFY(b.start());
        testsupport::RelayClient client;
        QVERIFY(client.connectRetrying(b.port, 10000));
        QCOMPARE(freqExchange(client), QByteArray("0\r0\r92.6e6\r"));
        QCOMPARE(b.com.pty().lineBaud(), 38400);
        QCOMPARE(b.inst.lines(), (QList<QByteArray>{"GET", "FREQ"}));
    }

    // The instrument answers a request of a client that has already left
    // after the next client came: that answer is not the new client's, which
    // hears nothing before its own first request and then its own answer.
    void lateAnswerToALeftClientIsNotRelayed()
    {
        RelayBench b;
        b.inst.addRule({testsupport::FakeInstrument::Mode::Get, "SPAN", false, false, {{1300, "0\r10e6\r"}}, {}});
        QVERIFY(b.start());
        {
            testsupport::RelayClient leaving;
            QVERIFY(leaving.connectRetrying(b.port, 10000));
            leaving.send("GET\r");
            QCOMPARE(leaving.readUntil(2, 3000), QByteArray("0\r"));
            leaving.send("SPAN\r");
            platform::waitMs(100);
            leaving.socket().abort();
        }
        platform::waitMs(300);
        testsupport::RelayClient client;
        QVERIFY(client.connectTo(b.port));
        // The late answer comes about a second later.
        QVERIFY(client.quietFor(2000));
        QCOMPARE(freqExchange(client), QByteArray("0\r0\r92.6e6\r"));
        QVERIFY(client.quietFor(300));
    }

    // A client that comes a second after the last one left is answered as
    // promptly as the first: within the relay's gather of the instrument's
    // answer, plus room for a loaded machine. The clients leave in turn the
    // ways real ones do: after their answer, at once after a request (its
    // answer still to come), with an answer unread (the relay sees a reset),
    // and by dropping the connection.
    void reconnectingClientsAreAnsweredAtOnce()
    {
        constexpr qint64 kGatherMs = 100;
        constexpr qint64 kMarginMs = 600;
        RelayBench b;
        QVERIFY(b.start());
        testsupport::RelayClient first;
        QVERIFY(first.connectRetrying(b.port, 10000));
        QCOMPARE(freqExchange(first), QByteArray("0\r0\r92.6e6\r"));
        first.close();
        for (int i = 0; i < 10; ++i) {
            platform::waitMs(1000);
            testsupport::RelayClient client;
            QVERIFY(client.connectTo(b.port));
            QElapsedTimer t;
            t.start();
            QCOMPARE(freqExchange(client), QByteArray("0\r0\r92.6e6\r"));
            QVERIFY2(t.elapsed() <= kGatherMs + kMarginMs,
                     qPrintable(QStringLiteral("client %1: %2 ms").arg(i + 1).arg(t.elapsed())));
            switch (i % 4) {
            case 0: client.close(); break;
            case 1:
                client.send("cmd\rLOCAL\r");
                client.socket().close();
                break;
            case 2:
                client.send("GET\rFREQ\r");
                platform::waitMs(300);
                client.socket().close();
                break;
            default:
                client.send("GET\rSPAN\r");
                client.socket().abort();
                break;
            }
        }
    }
};

QTEST_MAIN(TstRelayServerBlackbox)
#include "tst_relay_server_blackbox.moc"
