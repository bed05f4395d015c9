// The dial-up connection through the scripted Hayes modem on a
// pseudo-terminal: the PC-side dialogue per kind, the failure results, the
// cancel during the dial, and a successful dial with identification and
// hang-up.
#include "frontpanel/ControllerForm.h"
#include "link/ConnectionMenu.h"
#include "link/KVX3Variables.h"
#include "link/MainForm.h"
#include "link/TCPConnectionForm.h"
#include "link/common/RS232Ops.h"
#include "platform/serialcontrol.h"
#include "platform/settingsstore.h"
#include "platform/socketcontrol.h"
#include "platform/timerlib.h"
#include "tests/support/fakeinstrument.h"
#include "tests/support/messageboxrecorder.h"
#include "tests/support/peerthread.h"
#include "tests/support/ptypair.h"
#include "tests/support/scriptedmodem.h"
#include "tests/support/testclock.h"
#include "tests/support/testenv.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>
#include <optional>

namespace {

// Lays the window out for kind on COM3 without showing it.
void layOut(qint16 kind)
{
    // The forms are shared singletons that every test reuses, so the settings, panel state and
    // input buffer are reset first; without this a previous test's connection or leftover input
    // would carry into the next dial.
    KVX3Variables::Settings = InstrumentSettings{};
    controllerForm().resetState();
    KVXBas::InputBuffer.clear();
    KVXBas::setConnectionWindow(&mainForm());
    // immConnectState is raised only around this call and lowered right after, so later
    // SetConnectionState calls, such as the one in portOpenShownOnReopening, take the ordinary
    // menu path that shows the window.
    controllerForm().immConnectState = true;
    ConnectionMenu::SetConnectionState(kind);
    controllerForm().immConnectState = false;
    MainForm& w = mainForm();
    w.COMList->setCurrentText(QStringLiteral("COM3"));
    w.BaudList->setCurrentText(QStringLiteral("19200"));
    // The padding is deliberate: the failure and dial tests expect "ATDT5551234", so the dial must
    // trim "  5551234 " before it sends.
    w.TelNumberBox->setText(QStringLiteral("  5551234 "));
}

// The scripted modem on COM3 in front of the fake instrument; set it up,
// then start() serves the port.
struct ModemOnCom3 {
    // Members are built in declaration order and destroyed in reverse, so the environment and port
    // exist before the modem, and peer, declared last, stops serving the pty before the modem and
    // instrument it uses go away.
    testsupport::TestEnvironment env;
    testsupport::PortMapFixture com{3};
    testsupport::FakeInstrument inst;
    testsupport::ScriptedModem modem{inst};
    testsupport::MessageBoxRecorder boxes;
    std::unique_ptr<testsupport::PtyPeer> peer;

    void start(qint16 kind)
    {
        // The peer is created here rather than in the constructor so a test can first configure
        // the modem (silent, rules, dial result, echo) and the box answers before anything reads
        // the port.
        peer = std::make_unique<testsupport::PtyPeer>(com.pty(), modem);
        layOut(kind);
    }
};

// Opens the window for kind as the Connection menu does and tells whether
// it showed "Port open"; empty when the window did not open.
std::optional<bool> portOpenShownOnReopening(qint16 kind)
{
    // shown stays empty when the window is not visible at the moment the timer fires, which
    // distinguishes "did not open" from "opened without Port open".
    std::optional<bool> shown;
    // A zero-delay timer runs only once an event loop spins, which here happens inside
    // SetConnectionState while the window is up; clicking CancelConnButton closes it so
    // SetConnectionState can return.
    QTimer::singleShot(0, [&shown] {
        MainForm& w = mainForm();
        if (w.isVisible())
            shown = w.OnPic->isVisible();
        w.CancelConnButton->click();
    });
    ConnectionMenu::SetConnectionState(kind);
    return shown;
}

}  // namespace

class TstConnectionDial : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The test clock is installed once for the whole test case, so every StopWatch and receivedAt
    // time below reads the same clock.
    void initTestCase() { testsupport::TestClock::install(); }

    // Nothing answers on the port: "AT", "ATQ0" after the 7 s wait, then the
    // message after another 7 s, and the port closed.
    void noModemFound()
    {
        ModemOnCom3 t;
        // A silent modem never replies, so both the "AT" and "ATQ0" probes time out and no dial is
        // ever attempted.
        t.modem.setSilent(true);
        t.boxes.answer(platform::MsgAnswer::OK);
        t.start(KVXBasPanelState::GSMCON);
        MainForm& w = mainForm();
        testsupport::FastForward ff;
        // -1 stays if no box is requested, which would then also fail the 14000 check.
        qint64 boxAt = -1;
        const platform::StopWatch clock;
        t.boxes.setOnBox([&](const platform::MessageBoxRequest&) { boxAt = clock.Elapsed(); });
        w.DialButton_Click();
        QCOMPARE(t.boxes.texts(), QStringList{QStringLiteral("No modem found at this port!")});
        QCOMPARE(t.boxes.boxes().first().icon, platform::MsgIcon::Critical);
        const qint64 at = t.modem.receivedAt("AT\r");
        const qint64 q0 = t.modem.receivedAt("ATQ0\r");
        QVERIFY(at >= 0);
        // The 7 s wait between the probes, allowing 100 ms of slack: for example "AT" at 0 ms and
        // "ATQ0" at 7000 ms gives 7000 >= 6900.
        QVERIFY2(q0 - at >= 6900, qPrintable(QString::number(q0 - at)));
        // Two 7 s waits, one after "AT" and one after "ATQ0", put the box at 14000 ms or later.
        QVERIFY2(boxAt >= 14000, qPrintable(QString::number(boxAt)));
        // receivedAt returns -1 for a line never received, so this proves no dial command went
        // out.
        QCOMPARE(t.modem.receivedAt("ATDT"), qint64(-1));
        QVERIFY(!w.KVXCommC().PortOpen());
        QVERIFY(w.OnPic->isHidden());
        QVERIFY(!w.DialButton->isHidden());
        QVERIFY(!controllerForm().isConnected);
    }

    // A phone that answers nothing until its results are switched on dials
    // on; the wake-up CR waits for the phone's 3 s and the usual 500 ms.
    void quietPhoneUntilResultsOnDialsOn()
    {
        ModemOnCom3 t;
        // This rule keeps the phone quiet on "AT", so the dial must carry on through "ATQ0"
        // instead of giving up as in noModemFound.
        t.modem.addRule({"AT", false, false, 0, {}, {}});
        t.start(KVXBasPanelState::GSMCON);
        QStringList debugLines;
        // The sink captures debugLines by reference, so it is cleared again before this function
        // returns; otherwise later debug output would write into a destroyed list.
        KVXBas::setDebugTextSink([&](const QString& line) { debugLines.append(line); });
        MainForm& w = mainForm();
        testsupport::FastForward ff;
        w.DialButton_Click();
        KVXBas::setDebugTextSink({});
        QCOMPARE(t.boxes.texts(), QStringList());
        QVERIFY(controllerForm().isConnected);
        QCOMPARE(t.modem.commandLines(), (QList<QByteArray>{"AT", "ATQ0", "ATDT5551234"}));
        QVERIFY(t.modem.receivedAt("ATQ0\r") - t.modem.receivedAt("AT\r") >= 6900);
        QVERIFY(debugLines.contains(QStringLiteral("...")));
        // The "..." line must come before the wake-up CR message, so the wait is shown before the
        // CR is sent.
        QVERIFY(debugLines.indexOf(QStringLiteral("..."))
                < debugLines.indexOf(QStringLiteral("Sending initializing <CR> ...")));
        // Result after the 1.5 s dial; then 1 s, 2 s, and the phone's 3.5 s.
        const qint64 dialled = t.modem.receivedAt("ATDT");
        // Searching from the dial time finds the first CR after "ATDT", not the CRs that ended the
        // earlier commands.
        const qint64 wakeUp = t.modem.receivedAt("\r", dialled);
        // 1500 + 1000 + 2000 + 3500 = 8000 ms is the least time between the dial and the wake-up
        // CR.
        QVERIFY2(wakeUp - dialled >= 1500 + 1000 + 2000 + 3500, qPrintable(QString::number(wakeUp - dialled)));
        // The disconnect asks through a message box; the answer is queued before the click so the
        // box returns at once.
        t.boxes.answer(platform::MsgAnswer::OK);
        w.DisconnectButton2_Click();
        QVERIFY(!w.KVXCommC().PortOpen());
    }

    void failedDials_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("result");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QList<QByteArray>>("lines");
        // Analog kinds (MODEMCON, MODEMGSMCON) initialise with the "AT&F" sequence and "ATX3"
        // before dialling, while the phone kinds send only "AT"; each row pairs one kind with one
        // dial result and the message it must produce.
        const QList<QByteArray> analog{"AT&F", "AT&F0", "ATX3", "ATDT5551234"};
        const QList<QByteArray> gsm{"AT", "ATDT5551234"};
        QTest::newRow("two modems, slow") << int(KVXBasPanelState::MODEMCON) << QByteArray("CONNECT 12000")
                                          << "The speed of the connection was lower than 19200!" << analog;
        QTest::newRow("two phones, busy")
            << int(KVXBasPanelState::GSMCON) << QByteArray("BUSY") << "The line was busy!" << gsm;
        QTest::newRow("modem to phone, no dial tone")
            << int(KVXBasPanelState::MODEMGSMCON) << QByteArray("NO DIALTONE") << "No Dialtone!" << analog;
        QTest::newRow("phone to modem, no carrier")
            << int(KVXBasPanelState::GSMMODEMCON) << QByteArray("NO CARRIER") << "The carrier did not respond!" << gsm;
    }

    void failedDials()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, result);
        QFETCH(QString, message);
        QFETCH(QList<QByteArray>, lines);
        ModemOnCom3 t;
        // The modem replies with this result to the dial command instead of a connect.
        t.modem.setDialResult(result);
        t.boxes.answer(platform::MsgAnswer::OK);
        t.start(qint16(kind));
        MainForm& w = mainForm();
        w.DialButton_Click();
        QCOMPARE(t.modem.commandLines(), lines);
        // Each failure message is followed by "\r\nPlease try again" in one box, and no other box
        // may appear.
        QCOMPARE(t.boxes.texts(), QStringList{message + QStringLiteral("\r\nPlease try again")});
        QVERIFY(!w.KVXCommC().PortOpen());
        QVERIFY(!w.DialButton->isHidden());
        QVERIFY(!controllerForm().isConnected);
        QVERIFY(w.OnPic->isHidden());
        // After a failed dial, opening the window again must show it with "Port open" hidden;
        // std::optional<bool>(false) means opened and hidden, while an empty optional would mean
        // it never opened.
        QCOMPARE(portOpenShownOnReopening(qint16(kind)), std::optional<bool>(false));
    }

    void cancelDuringTheDial()
    {
        ModemOnCom3 t;
        // This rule on "ATDT" keeps the dial unanswered, so the dial is still waiting when the
        // cancel fires at 2500 ms.
        t.modem.addRule({"ATDT", true, true, 0, {}, {}});
        t.start(KVXBasPanelState::GSMCON);
        MainForm& w = mainForm();
        // The timer fires inside DialButton_Click's wait; the click must end that wait without any
        // message box.
        QTimer::singleShot(2500, [&] { w.CancelButton->click(); });
        w.DialButton_Click();
        QCOMPARE(t.boxes.texts(), QStringList());
        QVERIFY(KVX3Variables::Settings.CancelPressed);
        // A cancelled dial leaves the connection timer at zero, and DisconnectButton2 remains
        // usable.
        QCOMPARE(controllerForm().TimeLabel->text(), QStringLiteral("00:00:00"));
        QVERIFY(!w.DialButton->isHidden());
        QVERIFY(w.DisconnectButton2->isEnabled());
        QVERIFY(!w.KVXCommC().PortOpen());
        QVERIFY(w.OnPic->isHidden());

        // The cancel belongs to that dial only: a TCP peer without the maker
        // afterwards still gets the mismatch box.
        testsupport::FakeInstrument other;
        // This identity does not carry the maker name the link looks for, so the connect must be
        // refused.
        other.setIdentity("Acme Meters X, 1,1");
        testsupport::TcpPeer tcp(other);
        KVXBas::setTCPSocket(controllerForm().TCPSocket);
        controllerForm().ConnectionState = ControllerForm::TCPCON;
        TCPConnectionForm& f = tcpConnectionForm();
        f.IPAdressTextBox->setText(QStringLiteral("127.0.0.1"));
        f.RemotePortTextBox->setText(QString::number(tcp.port()));
        t.boxes.answer(platform::MsgAnswer::OK);
        f.ConnectTCPButton_Click();
        // The box appears even though CancelPressed is still set from the dial above, so that flag
        // does not suppress TCP identification failures.
        QCOMPARE(t.boxes.texts(), QStringList{QStringLiteral("No KVX3 found at the specified address!")});
        QVERIFY(!controllerForm().isConnected);
        // Identification was the last thing sent, so nothing else went to the instrument after the
        // mismatch.
        QCOMPARE(other.lines().last(), QByteArray("IDN?"));
        // The socket is closed so the shared controller form starts the next test without an open
        // TCP connection.
        controllerForm().TCPSocket->Close();
    }

    void dialIdentifyAndHangUp()
    {
        ModemOnCom3 t;
        // With echo on, every command comes back before its result, so the dial has to skip the
        // echoed lines to read "CONNECT 19200".
        t.modem.setEcho(true);
        t.start(KVXBasPanelState::MODEMCON);
        MainForm& w = mainForm();
        w.DialButton_Click();
        QVERIFY(controllerForm().isConnected);
        QCOMPARE(t.boxes.texts(), QStringList());
        QCOMPARE(w.AirBaudRateText->text().trimmed(), QStringLiteral("CONNECT 19200"));
        // The centre frequency comes from the fake instrument, which proves settings were read
        // through the modem after the connect.
        QCOMPARE(KVX3Variables::Settings.CenterFrequency, 92.6e6);

        t.boxes.answer(platform::MsgAnswer::OK);
        w.DisconnectButton2_Click();
        QVERIFY(!controllerForm().isConnected);
        QVERIFY(!w.KVXCommC().PortOpen());
        const QList<QByteArray> cmds = t.modem.commandLines();
        // Hang-up escapes with "+++" and ends with "ATH0" as the very last command.
        QVERIFY(cmds.contains("+++"));
        QCOMPARE(cmds.last(), QByteArray("ATH0"));
        const QList<QByteArray> instLines = t.inst.lines();
        // The instrument's last two lines are "cmd" then "LOCAL", so it is returned to local
        // control before the modem hangs up.
        QCOMPARE(instLines.mid(instLines.size() - 2), (QList<QByteArray>{"cmd", "LOCAL"}));
    }
};

QTEST_MAIN(TstConnectionDial)
#include "tst_connection_dial.moc"
