// Panelcast connects to Echobench in one process the way a person does: over
// loopback TCP through the TCP client dialog, and over a null-modem pair of
// pseudo-terminals through the immediate-connect button; it identifies the
// instrument, reads its settings and disconnects with "LOCAL".
#include "echobench/EchobenchMain.h"
#include "echobench/ModemConnectionForm.h"
#include "echobench/TCPConnectionForm.h"
#include "frontpanel/ControllerForm.h"
#include "link/ConnectionMenu.h"
#include "link/KVX3Variables.h"
#include "link/MainForm.h"
#include "link/TCPConnectionForm.h"
#include "link/common/RS232Ops.h"
#include "platform/graph/CWGraph.h"
#include "platform/programfolder.h"
#include "platform/serialcontrol.h"
#include "platform/settingsstore.h"
#include "platform/socketcontrol.h"
#include "platform/waits.h"
#include "tests/support/echobenchclient.h"
#include "tests/support/messageboxrecorder.h"
#include "tests/support/nullmodemrelay.h"
#include "tests/support/panelprobe.h"
#include "tests/support/panelreset.h"
#include "tests/support/peerthread.h"
#include "tests/support/ptyforward.h"
#include "tests/support/ptypair.h"
#include "tests/support/scriptedmodem.h"
#include "tests/support/tcpdialogconnect.h"
#include "tests/support/testenv.h"
#include "tests/support/tracedatfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

using echobench::EchobenchMain;

namespace {

// The first trace after the connection is on screen, as Echobench sent it.
void checkFirstTrace(const testsupport::TraceDatFixture& trace)
{
    // Each trace level arrives in thousandths, so the value shown equals the level divided by
    // 1000; for example a level of -75000 shows as -75.0.
    const ControllerForm& p = controllerForm();
    QCOMPARE(p.TraceValues.size(), trace.levels.size());
    for (qsizetype i = 0; i < trace.levels.size(); ++i)
        QCOMPARE(p.TraceValues[i], trace.levels[i] / 1000.0);
    // The amplitude axis (index 2) spans -100 to -50 after the first trace.
    QCOMPARE(p.CWGraph1->Axes(2).Minimum(), -100.0);
    QCOMPARE(p.CWGraph1->Axes(2).Maximum(), -50.0);
}

void checkIdentified()
{
    // Model 1 and serial 1.0 are parsed from the identity string ending "1,1", as shown in IDText.
    const InstrumentSettings& s = KVX3Variables::Settings;
    QVERIFY(controllerForm().isConnected);
    QCOMPARE(s.InstrumentModelNumber, qint16(1));
    QCOMPARE(s.InstrumentSerialNumber, 1.0);
    QCOMPARE(s.CenterFrequency, 92.6e6);
    QCOMPARE(s.Span, 10e6);
}

// Echobench connected as a user does on COM7, in its own program folder (the
// Echobench folder below Panelcast's).
void connectBench(EchobenchMain& bench)
{
    // The program folder is switched only while Echobench connects, so its stored port settings
    // land in its own subfolder, then restored so Panelcast's settings are untouched.
    const QString panelcastFolder = platform::programFolder();
    platform::setProgramFolder(QDir(panelcastFolder).filePath(QStringLiteral("Echobench")));
    QVERIFY(QDir().mkpath(platform::programFolder()));
    bench.ConnectionMode = EchobenchMain::MODEM;
    bench.SerialForm().COMList->setCurrentText(QStringLiteral("COM7"));
    bench.SerialForm().BaudList->setCurrentText(QStringLiteral("19200"));
    // Without modem detection, Echobench opens COM7 as a plain serial line and sends no modem
    // commands.
    bench.SerialForm().chkModemDetect->setChecked(false);
    bench.SerialForm().ConnectButton_Click();
    platform::setProgramFolder(panelcastFolder);
    // A failing QVERIFY here returns only from this helper, which is why callers check
    // QTest::currentTestFailed afterwards.
    QVERIFY(bench.isConnected);
}

}  // namespace

class TstConnectionEchobench : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tcpThroughTheClientDialog()
    {
        testsupport::TestEnvironment env;
        const testsupport::TraceDatFixture trace = testsupport::makeTraceDatFixture();
        // TRACE.DAT is written before Echobench starts, so the first trace it sends is this
        // fixture's data.
        env.writeProgramFile(QStringLiteral("TRACE.DAT"), trace.block);
        testsupport::MessageBoxRecorder boxes;
        // The shared Panelcast link is reset both before and after the test so neither side sees
        // the other's connection.
        testsupport::resetPanelcastLink();
        EchobenchMain bench;
        bench.ConnectionMode = EchobenchMain::TCPIP;
        // Port 0 lets the system choose a free port; shownPort reads back the one Echobench
        // actually listens on.
        bench.TCPForm().LocalPortTextBox->setText(QStringLiteral("0"));
        bench.TCPForm().ListenButton_Click();
        const quint16 port = testsupport::shownPort(bench);
        QVERIFY(port != 0);

        testsupport::connectThroughTcpDialog(port);
        checkIdentified();
        checkFirstTrace(trace);
        QVERIFY(tcpConnectionForm().isHidden());
        QCOMPARE(boxes.texts(), QStringList());

        boxes.answer(platform::MsgAnswer::OK);
        // Disconnect raises one message box, answered OK beforehand; the count of 1 below proves
        // it was the only one.
        ConnectionMenu::Command1_Click();
        QVERIFY(!controllerForm().isConnected);
        // "LOCAL" reaches Echobench asynchronously, so the check polls for up to 3000 ms.
        QVERIFY(platform::waitUntil([&] { return bench.listReceive->toPlainText().contains(QLatin1String("LOCAL")); },
                                    3000));
        // Echobench listens again once the client is gone.
        QVERIFY(platform::waitUntil([&] { return testsupport::shownPort(bench) != 0; }, 3000));
        // Panelcast's socket must be fully closed, not just disconnected from Echobench's view.
        QCOMPARE(controllerForm().TCPSocket->State(), platform::SocketControl::sckClosed);
        QCOMPARE(boxes.texts().size(), 1);
        testsupport::resetPanelcastLink();
    }

    void directThroughTheImmediateConnectButton()
    {
        testsupport::TestEnvironment env;
        const testsupport::TraceDatFixture trace = testsupport::makeTraceDatFixture();
        env.writeProgramFile(QStringLiteral("TRACE.DAT"), trace.block);
        testsupport::PortMapFixture panelcastCom(3);
        testsupport::PortMapFixture benchCom(7);
        // The relay joins Panelcast's COM3 to Echobench's COM7 as a crossed serial cable.
        testsupport::NullModemRelay cable(panelcastCom.pty(), benchCom.pty());
        testsupport::MessageBoxRecorder boxes;
        testsupport::resetPanelcastLink();
        EchobenchMain bench;
        connectBench(bench);
        if (QTest::currentTestFailed())
            return;

        // The stored positions of the direct kind: COM3, 19200.
        QStringList ports;
        // The stored CommPort is the index of "COM3" in the enumerated list, not its name, so the
        // list is read first to find that index; baud index "0" selects 19200.
        RS232Ops::EnumerateSerialPorts(ports);
        QVERIFY(ports.contains(QStringLiteral("COM3")));
        platform::SaveSetting(QStringLiteral("Panelcast"), QStringLiteral("DIRECTCON"), QStringLiteral("CommPort"),
                              QString::number(ports.indexOf(QStringLiteral("COM3"))));
        platform::SaveSetting(QStringLiteral("Panelcast"), QStringLiteral("DIRECTCON"), QStringLiteral("BaudRate"),
                              QStringLiteral("0"));

        bool windowShown = false;
        // The timer records whether the connection window is up while the immediate connect runs;
        // it must stay hidden.
        QTimer::singleShot(0, [&] { windowShown = mainForm().isVisible(); });
        ConnectionMenu::ImmConnect_Click();
        checkIdentified();
        checkFirstTrace(trace);
        QVERIFY(!windowShown);
        QCOMPARE(mainForm().IDText->text(), QStringLiteral("Valdane PanelcastEcho Program, 1,1"));
        QCOMPARE(mainForm().KVXCommC().CommPort(), 3);
        QCOMPARE(boxes.texts(), QStringList());

        boxes.answer(platform::MsgAnswer::OK);
        ConnectionMenu::Command1_Click();
        QVERIFY(!controllerForm().isConnected);
        QVERIFY(!mainForm().KVXCommC().PortOpen());
        QVERIFY(platform::waitUntil([&] { return bench.listReceive->toPlainText().contains(QLatin1String("LOCAL")); },
                                    3000));
        // A direct cable has no modem, so hang-up must not send the "+++" escape.
        QVERIFY(!bench.listReceive->toPlainText().contains(QLatin1String("+++")));

        // The immediate connection is over: the next entry shows the window.
        windowShown = false;
        // Modem_Click must now show the window; the same timer cancels it so Modem_Click returns.
        QTimer::singleShot(0, [&] {
            windowShown = mainForm().isVisible();
            mainForm().CancelConnButton_Click();
        });
        ConnectionMenu::Modem_Click();
        QVERIFY(windowShown);
        QCOMPARE(boxes.texts().size(), 1);
        // Echobench is disconnected and the link reset so the next test starts with both ports
        // free.
        bench.ConnectionDisconnect_Click();
        testsupport::resetPanelcastLink();
    }

    // A phone on the PC dials the instrument's modem; behind that modem
    // Echobench answers on the far pair.
    void dialUpThroughTheModem()
    {
        testsupport::TestEnvironment env;
        const testsupport::TraceDatFixture trace = testsupport::makeTraceDatFixture();
        env.writeProgramFile(QStringLiteral("TRACE.DAT"), trace.block);
        testsupport::PortMapFixture panelcastCom(3);
        testsupport::PortMapFixture benchCom(7);
        testsupport::MessageBoxRecorder boxes;
        testsupport::resetPanelcastLink();
        EchobenchMain bench;
        connectBench(bench);
        if (QTest::currentTestFailed())
            return;
        // The scripted modem answers Panelcast on COM3 and, once connected, passes the data on
        // through farLine to Echobench on COM7.
        testsupport::PtyForward farLine(benchCom.pty());
        testsupport::ScriptedModem modem(farLine);
        testsupport::PtyPeer peer(panelcastCom.pty(), modem);

        // A menu that hides soft keys is open; the connection ends in FREQ.
        controllerForm().TraceButton->click();
        controllerForm().immConnectState = true;
        ConnectionMenu::SetConnectionState(KVXBasPanelState::GSMMODEMCON);
        controllerForm().immConnectState = false;
        MainForm& w = mainForm();
        w.COMList->setCurrentText(QStringLiteral("COM3"));
        w.BaudList->setCurrentText(QStringLiteral("19200"));
        w.TelNumberBox->setText(QStringLiteral("5551234"));
        w.DialButton_Click();
        checkIdentified();
        checkFirstTrace(trace);
        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(w.IDText->text(), QStringLiteral("Valdane PanelcastEcho Program, 1,1"));
        // Only the phone's "AT" and the dial are sent before the connect, as for a GSMMODEMCON
        // kind.
        QCOMPARE(modem.commandLines(), (QList<QByteArray>{"AT", "ATDT5551234"}));
        // The result comes 1.5 s after the dial; the wake-up CR waits 2 s, the
        // phone's 3 s and 500 ms after it.
        const qint64 dialled = modem.receivedAt("ATDT");
        const qint64 wakeUp = modem.receivedAt("\r", dialled);
        QVERIFY2(wakeUp - dialled >= 1500 + 6500, qPrintable(QString::number(wakeUp - dialled)));
        // If the connection ended in FREQ, pressing the frequency button changes nothing in the
        // layout.
        const QStringList connectedLayout = testsupport::panelLayout(controllerForm());
        controllerForm().FrequencyButton->click();
        QCOMPARE(connectedLayout, testsupport::panelLayout(controllerForm()));

        boxes.answer(platform::MsgAnswer::OK);
        w.DisconnectButton2_Click();
        QVERIFY(!controllerForm().isConnected);
        QVERIFY(!w.KVXCommC().PortOpen());
        QVERIFY(platform::waitUntil([&] { return bench.listReceive->toPlainText().contains(QLatin1String("LOCAL")); },
                                    3000));
        const QString log = bench.listReceive->toPlainText();
        // Echobench logs what it received in upper case.
        QVERIFY(log.lastIndexOf(QLatin1String("CMD<CR>")) >= 0);
        QVERIFY(log.lastIndexOf(QLatin1String("CMD<CR>")) < log.lastIndexOf(QLatin1String("LOCAL<CR>")));
        // The modem consumes "+++" and "ATH0" itself; neither may be forwarded to Echobench.
        QVERIFY(!log.contains(QLatin1String("+++")));
        QVERIFY(!log.contains(QLatin1String("ATH0")));
        // After the two dial lines, the modem sees only the escape and the hang-up.
        QCOMPARE(modem.commandLines().mid(2), (QList<QByteArray>{"+++", "ATH0"}));
        bench.ConnectionDisconnect_Click();
        testsupport::resetPanelcastLink();
    }
};

QTEST_MAIN(TstConnectionEchobench)
#include "tst_connection_echobench.moc"
