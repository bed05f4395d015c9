// Echobench's TCP listener end to end with real loopback clients, its
// listen failures, and the network information tables.
#include "echobench/EchobenchMain.h"
#include "echobench/Parser.h"
#include "echobench/TCPConnectionForm.h"
#include "echobench/modNetwork.h"
#include "echobench/readNetwork.h"
#include "link/common/WireContract.h"
#include "platform/waits.h"
#include "tests/support/echobenchclient.h"
#include "tests/support/halfcloseclient.h"
#include "tests/support/messageboxrecorder.h"
#include "tests/support/testenv.h"
#include "tests/support/textruns.h"
#include "tests/support/tracedatfixture.h"

#include <QAction>
#include <QGroupBox>
#include <QHostInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>
#include <QTextEdit>

using echobench::EchobenchMain;
using platform::MsgAnswer;
using platform::MsgIcon;
using testsupport::EchobenchClient;
using testsupport::TextRun;

namespace {

// Starts listening on "0" and returns the port the window shows.
quint16 listenOnAnyPort(EchobenchMain& w)
{
    // The link mode is set before ListenButton_Click so the click starts a TCP/IP listener. The
    // text "0" lets the system choose any free port, so the port the test uses is the one read
    // back from the window by shownPort.
    w.ConnectionMode = EchobenchMain::TCPIP;
    w.TCPForm().LocalPortTextBox->setText(QStringLiteral("0"));
    w.TCPForm().ListenButton_Click();
    return testsupport::shownPort(w);
}

// The runs of the last n paragraphs of the log.
QList<TextRun> lastRuns(const EchobenchMain& w, int paragraphs)
{
    // Walks back from the last run, counting runs that are a bare "\n" break, and stops at the
    // (paragraphs + 1)-th break from the end. Example, runs [A, \n, B, \n] and paragraphs 1: i
    // goes 3 (breaks 1), 2, 1 (breaks 2), the loop stops and mid(2) gives [B, \n]. With an empty
    // log the loop never runs and the result is empty.
    const auto runs = testsupport::textRuns(*w.listReceive->document());
    int breaks = 0;
    qsizetype i = runs.size();
    while (i > 0 && breaks <= paragraphs) {
        --i;
        if (runs[i].text == QLatin1String("\n"))
            ++breaks;
    }
    return runs.mid(i + 1);
}

}  // namespace

// Runs the TCP tests against a real EchobenchMain and real loopback sockets. Fakes that a test
// installs in readNetwork or modNetwork are reset to {} before that test ends.
class TstEchobenchTcp : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listenerAnswersClientsOverLoopback()
    {
        // TRACE.DAT is written into the program folder so that TRACEBIN has a known block to
        // answer with.
        testsupport::TestEnvironment env;
        testsupport::MessageBoxRecorder rec;  // no box may come
        const auto fixture = testsupport::makeTraceDatFixture();
        env.writeProgramFile(QStringLiteral("TRACE.DAT"), fixture.block);

        EchobenchMain w;
        const quint16 port = listenOnAnyPort(w);
        QVERIFY(port != 0);
        // The title shows the typed port text "0", not the bound port, followed by the local host
        // name.
        QCOMPARE(w.windowTitle(), QStringLiteral("Echobench TCP/IP: 0: ") + QHostInfo::localHostName());
        QVERIFY(w.isConnected);
        QVERIFY(!w.dialFrame->isVisibleTo(&w) && w.frmLocalNet->isVisibleTo(&w));
        // Listening hides the TCP form and swaps the dial frame for the local network frame.
        QVERIFY(w.TCPForm().isHidden());

        EchobenchClient client(w);
        QVERIFY(client.connectTo(port));
        // The remote boxes are filled once the window has taken the connection. The port box shows
        // the client's own port, so it differs on each run.
        QVERIFY(platform::waitUntil([&] { return w.txtRemoteNetIP->text() == QLatin1String("127.0.0.1"); }, 5000));
        QCOMPARE(w.txtRemoteNetPort->text(), QString::number(client.socket().localPort()));

        // Every answer starts with the status line "0\r". A bare CR gets only that line.
        QVERIFY(client.send("\r"));
        QVERIFY(client.expect("0\r"));
        QVERIFY(client.send("IDN?\r"));
        QVERIFY(client.expect(QByteArray("0\r") + WireContract::MAKER + " PanelcastEcho Program, 1,1\r"));
        QVERIFY(client.send("TRACEBIN\r"));
        QVERIFY(client.expect(QByteArray("0\r") + fixture.block));
        // A command that holds a byte above 0x7F gets Parser::BaudRateErrorText instead of a
        // status line.
        QVERIFY(client.send("FREQ\xB0\r"));
        QVERIFY(client.expect(echobench::Parser::BaudRateErrorText()));

        // The command is logged in upper case ("GET") while txtReceive keeps the raw bytes
        // "get\r".
        QVERIFY(client.send("get\r"));
        QVERIFY(client.expect("0\r"));
        // Five paragraphs are expected: the bold "Received:" heading, the command, the bold
        // "Sent:" heading, the answer, and a closing " " paragraph. Each CR shows as a "<CR> " run
        // with the second flag set and the colour of its text. Break runs carry no colour.
        const QList<TextRun> getLog = {
            {QStringLiteral("Received:"), true, false, QColor(0, 0, 0)},
            {QStringLiteral("\n"), false, false, QColor()},
            {QStringLiteral("GET"), false, false, QColor(0, 0, 0)},
            {QStringLiteral("<CR> "), false, true, QColor(0, 0, 0)},
            {QStringLiteral("\n"), false, false, QColor()},
            {QStringLiteral("Sent:"), true, false, QColor(0, 0, 0)},
            {QStringLiteral("\n"), false, false, QColor()},
            {QStringLiteral("0"), false, false, QColor(0, 0, 0)},
            {QStringLiteral("<CR> "), false, true, QColor(0, 0, 0)},
            {QStringLiteral("\n"), false, false, QColor()},
            {QStringLiteral(" "), false, false, QColor(0, 0, 0)},
            {QStringLiteral("\n"), false, false, QColor()},
        };
        // lastRuns(w, 5) returns exactly these five paragraphs with their breaks, which is 12
        // runs.
        QVERIFY2(lastRuns(w, 5) == getLog, qPrintable(testsupport::describeRuns(lastRuns(w, 5))));
        QCOMPARE(w.txtReceive->text(), QStringLiteral("get\r"));

        // No answer: nothing arrives before the answer to the next CR.
        QVERIFY(client.send("PWR\r"));
        // For PWR the log gets a "Sent:" heading followed by an empty paragraph, and nothing is
        // written to the socket.
        QVERIFY(w.listReceive->toPlainText().endsWith(QStringLiteral("PWR<CR> \nSent:\n\n \n")));
        // The next CR gets only "0\r", which shows that nothing from PWR was still pending.
        QVERIFY(client.send("\r"));
        QVERIFY(client.expect("0\r"));

        // Manual send reaches the client and is logged.
        w.txtSend->setText(QStringLiteral("IDN?"));
        w.cmdSend_Click();
        // A manual send adds a CR to the text of txtSend before writing it to the client.
        QVERIFY(client.expect("IDN?\r"));
        // The heading of a manual send is "Sent: " with a trailing space. The heading used for
        // answers is "Sent:" without one.
        const QList<TextRun> manual = {
            {QStringLiteral("Sent: "), true, false, QColor(0, 0, 0)},
            {QStringLiteral("\n"), false, false, QColor()},
            {QStringLiteral("IDN?"), false, false, QColor(0, 0, 0)},
            {QStringLiteral("<CR> "), false, true, QColor(0, 0, 0)},
            {QStringLiteral("\n"), false, false, QColor()},
        };
        QVERIFY2(lastRuns(w, 2) == manual, qPrintable(testsupport::describeRuns(lastRuns(w, 2))));

        // One client at a time.
        QVERIFY(client.refusedAt(port));

        // After the client leaves, Echobench listens again by itself, on a
        // new port since the box says "0".
        client.close();
        // When the client closes, a new listener starts without any click. Because the box says
        // "0", it binds a different free port, and the test waits until the shown port changes.
        QVERIFY(platform::waitUntil([&] { return testsupport::shownPort(w) != port; }, 5000));
        const quint16 second = testsupport::shownPort(w);
        QVERIFY(second != 0);
        QVERIFY(w.isConnected);

        // Listening without a client: the manual send writes nothing.
        const QString logBefore = w.listReceive->toPlainText();
        w.cmdSend_Click();
        QCOMPARE(w.listReceive->toPlainText(), logBefore);

        // The second client runs through the same command handling as the first. FREQ answers with
        // two lines.
        EchobenchClient again(w);
        QVERIFY(again.connectTo(second));
        QVERIFY(again.send("FREQ\r"));
        QVERIFY(again.expect("0\r92.6e6\r"));

        // Disconnect: nobody gets in any more.
        w.ConnectionDisconnect_Click();
        QCOMPARE(w.windowTitle(), QStringLiteral("Echobench v1.0.0"));
        QVERIFY(!w.isConnected);
        QVERIFY(w.dialFrame->isVisibleTo(&w) && !w.frmLocalNet->isVisibleTo(&w));
        QVERIFY(!w.ConnectionDisconnect->isEnabled());
        // Disconnect also closes the connected client's socket from Echobench's side, and the port
        // then refuses new connections.
        QVERIFY(platform::waitUntil([&] { return again.socket().state() == QAbstractSocket::UnconnectedState; }, 5000));
        QVERIFY(again.refusedAt(second));
        // A box anywhere in this session would have been recorded, so an empty list shows none was
        // raised.
        QVERIFY(rec.boxes().isEmpty());
    }

    // A client that sends one command and ends its sending side (as
    // `printf 'TRACEBIN\r' | socat - TCP:...` does) gets the whole answer,
    // then the close; Echobench then listens again.
    void halfClosingClientGetsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<bool>("traceAnswer");
        QTest::newRow("TRACEBIN") << QByteArray("TRACEBIN\r") << true;
        QTest::newRow("IDN?") << QByteArray("IDN?\r") << false;
    }

    // Checks that a client which writes one command and then ends its sending side still gets the
    // whole answer, that the connection then closes, and that a new listener starts on another
    // port.
    void halfClosingClientGetsTheAnswer()
    {
        QFETCH(QByteArray, command);
        QFETCH(bool, traceAnswer);
        testsupport::TestEnvironment env;
        testsupport::MessageBoxRecorder rec;  // no box may come
        const auto fixture = testsupport::makeTraceDatFixture();
        env.writeProgramFile(QStringLiteral("TRACE.DAT"), fixture.block);
        EchobenchMain w;
        const quint16 port = listenOnAnyPort(w);
        QVERIFY(port != 0);

        testsupport::HalfCloseClient client;
        QVERIFY(client.connectTo(port));
        // sendAndEnd writes the command and shuts down the write side. readToEnd then reads until
        // Echobench closes the socket or 5 s pass.
        QVERIFY(client.sendAndEnd(command));
        QVERIFY(client.readToEnd(5000));
        const QByteArray identity = QByteArray(WireContract::MAKER) + " PanelcastEcho Program, 1,1\r";
        // The answer is the status line followed by either the TRACE.DAT block or the identity
        // line.
        const QByteArray answer = QByteArray("0\r") + (traceAnswer ? fixture.block : identity);
        QCOMPARE(client.received(), answer);
        QVERIFY(w.listReceive->toPlainText().contains(QStringLiteral("Sent:")));
        QVERIFY(platform::waitUntil([&] { return testsupport::shownPort(w) != port; }, 5000));
        QVERIFY(testsupport::shownPort(w) != 0);
        QVERIFY(rec.boxes().isEmpty());
    }

    // Exits while a client is connected and checks that the client receives no bytes from the
    // close.
    void closeWithClientSendsNothing()
    {
        testsupport::TestEnvironment env;
        testsupport::MessageBoxRecorder rec;
        rec.answer(MsgAnswer::Yes);
        EchobenchMain w;
        QList<int> exits;
        w.setExitHandler([&exits](int code) { exits.append(code); });
        const quint16 port = listenOnAnyPort(w);
        EchobenchClient client(w);
        QVERIFY(client.connectTo(port));
        // The remote IP box being filled shows that the window has taken the client before Exit is
        // clicked.
        QVERIFY(platform::waitUntil([&] { return !w.txtRemoteNetIP->text().isEmpty(); }, 5000));
        w.FileExit_Click();
        QCOMPARE(exits, QList<int>{0});
        // The 100 ms wait gives any bytes sent on close time to arrive. The zero-timeout
        // waitForReadyRead then pulls in whatever has arrived without blocking.
        platform::waitMs(100);
        client.socket().waitForReadyRead(0);
        QVERIFY(client.socket().readAll().isEmpty());
    }

    // Non-numeric text gets a box with no icon. Out-of-range, negative and in-use ports get an
    // Exclamation box, whose text is only checked to be non-empty.
    void listenFailuresKeepTheLinkChoice_data()
    {
        QTest::addColumn<QString>("portText");
        QTest::addColumn<int>("icon");
        QTest::newRow("letters") << "abc" << int(MsgIcon::None);
        QTest::newRow("out of range") << "70000" << int(MsgIcon::Exclamation);
        QTest::newRow("negative") << "-1" << int(MsgIcon::Exclamation);
        QTest::newRow("port in use") << "busy" << int(MsgIcon::Exclamation);
    }
    void listenFailuresKeepTheLinkChoice()
    {
        QFETCH(QString, portText);
        QFETCH(int, icon);
        testsupport::TestEnvironment env;
        testsupport::MessageBoxRecorder rec;
        rec.answer(MsgAnswer::OK);
        QTcpServer other;
        // Another QTcpServer takes a free port first, and its number becomes the text, so
        // Echobench's listen collides with it.
        if (portText == QLatin1String("busy")) {
            QVERIFY(other.listen(QHostAddress::Any, 0));
            portText = QString::number(other.serverPort());
        }
        EchobenchMain w;
        w.TCPForm().LocalPortTextBox->setText(portText);
        w.TCPForm().ListenButton_Click();
        // Each failure raises exactly one box, and the window stays in the link choice layout and
        // unconnected.
        QCOMPARE(rec.boxes().size(), 1);
        QCOMPARE(int(rec.boxes()[0].icon), icon);
        if (icon == int(MsgIcon::None))
            QCOMPARE(rec.boxes()[0].text, QStringLiteral("Please enter a valid TCP port!"));
        else
            QVERIFY(!rec.boxes()[0].text.isEmpty());
        QVERIFY(!w.isConnected);
        QCOMPARE(w.windowTitle(), QStringLiteral("Echobench v1.1.0"));
        QVERIFY(w.cmdTCP->isVisibleTo(&w) && !w.frmLocalNet->isVisibleTo(&w));
    }

    void defaultPortAndWindowTexts()
    {
        testsupport::TestEnvironment env;
        EchobenchMain w;
        QCOMPARE(w.TCPForm().windowTitle(), QStringLiteral("TCP/IP Connection"));
        QCOMPARE(w.TCPForm().LocalPortTextBox->text(), QStringLiteral("1177"));
        QCOMPARE(w.TCPForm().localHostNameTextBox->text(), QHostInfo::localHostName());
    }

    void hardwareAddressText()
    {
        // Each byte is written in upper-case hex without leading zeros, and the bytes are joined
        // by '-'. Example: 00 50 56 C0 00 08 gives 0-50-56-C0-0-8, and the single byte 0a gives A.
        QCOMPARE(echobench::readNetwork::HardwareAddressText(QByteArray::fromHex("005056c00008")),
                 QStringLiteral("0-50-56-C0-0-8"));
        QCOMPARE(echobench::readNetwork::HardwareAddressText(QByteArray::fromHex("0a")), QStringLiteral("A"));
    }

    void networkParameters_data()
    {
        QTest::addColumn<bool>("withAdapter");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        // The names are passed to ReadNetworkParam as they stand. The lower-case "subnetmask" and
        // the unknown "foo" give an empty string, while "subnetMask" gives the mask.
        const QStringList names = {"hostName",          "netBiosScopeId",      "adapterDescription", "physicalAddress",
                                   "ipAdress",          "subnetMask",          "defaultGateWay",     "dhcpServer",
                                   "primaryWinsServer", "secondaryWinsServer", "subnetmask",         "foo"};
        const QStringList values = {
            "bench-pc", "", "eth0", "0-50-56-C0-0-8", "192.168.1.20", "255.255.255.0", "192.168.1.1", "", "",
            "",         "", ""};
        for (int i = 0; i < names.size(); ++i) {
            QTest::newRow(qPrintable(names[i])) << true << names[i] << values[i];
            // Without an adapter every name, hostName included, is expected to read "232".
            QTest::newRow(qPrintable("no adapter " + names[i])) << false << names[i] << QStringLiteral("232");
        }
    }
    void networkParameters()
    {
        QFETCH(bool, withAdapter);
        QFETCH(QString, name);
        QFETCH(QString, value);
        // The snapshot source is replaced so the result does not depend on the machine. The source
        // is reset to {} before the QCOMPARE, so a failed compare, which returns early, cannot
        // leave the fake in place for later rows.
        echobench::readNetwork::setNetworkSource([withAdapter] {
            echobench::readNetwork::NetworkSnapshot s;
            s.hostName = QStringLiteral("bench-pc");
            if (withAdapter)
                s.adapters.append({QStringLiteral("eth0"), QByteArray::fromHex("005056c00008"),
                                   QStringLiteral("192.168.1.20"), QStringLiteral("255.255.255.0"),
                                   QStringLiteral("192.168.1.1")});
            return s;
        });
        const QString got = echobench::readNetwork::ReadNetworkParam(name);
        echobench::readNetwork::setNetworkSource({});
        QCOMPARE(got, value);
    }

    void gatewayFromRoutingTable()
    {
        // The table has one header row and hex addresses with the low byte first. Of the eth0
        // rows, the one with destination 00000000 holds the default gateway: 0101A8C0 read
        // backwards is C0 A8 01 01, which is 192.168.1.1. The wlan0 row belongs to another
        // interface. The extra spaces in "Gateway " and " FE01A8C0" are part of the input the test
        // expects to be handled.
        const QByteArray table = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\n"
                                 "eth0\t0001A8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\n"
                                 "wlan0\t00000000\t FE01A8C0\t0003\t0\t0\t600\t00000000\n"
                                 "eth0\t00000000\t0101A8C0\t0003\t0\t0\t100\t00000000\n";
        QCOMPARE(echobench::readNetwork::DefaultGatewayFromRouteTable(table, QStringLiteral("eth0")),
                 QStringLiteral("192.168.1.1"));
        // An interface with no row gives an empty string.
        QCOMPARE(echobench::readNetwork::DefaultGatewayFromRouteTable(table, QStringLiteral("eth1")), QString());
    }

    void netErrorTexts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("5") << 5 << "Access Denied!";
        QTest::newRow("1326") << 1326 << QString::fromUtf16(u"Sie besitzen nicht die Berechtigungen dafür");
        QTest::newRow("1722") << 1722 << "Server not accessible!";
        QTest::newRow("6118") << 6118 << "The list of servers for this workgroup is not currently available";
        // A code without a text of its own gets the generic "Error Nr. (n) !" form.
        QTest::newRow("53") << 53 << "Error Nr. (53) !";
    }
    void netErrorTexts()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        // With true the text is only returned. Without it the text is shown in a Critical box
        // titled "Net Error" and the call returns an empty string.
        QCOMPARE(echobench::modNetwork::NetErrorText(code, true), text);
        testsupport::MessageBoxRecorder rec;
        rec.answer(MsgAnswer::OK);
        QCOMPARE(echobench::modNetwork::NetErrorText(code), QString());
        QCOMPARE(rec.boxes().size(), 1);
        QCOMPARE(rec.boxes()[0].text, text);
        QCOMPARE(rec.boxes()[0].icon, MsgIcon::Critical);
        QCOMPARE(rec.boxes()[0].title, QStringLiteral("Net Error"));
    }

    void serverListReportsLinuxFailure()
    {
        testsupport::TestEnvironment env;
        testsupport::MessageBoxRecorder rec;
        rec.answer(MsgAnswer::OK);
        EchobenchMain w;
        w.TCPForm().listComputers->addItem(QStringLiteral("stale"));
        // On this platform enumeration fails with the 6118 text, and the stale entry is removed
        // from the list.
        w.TCPForm().cmdEnumServers_Click();
        QCOMPARE(rec.texts(),
                 QStringList{QStringLiteral("The list of servers for this workgroup is not currently available")});
        QCOMPARE(w.TCPForm().listComputers->count(), 0);
    }

    void serverListTakesEveryCall()
    {
        testsupport::TestEnvironment env;
        int calls = 0;
        // The fake answers only level 101 with type 0xFFFFFFFF. The first call returns kMoreData
        // with ALPHA and the second returns 0 with BETA (calls is incremented before the entry is
        // picked). Both names in the list show that cmdEnumServers_Click calls again while more
        // data is reported.
        echobench::modNetwork::setServerEnumerator([&calls](int level, quint32 type) {
            echobench::modNetwork::EnumCallResult r;
            if (level != 101 || type != 0xFFFFFFFFu)
                return r;
            r.status = calls++ == 0 ? echobench::modNetwork::kMoreData : 0;
            r.entries.append({500, calls == 1 ? QStringLiteral("ALPHA") : QStringLiteral("BETA"), 10, 0, 3, {}});
            return r;
        });
        EchobenchMain w;
        w.TCPForm().cmdEnumServers_Click();
        echobench::modNetwork::setServerEnumerator({});
        QCOMPARE(w.TCPForm().listComputers->count(), 2);
        QCOMPARE(w.TCPForm().listComputers->item(0)->text(), QStringLiteral("ALPHA"));
        QCOMPARE(w.TCPForm().listComputers->item(1)->text(), QStringLiteral("BETA"));
    }

    void serverNameBytes()
    {
        // A name is encoded as UTF-16LE with a "\\\\" prefix added when absent, plus a two-byte
        // zero terminator, so "PC" and "\\\\PC" both give 10 bytes. An empty name gives only the
        // terminator, without a prefix.
        QCOMPARE(echobench::modNetwork::ServerNameToBytes(QString()), QByteArray(2, '\0'));
        QCOMPARE(echobench::modNetwork::ServerNameToBytes(QStringLiteral("PC")), QByteArray("\\\0\\\0P\0C\0\0\0", 10));
        QCOMPARE(echobench::modNetwork::ServerNameToBytes(QStringLiteral("\\\\PC")),
                 QByteArray("\\\0\\\0P\0C\0\0\0", 10));
        // A null pointer gives an empty string.
        QCOMPARE(echobench::modNetwork::PtrToStringW(nullptr), QString());
        QCOMPARE(echobench::modNetwork::PtrToStringW(u"ab"), QStringLiteral("ab"));
    }
};

QTEST_MAIN(TstEchobenchTcp)
#include "tst_echobench_tcp.moc"
