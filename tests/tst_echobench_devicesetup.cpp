// Echobench's device set-up over a real pseudo-terminal with the scripted
// modem: the commands that reach the device, the waits for "OK", and the
// boxes of success and failure. The 15 s and 17 s paths are in the _slow test.
#include "platform/settingsstore.h"
#include "tests/support/devicesetupbench.h"

#include <QComboBox>
#include <QDir>
#include <QtTest>

using Bench = testsupport::DeviceSetupBench;

namespace {

// GSM has three commands. Analog has no section of its own.
const QByteArray kSettings = "[DEVICES]\r\n"
                             "INIT1=GSM\r\n"
                             "INIT2=Analog\r\n"
                             "\r\n"
                             "[GSM]\r\n"
                             "INIT1=ATZ\r\n"
                             "INIT2=AT+CGDCONT=1,\"IP\",\"apn\"\r\n"
                             "INIT3=AT&W\r\n";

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
    // The bench holds the environment, modem, pseudo-terminal, port, form and box recorder that
    // the checks below read.
    Bench b(kSettings);
    b.start();
    // A valid com means the pseudo-terminal pair was created.
    QVERIFY(b.com.isValid());
    bool closedAndHiddenAtBox = false;
    // The flag captures whether the port was already closed and the form hidden at the moment the
    // box appears.
    b.boxes.setOnBox(
        [&](const platform::MessageBoxRequest&) { closedAndHiddenAtBox = !b.port.PortOpen() && !b.form.isVisible(); });
    b.boxes.answer(platform::MsgAnswer::OK);
    b.run(QStringLiteral("GSM"));

    QCOMPARE(b.boxes.texts(), QStringList{QStringLiteral("Device configured.")});
    QCOMPARE(b.boxes.boxes().first().icon, platform::MsgIcon::Information);
    QVERIFY(closedAndHiddenAtBox);
    // Each command goes out in INIT order, followed by a CR.
    QCOMPARE(b.modem.received(), QByteArray("ATZ\rAT+CGDCONT=1,\"IP\",\"apn\"\rAT&W\r"));
    QVERIFY(!b.port.PortOpen());
    QVERIFY(!b.form.isVisible());
}

void TstEchobenchDeviceSetup::noneSendsNothingAndSucceeds()
{
    Bench b(kSettings);
    b.start();
    b.boxes.answer(platform::MsgAnswer::OK);
    // "NONE" sends nothing at all and still ends with the success box.
    b.run(QStringLiteral("NONE"));
    QCOMPARE(b.boxes.texts(), QStringList{QStringLiteral("Device configured.")});
    QVERIFY(b.modem.received().isEmpty());
    QVERIFY(!b.port.PortOpen());
}

void TstEchobenchDeviceSetup::portThatCannotOpenSendsNothing()
{
    Bench b(kSettings);
    b.start();
    // COM10 is mapped to a path that does not exist, so opening the port fails.
    platform::SaveSetting(QStringLiteral("Panelcast"), QStringLiteral("SerialPorts"), QStringLiteral("COM10"),
                          QDir(b.env.root()).filePath(QStringLiteral("no-such-device")));
    b.form.DevicesPortList->setCurrentText(QStringLiteral("COM10"));
    b.boxes.answer(platform::MsgAnswer::OK);
    b.run(QStringLiteral("GSM"));
    QCOMPARE(b.boxes.texts(), QStringList{QStringLiteral("Could not connect to the specified port!")});
    // Echobench shows this failure with the Information icon.
    QCOMPARE(b.boxes.boxes().first().icon, platform::MsgIcon::Information);
    QVERIFY(!b.port.PortOpen());
    QVERIFY(!b.form.isVisible());
    // Waiting 100 ms gives any late bytes time to show up in what the modem received.
    QTest::qWait(100);
    QVERIFY(b.modem.received().isEmpty());
}

QTEST_MAIN(TstEchobenchDeviceSetup)
#include "tst_echobench_devicesetup.moc"
