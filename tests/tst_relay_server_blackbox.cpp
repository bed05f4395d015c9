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
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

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

class TstRelayServerBlackbox : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void serverStartsByItselfAndRelays()
    {
        testsupport::TestEnvironment env;
        testsupport::PortMapFixture com(7);
        testsupport::FakeInstrument inst;
        testsupport::PtyPeer peer(com.pty(), inst);
        const quint16 port = testsupport::freeTcpPort();
        store(QStringLiteral("ServerForm"), QStringLiteral("LocalTCPPort"), QString::number(port));
        // The program lists the machine's own ports too; the stored index is
        // the pty's place among them.
        platform::setSystemPortsIncluded(true);
        QStringList ports;
        RS232Ops::EnumerateSerialPorts(ports);
        platform::setSystemPortsIncluded(false);
        QVERIFY(ports.contains(QStringLiteral("COM7")));
        store(QStringLiteral("ServerForm"), QStringLiteral("COMPort"),
              QString::number(ports.indexOf(QStringLiteral("COM7"))));

        RelayProcess relay(platform::settingsFolder());
        QVERIFY(relay.started());
        testsupport::RelayClient client;
        QVERIFY(client.connectRetrying(port, 10000));
        QVERIFY(client.quietFor(300));
        // Nothing reaches the instrument before the client speaks.
        QVERIFY(inst.transcript().isEmpty());

        client.send("GET\r");
        QCOMPARE(client.readUntil(2, 3000), QByteArray("0\r"));
        client.send("TRACEBIN\r");
        QCOMPARE(client.readUntil(2 + 1205, 5000), QByteArray("0\r") + inst.traceBlock(false));
        QCOMPARE(inst.lines(), (QList<QByteArray>{"GET", "TRACEBIN"}));
        client.close();

        // This process's own TCP link: connect, identify, read a trace.
        // The relay listens again once the first client is gone.
        platform::waitMs(300);
        testsupport::MessageBoxRecorder boxes;
        KVX3Variables::Settings = InstrumentSettings{};
        controllerForm().resetState();
        KVXBas::setConnectionWindow(&mainForm());
        KVXBas::setTCPSocket(controllerForm().TCPSocket);
        testsupport::connectThroughTcpDialog(port);
        QVERIFY(controllerForm().isConnected);
        QCOMPARE(KVX3Variables::Settings.CenterFrequency, 92.6e6);
        QVERIFY(boxes.texts().isEmpty());
        KVXBas::InputBuffer.clear();
        QList<double> values;
        QVERIFY(KVXBas::ReadTraceBinary(values, false));
        QCOMPARE(values.size(), 301);
        const QVector<qint32> levels = inst.trace();
        for (int i = 0; i < 301; ++i)
            QCOMPARE(values[i], double(levels[i]));
        QVERIFY(inst.lines().contains("IDN?"));
        controllerForm().TCPSocket->Close();
    }
};

QTEST_MAIN(TstRelayServerBlackbox)
#include "tst_relay_server_blackbox.moc"
