// The TCP client dialog, the identification and the disconnect against the
// fake instrument on loopback TCP: the exchanges in their order, the
// settings record and front panel afterwards, the identification's failure
// ends, the dialog's own failures, and a link whose far end closed it.
#include "frontpanel/ButtonImage.h"
#include "frontpanel/ControllerForm.h"
#include "frontpanel/WaterfallForm.h"
#include "link/ConnectionMenu.h"
#include "link/KVX3Variables.h"
#include "link/MainForm.h"
#include "link/TCPConnectionForm.h"
#include "platform/formregistry.h"
#include "platform/settingsstore.h"
#include "platform/socketcontrol.h"
#include "platform/timerlib.h"
#include "platform/waits.h"
#include "tests/support/fakeinstrument.h"
#include "tests/support/fulllistener.h"
#include "tests/support/messageboxrecorder.h"
#include "tests/support/panelprobe.h"
#include "tests/support/panelreset.h"
#include "tests/support/peerthread.h"
#include "tests/support/tcpdialogconnect.h"
#include "tests/support/testclock.h"
#include "tests/support/testenv.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>
#include <QToolButton>
#include <QtTest>

using testsupport::FakeInstrument;

namespace {

const QString kNotFound = QStringLiteral("No KVX3 found at the specified address!");

// Panelcast's link state put back to the start, and again at the end.
struct CleanPanel {
    testsupport::TestEnvironment env;
    CleanPanel() { reset(); }
    ~CleanPanel()
    {
        controllerForm().TCPSocket->Close();
        reset();
    }
    static void reset()
    {
        testsupport::resetPanelcastLink();
        controllerForm().TCPSocket->Close();
        tcpConnectionForm().IDTextBox->clear();
    }
};

// Drives the TCP dialog the way a user would: it sets the TCP connection kind, fills the address
// and port boxes, and clicks Connect. Everything happens inside the click, so the connect, the
// identification and any boxes are all over when it returns. The address is typed with spaces on
// both sides, and identifiesAndDisconnects checks that these spaces survive into the stored
// RemoteIP.
void connectTcp(quint16 port, const QString& portText = QString())
{
    // The TCP menu entry leaves this kind set before the dialog is used
    // (menuEntryShowsTheDialogNotTheWindow checks it), so the dialog is driven from the same
    // state.
    controllerForm().ConnectionState = ControllerForm::TCPCON;
    TCPConnectionForm& f = tcpConnectionForm();
    f.IPAdressTextBox->setText(QStringLiteral(" 127.0.0.1 "));
    // An empty portText falls back to the number, so an empty port box cannot be sent through this
    // helper; invalidPortTexts fills the box itself.
    f.RemotePortTextBox->setText(portText.isEmpty() ? QString::number(port) : portText);
    f.ConnectTCPButton_Click();
}

// The lines the fake instrument received, in arrival order, with their timestamps dropped.
QList<QByteArray> linesOf(const FakeInstrument& inst)
{
    QList<QByteArray> out;
    for (const auto& l : inst.transcript())
        out.append(l.line);
    return out;
}

// Splits on single spaces and turns each "<CR>" token into an empty line. For example, "<CR> cmd
// REMOTE" gives {"", "cmd", "REMOTE"}. The mode word and the keyword of an exchange are separate
// lines in the transcript, so "GET IDN?" is two entries.
QList<QByteArray> words(const char* spaced)
{
    QList<QByteArray> out;
    for (const QByteArray& w : QByteArray(spaced).split(' '))
        out.append(w == "<CR>" ? QByteArray() : w);
    return out;
}

// A Get-mode rule that answers the given keyword with reply. Across the tests, replies that
// succeed start with "0\r". A reply of "2\r" brings up an execution-error box, which callers
// answer in advance; "6\r" fails without a box.
FakeInstrument::Rule getAnswer(const char* keyword, const QByteArray& reply)
{
    FakeInstrument::Rule r;
    r.mode = FakeInstrument::Mode::Get;
    r.line = keyword;
    r.reply = {{0, reply}};
    return r;
}

// The front panel on screen, for keys pressed with the mouse and keyboard,
// connected through the TCP dialog to the fake instrument; boxes recorded.
struct ConnectedPanel {
    // Members are built in this order and destroyed in reverse. The panel is reset before the
    // recorder, instrument and peer exist, and the peer goes down before clean's destructor closes
    // the socket.
    CleanPanel clean;
    testsupport::MessageBoxRecorder boxes;
    FakeInstrument inst;
    // The peer is built from inst, so inst has to be declared above it.
    testsupport::TcpPeer peer{inst};

    // The panel is shown and exposed first, because the key tests send QTest mouse and key events
    // to its widgets. Returns true only if the link is up and no box was raised on the way.
    bool connect()
    {
        ControllerForm& panel = controllerForm();
        panel.show();
        if (!QTest::qWaitForWindowExposed(&panel))
            return false;
        testsupport::connectThroughTcpDialog(peer.port());
        return panel.isConnected && boxes.texts().isEmpty();
    }
    // The far end closes the link, and the socket has seen it: the relay
    // closed a while before the next key.
    bool dropClient()
    {
        peer.dropClient();
        // Waits up to 3000 ms for the socket to report sckClosing, the state the tests use for
        // "far end gone, panel not yet told". Returns false if that state does not appear in time.
        return platform::waitUntil(
            [] { return controllerForm().TCPSocket->State() == platform::SocketControl::sckClosing; }, 3000);
    }
};

// A centre frequency typed into the FREQ menu's first box: a set, then the
// trace refresh it asks for.
void typeCenter()
{
    // checkNextConnectionWorks expects the set line "set|FREQ,1200000000|" from this text, so
    // "1.2G" reaches the wire as 1200000000.
    QLineEdit* box = controllerForm().SoftTextBox[0];
    QTest::keyClicks(box, QStringLiteral("1.2G"));
    QTest::keyClick(box, Qt::Key_Return);
}

// What the panel shows once the link is down.
void checkDisconnectedLook()
{
    // A QVERIFY failure here returns only from this helper. Callers therefore check
    // QTest::currentTestFailed() before going on.
    const ControllerForm& panel = controllerForm();
    QVERIFY(!panel.isConnected);
    QVERIFY(!panel.Disconnect->isEnabled());
    QVERIFY(panel.TCPConnection->isEnabled());
    QVERIFY(panel.Direct->isEnabled());
    QVERIFY(!panel.UpNow->Enabled());
    QVERIFY(panel.ConnectedPic->isHidden());
    QCOMPARE(panel.TCPSocket->State(), platform::SocketControl::sckClosed);
    // Once the link is down, the identity shown during the connection has been removed from the ID
    // box.
    QCOMPARE(tcpConnectionForm().IDTextBox->text(), QString());
}

// A fresh peer after a lost link: the identification and a typed set reach
// its wire, without a box.
void checkNextConnectionWorks(testsupport::MessageBoxRecorder& boxes)
{
    // Cleared so the final comparison sees only the boxes of this connection.
    boxes.clear();
    // A new instrument and peer on their own port, local to the helper. The socket is closed at
    // the end, before they go out of scope.
    FakeInstrument inst;
    testsupport::TcpPeer peer(inst);
    testsupport::connectThroughTcpDialog(peer.port());
    QVERIFY(controllerForm().isConnected);
    QVERIFY(inst.lines().contains("IDN?"));
    QCOMPARE(controllerForm().State, ControllerForm::Freq);
    // Cleared so that wireText holds only the set produced by the typed key.
    inst.clearTranscript();
    typeCenter();
    QVERIFY(testsupport::wireText(inst).startsWith(QStringLiteral("set|FREQ,1200000000|")));
    QCOMPARE(boxes.texts(), QStringList());
    controllerForm().TCPSocket->Close();
}

}  // namespace

class TstConnectionTcp : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Installed once, before the first test slot runs.
    void initTestCase() { testsupport::TestClock::install(); }

    void identifiesAndDisconnects()
    {
        CleanPanel clean;
        testsupport::MessageBoxRecorder boxes;
        FakeInstrument inst;
        testsupport::TcpPeer peer(inst);
        ControllerForm& panel = controllerForm();
        // The connect is expected to make exactly one first-trace read, so the count is taken as a
        // difference from this value.
        const int tracesBefore = panel.firstTraceReads();
        connectTcp(peer.port());

        QVERIFY(panel.isConnected);
        QCOMPARE(boxes.texts(), QStringList());
        // The fixed order on the wire: two empty lines, REMOTE, the identity query, the settings
        // queries, INIT, the FREQ menu's offset query, WAIT, and the first TRACEBIN.
        QCOMPARE(linesOf(inst),
                 words("<CR> <CR> cmd REMOTE GET IDN? GET TRACEDET GET MEAS GET FREQ GET SPAN GET UNIT GET REFLVL "
                       "GET RANGE GET DYNRANGE GET SWPTIME GET SWPCONT cmd INIT GET RBW GET VBW "
                       // The panel's first FREQ fill asks for the offset.
                       "GET FREQOFFS cmd WAIT GET TRACEBIN"));
        const auto t = inst.transcript();
        // t[0] and t[1] are the two empty lines, and the second one arrives at least 500 ms after
        // the first.
        QVERIFY(t[1].ms - t[0].ms >= 500);
        // The fake instrument's default answers are read back into the shared settings record. The
        // centre 92.6e6 and span 10e6 appear on the labels as "Center: 92.6 MHz" and "Span: 10
        // MHz".
        const InstrumentSettings& s = KVX3Variables::Settings;
        QCOMPARE(s.InstrumentModelNumber, qint16(1));
        QCOMPARE(s.InstrumentSerialNumber, 1.0);
        QCOMPARE(s.SweepTime, 0.1);
        QCOMPARE(s.TraceDetector, quint8(3));
        QCOMPARE(s.ReferenceLevel, -50.0);
        QCOMPARE(s.RBWIndex, 8.0);
        QCOMPARE(s.CenterFrequency, 92.6e6);
        QCOMPARE(s.Span, 10e6);
        QCOMPARE(panel.CFLabel->text(), QStringLiteral("Center: 92.6 MHz"));
        QCOMPARE(panel.SpanLabel->text(), QStringLiteral("Span: 10 MHz"));
        // The ID box holds the instrument's identity reply exactly as received.
        QCOMPARE(tcpConnectionForm().IDTextBox->text(), QString::fromLatin1(FakeInstrument::defaultIdentity()));
        QVERIFY(panel.AnalyzerCheck->isChecked());
        // The fifth soft key carries the FREQ menu's two-line caption, which shows that the FREQ
        // menu was laid out as well as filled.
        QCOMPARE(panel.softKeyCaption(4), QStringLiteral("FREQ\r\nOFFSET"));
        QCOMPARE(panel.lastLaidOutMenu(), ControllerForm::Freq);
        QCOMPARE(panel.lastFilledMenu(), QStringLiteral("FREQ"));
        QCOMPARE(panel.State, ControllerForm::Freq);
        QVERIFY(panel.Disconnect->isEnabled());
        QVERIFY(!panel.TCPConnection->isEnabled());
        QVERIFY(!panel.Direct->isEnabled());
        QCOMPARE(panel.firstTraceReads(), tracesBefore + 1);
        QVERIFY(tcpConnectionForm().isHidden());
        // The address is saved exactly as typed, with its surrounding spaces kept.
        QCOMPARE(
            platform::GetSetting(QStringLiteral("Panelcast"), QStringLiteral("TCPCON"), QStringLiteral("RemoteIP")),
            QStringLiteral(" 127.0.0.1 "));

        // Cancel keeps the link and puts the instrument back in remote mode.
        inst.clearTranscript();
        // Queued answers are used in order by the next boxes raised. Command1_Click is the
        // Disconnect entry, and it asks before it closes the link.
        boxes.answer(platform::MsgAnswer::Cancel);
        ConnectionMenu::Command1_Click();
        QVERIFY(panel.isConnected);
        // Cancelling sends only another REMOTE, and the link stays up.
        QCOMPARE(linesOf(inst), words("cmd REMOTE"));

        inst.clearTranscript();
        boxes.answer(platform::MsgAnswer::OK);
        ConnectionMenu::Command1_Click();
        QCOMPARE(boxes.boxes().last().title, QStringLiteral("Disconnect"));
        QCOMPARE(boxes.boxes().last().text, QStringLiteral("Are you sure you want to close the connection?"));
        QVERIFY(!panel.isConnected);
        // Confirming sends LOCAL, and the socket is closed afterwards.
        QCOMPARE(linesOf(inst), words("cmd LOCAL"));
        QCOMPARE(panel.TCPSocket->State(), platform::SocketControl::sckClosed);
        QVERIFY(!panel.Disconnect->isEnabled());
        QVERIFY(panel.TCPConnection->isEnabled());
        // With no link, the panel's menu state goes back to 0.
        QCOMPARE(panel.State, qint16(0));
    }

    void connectingOpensTheFreqMenuAsItsKey_data()
    {
        // hardKey is an index into testsupport::hardKeyButtons. menu is the State that pressing
        // that key sets while the panel is offline.
        QTest::addColumn<int>("hardKey");
        QTest::addColumn<int>("menu");
        QTest::newRow("MARKER") << 6 << int(ControllerForm::Marker);
        QTest::newRow("TRACE") << 5 << int(ControllerForm::TRACE);
        QTest::newRow("MEAS") << 7 << int(ControllerForm::MEAS);
        QTest::newRow("SPAN") << 1 << int(ControllerForm::SPAN);
    }
    void connectingOpensTheFreqMenuAsItsKey()
    {
        QFETCH(int, hardKey);
        QFETCH(int, menu);
        CleanPanel clean;
        testsupport::MessageBoxRecorder boxes;
        const bool marker = menu == ControllerForm::Marker;
        if (marker)
            boxes.answer(platform::MsgAnswer::OK);  // the key asks for a connection first
        FakeInstrument inst;
        testsupport::TcpPeer peer(inst);
        ControllerForm& panel = controllerForm();
        // The key is pressed while there is no link, and State records that key's menu.
        testsupport::hardKeyButtons(panel)[hardKey]->click();
        QCOMPARE(panel.State, qint16(menu));
        // A snapshot of the layout offline, used to prove that connecting changed it.
        const QStringList before = testsupport::panelLayout(panel);

        connectTcp(peer.port());
        QVERIFY(panel.isConnected);
        // Only the MARKER row raises a box, the one asking for a connection. The other keys raise
        // none.
        QCOMPARE(boxes.boxes().size(), marker ? 1 : 0);
        const QStringList connected = testsupport::panelLayout(panel);
        QVERIFY(connected != before);
        QCOMPARE(buttonPicture(panel.FrequencyButton), QStringLiteral("freq_b"));
        QVERIFY(buttonPicture(testsupport::hardKeyButtons(panel)[hardKey]).endsWith(QLatin1String("_y")));
        QCOMPARE(panel.State, ControllerForm::Freq);
        // Clicking FREQ after the connect leaves the layout exactly as the connect made it, so the
        // connect laid out the FREQ menu itself.
        panel.FrequencyButton->click();
        QCOMPARE(connected, testsupport::panelLayout(panel));
    }

    void identificationVariants_data()
    {
        QTest::addColumn<QString>("row");
        // Each row's value is the selector the test body switches on. The cancelled-dial row is
        // named differently from its value "cancelled dial".
        QTest::newRow("two fields") << "two fields";
        QTest::newRow("no maker") << "no maker";
        QTest::newRow("no maker, error shown") << "no maker, error shown";
        QTest::newRow("no maker after a cancelled dial") << "cancelled dial";
        QTest::newRow("detector -2") << "detector -2";
        QTest::newRow("power sensor") << "power sensor";
        QTest::newRow("single sweep") << "single sweep";
        QTest::newRow("unit refused") << "unit refused";
    }

    void identificationVariants()
    {
        QFETCH(QString, row);
        CleanPanel clean;
        testsupport::MessageBoxRecorder boxes;
        FakeInstrument inst;
        testsupport::TcpPeer peer(inst);
        ControllerForm& panel = controllerForm();
        // By default a row connects and raises no box, and each branch changes what it needs to.
        bool connected = true;
        QStringList expectedBoxes;
        if (row == QLatin1String("two fields")) {
            // An identity with only two comma-separated fields fails identification and raises
            // kNotFound.
            inst.setIdentity("Valdane X, 1");
            connected = false;
            expectedBoxes = {kNotFound};
        } else if (row == QLatin1String("no maker")) {
            inst.setIdentity("Acme Meters X, 1,1");
            connected = false;
            expectedBoxes = {kNotFound};
        } else if (row == QLatin1String("no maker, error shown")) {
            inst.setIdentity("Acme Meters X, 1,1");
            // This is the same identity as "no maker", but with ErrorFlag already set the failed
            // identification raises no box.
            panel.ErrorFlag = true;
            connected = false;
        } else if (row == QLatin1String("cancelled dial")) {
            // As a cancelled dial leaves it: a new attempt clears it.
            KVX3Variables::Settings.CancelPressed = true;
            inst.setIdentity("Acme Meters X, 1,1");
            connected = false;
            expectedBoxes = {kNotFound};
        } else if (row == QLatin1String("detector -2")) {
            inst.addRule(getAnswer("TRACEDET", "0\r-2\r"));
        } else if (row == QLatin1String("power sensor")) {
            // A MEAS value of 3 puts the panel into power-sensor mode (checked at 340–341).
            inst.setValue("MEAS", "3");
        } else if (row == QLatin1String("single sweep")) {
            // SWPCONT 0 means single sweep, so INIT must not appear on the wire.
            inst.setValue("SWPCONT", "0");
        } else if (row == QLatin1String("unit refused")) {
            // UNIT is refused with status 2. The box comes up, the connection fails, and the
            // socket is left connected.
            inst.addRule(getAnswer("UNIT", "2\r"));
            connected = false;
            expectedBoxes = {QStringLiteral("Execution error  for command <UNIT>\r\n"
                                            "Command is not allowed in the current measurement mode\r\n"
                                            "Please refer to the KVX3 Q7 Manual for further instructions.")};
        }
        // One OK is queued per expected box, before the connect, because every box comes up during
        // connectTcp.
        for (qsizetype i = 0; i < expectedBoxes.size(); ++i)
            boxes.answer(platform::MsgAnswer::OK);
        const int tracesBefore = panel.firstTraceReads();
        connectTcp(peer.port());

        QCOMPARE(panel.isConnected, connected);
        QCOMPARE(boxes.texts(), expectedBoxes);
        const QList<QByteArray> lines = linesOf(inst);
        // A trace read follows only a connection, and never a power sensor.
        QCOMPARE(panel.firstTraceReads(), tracesBefore + (connected && row != QLatin1String("power sensor") ? 1 : 0));
        if (row == QLatin1String("detector -2")) {
            // Indices 0–5 are "", "", cmd, REMOTE, GET, IDN?, so mid(6, 8) starts at TRACEDET's
            // GET. After the -2 the panel sets MEAS,1 and then queries TRACEDET and MEAS again.
            QCOMPARE(lines.mid(6, 8), words("GET TRACEDET set MEAS,1 GET TRACEDET GET MEAS"));
        } else if (row == QLatin1String("power sensor")) {
            // In power-sensor mode the queries stop after FREQ and its offset. From the identity
            // query on, nothing else is sent: no span, sweep, INIT or trace.
            QCOMPARE(lines.mid(4), words("GET IDN? GET TRACEDET GET MEAS GET FREQ GET FREQOFFS"));
            QVERIFY(panel.PowerSensorCheck->isChecked());
            QCOMPARE(panel.InstrumentMode, ControllerForm::POWERSENSOR);
        } else if (row == QLatin1String("single sweep")) {
            QVERIFY(!lines.contains("INIT"));
            QVERIFY(panel.SingleSweepModeActive);
        } else if (row == QLatin1String("unit refused")) {
            // The refused UNIT is the last line: nothing further is sent after the refusal.
            QCOMPARE(lines.last(), QByteArray("UNIT"));
            QCOMPARE(boxes.boxes().first().title, QStringLiteral("KVX3 Error"));
            QCOMPARE(panel.TCPSocket->State(), platform::SocketControl::sckConnected);
        } else if (!connected) {
            QVERIFY(!panel.Picture3->isVisible());
            QCOMPARE(lines.last(), QByteArray("IDN?"));
        }
    }

    // The silent instrument never answers. Two OKs are queued: one for the no-instrument box and
    // one for the "Not Connected" box later in the test.
    void silentPeerGetsTheProbeMessageAndDisconnectClosesTheSocket()
    {
        CleanPanel clean;
        testsupport::MessageBoxRecorder boxes;
        FakeInstrument inst;
        inst.setSilent(true);
        testsupport::TcpPeer peer(inst);
        boxes.answer(platform::MsgAnswer::OK);
        boxes.answer(platform::MsgAnswer::OK);
        QElapsedTimer clock;
        clock.start();
        connectTcp(peer.port());
        // With no answer, the identification waits at least 5000 ms before it gives up.
        QVERIFY(clock.elapsed() >= 5000);
        // The silent case has its own text and title, different from kNotFound.
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("No V&D KVX3 found at the specified adress!")});
        QCOMPARE(boxes.boxes().first().title, QStringLiteral("No KVX3 found"));
        QCOMPARE(tcpConnectionForm().IDTextBox->text(),
                 QStringLiteral("CONNECTED to 127.0.0.1:") + QString::number(peer.port()));
        // The failed probe leaves the TCP socket connected.
        QCOMPARE(controllerForm().TCPSocket->State(), platform::SocketControl::sckConnected);

        // Disconnect while not connected: the message once, and the socket a
        // failed probe left up is closed.
        ConnectionMenu::Command1_Click();
        QCOMPARE(boxes.texts().last(), QStringLiteral("Not Connected"));
        QCOMPARE(controllerForm().TCPSocket->State(), platform::SocketControl::sckClosed);
        ConnectionMenu::Command1_Click();
        // Two texts in all: the probe's box and a single "Not Connected". The second Disconnect,
        // with the socket already closed, raises nothing.
        QCOMPARE(boxes.texts().size(), 2);
    }

    void closedPortShowsTheSocketError()
    {
        CleanPanel clean;
        testsupport::MessageBoxRecorder boxes;
        QTcpServer probe;
        // Port 0 lets the system pick a free port. Closing the server straight away leaves nothing
        // listening there, so the connect is refused.
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const quint16 port = probe.serverPort();
        probe.close();
        connectTcp(port);
        // A refused connect is reported in the ID box only, and no message box is raised.
        QCOMPARE(tcpConnectionForm().IDTextBox->text(), QStringLiteral("TCP Socket Error."));
        QCOMPARE(boxes.texts(), QStringList());
        QVERIFY(!controllerForm().isConnected);
    }

    void invalidPortTexts_data()
    {
        QTest::addColumn<QString>("text");
        // The rows are text that is not a number, a value above 65535, zero, and an empty box.
        QTest::newRow("letters") << "abc";
        QTest::newRow("beyond 16 bits") << "70000";
        QTest::newRow("zero") << "0";
        QTest::newRow("empty") << "";
    }

    void invalidPortTexts()
    {
        QFETCH(QString, text);
        CleanPanel clean;
        testsupport::MessageBoxRecorder boxes;
        boxes.answer(platform::MsgAnswer::OK);
        // The dialog is filled directly rather than through connectTcp, which would replace the
        // empty row with a real port number.
        controllerForm().ConnectionState = ControllerForm::TCPCON;
        tcpConnectionForm().IPAdressTextBox->setText(QStringLiteral("127.0.0.1"));
        tcpConnectionForm().RemotePortTextBox->setText(text);
        tcpConnectionForm().ConnectTCPButton_Click();
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Please enter a valid TCP port!")});
        QCOMPARE(controllerForm().TCPSocket->State(), platform::SocketControl::sckClosed);
        // A rejected port is never saved, so RemotePort stays empty.
        QCOMPARE(
            platform::GetSetting(QStringLiteral("Panelcast"), QStringLiteral("TCPCON"), QStringLiteral("RemotePort")),
            QString());
    }

    void menuEntryShowsTheDialogNotTheWindow()
    {
        CleanPanel clean;
        testsupport::MessageBoxRecorder boxes;
        // The stored address is seeded so the test can check that the dialog pre-fills it.
        platform::SaveSetting(QStringLiteral("Panelcast"), QStringLiteral("TCPCON"), QStringLiteral("RemoteIP"),
                              QStringLiteral("10.0.0.9"));
        bool dialogShown = false;
        // Starts true, so a timer that never fires still fails the !windowShown check.
        bool windowShown = true;
        QString address;
        // A zero timer fires only once events are processed, which means while TCPConnection_Click
        // is still holding the dialog open. The lambda records what is visible at that moment and
        // quits the dialog so that the call returns.
        QTimer::singleShot(0, [&] {
            dialogShown = tcpConnectionForm().isVisible();
            // mainForm() is called only when a main form already exists.
            windowShown = mainFormExists() && mainForm().isVisible();
            address = tcpConnectionForm().IPAdressTextBox->text();
            tcpConnectionForm().QuitTCPButton_Click();
        });
        ConnectionMenu::TCPConnection_Click();
        QVERIFY(dialogShown);
        QVERIFY(!windowShown);
        QCOMPARE(address, QStringLiteral("10.0.0.9"));
        QCOMPARE(controllerForm().ConnectionState, ControllerForm::TCPCON);
        // No serial port list was read for a TCP connection.
        QVERIFY(!mainFormExists() || !mainForm().formLoaded());
        QCOMPARE(boxes.texts(), QStringList());
    }

    // A connect that the far end never answers gives up after 15 s with the
    // socket closed and no box.
    void fullListenerTimesOut()
    {
        CleanPanel clean;
        testsupport::MessageBoxRecorder boxes;
        testsupport::FullListener listener;
        // Port 0 would mean the listener never got a port.
        QVERIFY(listener.port() != 0);
        testsupport::FastForward ff;
        const platform::StopWatch clock;
        QList<int> states;
        QTimer poll;
        // The timer fires while the connect processes events, recording the socket state every 50
        // ms so the connecting phase can be seen.
        connect(&poll, &QTimer::timeout, [&] { states.append(controllerForm().TCPSocket->State()); });
        poll.start(50);
        connectTcp(listener.port());
        poll.stop();
        // The attempt lasts at least the dialog's connect timeout before it gives up.
        QVERIFY(clock.Elapsed() >= TCPConnectionForm::kConnectTimeoutMs);
        QVERIFY(states.contains(platform::SocketControl::sckConnecting));
        QCOMPARE(tcpConnectionForm().IDTextBox->text(), QStringLiteral("TCP Socket Error."));
        QCOMPARE(controllerForm().TCPSocket->State(), platform::SocketControl::sckClosed);
        QCOMPARE(boxes.texts(), QStringList());
        QVERIFY(!controllerForm().isConnected);
        // No attempt is left running once the call has returned.
        QVERIFY(!tcpConnectionForm().attemptRunning());
    }

    void quitDuringTheConnectEndsTheAttempt()
    {
        CleanPanel clean;
        testsupport::MessageBoxRecorder boxes;
        testsupport::FullListener listener;
        QVERIFY(listener.port() != 0);
        // Starts at -1, so a quit timer that never fires fails the comparison.
        int stateAtQuit = -1;
        // After one second, still inside the connect, the quit button is pressed.
        QTimer::singleShot(1000, [&] {
            stateAtQuit = controllerForm().TCPSocket->State();
            tcpConnectionForm().QuitTCPButton_Click();
        });
        QElapsedTimer clock;
        clock.start();
        connectTcp(listener.port());
        // Quitting ends the attempt before the timeout would have, and hides the dialog.
        QVERIFY(clock.elapsed() < TCPConnectionForm::kConnectTimeoutMs);
        QCOMPARE(stateAtQuit, int(platform::SocketControl::sckConnecting));
        QCOMPARE(controllerForm().TCPSocket->State(), platform::SocketControl::sckClosed);
        QVERIFY(!tcpConnectionForm().attemptRunning());
        QVERIFY(tcpConnectionForm().isHidden());
        QCOMPARE(boxes.texts(), QStringList());
        QVERIFY(!controllerForm().isConnected);
    }

    // A refused FREQ or SPAN query leaves the labels and the record as they
    // were: the menus build their axes on these values.
    void failedLabelQueryChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("keyword");
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("FREQ refused") << QByteArray("FREQ") << QByteArray("6\r");
        QTest::newRow("FREQ not allowed") << QByteArray("FREQ") << QByteArray("2\r");
        QTest::newRow("SPAN refused") << QByteArray("SPAN") << QByteArray("6\r");
        QTest::newRow("SPAN not allowed") << QByteArray("SPAN") << QByteArray("2\r");
    }

    void failedLabelQueryChangesNothing()
    {
        QFETCH(QByteArray, keyword);
        QFETCH(QByteArray, reply);
        CleanPanel clean;
        testsupport::MessageBoxRecorder boxes;
        FakeInstrument inst;
        testsupport::TcpPeer peer(inst);
        // The connect uses the default answers. Afterwards, the labels and the record are set to 1
        // GHz and 2 MHz, values that differ from the defaults, so "unchanged" can be told apart
        // from "read again".
        connectTcp(peer.port());
        QVERIFY(controllerForm().isConnected);
        ControllerForm& panel = controllerForm();
        panel.CFLabel->setText(QStringLiteral("Center: 1 GHz"));
        panel.SpanLabel->setText(QStringLiteral("Span: 2 MHz"));
        KVX3Variables::Settings.CenterFrequency = 1e9;
        KVX3Variables::Settings.Span = 2e6;
        // The rule is added after the connect. The test expects it to answer only the next query,
        // because the following call gets the default answer again.
        inst.addRule(getAnswer(keyword.constData(), reply));
        // Only a status-2 reply raises a box, so only those rows queue an OK.
        if (reply.startsWith('2'))
            boxes.answer(platform::MsgAnswer::OK);
        const bool ok = keyword == "FREQ" ? mainForm().GetFreqForLabel() : mainForm().GetSpanForLabel();
        QVERIFY(!ok);
        QCOMPARE(panel.CFLabel->text(), QStringLiteral("Center: 1 GHz"));
        QCOMPARE(panel.SpanLabel->text(), QStringLiteral("Span: 2 MHz"));
        QCOMPARE(KVX3Variables::Settings.CenterFrequency, 1e9);
        QCOMPARE(KVX3Variables::Settings.Span, 2e6);
        // The refused keyword is the last line: nothing more is sent after the refusal.
        QCOMPARE(inst.lines().last(), keyword);
        // The next query of the same kind works again.
        QVERIFY(keyword == "FREQ" ? mainForm().GetFreqForLabel() : mainForm().GetSpanForLabel());
        QCOMPARE(keyword == "FREQ" ? panel.CFLabel->text() : panel.SpanLabel->text(),
                 keyword == "FREQ" ? QStringLiteral("Center: 92.6 MHz") : QStringLiteral("Span: 10 MHz"));
        QCOMPARE(keyword == "FREQ" ? KVX3Variables::Settings.CenterFrequency : KVX3Variables::Settings.Span,
                 keyword == "FREQ" ? 92.6e6 : 10e6);
        // OK at the Disconnect question sends LOCAL and closes the link before the fixture's
        // cleanup.
        boxes.answer(platform::MsgAnswer::OK);
        ConnectionMenu::Command1_Click();
    }

    // The far end closes the link (a relay that lost its instrument, or a
    // stopped Echobench), before the key or inside its exchanges: the key
    // shows the broken connection once and ends at once, as do the
    // exchanges its routine runs after it, and the panel shows the link down.
    void keyOnALinkThePeerClosed_data()
    {
        QTest::addColumn<QString>("key");
        // "before" the key, "after <line>" answering it, "in TRACEBIN" inside
        // the block, or "while running" the continuous view.
        QTest::addColumn<QString>("close");
        QTest::newRow("set, closed before") << "set"
                                            << "before";
        QTest::newRow("set, closed after its mode word") << "set"
                                                         << "after set";
        QTest::newRow("query, closed before") << "query"
                                              << "before";
        QTest::newRow("query, closed after its mode word") << "query"
                                                           << "after GET";
        QTest::newRow("single trace, closed before") << "trace"
                                                     << "before";
        QTest::newRow("single trace, closed inside the block") << "trace"
                                                               << "in TRACEBIN";
        QTest::newRow("continuous view, closed while it runs") << "view"
                                                               << "while running";
    }
    void keyOnALinkThePeerClosed()
    {
        QFETCH(QString, key);
        QFETCH(QString, close);
        // The panel is shown and connected through the dialog, with boxes recorded.
        ConnectedPanel c;
        QVERIFY(c.connect());
        testsupport::MessageBoxRecorder& boxes = c.boxes;
        ControllerForm& panel = controllerForm();
        QByteArray lastLine;
        if (close == QLatin1String("before")) {
            QVERIFY(c.dropClient());
            QVERIFY(panel.isConnected);  // the panel does not look by itself
        } else if (close == QLatin1String("while running")) {
            // A timer drops the link 500 ms after the continuous view starts. It fires while the
            // view's loop processes events.
            QTimer::singleShot(500, [&] { c.peer.dropClient(); });
        } else {
            // The second word of the close text is the line to close after: "after set" gives
            // "set", and "in TRACEBIN" gives "TRACEBIN".
            lastLine = close.section(QLatin1Char(' '), 1).toLatin1();
            if (lastLine == "TRACEBIN")
                c.inst.addRule(getAnswer("TRACEBIN", "0\r" + QByteArray(600, '\x11')));
            // The peer closes the link as soon as it has received this line.
            c.peer.setCloseAfterLine(lastLine);
        }
        QElapsedTimer sinceBox;
        // sinceBox starts when the broken-connection box is raised. Read after the key returns, it
        // shows that the key's routine ended within a second of the box.
        boxes.setOnBox([&](const platform::MessageBoxRequest&) { sinceBox.start(); });
        boxes.answer(platform::MsgAnswer::OK);
        QElapsedTimer sinceKey;
        sinceKey.start();
        // "set" types a centre frequency, "query" clicks Sweep, "trace" clicks single play, and
        // anything else starts the continuous view.
        if (key == QLatin1String("set"))
            typeCenter();
        else if (key == QLatin1String("query"))
            QTest::mouseClick(panel.SweepButton, Qt::LeftButton);
        else if (key == QLatin1String("trace"))
            QTest::mouseClick(panel.PlaySingleButton, Qt::LeftButton);
        else
            QTest::mouseClick(panel.PlayContinuousButton, Qt::LeftButton);

        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Error: connection broken")});
        QCOMPARE(boxes.boxes().first().icon, platform::MsgIcon::None);
        QVERIFY2(sinceBox.elapsed() < 1000, qPrintable(QString::number(sinceBox.elapsed())));
        QVERIFY2(sinceKey.elapsed() < 3000, qPrintable(QString::number(sinceKey.elapsed())));
        // When the link closed after a given line, nothing more reached the wire after that line.
        if (!lastLine.isEmpty())
            QCOMPARE(c.inst.lines().last(), lastLine);
        QVERIFY(!panel.ContinuosLoopActive);
        QVERIFY(panel.StopButton->isHidden());
        checkDisconnectedLook();
        // A failure inside checkDisconnectedLook returns only from that helper, so the test stops
        // here itself.
        if (QTest::currentTestFailed())
            return;
        checkNextConnectionWorks(boxes);
    }

    // Disconnect on a link whose far end has closed it, no key pressed in
    // between: the question, then the link ends at once without an exchange.
    void disconnectAfterThePeerClosed()
    {
        ConnectedPanel c;
        QVERIFY(c.connect());
        QVERIFY(c.dropClient());
        testsupport::MessageBoxRecorder& boxes = c.boxes;
        ControllerForm& panel = controllerForm();
        QStringList debugLines;
        // Debug text is collected to check that the Disconnect does not try to send LOCAL on the
        // dead link.
        KVXBas::setDebugTextSink([&](const QString& line) { debugLines.append(line); });
        QElapsedTimer sinceAnswer;
        // The timer starts when the question box comes up. The elapsed time is read as soon as
        // trigger() returns.
        boxes.setOnBox([&](const platform::MessageBoxRequest&) { sinceAnswer.start(); });
        boxes.answer(platform::MsgAnswer::OK);
        panel.Disconnect->trigger();
        const qint64 ms = sinceAnswer.elapsed();
        // The sink is cleared before any check can return early, because the lambda captures
        // debugLines, which lives on this stack frame.
        KVXBas::setDebugTextSink({});

        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Are you sure you want to close the connection?")});
        QVERIFY2(ms < 1000, qPrintable(QString::number(ms)));
        // No LOCAL exchange was attempted, and the collected lines are shown if one was.
        QVERIFY2(!debugLines.join(QLatin1Char('|')).contains(QLatin1String("LOCAL")), qPrintable(debugLines.join('|')));
        checkDisconnectedLook();
        if (QTest::currentTestFailed())
            return;
        checkNextConnectionWorks(boxes);
    }

    // Exit while connected: the disconnect question, then the unload
    // handlers, and the program ends either way.
    void shutdownWhileConnected_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("OK: disconnect") << true;
        QTest::newRow("Cancel: stay remote") << false;
    }

    void shutdownWhileConnected()
    {
        QFETCH(bool, confirm);
        CleanPanel clean;
        testsupport::MessageBoxRecorder boxes;
        FakeInstrument inst;
        testsupport::TcpPeer peer(inst);
        connectTcp(peer.port());
        ControllerForm& panel = controllerForm();
        QVERIFY(panel.isConnected);
        inst.clearTranscript();

        QList<int> endCodes;
        // The real exit handler is saved and replaced by a recorder, so the exit records its code
        // instead of ending the test program.
        const auto endBefore = panel.endProgram;
        panel.endProgram = [&endCodes](int code) { endCodes.append(code); };
        QStringList events;
        // MainForm's unload hook also records the socket state at the moment it runs, then unloads
        // as usual.
        platform::registerForm(QStringLiteral("MainForm"), [&] {
            events.append(QStringLiteral("MainForm, socket %1").arg(panel.TCPSocket->State()));
            mainForm().Form_Unload();
        });
        auto c = connect(&waterfallForm(), &WaterfallForm::formUnloaded, this,
                         [&] { events.append(QStringLiteral("WaterfallForm")); });
        // Yes answers the close-Panelcast question, and OK or Cancel answers the disconnect
        // question that follows.
        boxes.answer(platform::MsgAnswer::Yes);
        boxes.answer(confirm ? platform::MsgAnswer::OK : platform::MsgAnswer::Cancel);
        panel.ExitObject->trigger();
        // Every hook is put back before the comparisons, so a failing QCOMPARE cannot leave them
        // in place for later tests.
        disconnect(c);
        platform::registerForm(QStringLiteral("MainForm"), [] { mainForm().Form_Unload(); });
        panel.endProgram = endBefore;
        platform::setQuitting(false);

        QCOMPARE(boxes.texts(), (QStringList{QStringLiteral("Are you sure you want to close Panelcast?"),
                                             QStringLiteral("Are you sure you want to close the connection?")}));
        // The end handler is called once with code 0, whichever answer was given.
        QCOMPARE(endCodes, QList<int>{0});
        if (confirm) {
            // With OK, LOCAL is sent and the socket is already closed when MainForm unloads,
            // before WaterfallForm does.
            QCOMPARE(linesOf(inst), words("cmd LOCAL"));
            QCOMPARE(events, (QStringList{QStringLiteral("MainForm, socket %1").arg(platform::SocketControl::sckClosed),
                                          QStringLiteral("WaterfallForm")}));
            QVERIFY(!panel.isConnected);
        } else {
            // With Cancel, REMOTE is sent again and the socket is still connected when MainForm
            // unloads.
            QCOMPARE(linesOf(inst), words("cmd REMOTE"));
            QCOMPARE(events,
                     (QStringList{QStringLiteral("MainForm, socket %1").arg(platform::SocketControl::sckConnected),
                                  QStringLiteral("WaterfallForm")}));
        }
    }
};

QTEST_MAIN(TstConnectionTcp)
#include "tst_connection_tcp.moc"
