// The dial-up connection through the scripted Hayes modem on a
// pseudo-terminal: the PC-side dialogue per kind, the failure results, the
// cancel during the dial, and a successful dial with identification and
// hang-up.
#include "frontpanel/ControllerForm.h"
#include "link/ConnectionMenu.h"
#include "link/KVX3Variables.h"
#include "link/MainForm.h"
#include "link/common/RS232Ops.h"
#include "platform/serialcontrol.h"
#include "platform/settingsstore.h"
#include "tests/support/fakeinstrument.h"
#include "tests/support/messageboxrecorder.h"
#include "tests/support/peerthread.h"
#include "tests/support/ptypair.h"
#include "tests/support/scriptedmodem.h"
#include "tests/support/testenv.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Lays the window out for kind on COM3 without showing it.
void layOut(qint16 kind)
{
    KVX3Variables::Settings = InstrumentSettings{};
    controllerForm().resetState();
    KVXBas::InputBuffer.clear();
    KVXBas::setConnectionWindow(&mainForm());
    controllerForm().immConnectState = true;
    ConnectionMenu::SetConnectionState(kind);
    controllerForm().immConnectState = false;
    MainForm& w = mainForm();
    w.COMList->setCurrentText(QStringLiteral("COM3"));
    w.BaudList->setCurrentText(QStringLiteral("19200"));
    w.TelNumberBox->setText(QStringLiteral("  5551234 "));
}

}  // namespace

class TstConnectionDial : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void failedDials_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("result");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QList<QByteArray>>("lines");
        const QList<QByteArray> analog{"AT&F", "AT&F0", "ATX3", "ATDT5551234"};
        const QList<QByteArray> gsm{"AT", "ATDT5551234"};
        QTest::newRow("two modems, slow") << int(KVXBasPanelState::MODEMCON) << QByteArray("CONNECT 12000")
                                          << "The speed of the connection was lower than 19200!" << analog;
        QTest::newRow("two phones, busy") << int(KVXBasPanelState::GSMCON) << QByteArray("BUSY")
                                          << "The line was busy!" << gsm;
        QTest::newRow("modem to phone, no dial tone") << int(KVXBasPanelState::MODEMGSMCON)
                                                      << QByteArray("NO DIALTONE") << "No Dialtone!" << analog;
        QTest::newRow("phone to modem, no carrier") << int(KVXBasPanelState::GSMMODEMCON) << QByteArray("NO CARRIER")
                                                    << "The carrier did not respond!" << gsm;
    }

    void failedDials()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, result);
        QFETCH(QString, message);
        QFETCH(QList<QByteArray>, lines);
        testsupport::TestEnvironment env;
        testsupport::PortMapFixture com(3);
        testsupport::FakeInstrument inst;
        testsupport::ScriptedModem modem(inst);
        modem.setDialResult(result);
        testsupport::PtyPeer peer(com.pty(), modem);
        testsupport::MessageBoxRecorder boxes;
        boxes.answer(platform::MsgAnswer::OK);
        layOut(qint16(kind));
        MainForm& w = mainForm();
        w.DialButton_Click();
        QCOMPARE(modem.commandLines(), lines);
        QCOMPARE(boxes.texts(), QStringList{message + QStringLiteral("\r\nPlease try again")});
        QVERIFY(!w.KVXCommC().PortOpen());
        QVERIFY(!w.DialButton->isHidden());
        QVERIFY(!controllerForm().isConnected);
    }

    void cancelDuringTheDial()
    {
        testsupport::TestEnvironment env;
        testsupport::PortMapFixture com(3);
        testsupport::FakeInstrument inst;
        testsupport::ScriptedModem modem(inst);
        modem.addRule({"ATDT", true, true, 0, {}, {}});
        testsupport::PtyPeer peer(com.pty(), modem);
        testsupport::MessageBoxRecorder boxes;
        layOut(KVXBasPanelState::GSMCON);
        MainForm& w = mainForm();
        QTimer::singleShot(2500, [&] { w.CancelButton->click(); });
        w.DialButton_Click();
        QCOMPARE(boxes.texts(), QStringList());
        QVERIFY(KVX3Variables::Settings.CancelPressed);
        QCOMPARE(controllerForm().TimeLabel->text(), QStringLiteral("00:00:00"));
        QVERIFY(!w.DialButton->isHidden());
        QVERIFY(w.DisconnectButton2->isEnabled());
        QVERIFY(!w.KVXCommC().PortOpen());
    }

    void dialIdentifyAndHangUp()
    {
        testsupport::TestEnvironment env;
        testsupport::PortMapFixture com(3);
        testsupport::FakeInstrument inst;
        testsupport::ScriptedModem modem(inst);
        modem.setEcho(true);
        testsupport::PtyPeer peer(com.pty(), modem);
        testsupport::MessageBoxRecorder boxes;
        layOut(KVXBasPanelState::MODEMCON);
        MainForm& w = mainForm();
        w.DialButton_Click();
        QVERIFY(controllerForm().isConnected);
        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(w.AirBaudRateText->text().trimmed(), QStringLiteral("CONNECT 19200"));
        QCOMPARE(KVX3Variables::Settings.CenterFrequency, 92.6e6);

        boxes.answer(platform::MsgAnswer::OK);
        w.DisconnectButton2_Click();
        QVERIFY(!controllerForm().isConnected);
        QVERIFY(!w.KVXCommC().PortOpen());
        const QList<QByteArray> cmds = modem.commandLines();
        QVERIFY(cmds.contains("+++"));
        QCOMPARE(cmds.last(), QByteArray("ATH0"));
        const QList<QByteArray> instLines = inst.lines();
        QCOMPARE(instLines.mid(instLines.size() - 2), (QList<QByteArray>{"cmd", "LOCAL"}));
    }
};

QTEST_MAIN(TstConnectionDial)
#include "tst_connection_dial.moc"
