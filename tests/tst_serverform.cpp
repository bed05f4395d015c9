// The relay server window against the fake instrument on a pseudo-terminal
// and TCP clients on loopback: starting, the rate search, relaying both ways
// byte for byte, the client allow-list and listening address, closing, the
// socket watchdog and F1.
#include "link/ServerForm.h"
#include "platform/forminstance.h"
#include "platform/keycodes.h"
#include "platform/serialcontrol.h"
#include "platform/settingsstore.h"
#include "platform/socketcontrol.h"
#include "platform/timerlib.h"
#include "platform/waits.h"
#include "services/HelpContextIds.h"
#include "tests/support/fakeinstrument.h"
#include "tests/support/messageboxrecorder.h"
#include "tests/support/peerthread.h"
#include "tests/support/ptypair.h"
#include "tests/support/recordinghelplayer.h"
#include "tests/support/relayclient.h"
#include "tests/support/testenv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QtTest>

using platform::MsgAnswer;
using platform::MsgIcon;
using testsupport::FakeInstrument;
using testsupport::RelayClient;

namespace {

// Writes one value under the application name and the form's own section. Every test calls it
// before Bench::form(), so the value is already stored when the window is first obtained and loads
// its settings.
void storeServerSetting(const char* key, const QString& value)
{
    platform::SaveSetting(QStringLiteral("Panelcast"), QLatin1String(ServerFormKeys::Section), QLatin1String(key),
                          value);
}

// The instrument on COM7 behind a pseudo-terminal, and the relay window
// loaded with a free TCP port typed into its port box. The window goes
// before the pair.
struct Bench {
    // Members are built in the order declared and destroyed in reverse, so the environment is set
    // up before the port map, and the instrument exists before the peer that serves it.
    testsupport::TestEnvironment env;
    // Maps COM7 to a pseudo-terminal, so the form's COM7 entry opens the pty end that the peer
    // below reads and writes.
    testsupport::PortMapFixture com{7};
    FakeInstrument inst;
    // Runs the fake instrument on the other end of the pty. It is declared after both com and
    // inst, so the two it refers to already exist when it starts and outlive it.
    testsupport::PtyPeer peer{com.pty(), inst};
    // The port is picked once per bench, so each form() call, the stored LocalTCPPort and every
    // client in a test all use the same number.
    quint16 port = testsupport::freeTcpPort();

    // The destructor body runs before any member is destroyed, so the window, with its open serial
    // port and socket, is gone before the peer, the instrument and the pty go away.
    ~Bench() { platform::FormInstance<ServerForm>::destroy(); }

    // serverForm() hands back the single window, so calling form() again returns the same window
    // and only types the bench's port into the port box once more, replacing anything typed there
    // before.
    ServerForm& form()
    {
        ServerForm& f = serverForm();
        f.localPortTextBox->setText(QString::number(port));
        return f;
    }

    // The window loaded and Connect pressed.
    ServerForm& started()
    {
        // The start's result is not checked here; callers verify serverConnected() themselves.
        ServerForm& f = form();
        f.cmdConnect_Click();
        return f;
    }
};

// One exchange through the relay: the status and the centre frequency.
QByteArray freqExchange(RelayClient& client)
{
    // Both commands go in one send, so the relay has to pass a chunk that holds more than one
    // command.
    client.send("GET\rFREQ\r");
    // Eleven bytes make the whole reply: "0\r" for the status of GET, "0\r" for the status of
    // FREQ, then "92.6e6\r", which is 2 + 2 + 7.
    return client.readUntil(11, 3000);
}

// A trace whose bytes run through every value, 0x00, LF, CR and 0x80-0xFF
// included.
QVector<qint32> everyByteTrace()
{
    QVector<qint32> levels;
    // 301 levels of four bytes each give 1204 level bytes. TraceBlock's size of 1205, checked in
    // relayRun, is one more than that.
    for (int i = 0; i < 301; ++i) {
        // b is 4i, so level i carries the bytes 4i to 4i+3 modulo 256. For example, i = 63 gives
        // 0xFC, 0xFD, 0xFE, 0xFF, and i = 64 wraps round to 0x00 to 0x03, so every byte value
        // appears several times.
        const quint32 b = static_cast<quint32>(i * 4);
        levels.append(static_cast<qint32>((b & 0xFF) | (((b + 1) & 0xFF) << 8) | (((b + 2) & 0xFF) << 16)
                                          | (((b + 3) & 0xFF) << 24)));
    }
    return levels;
}

// The window's size and where its frames and buttons sit, as text that a
// failed comparison shows.
QStringList windowLayout(const ServerForm& f)
{
    // Formats a rectangle as "x,y wxh", so a failed QCOMPARE names the exact frame or button that
    // moved or changed size.
    auto text = [](const QRect& r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    QStringList out{QStringLiteral("window %1x%2").arg(f.width()).arg(f.height())};
    // Every group box found under the window is listed with its title. Two snapshots compare equal
    // only if the same frames come back in the same order and at the same places.
    for (const QGroupBox* frame : f.findChildren<QGroupBox*>())
        out << frame->title() + QLatin1Char(' ') + text(frame->geometry());
    for (const QPushButton* button : {f.cmdConnect, f.cmdCancel})
        out << button->objectName() + QLatin1Char(' ') + text(button->geometry());
    return out;
}

// Pairs each transcript line with the rate at which the instrument heard it. rateSearch reads an
// empty line as a bare CR LF probe.
QList<QPair<QByteArray, qint32>> linesWithRates(const FakeInstrument& inst)
{
    QList<QPair<QByteArray, qint32>> out;
    for (const FakeInstrument::TranscriptLine& l : inst.transcript())
        out.append({l.line, l.baud});
    return out;
}

}  // namespace

class TstServerForm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // In each row, an empty portText keeps the bench's free port, and boxes lists the exact
    // message texts expected, in order. The test queues one OK answer for each of them.
    void start_data()
    {
        QTest::addColumn<QString>("portText");
        QTest::addColumn<bool>("missingDevice");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("rate check off") << QString() << false << QStringList();
        QTest::newRow("port abc") << QStringLiteral("abc") << false
                                  << QStringList{QStringLiteral("Please enter a valid TCP port!")};
        QTest::newRow("missing device") << QString() << true
                                        << QStringList{QStringLiteral("Port already opened!"),
                                                       QStringLiteral("Could not connect to the specified COM port!")};
    }
    void start()
    {
        QFETCH(QString, portText);
        QFETCH(bool, missingDevice);
        QFETCH(QStringList, boxes);
        Bench b;
        // Maps COM8 to a path under the test root that does not exist, so the list offers COM8 but
        // opening it fails.
        if (missingDevice)
            platform::SaveSetting(QStringLiteral("Panelcast"), QStringLiteral("SerialPorts"), QStringLiteral("COM8"),
                                  b.env.root() + QStringLiteral("/no-such-device"));
        testsupport::MessageBoxRecorder rec;
        for (int i = 0; i < boxes.size(); ++i)
            rec.answer(MsgAnswer::OK);
        ServerForm& f = b.form();
        // With nothing stored, the rate list starts at 9600 and the rate check is off.
        QCOMPARE(f.BaudList->currentText(), QStringLiteral("9600"));
        QVERIFY(!f.chkBaudRate->isChecked());
        // Index 3 shows 57600. The checks below expect that rate on the pty line and "3" as the
        // stored BaudRate, so the rate is stored as a list index.
        f.BaudList->setCurrentIndex(3);
        if (!portText.isEmpty())
            f.localPortTextBox->setText(portText);
        if (missingDevice)
            f.COMList->setCurrentIndex(f.COMList->findText(QStringLiteral("COM8")));
        f.cmdConnect_Click();
        QCOMPARE(rec.texts(), boxes);
        RelayClient client;
        // Failure path: the serial port is closed, the socket is closed, nothing accepts a client,
        // and Connect is left usable for another try.
        if (!boxes.isEmpty()) {
            if (missingDevice) {
                QCOMPARE(rec.boxes()[0].icon, MsgIcon::Critical);
                QCOMPARE(rec.boxes()[1].icon, MsgIcon::Information);
            } else {
                QCOMPARE(rec.boxes()[0].icon, MsgIcon::None);
            }
            QVERIFY(!f.SystemCommPort->PortOpen());
            QCOMPARE(f.TCPSocket->State(), platform::SocketControl::sckClosed);
            QVERIFY(!client.connectTo(b.port));
            QVERIFY(f.cmdConnect->isEnabled());
            QVERIFY(!f.serverConnected());
            return;
        }
        // Success path: Connect is disabled and the cancel button's picture switches to
        // "disconnect" while the relay runs.
        QVERIFY(f.serverConnected());
        QVERIFY(!f.cmdConnect->isEnabled());
        QCOMPARE(f.cancelPicture(), QStringLiteral("disconnect"));
        // Without the search the port runs at the rate the list shows.
        QCOMPARE(b.com.pty().lineBaud(), 57600);
        QVERIFY(f.windowTitle().endsWith(QStringLiteral("| KVX: COM7, 57600")));
        QVERIFY(!f.picConnected->isHidden());
        QCOMPARE(f.picConnected->text(), QStringLiteral("KVX: COM7, 57600"));
        QVERIFY(f.windowTitle().startsWith(QStringLiteral("Panelcast Server TCP/IP: ")));
        // A successful start writes the TCP port as text, together with the COM and rate
        // selections. BaudRate is "3", the index chosen above.
        QCOMPARE(platform::GetSetting(QStringLiteral("Panelcast"), QStringLiteral("ServerForm"),
                                      QStringLiteral("LocalTCPPort")),
                 QString::number(b.port));
        QCOMPARE(
            platform::GetSetting(QStringLiteral("Panelcast"), QStringLiteral("ServerForm"), QStringLiteral("COMPort")),
            QStringLiteral("0"));
        QCOMPARE(
            platform::GetSetting(QStringLiteral("Panelcast"), QStringLiteral("ServerForm"), QStringLiteral("BaudRate")),
            QStringLiteral("3"));
        QVERIFY(client.connectTo(b.port));
        // With the rate check off, neither the start nor the client's connect sends anything to
        // the instrument.
        QVERIFY(b.inst.transcript().isEmpty());
    }

    // "past the end" stores 5, which is not a valid index into the rate list, so, like a negative
    // value, it falls back to index 0.
    void storedIndexesAreClamped_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("index");
        QTest::newRow("missing") << QString() << 0;
        QTest::newRow("negative") << QStringLiteral("-3") << 0;
        QTest::newRow("in range") << QStringLiteral("2") << 2;
        QTest::newRow("past the end") << QStringLiteral("5") << 0;
    }
    void storedIndexesAreClamped()
    {
        QFETCH(QString, stored);
        QFETCH(int, index);
        Bench b;
        // isNull tells the "missing" row, built from QString(), apart from a stored value, so that
        // row stores nothing at all.
        if (!stored.isNull())
            storeServerSetting(ServerFormKeys::BaudRate, stored);
        ServerForm& f = b.form();
        QCOMPARE(f.BaudList->currentIndex(), index);
        // The COM selection is not touched by the stored rate and stays on COM7 in every row.
        QCOMPARE(f.COMList->currentText(), QStringLiteral("COM7"));
    }

    // fakeRate is the instrument's starting rate. rateAfterBaud is the rate it moves to after
    // BAUD,2, with 0 meaning it never moves. finalRate is where the form ends up, with 0 meaning
    // nothing was found. crLfRates lists the rates of the CR LF probes, in order.
    void rateSearch_data()
    {
        QTest::addColumn<int>("fakeRate");
        QTest::addColumn<int>("rateAfterBaud");
        QTest::addColumn<int>("finalRate");
        QTest::addColumn<QList<qint32>>("crLfRates");
        // The search climbs the list from 9600. An instrument at 57600 is found on the fourth
        // probe, and one that answers nowhere gets all five rates, up to 115200.
        QTest::newRow("fake at 57600") << 57600 << 0 << 57600 << QList<qint32>{9600, 19200, 38400, 57600};
        // The instrument answers at 19200, is told to switch, and moves to 38400, so the next
        // probe at 38400 finds it. With 57600 as its new rate, the 38400 probe fails and 57600
        // follows.
        QTest::newRow("19200 moves to 38400") << 19200 << 38400 << 38400 << QList<qint32>{9600, 19200, 38400};
        QTest::newRow("19200 moves to 57600") << 19200 << 57600 << 57600 << QList<qint32>{9600, 19200, 38400, 57600};
        QTest::newRow("garbage at every rate") << 4800 << 0 << 0 << QList<qint32>{9600, 19200, 38400, 57600, 115200};
    }
    void rateSearch()
    {
        QFETCH(int, fakeRate);
        QFETCH(int, rateAfterBaud);
        QFETCH(int, finalRate);
        QFETCH(QList<qint32>, crLfRates);
        Bench b;
        b.inst.setInstrumentRate(fakeRate, true);
        b.inst.setRateAfterBaudCommand(rateAfterBaud);
        testsupport::MessageBoxRecorder rec;
        // Only the row where nothing answers expects a box; all the others must finish without
        // one.
        if (finalRate == 0)
            rec.answer(MsgAnswer::OK);
        ServerForm& f = b.form();
        f.chkBaudRate->setChecked(true);
        f.cmdConnect_Click();

        const auto lines = linesWithRates(b.inst);
        QList<qint32> crLf;
        int sets = 0, bauds = 0;
        for (const auto& l : lines) {
            // A probe line reaches the transcript as an empty line, so only those lines are
            // collected into the list of probe rates.
            if (l.first.isEmpty())
                crLf.append(l.second);
            sets += l.first == "SET";
            bauds += l.first == "BAUD,2";
        }
        QCOMPARE(crLf, crLfRates);
        if (finalRate == 0) {
            QCOMPARE(rec.texts(), QStringList{QStringLiteral("No instrument found at the specified COM port!")});
            QCOMPARE(rec.boxes().first().icon, MsgIcon::Exclamation);
            QVERIFY(!f.SystemCommPort->PortOpen());
            QCOMPARE(f.TCPSocket->State(), platform::SocketControl::sckClosed);
            QVERIFY(f.cmdConnect->isEnabled());
            // When nothing is found, no SET is sent, because no rate ever answered.
            QCOMPARE(sets, 0);
            return;
        }
        QVERIFY(rec.texts().isEmpty());
        // SET and BAUD,2 go out exactly once, and only in the rows where the instrument moves to a
        // new rate.
        QCOMPARE(sets, rateAfterBaud ? 1 : 0);
        QCOMPARE(bauds, rateAfterBaud ? 1 : 0);
        if (rateAfterBaud) {
            // The switch went out at the instrument's first rate.
            for (const auto& l : lines)
                if (l.first == "SET" || l.first == "BAUD,2")
                    QCOMPARE(l.second, fakeRate);
        }
        // At the rate found: CR LF, "GET", "IDN?" and nothing more.
        QCOMPARE(lines.mid(lines.size() - 3),
                 (QList<QPair<QByteArray, qint32>>{{"", finalRate}, {"GET", finalRate}, {"IDN?", finalRate}}));
        QVERIFY(f.serverConnected());
        // The rate that was found becomes the list's selection and the pty line's rate, and it
        // shows in the title.
        QCOMPARE(f.BaudList->currentText(), QString::number(finalRate));
        QCOMPARE(b.com.pty().lineBaud(), finalRate);
        QVERIFY(f.windowTitle().endsWith(QStringLiteral("| KVX: COM7, ") + QString::number(finalRate)));
    }

    void relayRun()
    {
        Bench b;
        b.inst.setTrace(everyByteTrace());
        testsupport::MessageBoxRecorder rec;
        ServerForm& f = b.form();
        f.cmdConnect_Click();
        QVERIFY(f.serverConnected());

        RelayClient client;
        QVERIFY(client.connectTo(b.port));
        // QTRY because the client's address only shows after the form has handled the connection
        // in the event loop.
        QTRY_COMPARE(f.txtClientIP->text(), QStringLiteral("127.0.0.1"));
        QVERIFY(!f.txtClientIP->isHidden());
        QVERIFY(!f.lblClient->isHidden());

        // Two commands in one chunk reach the instrument unchanged.
        client.send("GET\rFREQ\r");
        QCOMPARE(client.readUntil(12, 3000), QByteArray("0\r0\r92.6e6\r"));
        // The instrument sees exactly two lines, so the relay neither split the chunk wrongly nor
        // added or dropped any bytes.
        QCOMPARE(b.inst.lines(), (QList<QByteArray>{"GET", "FREQ"}));
        // Status and value in one read.
        client.send("GET\r");
        QCOMPARE(client.readUntil(2, 3000), QByteArray("0\r"));
        client.send("FREQ\r");
        QCOMPARE(client.readUntil(9, 3000), QByteArray("0\r92.6e6\r"));
        QCOMPARE(client.readsTaken(), 1);

        // The binary trace passes byte for byte.
        const QByteArray block = b.inst.traceBlock(false);
        QCOMPARE(block.size(), 1205);
        QVERIFY(block.contains('\0') && block.contains('\n') && block.contains('\r') && block.contains('\xFF'));
        client.send("GET\r");
        QCOMPARE(client.readUntil(2, 3000), QByteArray("0\r"));
        client.send("TRACEBIN\r");
        // The 2-byte status of GET, then all 1205 bytes of the block, with every control byte and
        // high byte in place.
        QCOMPARE(client.readUntil(2 + 1205, 5000), QByteArray("0\r") + block);
        // After a binary answer the form is in its binary mode. The next text answer, below,
        // clears it again.
        QVERIFY(f.doBinaryData);

        // The next answer goes the text path, also with bytes of 0x80 and up.
        b.inst.setValue("FREQ", QByteArray("\x80\xA9\xFF"));
        client.send("GET\rFREQ\r");
        QCOMPARE(client.readUntil(7, 3000), QByteArray("0\r0\r\x80\xA9\xFF\r"));
        QVERIFY(!f.doBinaryData);

        // No second client while the first is connected.
        RelayClient second;
        // The second client either fails to connect or is dropped within a second. Either way it
        // must not replace the first client in the window.
        const bool secondIn = second.connectTo(b.port);
        QVERIFY(!secondIn || second.closedWithin(1000));
        QCOMPARE(f.txtClientIP->text(), QStringLiteral("127.0.0.1"));

        // The first leaves: nothing shown; the watchdog finds nothing wrong;
        // a new client is served on the same port.
        client.close();
        QTRY_VERIFY(f.txtClientIP->isHidden());
        QVERIFY(f.txtClientIP->text().isEmpty());
        QVERIFY(f.lblClient->isHidden());
        // watchdogTick is called directly. With the listener healthy it must not report a broken
        // connection.
        f.watchdogTick();
        QVERIFY(f.txtClientIP->text() != QStringLiteral("Connection broken"));
        RelayClient third;
        QVERIFY(third.connectTo(b.port));
        third.send("GET\rFREQ\r");
        // The third client gets the FREQ value set earlier, so the instrument's state carried
        // across clients and the port was listening again.
        QCOMPARE(third.readUntil(7, 3000), QByteArray("0\r0\r\x80\xA9\xFF\r"));
        // The whole run, including the refused second client, showed no message box.
        QVERIFY(rec.texts().isEmpty());
    }

    void allowList()
    {
        Bench b;
        // Two addresses, separated by a comma and a space, are stored before the window loads.
        storeServerSetting(ServerFormKeys::AllowedClients, QStringLiteral("10.1.1.1, 127.0.0.1"));
        testsupport::MessageBoxRecorder rec;
        ServerForm& f = b.form();
        f.cmdConnect_Click();
        QVERIFY(f.serverConnected());

        RelayClient stranger;
        if (stranger.connectTo(b.port, QHostAddress(QStringLiteral("127.0.0.2")))) {
            stranger.send("GET\r");
            QVERIFY(stranger.closedWithin(1000));
        }
        QTRY_COMPARE(f.txtClientIP->text(), QStringLiteral("Refused: 127.0.0.2"));
        QVERIFY(!f.txtClientIP->isHidden());
        // Waits 200 ms so that any bytes the stranger's GET could have relayed would have reached
        // the instrument. The empty transcript shows none did.
        platform::waitMs(200);
        QVERIFY(b.inst.transcript().isEmpty());

        RelayClient friendly;
        QVERIFY(friendly.connectTo(b.port, QHostAddress(QStringLiteral("127.0.0.1"))));
        QTRY_COMPARE(f.txtClientIP->text(), QStringLiteral("127.0.0.1"));
        friendly.send("GET\rFREQ\r");
        QCOMPARE(friendly.readUntil(12, 3000), QByteArray("0\r0\r92.6e6\r"));
    }

    void listenAddress()
    {
        Bench b;
        storeServerSetting(ServerFormKeys::ListenAddress, QStringLiteral("127.0.0.1"));
        testsupport::MessageBoxRecorder rec;
        ServerForm& f = b.form();
        f.cmdConnect_Click();
        QVERIFY(f.serverConnected());
        RelayClient other;
        QVERIFY(!other.connectTo(b.port, QHostAddress(), QHostAddress(QStringLiteral("127.0.0.2"))));
        RelayClient local;
        QVERIFY(local.connectTo(b.port));
    }

    void badListenAddressFailsTheStart()
    {
        Bench b;
        // A listen address that cannot be parsed makes the start fail with one exclamation box,
        // and everything is left closed.
        storeServerSetting(ServerFormKeys::ListenAddress, QStringLiteral("not-an-address"));
        testsupport::MessageBoxRecorder rec;
        rec.answer(MsgAnswer::OK);
        ServerForm& f = b.form();
        f.cmdConnect_Click();
        QCOMPARE(rec.boxes().size(), 1);
        QCOMPARE(rec.boxes().first().icon, MsgIcon::Exclamation);
        QVERIFY(!f.serverConnected());
        QVERIFY(!f.SystemCommPort->PortOpen());
        QCOMPARE(f.TCPSocket->State(), platform::SocketControl::sckClosed);
        QVERIFY(f.cmdConnect->isEnabled());
    }

    void closing()
    {
        Bench b;
        testsupport::MessageBoxRecorder rec;
        ServerForm& f = b.form();
        f.cmdConnect_Click();
        QVERIFY(f.serverConnected());
        const QString caption = f.windowTitle();

        // Answering No to the close question keeps the window shown and the relay running.
        rec.answer(MsgAnswer::No);
        f.show();
        f.close();
        QCOMPARE(rec.texts(),
                 QStringList{QStringLiteral(
                     "Are you sure you want to close Panelcast Server\r\nand disconnect client computer?")});
        QCOMPARE(rec.boxes().first().icon, MsgIcon::Question);
        QCOMPARE(rec.boxes().first().buttons, platform::MsgButtons::YesNo);
        // The question's title is the caption the window had while running.
        QCOMPARE(rec.boxes().first().title, caption);
        QVERIFY(f.isVisible());
        QVERIFY(f.serverConnected());

        // Esc takes the same path.
        rec.answer(MsgAnswer::Yes);
        // Esc goes the same close path as close(); this time the queued Yes lets the window be
        // destroyed.
        QTest::keyClick(&f, Qt::Key_Escape);
        QCOMPARE(rec.boxes().size(), 2);
        QTRY_VERIFY(!serverFormExists());
        // A fresh SerialControl can open COM7 and a QTcpServer can bind the same port, so closing
        // the window released both.
        platform::SerialControl port;
        port.setCommPort(7);
        port.setPortOpen(true);
        QVERIFY(port.PortOpen());
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::Any, b.port));
    }

    void cancelDisconnectsAndKeepsTheWindow()
    {
        Bench b;
        testsupport::MessageBoxRecorder rec;
        ServerForm& f = b.form();
        const QString stoppedTitle = f.windowTitle();
        // The stopped window's title. Cancel must bring it back exactly.
        QCOMPARE(stoppedTitle, QStringLiteral("Panelcast Server Settings"));
        f.cmdConnect_Click();
        QVERIFY(f.serverConnected());
        // The rate check is off, so the port runs at the default 9600 that the list shows.
        QCOMPARE(f.picConnected->text(), QStringLiteral("KVX: COM7, 9600"));
        RelayClient client;
        QVERIFY(client.connectTo(b.port));
        QTRY_COMPARE(f.txtClientIP->text(), QStringLiteral("127.0.0.1"));
        f.show();
        // A real mouse click on the visible window, so the button's own handler runs.
        QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
        QVERIFY(client.closedWithin(1000));
        QCOMPARE(f.windowTitle(), stoppedTitle);
        QVERIFY(f.txtClientIP->isHidden());
        QVERIFY(f.txtClientIP->text().isEmpty());
        QVERIFY(f.lblClient->isHidden());
        QVERIFY(f.picConnected->isHidden());
        QVERIFY(f.isVisible());
        // The remaining checks need no visible window. It is hidden here, and the test confirms it
        // still exists.
        f.hide();
        QVERIFY(!f.serverConnected());
        QVERIFY(!f.SystemCommPort->PortOpen());
        QCOMPARE(f.TCPSocket->State(), platform::SocketControl::sckClosed);
        QCOMPARE(f.cancelPicture(), QStringLiteral("cancel"));
        QVERIFY(f.cmdConnect->isEnabled());
        QVERIFY(serverFormExists());
    }

    // The window grows for the running relay's rows; Disconnect gives it
    // back its stopped size with its frames where they were, every time.
    void disconnectGivesBackTheStoppedWindow()
    {
        Bench b;
        testsupport::MessageBoxRecorder rec;
        ServerForm& f = b.form();
        f.show();
        // The snapshot is taken once the window is exposed, so the stopped geometry is settled
        // before it is compared.
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        const QStringList stopped = windowLayout(f);
        const int stoppedHeight = f.height();
        // Two cycles check that a second connect and disconnect does not keep growing the window
        // or shift its frames.
        for (int cycle = 1; cycle <= 2; ++cycle) {
            QTest::mouseClick(f.cmdConnect, Qt::LeftButton);
            QVERIFY(f.serverConnected());
            RelayClient client;
            QVERIFY(client.connectTo(b.port));
            QTRY_VERIFY(!f.txtClientIP->isHidden());
            // The window only grows after the client row appears, so the height is polled.
            QTRY_VERIFY(f.height() > stoppedHeight);
            QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
            QVERIFY(client.closedWithin(1000));
            QCOMPARE(windowLayout(f), stopped);
        }
        f.hide();
        QVERIFY(rec.texts().isEmpty());
    }

    void lostInstrumentPortStopsTheRelay()
    {
        Bench b;
        testsupport::MessageBoxRecorder rec;
        ServerForm& f = b.started();
        QVERIFY(f.serverConnected());
        RelayClient client;
        QVERIFY(client.connectTo(b.port));
        QCOMPARE(freqExchange(client), QByteArray("0\r0\r92.6e6\r"));

        // The device goes away under the running relay.
        b.peer.stop();
        b.com.pty().closeMaster();
        platform::StopWatch watch;
        QVERIFY(client.closedWithin(1000));
        // The stop has to come within a second of losing the device. The elapsed time is printed
        // if it does not.
        QVERIFY2(watch.Elapsed() < 1000, qPrintable(QString::number(watch.Elapsed())));
        QVERIFY(!f.serverConnected());
        QVERIFY(!f.SystemCommPort->PortOpen());
        QCOMPARE(f.TCPSocket->State(), platform::SocketControl::sckClosed);
        QVERIFY(!f.picConnected->isHidden());
        QCOMPARE(f.picConnected->text(), QStringLiteral("KVX: COM7 port lost"));
        QVERIFY(!f.txtClientIP->isHidden());
        QCOMPARE(f.txtClientIP->text(), QStringLiteral("Instrument port lost"));
        // The title returns to the stopped one, but the status labels stay visible, showing the
        // loss.
        QCOMPARE(f.windowTitle(), QStringLiteral("Panelcast Server Settings"));
        QCOMPARE(f.cancelPicture(), QStringLiteral("cancel"));
        QVERIFY(f.cmdConnect->isEnabled());
        // Still responsive; no client is taken without the instrument.
        platform::waitMs(200);
        RelayClient late;
        // With the instrument port closed, nothing listens for clients.
        QVERIFY(!late.connectTo(b.port));
        QVERIFY(rec.texts().isEmpty());

        // The device is back (a new pair behind COM7): Connect reopens it.
        testsupport::PortMapFixture com{7};
        FakeInstrument inst;
        testsupport::PtyPeer peer{com.pty(), inst};
        QTest::mouseClick(f.cmdConnect, Qt::LeftButton);
        QVERIFY(f.serverConnected());
        // The reopened port runs at 9600, the list's rate, since the rate check is still off.
        QCOMPARE(f.picConnected->text(), QStringLiteral("KVX: COM7, 9600"));
        QVERIFY(f.txtClientIP->isHidden());
        RelayClient again;
        QVERIFY(again.connectTo(b.port));
        QCOMPARE(freqExchange(again), QByteArray("0\r0\r92.6e6\r"));
        f.cmdCancel_Click();
        QVERIFY(rec.texts().isEmpty());
    }

    // The bench's free port lets the watchdog listen again; "abc" and "0" leave the socket closed.
    void watchdog_data()
    {
        QTest::addColumn<QString>("portText");
        QTest::addColumn<bool>("listens");
        QTest::newRow("free port") << QString() << true;
        QTest::newRow("abc") << QStringLiteral("abc") << false;
        QTest::newRow("0") << QStringLiteral("0") << false;
    }
    void watchdog()
    {
        QFETCH(QString, portText);
        QFETCH(bool, listens);
        Bench b;
        testsupport::MessageBoxRecorder rec;
        ServerForm& f = b.form();
        const quint16 closedPort = testsupport::freeTcpPort();
        // Connecting to a port where nothing listens drives the form's socket into sckError, the
        // state the watchdog acts on.
        f.TCPSocket->Connect(QStringLiteral("127.0.0.1"), closedPort);
        QTRY_COMPARE(f.TCPSocket->State(), platform::SocketControl::sckError);
        if (!portText.isEmpty())
            f.localPortTextBox->setText(portText);
        // The watchdog reports the broken connection and then tries to listen on whatever the port
        // box now holds.
        f.watchdogTick();
        QCOMPARE(f.txtClientIP->text(), QStringLiteral("Connection broken"));
        if (!listens) {
            QCOMPARE(f.TCPSocket->State(), platform::SocketControl::sckClosed);
            return;
        }
        QCOMPARE(f.TCPSocket->State(), platform::SocketControl::sckListening);
        RelayClient client;
        QVERIFY(client.connectTo(b.port));
        QTRY_COMPARE(f.txtClientIP->text(), QStringLiteral("127.0.0.1"));
    }

    void helpKey()
    {
        Bench b;
        // Records the help viewer calls instead of opening a viewer.
        testsupport::RecordingHelpLayer help(b.env.root());
        ServerForm& f = b.form();
        f.show();
        QTest::keyClick(&f, Qt::Key_F1);
        // F1 in a child edit box and F1 on the window itself both give the relay server's help
        // context.
        QTest::keyClick(f.localPortTextBox, Qt::Key_F1);
        QCOMPARE(help.viewerCalls.size(), 2);
        for (const auto& call : help.viewerCalls)
            QCOMPARE(call.data, HelpContextIds::RelayServer);
        f.hide();
    }
};

QTEST_MAIN(TstServerForm)
#include "tst_serverform.moc"
