// Panelcast's device set-up when the modem answers "ERROR": the whole 15 s
// limit runs out, the reply is shown after "CODE:", the rest of the
// commands never go out and the port is closed. Real time.
#include "link/DeviceSetup.h"
#include "link/MainForm.h"
#include "link/common/DevicesChoiceForm.h"
#include "platform/serialcontrol.h"
#include "platform/timerlib.h"
#include "tests/support/fakeinstrument.h"
#include "tests/support/messageboxrecorder.h"
#include "tests/support/peerthread.h"
#include "tests/support/ptypair.h"
#include "tests/support/scriptedmodem.h"
#include "tests/support/testenv.h"

#include <QComboBox>
#include <QtTest>

// No test clock is installed here, so the 15 s wait passes in real time.
class TstDeviceSetupSlow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void errorReplyWaitsOutTheLimit()
    {
        testsupport::TestEnvironment env;
        env.writeProgramFile(QStringLiteral("settings.ini"),
                             "[DEVICES]\r\nINIT1=Modem B\r\n[Modem B]\r\nINIT1=AT&F\r\nINIT2=ATZ\r\nINIT3=AT&W\r\n");
        testsupport::PortMapFixture port(7);
        testsupport::FakeInstrument inst;
        testsupport::ScriptedModem modem(inst);
        // ATZ is answered with "ERROR". The AT&W rule never fires, because the set-up stops at
        // ATZ.
        modem.addRule({"ATZ", false, true, 0, "ERROR", std::nullopt});
        modem.addRule({"AT&W", false, true, 0, QByteArray(), std::nullopt});
        testsupport::PtyPeer peer(port.pty(), modem);
        testsupport::MessageBoxRecorder rec;
        rec.answer(platform::MsgAnswer::OK);
        DevicesChoiceForm& form = DeviceSetup::devicesChoiceForm();
        form.DevicesPortList->setCurrentText(QStringLiteral("COM7"));
        platform::StopWatch watch;
        form.SetCommunicationDevice(QStringLiteral("Modem B"));
        // An "ERROR" reply does not end the wait early; the full 15 s limit elapses.
        QVERIFY(watch.Elapsed() >= 15000);
        // The box shows the message, then "CODE:", then the modem's raw reply with its CR LF
        // framing kept.
        QCOMPARE(rec.texts(), QStringList{QStringLiteral("No device found at this port!\r\nCODE:\r\n\r\nERROR\r\n")});
        QCOMPARE(rec.boxes().first().icon, platform::MsgIcon::Critical);
        QVERIFY(!mainForm().KVXCommC().PortOpen());
        // AT&W never reaches the modem.
        QCOMPARE(modem.commandLines(), (QList<QByteArray>{"AT&F", "ATZ"}));
    }
};

QTEST_MAIN(TstDeviceSetupSlow)
#include "tst_devicesetup_slow.moc"
