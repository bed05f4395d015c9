// The Connection menu and the unplug button while the link is busy, used
// with the mouse as a person does: a disconnect whose closing exchange waits
// out its time-out on an instrument that stopped answering, and a connection
// whose identification or first trace read waits, over a pseudo-terminal
// pair (direct or through a modem) and loopback TCP. Nothing clicked during
// the wait may ask, open a window, or start a second connect or disconnect.
#include "frontpanel/ControllerForm.h"
#include "link/KVXBas.h"
#include "link/MainForm.h"
#include "link/TCPConnectionForm.h"
#include "link/common/RS232Ops.h"
#include "platform/serialcontrol.h"
#include "platform/settingsstore.h"
#include "platform/socketcontrol.h"
#include "platform/timerlib.h"
#include "tests/support/fakeinstrument.h"
#include "tests/support/menuclick.h"
#include "tests/support/messageboxrecorder.h"
#include "tests/support/panelprobe.h"
#include "tests/support/panelreset.h"
#include "tests/support/peerthread.h"
#include "tests/support/ptypair.h"
#include "tests/support/scriptedmodem.h"
#include "tests/support/tcpdialogconnect.h"
#include "tests/support/testclock.h"
#include "tests/support/testenv.h"
#include "tests/support/windowconnect.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QtTest>
#include <memory>

using testsupport::FakeInstrument;

namespace {
// How the panel reaches the instrument: the serial cable, two modems, TCP,
// or the serial cable through the immediate-connect button.
enum class Link { Direct, Modem, Tcp, Button };
}  // namespace
Q_DECLARE_METATYPE(Link)

namespace {

const QString kQuestion = QStringLiteral("Are you sure you want to close the connection?");

// The fake instrument at the far end of one kind of link, the front panel
// on screen and its message boxes recorded.
struct FarEnd {
    testsupport::TestEnvironment env;
    testsupport::PortMapFixture com{3};
    testsupport::MessageBoxRecorder boxes;
    std::unique_ptr<FakeInstrument> inst;
    std::unique_ptr<testsupport::ScriptedModem> modem;
    std::unique_ptr<testsupport::PeerThread> peer;
    quint16 tcpPort = 0;
    Link link;

    explicit FarEnd(Link l) : link(l)
    {
        testsupport::resetPanelcastLink();
        switchOn();
    }
    ~FarEnd()
    {
        controllerForm().TCPSocket->Close();
        if (mainForm().KVXCommC().PortOpen())
            mainForm().CloseComPort();
    }

    // A fresh instrument (and modem) on the line, as after switching it off
    // and on again: one that stopped answering in the middle of an exchange
    // would still wait for that exchange's next line.
    void switchOn()
    {
        peer.reset();
        modem.reset();
        inst = std::make_unique<FakeInstrument>();
        if (link == Link::Tcp) {
            auto tcp = std::make_unique<testsupport::TcpPeer>(*inst);
            tcpPort = tcp->port();
            peer = std::move(tcp);
        } else if (link == Link::Modem) {
            modem = std::make_unique<testsupport::ScriptedModem>(*inst);
            peer = std::make_unique<testsupport::PtyPeer>(com.pty(), *modem);
        } else {
            peer = std::make_unique<testsupport::PtyPeer>(com.pty(), *inst);
        }
    }

    // The Connection menu entry of this kind of link.
    QAction* entry() const
    {
        ControllerForm& panel = controllerForm();
        switch (link) {
        case Link::Modem: return panel.Modem;
        case Link::Tcp: return panel.TCPConnection;
        default: return panel.Direct;
        }
    }

    // Connects as a person does: the menu entry clicked, the window or the
    // dialog filled in, its connect (or dial) button pressed; or the
    // immediate-connect button with the stored port.
    void connect()
    {
        ControllerForm& panel = controllerForm();
        if (link == Link::Button) {
            QStringList ports;
            RS232Ops::EnumerateSerialPorts(ports);
            platform::SaveSetting(QStringLiteral("Panelcast"), QStringLiteral("DIRECTCON"), QStringLiteral("CommPort"),
                                  QString::number(ports.indexOf(QStringLiteral("COM3"))));
            platform::SaveSetting(QStringLiteral("Panelcast"), QStringLiteral("DIRECTCON"), QStringLiteral("BaudRate"),
                                  QStringLiteral("0"));
            panel.ImmConnect->show();
            QTest::mouseClick(panel.ImmConnect, Qt::LeftButton);
            return;
        }
        auto pick = [this, &panel] { testsupport::clickMenuEntry(panel.menuBar(), panel.Connection, entry()); };
        if (link == Link::Tcp)
            testsupport::connectThroughTcpDialog(tcpPort, pick);
        else
            testsupport::connectThroughConnectionWindow(QStringLiteral("COM3"), pick);
    }

    // The answer limit of the closing exchange, in ms.
    qint64 timeoutMs() const { return link == Link::Direct || link == Link::Button ? 9000 : 16000; }
};

// What the clicks made inside a wait saw; a window that opens is noted and
// closed at once, which ends its modal display.
struct ClicksInWait {
    int menusOpened = 0;
    bool inExchange = false;
    QStringList windows;
    QTimer watch;

    ClicksInWait()
    {
        watch.setInterval(5);
        QObject::connect(&watch, &QTimer::timeout, [this] {
            for (QDialog* w : {static_cast<QDialog*>(&mainForm()), static_cast<QDialog*>(&tcpConnectionForm())}) {
                if (w->isVisible()) {
                    windows.append(w->windowTitle());
                    w->hide();
                }
            }
        });
    }

    // The menu's entries, then the unplug button, each clicked with the
    // exchange waiting underneath.
    void click(const QList<QAction*>& entries)
    {
        ControllerForm& panel = controllerForm();
        watch.start();
        inExchange = KVXBas::exchangeRunning();
        for (QAction* entry : entries)
            menusOpened += testsupport::clickMenuEntry(panel.menuBar(), panel.Connection, entry);
        QTest::mouseClick(panel.Command1, Qt::LeftButton);
        inExchange = inExchange && KVXBas::exchangeRunning();
        watch.stop();
    }
};

// The panel with the link down, as a disconnect leaves it.
void checkDisconnected()
{
    const ControllerForm& panel = controllerForm();
    QVERIFY(!panel.isConnected);
    QVERIFY(!panel.Disconnect->isEnabled());
    for (QAction* entry :
         {panel.Direct, panel.Modem, panel.GSM, panel.ModemToGSM, panel.GSMToModem, panel.TCPConnection})
        QVERIFY2(entry->isEnabled(), qPrintable(entry->text()));
    QVERIFY(panel.ConnectedPic->isHidden());
    QVERIFY(!panel.UpNow->Enabled());
    QVERIFY(!mainForm().KVXCommC().PortOpen());
    QCOMPARE(panel.TCPSocket->State(), platform::SocketControl::sckClosed);
}

// A centre frequency typed into the FREQ menu's first box reaches the wire.
void checkTypedValueIsSent(FakeInstrument& inst)
{
    inst.clearTranscript();
    QLineEdit* box = controllerForm().SoftTextBox[0];
    QTest::keyClicks(box, QStringLiteral("1.2G"));
    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY2(testsupport::wireText(inst).startsWith(QStringLiteral("set|FREQ,1200000000|")),
             qPrintable(testsupport::wireText(inst)));
}

// After the busy spell, with the instrument switched off and on: a
// connection identifies without a box, a typed value goes out, and the
// unplug button takes the link down again.
void connectAgain(FarEnd& far)
{
    ControllerForm& panel = controllerForm();
    far.boxes.clear();
    far.switchOn();
    far.connect();
    QVERIFY(panel.isConnected);
    QVERIFY(far.inst->lines().contains("IDN?"));
    checkTypedValueIsSent(*far.inst);
    QCOMPARE(far.boxes.texts(), QStringList());
    far.boxes.answer(platform::MsgAnswer::OK);
    QTest::mouseClick(panel.Command1, Qt::LeftButton);
    checkDisconnected();
}

void addLinkRows()
{
    QTest::addColumn<Link>("link");
    QTest::newRow("direct serial") << Link::Direct;
    QTest::newRow("two modems") << Link::Modem;
    QTest::newRow("tcp") << Link::Tcp;
}

}  // namespace

class TstConnectionBusy : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        testsupport::TestClock::install();
        controllerForm().show();
        QVERIFY(QTest::qWaitForWindowExposed(&controllerForm()));
    }

    // Disconnect > OK on an instrument that has stopped answering: while
    // "cmd" of the closing exchange waits, the menu's Disconnect and connect
    // entries and the unplug button are clicked. Only the first disconnect
    // runs: its question, its own time-out message, then the link down; a
    // new connection identifies and sends.
    void secondDisconnectWhileTheFirstWaits_data() { addLinkRows(); }
    void secondDisconnectWhileTheFirstWaits()
    {
        QFETCH(Link, link);
        FarEnd far(link);
        testsupport::FastForward ff;
        ControllerForm& panel = controllerForm();
        far.connect();
        QVERIFY(panel.isConnected);
        QCOMPARE(far.boxes.texts(), QStringList());

        far.inst->setSilent(true);
        far.inst->clearTranscript();
        ClicksInWait wait;
        far.inst->onLine("cmd", 1, this, [&] { wait.click({panel.Disconnect, far.entry()}); });
        far.boxes.answer(platform::MsgAnswer::OK);
        far.boxes.answer(platform::MsgAnswer::OK);
        const platform::StopWatch clock;
        QVERIFY(testsupport::clickMenuEntry(panel.menuBar(), panel.Connection, panel.Disconnect));
        const qint64 ms = clock.Elapsed();

        QCOMPARE(wait.menusOpened, 2);
        QVERIFY(wait.inExchange);
        QCOMPARE(wait.windows, QStringList());
        QCOMPARE(far.boxes.texts(), (QStringList{kQuestion, QStringLiteral("No response received!")}));
        QCOMPARE(far.inst->lines(), QList<QByteArray>{"cmd"});
        QVERIFY2(ms >= far.timeoutMs() && ms < far.timeoutMs() + 5000, qPrintable(QString::number(ms)));
        checkDisconnected();
        if (QTest::currentTestFailed())
            return;

        connectAgain(far);
    }

    // A connection whose exchanges wait: the immediate-connect button's
    // identification (the connect entries are live then) and the first
    // trace read after the TCP dialog closed (Disconnect is live then).
    // The clicks change nothing and the connection completes.
    void menuWhileAConnectionIsMade_data()
    {
        QTest::addColumn<Link>("link");
        QTest::addColumn<QByteArray>("waitingLine");
        QTest::newRow("direct connect button, identification") << Link::Button << QByteArray("IDN?");
        QTest::newRow("tcp, first trace read") << Link::Tcp << QByteArray("TRACEBIN");
    }
    void menuWhileAConnectionIsMade()
    {
        QFETCH(Link, link);
        QFETCH(QByteArray, waitingLine);
        FarEnd far(link);
        testsupport::FastForward ff;
        ControllerForm& panel = controllerForm();
        ClicksInWait wait;
        far.inst->onLine(waitingLine, 1, this, [&] {
            wait.click({panel.Disconnect, panel.Direct, panel.TCPConnection});
        });
        far.connect();

        QCOMPARE(wait.menusOpened, 3);
        QVERIFY(wait.inExchange);
        QCOMPARE(wait.windows, QStringList());
        QCOMPARE(far.boxes.texts(), QStringList());
        QVERIFY(panel.isConnected);
        QVERIFY(far.inst->lines().contains("VBW"));
        QCOMPARE(far.inst->lines().last(), QByteArray("TRACEBIN"));
        checkTypedValueIsSent(*far.inst);
        far.boxes.answer(platform::MsgAnswer::OK);
        QTest::mouseClick(panel.Command1, Qt::LeftButton);
        checkDisconnected();
    }

    // The connection window's (or the TCP dialog's) own connect and
    // disconnect buttons, clicked with the mouse while the connect they
    // started waits on an instrument that does not answer: the ones a user
    // can reach start nothing, and the attempt ends with the boxes it gives
    // without the clicks. After that a connect to an answering instrument
    // identifies and sends.
    void windowButtonsWhileItsConnectWaits_data()
    {
        QTest::addColumn<Link>("link");
        QTest::addColumn<QByteArray>("silentFrom");  // "": the wake-up CR
        QTest::addColumn<QStringList>("reachable");
        QTest::addColumn<QStringList>("expectedBoxes");
        // The boxes the protocol layer's time-out and the identification
        // give on their own.
        const QString notFound = QStringLiteral("No KVX3 found at the specified address!");
        const QString notConnected = QStringLiteral("Not Connected");
        const QStringList direct{QStringLiteral("KVXButton"), QStringLiteral("DisconnectButton")};
        QTest::newRow("direct, silent from the port's opening")
            << Link::Direct << QByteArray() << direct << QStringList{notFound, notConnected, notFound};
        QTest::newRow("direct, silent from the identity query")
            << Link::Direct << QByteArray("IDN?") << direct << QStringList{notFound, notConnected};
        // A dial hides its Dial button and greys its Disconnect until it ends.
        QTest::newRow("two modems, silent from the identity query")
            << Link::Modem << QByteArray("IDN?") << QStringList() << QStringList{notFound};
        QTest::newRow("tcp, silent from the identity query")
            << Link::Tcp << QByteArray("IDN?") << QStringList{QStringLiteral("ConnectTCPButton")}
            << QStringList{notFound, notConnected};
    }
    void windowButtonsWhileItsConnectWaits()
    {
        QFETCH(Link, link);
        QFETCH(QByteArray, silentFrom);
        QFETCH(QStringList, reachable);
        QFETCH(QStringList, expectedBoxes);
        FarEnd far(link);
        testsupport::FastForward ff;
        ControllerForm& panel = controllerForm();
        MainForm& w = mainForm();
        TCPConnectionForm& tcp = tcpConnectionForm();
        if (silentFrom.isEmpty())
            far.inst->setSilent(true);
        else
            far.inst->addRule({FakeInstrument::Mode::Get, silentFrom, false, false, {}, {}});
        QStringList clicked;
        bool waiting = false;
        far.inst->onLine(silentFrom, 1, this, [&] {
            waiting = KVXBas::exchangeRunning() || w.IsConnecting;
            const QList<QPushButton*> buttons =
                link == Link::Tcp ? QList<QPushButton*>{tcp.ConnectTCPButton}
                                  : QList<QPushButton*>{w.KVXButton, w.DialButton, w.DisconnectButton,
                                                        w.DisconnectButton2};
            for (QPushButton* b : buttons) {
                if (!b->isVisible() || !b->isEnabled())
                    continue;
                clicked << b->objectName();
                QTest::mouseClick(b, Qt::LeftButton);
                QTest::mouseClick(b, Qt::LeftButton);
            }
        });
        for (int i = 0; i < expectedBoxes.size(); ++i)
            far.boxes.answer(platform::MsgAnswer::OK);

        // The window stays up after a failed attempt: the user closes it.
        QDialog* window = link == Link::Tcp ? static_cast<QDialog*>(&tcp) : static_cast<QDialog*>(&w);
        auto pick = [&] { testsupport::clickMenuEntry(panel.menuBar(), panel.Connection, far.entry()); };
        testsupport::openAndFill(window, pick, [&] {
            QPushButton* start = w.KVXButton;
            if (link == Link::Tcp) {
                tcp.IPAdressTextBox->setText(QStringLiteral("127.0.0.1"));
                tcp.RemotePortTextBox->setText(QString::number(far.tcpPort));
                start = tcp.ConnectTCPButton;
            } else {
                w.COMList->setCurrentText(QStringLiteral("COM3"));
                w.BaudList->setCurrentText(QStringLiteral("19200"));
                if (link == Link::Modem) {
                    w.TelNumberBox->setText(QStringLiteral("5551234"));
                    start = w.DialButton;
                }
            }
            QTest::mouseClick(start, Qt::LeftButton);
            for (QPushButton* close : {w.CancelConnButton1, w.CancelConnButton, tcp.QuitTCPButton})
                if (close->isVisible() && close->window() == window)
                    QTest::mouseClick(close, Qt::LeftButton);
        });

        QVERIFY(waiting);
        QCOMPARE(clicked, reachable);
        QCOMPARE(far.boxes.texts(), expectedBoxes);
        QVERIFY(!panel.isConnected);
        QVERIFY(!window->isVisible());
        const QList<QByteArray> lines = far.inst->lines();
        QCOMPARE(lines.count(QByteArray("REMOTE")), silentFrom.isEmpty() ? 0 : 1);
        QCOMPARE(lines.count(QByteArray("IDN?")), silentFrom.isEmpty() ? 0 : 1);
        if (QTest::currentTestFailed())
            return;

        connectAgain(far);
    }
};

QTEST_MAIN(TstConnectionBusy)
#include "tst_connection_busy.moc"
