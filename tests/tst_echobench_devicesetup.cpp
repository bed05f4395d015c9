// Echobench's device set-up over a real pseudo-terminal with the scripted
// modem: the commands that reach the device, the waits for "OK", and the
// boxes of success and failure. The 15 s and 17 s paths are in the _slow test.
#include "echobench/DeviceSetup.h"
#include "link/common/DevicesChoiceForm.h"
#include "platform/programfolder.h"
#include "platform/serialcontrol.h"
#include "platform/settingsstore.h"
#include "tests/support/fakeinstrument.h"
#include "tests/support/messageboxrecorder.h"
#include "tests/support/peerthread.h"
#include "tests/support/ptypair.h"
#include "tests/support/scriptedmodem.h"
#include "tests/support/testenv.h"

#include <QComboBox>
#include <QDir>
#include <QtTest>
#include <memory>

using testsupport::ScriptedModem;

namespace {

const QByteArray kSettings = "[DEVICES]\r\n"
                             "INIT1=GSM\r\n"
                             "INIT2=Analog\r\n"
                             "\r\n"
                             "[GSM]\r\n"
                             "INIT1=ATZ\r\n"
                             "INIT2=AT+CGDCONT=1,\"IP\",\"apn\"\r\n"
                             "INIT3=AT&W\r\n";

// One set-up bench: Echobench's folder below the settings.ini, the device on
// COM7, the serial port and the device window.
struct Bench {
    testsupport::TestEnvironment env;
    testsupport::PortMapFixture com{7};
    testsupport::FakeInstrument instrument;
    ScriptedModem modem{instrument};
    std::unique_ptr<testsupport::PtyPeer> peer;
    platform::SerialControl port;
    DevicesChoiceForm form;
    testsupport::MessageBoxRecorder boxes;

    Bench()
    {
        platform::setProgramFolder(QDir(env.programFolder()).filePath(QStringLiteral("Echobench")));
        env.writeProgramFile(QStringLiteral("settings.ini"), kSettings);
        // Echobench's rule set: no answer after AT&W.
        modem.addRule({"AT&W", false, true, 0, QByteArray(), std::nullopt});
        peer = std::make_unique<testsupport::PtyPeer>(com.pty(), modem);
        form.DevicesPortList->setCurrentText(QStringLiteral("COM7"));
    }
    ~Bench()
    {
        // The port closes before the pair goes away.
        if (port.PortOpen())
            port.setPortOpen(false);
    }
    void run(const QString& device)
    {
        form.show();
        echobench::SetCommunicationDevice(form, {&port, nullptr}, device);
    }
};

}  // namespace

class TstEchobenchDeviceSetup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void acknowledgedCommandsConfigureTheDevice();
    void noneSendsNothingAndSucceeds();
    void portThatCannotOpenSendsNothing();
};

void TstEchobenchDeviceSetup::acknowledgedCommandsConfigureTheDevice()
{
    Bench b;
    QVERIFY(b.com.isValid());
    bool closedAndHiddenAtBox = false;
    b.boxes.setOnBox([&](const platform::MessageBoxRequest&) {
        closedAndHiddenAtBox = !b.port.PortOpen() && !b.form.isVisible();
    });
    b.boxes.answer(platform::MsgAnswer::OK);
    b.run(QStringLiteral("GSM"));

    QCOMPARE(b.boxes.texts(), QStringList{QStringLiteral("Device configured.")});
    QCOMPARE(b.boxes.boxes().first().icon, platform::MsgIcon::Information);
    QVERIFY(closedAndHiddenAtBox);
    QCOMPARE(b.modem.received(), QByteArray("ATZ\rAT+CGDCONT=1,\"IP\",\"apn\"\rAT&W\r"));
    QVERIFY(!b.port.PortOpen());
    QVERIFY(!b.form.isVisible());
}

void TstEchobenchDeviceSetup::noneSendsNothingAndSucceeds()
{
    Bench b;
    b.boxes.answer(platform::MsgAnswer::OK);
    b.run(QStringLiteral("NONE"));
    QCOMPARE(b.boxes.texts(), QStringList{QStringLiteral("Device configured.")});
    QVERIFY(b.modem.received().isEmpty());
    QVERIFY(!b.port.PortOpen());
}

void TstEchobenchDeviceSetup::portThatCannotOpenSendsNothing()
{
    Bench b;
    platform::SaveSetting(QStringLiteral("Panelcast"), QStringLiteral("SerialPorts"), QStringLiteral("COM10"),
                          QDir(b.env.root()).filePath(QStringLiteral("no-such-device")));
    b.form.DevicesPortList->setCurrentText(QStringLiteral("COM10"));
    b.boxes.answer(platform::MsgAnswer::OK);
    b.run(QStringLiteral("GSM"));
    QCOMPARE(b.boxes.texts(), QStringList{QStringLiteral("Could not connect to the specified port!")});
    QCOMPARE(b.boxes.boxes().first().icon, platform::MsgIcon::Information);
    QVERIFY(!b.port.PortOpen());
    QVERIFY(!b.form.isVisible());
    QTest::qWait(100);
    QVERIFY(b.modem.received().isEmpty());
}

QTEST_MAIN(TstEchobenchDeviceSetup)
#include "tst_echobench_devicesetup.moc"
