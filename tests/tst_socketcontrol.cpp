// The socket control over loopback TCP.
#include "platform/apperror.h"
#include "platform/socketcontrol.h"
#include "platform/waits.h"
#include "tests/support/halfcloseclient.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <memory>
#include <sys/socket.h>

using platform::SocketControl;

namespace {

// Binding port 0 lets the system choose a free port. Closing the server right away leaves a port
// with no listener, so a connect to it is refused.
quint16 closedPort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    const quint16 p = s.serverPort();
    s.close();
    return p;
}

// Counts the events of a control.
struct Events {
    // The lambdas capture this, so the Events must stay in place as long as the control can emit.
    // The tests declare it right after the control.
    explicit Events(SocketControl& s)
    {
        QObject::connect(&s, &SocketControl::DataArrival, [this](qint32 n) { arrivals.append(n); });
        QObject::connect(&s, &SocketControl::CloseEvent, [this] { ++closes; });
    }
    QList<qint32> arrivals;
    int closes = 0;
};

bool waitState(SocketControl& s, int state, int ms = 3000)
{
    // Polls the control's state until it matches or ms runs out; the default is 3 s.
    return platform::waitUntil([&] { return s.State() == state; }, ms);
}

// Connects the control as a client of server; returns the server's end.
std::unique_ptr<QTcpSocket> connectClient(QTcpServer& server, SocketControl& sock)
{
    // Port 0 on loopback. Any failed step returns nullptr, so the caller's QVERIFY(peer) fails.
    if (!server.listen(QHostAddress::LocalHost, 0))
        return nullptr;
    sock.Connect(QStringLiteral("127.0.0.1"), server.serverPort());
    if (!waitState(sock, SocketControl::sckConnected))
        return nullptr;
    // waitState already ran events, so the connection is often pending at this point; otherwise it
    // waits up to 2 s more.
    if (!server.hasPendingConnections() && !server.waitForNewConnection(2000))
        return nullptr;
    // The returned socket is a child of the server. Tests declare the server first, so the
    // unique_ptr deletes the socket before its parent goes.
    return std::unique_ptr<QTcpSocket>(server.nextPendingConnection());
}

}  // namespace

class TstSocketControl : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void refusedConnectLatchesErrorUntilClose()
    {
        SocketControl sock;
        sock.setProtocol(0);
        sock.setRemoteHost(QStringLiteral("127.0.0.1"));
        sock.setRemotePort(closedPort());
        sock.Connect();
        // Connect returns at once in sckConnecting. The refusal comes later, through the event
        // loop.
        QCOMPARE(sock.State(), SocketControl::sckConnecting);
        QVERIFY(waitState(sock, SocketControl::sckError));
        platform::waitMs(100);
        // The error stays latched 100 ms later. SendData throws in this state, and only Close
        // clears it.
        QCOMPARE(sock.State(), SocketControl::sckError);
        QVERIFY_THROWS_EXCEPTION(platform::AppError, sock.SendData(QByteArray("x")));
        sock.Close();
        QCOMPARE(sock.State(), SocketControl::sckClosed);
    }

    void clientSeesDataPeekAndPeerClose()
    {
        QTcpServer server;
        SocketControl sock;
        Events ev(sock);
        std::unique_ptr<QTcpSocket> peer = connectClient(server, sock);
        QVERIFY(peer);

        // Sending: bytes arrive unchanged.
        QByteArray all;
        // All 256 byte values, so any translation of a byte on send would show in the comparison.
        for (int i = 0; i < 256; ++i)
            all.append(char(i));
        sock.SendData(all);
        QVERIFY(platform::waitUntil([&] { return peer->bytesAvailable() >= 256; }, 2000));
        QCOMPARE(peer->readAll(), all);

        // Peek leaves the bytes; a later GetData returns them and more.
        peer->write("0\r");
        peer->flush();
        QVERIFY(platform::waitUntil([&] { return !ev.arrivals.isEmpty(); }, 2000));
        QCOMPARE(sock.PeekData(), QByteArray("0\r"));
        peer->write("92.6e6\r");
        peer->waitForBytesWritten(1000);
        // sleepMs lets the second write arrive without running the event loop, so no new
        // DataArrival can fire before the peek.
        platform::sleepMs(30);
        // No event runs inside the poll of PeekData/GetData.
        const int arrivalsBefore = int(ev.arrivals.size());
        // PeekData reads the newly arrived bytes straight from the socket and keeps them, without
        // raising DataArrival.
        QCOMPARE(sock.PeekData(), QByteArray("0\r92.6e6\r"));
        QCOMPARE(int(ev.arrivals.size()), arrivalsBefore);
        QCOMPARE(sock.GetText(), QStringLiteral("0\r92.6e6\r"));
        // GetText took everything, so GetData now returns an empty array instead of throwing.
        QCOMPARE(sock.GetData(), QByteArray());

        // The peer writes and closes: 8, one Close event, never 9; the
        // unread bytes stay readable.
        peer->write("last");
        peer->flush();
        peer->disconnectFromHost();
        QVERIFY(waitState(sock, SocketControl::sckClosing));
        platform::waitMs(100);
        QCOMPARE(sock.State(), SocketControl::sckClosing);
        QCOMPARE(ev.closes, 1);
        // The first GetData after the close returns the leftover bytes; the second throws, since
        // nothing is left and the peer is gone.
        QCOMPARE(sock.GetData(), QByteArray("last"));
        QVERIFY_THROWS_EXCEPTION(platform::AppError, sock.GetData());
        QVERIFY_THROWS_EXCEPTION(platform::AppError, sock.SendData(QByteArray("x")));
        sock.Close();
        QCOMPARE(sock.State(), SocketControl::sckClosed);
        // The control's own Close raises no second Close event.
        QCOMPARE(ev.closes, 1);
    }

    // Bytes and the peer's close read without the event loop: the bytes
    // come whole and in order, the close is seen in the same read, and it is
    // raised once, when events run.
    void dataThenCloseReadWithoutEvents()
    {
        QTcpServer server;
        SocketControl sock;
        Events ev(sock);
        std::unique_ptr<QTcpSocket> peer = connectClient(server, sock);
        QVERIFY(peer);
        QByteArray big;
        for (int i = 0; i < 200000; ++i)
            big.append(char('a' + i % 26));
        peer->write("0\r");
        peer->waitForBytesWritten(1000);
        platform::sleepMs(30);
        QCOMPARE(sock.PeekData(), QByteArray("0\r"));
        peer->write(big);
        peer->disconnectFromHost();
        QByteArray got;
        // Up to 200 rounds of about 15 ms, so about 3 s in all, collecting with GetData alone
        // until all 200002 bytes are in.
        for (int i = 0; i < 200 && got.size() < big.size() + 2; ++i) {
            peer->waitForBytesWritten(10);
            platform::sleepMs(5);
            got += sock.GetData();
        }
        QCOMPARE(got, QByteArray("0\r") + big);
        if (peer->state() != QAbstractSocket::UnconnectedState)
            QVERIFY(peer->waitForDisconnected(2000));
        platform::sleepMs(30);
        // The close was seen while reading, so GetData throws and the state is sckClosing. The
        // Close event still waits for the event loop.
        QVERIFY_THROWS_EXCEPTION(platform::AppError, sock.GetData());
        QCOMPARE(sock.State(), SocketControl::sckClosing);
        QCOMPARE(ev.closes, 0);
        platform::waitMs(50);
        // Running events for 50 ms delivers the deferred Close event, exactly once.
        QCOMPARE(ev.closes, 1);
    }

    // A client that sends its request and ends its sending side still
    // reads: the request is answered, and the Close event comes after the
    // answer, also when the handler pumps events before it sends (the
    // peer's end is then read meanwhile) and when the answer is more than
    // the system takes at once.
    void halfClosingClientIsAnswered_data()
    {
        QTest::addColumn<bool>("pumpBeforeAnswer");
        QTest::addColumn<int>("answerSize");
        QTest::newRow("short answer") << false << 2;
        QTest::newRow("handler pumps events") << true << 2;
        // 8 MiB is more than a single send takes, so part of the answer has to drain after
        // SendData returns.
        QTest::newRow("answer beyond the send buffer") << false << 8 * 1024 * 1024;
    }

    void halfClosingClientIsAnswered()
    {
        QFETCH(bool, pumpBeforeAnswer);
        QFETCH(int, answerSize);
        SocketControl sock;
        sock.setLocalPort(0);
        sock.Listen(QHostAddress(QHostAddress::LocalHost));
        // The handler closes the listener and accepts on the same control, so the control turns
        // from listener into connection.
        QObject::connect(&sock, &SocketControl::ConnectionRequest, [&](qint32 id) {
            sock.Close();
            sock.Accept(id);
        });
        QByteArray answer("0\r");
        // After "0\r", filler bytes cycle modulo 251 up to answerSize. For the short rows, the
        // answer is just "0\r".
        while (answer.size() < answerSize)
            answer.append(char(answer.size() % 251));
        QStringList events;
        QObject::connect(&sock, &SocketControl::DataArrival, [&](qint32) {
            const QByteArray got = sock.GetData();
            if (pumpBeforeAnswer)
                platform::waitMs(100);
            events.append(QStringLiteral("data %1 in state %2").arg(QString::fromLatin1(got)).arg(sock.State()));
            sock.SendData(answer);
            events.append(QStringLiteral("sent"));
        });
        QObject::connect(&sock, &SocketControl::CloseEvent, [&] {
            events.append(QStringLiteral("close in state %1").arg(sock.State()));
            // A big answer still drains; the test closes once it is read.
            if (answerSize <= 2)
                sock.Close();
        });

        testsupport::HalfCloseClient client;
        QVERIFY(client.connectTo(quint16(sock.LocalPort())));
        QVERIFY(client.sendAndEnd("TRACEBIN\r"));
        if (answerSize > 2) {
            QVERIFY(client.readAtLeast(answer.size(), 10000));
            sock.Close();
        }
        QVERIFY(client.readToEnd(10000));
        QVERIFY(client.received() == answer);
        // State 7 while the request is read, then the send, then the close in state 8, after the
        // answer in every row.
        const QStringList expected = {QStringLiteral("data TRACEBIN\r in state 7"), QStringLiteral("sent"),
                                      QStringLiteral("close in state 8")};
        QCOMPARE(events, expected);
    }

    // More than the system takes at once, then more: all of it arrives, in
    // order.
    void bigSendsKeepTheirOrder()
    {
        QTcpServer server;
        SocketControl sock;
        std::unique_ptr<QTcpSocket> peer = connectClient(server, sock);
        QVERIFY(peer);
        QByteArray big;
        // 251 does not divide any power of two, so a chunk that was dropped, repeated or moved by
        // a power-of-two size would change the bytes at that spot.
        for (int i = 0; i < 8 * 1024 * 1024; ++i)
            big.append(char(i % 251));
        sock.SendData(big);
        sock.SendData(QByteArray("tail\r"));
        QByteArray got;
        // Each poll drains whatever has arrived into got, until the 8 MiB and the 5-byte tail are
        // all in.
        QVERIFY(platform::waitUntil(
            [&] {
                got += peer->readAll();
                return got.size() >= big.size() + 5;
            },
            10000));
        QCOMPARE(got.size(), big.size() + 5);
        QVERIFY(got == big + "tail\r");
    }

    void ownCloseRaisesNoCloseEvent()
    {
        QTcpServer server;
        SocketControl sock;
        Events ev(sock);
        std::unique_ptr<QTcpSocket> peer = connectClient(server, sock);
        QVERIFY(peer);
        // The peer sees the close and events run for 50 ms, yet the control raises no Close event
        // for its own Close.
        sock.Close();
        QVERIFY(platform::waitUntil([&] { return peer->state() == QAbstractSocket::UnconnectedState; }, 2000));
        platform::waitMs(50);
        QCOMPARE(ev.closes, 0);
        QCOMPARE(sock.State(), SocketControl::sckClosed);
    }

    void listenAcceptOnSameControlAndRelisten()
    {
        SocketControl sock;
        Events ev(sock);
        sock.setLocalPort(0);
        // Port 0 lets the system choose; LocalPort then reports the real port.
        sock.Listen();
        QCOMPARE(sock.State(), SocketControl::sckListening);
        const int port = sock.LocalPort();
        QVERIFY(port > 0);
        // A listening control cannot send.
        QVERIFY_THROWS_EXCEPTION(platform::AppError, sock.SendData(QByteArray("x")));

        QList<int> requests;
        QString requesterIp;
        int requesterPort = 0;
        QObject::connect(&sock, &SocketControl::ConnectionRequest, [&](qint32 id) {
            requests.append(id);
            // RemoteHostIP and RemotePort already describe the requester inside the request,
            // before Accept is called.
            requesterIp = sock.RemoteHostIP();
            requesterPort = sock.RemotePort();
            if (sock.State() != SocketControl::sckClosed)
                sock.Close();
            sock.Accept(id);
        });

        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, quint16(port));
        QVERIFY(client.waitForConnected(2000));
        QVERIFY(waitState(sock, SocketControl::sckConnected));
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requesterIp, QStringLiteral("127.0.0.1"));
        QCOMPARE(requesterPort, int(client.localPort()));
        QCOMPARE(sock.RemotePort(), int(client.localPort()));

        // Data both ways.
        client.write("GET\r");
        client.flush();
        QVERIFY(platform::waitUntil([&] { return !ev.arrivals.isEmpty(); }, 2000));
        QCOMPARE(sock.GetData(), QByteArray("GET\r"));
        sock.SendData(QStringLiteral("0\r"));
        QVERIFY(platform::waitUntil([&] { return client.bytesAvailable() >= 2; }, 2000));
        QCOMPARE(client.readAll(), QByteArray("0\r"));

        // A second client finds nobody listening.
        QTcpSocket second;
        // The handler closed the listener, so the second client is not taken and ends up
        // unconnected without a second request.
        second.connectToHost(QHostAddress::LocalHost, quint16(port));
        QVERIFY(platform::waitUntil([&] { return second.state() == QAbstractSocket::UnconnectedState; }, 3000));
        QCOMPARE(requests.size(), 1);
        QCOMPARE(sock.State(), SocketControl::sckConnected);

        // The client leaves; listening on the same port works at once.
        client.disconnectFromHost();
        QVERIFY(waitState(sock, SocketControl::sckClosing));
        QVERIFY(platform::waitUntil([&] { return ev.closes == 1; }, 2000));
        // After Close the same port can be listened on again at once, and LocalPort still reports
        // it.
        sock.Close();
        sock.setLocalPort(port);
        sock.Listen();
        QCOMPARE(sock.State(), SocketControl::sckListening);
        QCOMPARE(sock.LocalPort(), port);
    }

    void requestNotAcceptedIsClosedAndListenerStays()
    {
        SocketControl sock;
        sock.setLocalPort(0);
        sock.Listen(QHostAddress(QHostAddress::LocalHost));
        int requests = 0;
        // The handler never calls Accept, so the control closes the pending connection and keeps
        // listening.
        QObject::connect(&sock, &SocketControl::ConnectionRequest, [&](qint32) { ++requests; });
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, quint16(sock.LocalPort()));
        QVERIFY(platform::waitUntil([&] { return requests == 1; }, 2000));
        QVERIFY(platform::waitUntil([&] { return client.state() == QAbstractSocket::UnconnectedState; }, 2000));
        QCOMPARE(sock.State(), SocketControl::sckListening);
    }

    void listenOnUsedPortRaises()
    {
        QTcpServer taken;
        QVERIFY(taken.listen(QHostAddress::Any, 0));
        SocketControl sock;
        sock.setLocalPort(taken.serverPort());
        // Listen has to throw here; reaching QFAIL means it returned normally. After the failure
        // the control stays closed.
        try {
            sock.Listen();
            QFAIL("no failure");
        } catch (const platform::AppError& f) {
            QCOMPARE(f.number(), 10048);
        }
        QCOMPARE(sock.State(), SocketControl::sckClosed);
    }

    void localNamesAreFilled()
    {
        SocketControl sock;
        // Both names are filled in on a fresh control, without Listen or Connect.
        QVERIFY(!sock.LocalIP().isEmpty());
        QVERIFY(!sock.LocalHostName().isEmpty());
    }
};

QTEST_MAIN(TstSocketControl)
#include "tst_socketcontrol.moc"
