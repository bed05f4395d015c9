// The relay's serial and socket procedures on a pseudo-terminal and loopback.
#include "link/common/RS232Ops.h"
#include "link/common/TCPIPOps.h"
#include "platform/apperror.h"
#include "platform/runtime/VbRuntime.h"
#include "platform/serialcontrol.h"
#include "platform/settingsstore.h"
#include "platform/socketcontrol.h"
#include "platform/waits.h"
#include "tests/support/messageboxrecorder.h"
#include "tests/support/ptypair.h"
#include "tests/support/testenv.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <thread>

using platform::SerialControl;
using platform::SocketControl;
using testsupport::MessageBoxRecorder;
using testsupport::PortMapFixture;

// Each slot builds its own serial or socket controls, so no connection carries over from one test
// to the next. Serial slots run inside a TestEnvironment, and each PortMapFixture(n) gives COMn a
// pseudo-terminal that the test reaches through pty().
class TstPortOps : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The fixtures are made for 5 and then 2, yet the result lists COM2 before COM5, so
    // enumeration orders the map by number. The "kept" entry stays at the front, so the call
    // appends to the given list instead of replacing it.
    void enumeratesTheMapInOrder()
    {
        testsupport::TestEnvironment env;
        PortMapFixture com5(5);
        PortMapFixture com2(2);
        QStringList ports{QStringLiteral("kept")};
        RS232Ops::EnumerateSerialPorts(ports);
        QCOMPARE(ports, (QStringList{"kept", "COM2", "COM5"}));
    }

    // "opens" and "raises" are never both true. A row that raises expects an AppError and no
    // message box; any other failure expects one Critical "Port already opened!" box and a false
    // result.
    void openComPortByName_data()
    {
        QTest::addColumn<QString>("portText");
        QTest::addColumn<QString>("baudText");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("raises");
        QTest::newRow("com3 lower case") << "com3"
                                         << "19200" << true << false;
        QTest::newRow("rate rounded") << "COM3"
                                      << "9600.4" << true << false;
        QTest::newRow("unmapped number") << "COM9"
                                         << "19200" << false << false;
        QTest::newRow("mapped without device") << "COM8"
                                               << "19200" << false << false;
        QTest::newRow("no number") << "COMX"
                                   << "19200" << false << true;
        // 70000 is larger than 65535, the largest 16-bit port number.
        QTest::newRow("16-bit overflow") << "COM70000"
                                         << "19200" << false << true;
        // 9e12 is far above the 32-bit limit of 2147483647, so converting the rate fails.
        QTest::newRow("rate overflow") << "COM3"
                                       << "9e12" << false << true;
    }
    void openComPortByName()
    {
        QFETCH(QString, portText);
        QFETCH(QString, baudText);
        QFETCH(bool, opens);
        QFETCH(bool, raises);
        testsupport::TestEnvironment env;
        PortMapFixture com(3);
        // This entry goes into the settings store under Panelcast/SerialPorts. COM3 comes from the
        // fixture, so COM8 is the one mapped name without a device.
        platform::SaveSetting(QStringLiteral("Panelcast"), QStringLiteral("SerialPorts"), QStringLiteral("COM8"),
                              QStringLiteral("/dev/no-such-tty"));
        MessageBoxRecorder rec;
        SerialControl port;
        if (raises) {
            QVERIFY_THROWS_EXCEPTION(platform::AppError, RS232Ops::OpenComPortByName(port, portText, baudText));
            QVERIFY(rec.boxes().isEmpty());
            return;
        }
        // A failure shows a modal box, so the recorder is scripted to answer it with OK before the
        // call.
        if (!opens)
            rec.answer(platform::MsgAnswer::OK);
        QCOMPARE(RS232Ops::OpenComPortByName(port, portText, baudText), opens);
        QCOMPARE(port.PortOpen(), opens);
        if (!opens) {
            QCOMPARE(rec.texts(), QStringList{"Port already opened!"});
            QCOMPARE(rec.boxes()[0].icon, platform::MsgIcon::Critical);
            return;
        }
        // The pseudo-terminal's line rate must equal the rate text after the same conversion, for
        // example "19200" gives 19200 and "9600.4" gives 9600.
        QCOMPARE(com.pty().lineBaud(), int(vb::ToInt32(vb::Val(baudText)).value_or(0)));
        QCOMPARE(port.Settings(), QString::number(com.pty().lineBaud()) + ",N,8,1");
        // A second open of the same control.
        rec.answer(platform::MsgAnswer::OK);
        // Opening an open control is refused with the same message as a failed open, and the port
        // stays open.
        QVERIFY(!RS232Ops::OpenComPortByName(port, portText, baudText));
        QCOMPARE(rec.texts(), QStringList{"Port already opened!"});
        QVERIFY(port.PortOpen());
        RS232Ops::ClosePortIfOpen(port);
        QVERIFY(!port.PortOpen());
        // The second close finds the port already closed.
        RS232Ops::ClosePortIfOpen(port);
    }

    void readComPort_data()
    {
        QTest::addColumn<bool>("binary");
        QTest::newRow("text") << false;
        QTest::newRow("binary") << true;
    }
    void readComPort()
    {
        QFETCH(bool, binary);
        testsupport::TestEnvironment env;
        PortMapFixture com(3);
        MessageBoxRecorder rec;
        SerialControl port;
        bool flag = binary;

        rec.answer(platform::MsgAnswer::OK);
        // Before any open, the read returns an invalid QVariant and shows exactly one Critical
        // box.
        QVERIFY(!RS232Ops::ReadComPort(port, flag).isValid());
        QCOMPARE(rec.texts(), QStringList{"Not Connected To Port!"});
        QCOMPARE(rec.boxes()[0].icon, platform::MsgIcon::Critical);

        QVERIFY(RS232Ops::OpenComPort(port, 3, 19200));
        QVERIFY(com.pty().write("0\r"));
        // Reading is allowed only while the last comm event is a receive, so the test waits up to
        // 2000 ms for that event first.
        QVERIFY(platform::waitUntil([&] { return port.CommEvent() == SerialControl::comEvReceive; }, 2000));
        // The rest of the answer comes 50 ms later; the gather takes it along.
        std::thread late([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            // The explicit length of 9 keeps the trailing bytes above 0x7f, which check that
            // neither mode drops or alters high bytes.
            com.pty().write(QByteArray("92.6e6\r\x80\xff", 9));
        });
        const QVariant got = RS232Ops::ReadComPort(port, flag);
        late.join();
        // The 2 early bytes plus the 9 late ones give the expected 11 bytes.
        const QByteArray expected("0\r92.6e6\r\x80\xff", 11);
        if (binary) {
            QCOMPARE(got.typeId(), QMetaType::QByteArray);
            QCOMPARE(got.toByteArray(), expected);
        } else {
            QCOMPARE(got.typeId(), QMetaType::QString);
            // The text result goes back through Latin-1, so each received byte must have become
            // exactly one character.
            QCOMPARE(got.toString().toLatin1(), expected);
        }

        // After a send event nothing is read, although data waits.
        RS232Ops::WriteComPort(port, QStringLiteral("GET\r"));
        // The pseudo-terminal read takes up to 4 bytes within 500 ms; the write's bytes must
        // arrive unchanged.
        QCOMPARE(com.pty().read(500, 4), QByteArray("GET\r"));
        QVERIFY(com.pty().write("0\r"));
        // The pause lets the bytes arrive, so an invalid result shows the send event blocking the
        // read, not missing data.
        platform::sleepMs(30);
        QVERIFY(!RS232Ops::ReadComPort(port, flag).isValid());
        QCOMPARE(rec.boxes().size(), 1);
    }

    void socketProceduresGateOnState()
    {
        SocketControl sock;
        // Closed, listening, connecting: nothing is sent, nothing raised.
        TCPIPOps::SendDataIfConnected(sock, QStringLiteral("x"));
        TCPIPOps::SendBytesIfConnected(sock, QByteArray("x"));
        // Port text "0" lets the system choose a free port, which LocalPort then reports.
        TCPIPOps::StartListening(sock, QStringLiteral("0"), QHostAddress(QHostAddress::LocalHost));
        QCOMPARE(sock.State(), SocketControl::sckListening);
        QVERIFY(sock.LocalPort() > 0);
        TCPIPOps::SendDataIfConnected(sock, QStringLiteral("x"));
        TCPIPOps::CloseSocket(sock);
        QCOMPARE(sock.State(), SocketControl::sckClosed);

        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        SocketControl client;
        client.Connect(QStringLiteral("127.0.0.1"), server.serverPort());
        QCOMPARE(client.State(), SocketControl::sckConnecting);
        TCPIPOps::SendDataIfConnected(client, QStringLiteral("early"));
        QVERIFY(platform::waitUntil([&] { return client.State() == SocketControl::sckConnected; }, 2000));
        // The connection may already be queued by the time the client reports connected, so
        // waiting is only a fallback.
        QVERIFY(server.hasPendingConnections() || server.waitForNewConnection(2000));
        std::unique_ptr<QTcpSocket> peer(server.nextPendingConnection());
        TCPIPOps::CloseSocketIfOpen(client);
        QCOMPARE(client.State(), SocketControl::sckConnected);
        TCPIPOps::SendDataIfConnected(client, QStringLiteral("late"));
        QVERIFY(platform::waitUntil([&] { return peer->bytesAvailable() >= 4; }, 2000));
        QCOMPARE(peer->readAll(), QByteArray("late"));  // "early" was dropped

        peer->write("\x01\x80\xff", 3);
        peer->flush();
        QVERIFY(platform::waitUntil([&] { return client.BytesReceived() >= 3; }, 2000));
        bool binary = true;
        // A length of 0 returns all three waiting bytes, and the binary flag makes the result a
        // byte array.
        QCOMPARE(TCPIPOps::ReceiveData(client, 0, binary).toByteArray(), QByteArray("\x01\x80\xff", 3));
        TCPIPOps::CloseSocket(client);
        QCOMPARE(client.State(), SocketControl::sckClosed);
    }

    void acceptConnectionTakesOneClient()
    {
        SocketControl sock;
        TCPIPOps::StartListening(sock, QStringLiteral("0"));
        const quint16 port = quint16(sock.LocalPort());
        int requests = 0;
        // The handler accepts every request it receives, so the count in requests shows how many
        // requests the listening socket raised.
        QObject::connect(&sock, &SocketControl::ConnectionRequest, [&](qint32 id) {
            ++requests;
            TCPIPOps::AcceptConnection(sock, id);
        });
        QTcpSocket first;
        first.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(platform::waitUntil([&] { return sock.State() == SocketControl::sckConnected; }, 2000));
        QTcpSocket second;
        second.connectToHost(QHostAddress::LocalHost, port);
        // The second client is not served: no request reaches the handler, and it ends unconnected
        // within 3000 ms.
        QVERIFY(platform::waitUntil([&] { return second.state() == QAbstractSocket::UnconnectedState; }, 3000));
        QCOMPARE(requests, 1);
        first.write("REMOTE\r");
        first.flush();
        bool binary = false;
        QVERIFY(platform::waitUntil([&] { return sock.BytesReceived() >= 7; }, 2000));
        // With binary false, the 7 received bytes come back as a string.
        QCOMPARE(TCPIPOps::ReceiveData(sock, 7, binary).toString(), QStringLiteral("REMOTE\r"));
    }

    void startListeningRefusesBadPorts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("above 65535") << "70000";
        QTest::newRow("negative") << "-1";
        QTest::newRow("no number") << "abc";
        QTest::newRow("in use") << "";
    }
    void startListeningRefusesBadPorts()
    {
        QFETCH(QString, text);
        QTcpServer taken;
        // A port of 0 takes any free port, and listening on Any makes it unavailable to the socket
        // under test.
        QVERIFY(taken.listen(QHostAddress::Any, 0));
        if (text.isEmpty())
            text = QString::number(taken.serverPort());
        SocketControl sock;
        // Each bad port text raises AppError, and the socket stays closed afterwards.
        QVERIFY_THROWS_EXCEPTION(platform::AppError, TCPIPOps::StartListening(sock, text));
        QCOMPARE(sock.State(), SocketControl::sckClosed);
    }
};

QTEST_MAIN(TstPortOps)
#include "tst_portops.moc"
