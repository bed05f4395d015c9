// Echobench's device set-up paths that wait out the reply limits (15 s, and
// 20 s for "AT+CGATT") over a real pseudo-terminal with the scripted modem.
#include "tests/support/devicesetupbench.h"

#include <QComboBox>
#include <QDir>
#include <QtTest>
#include <thread>

using Bench = testsupport::DeviceSetupBench;

namespace {

const QByteArray kSettings = "[DEVICES]\r\n"
                             "INIT1=GSM\r\n"
                             "INIT2=Attach\r\n"
                             "\r\n"
                             "[GSM]\r\n"
                             "INIT1=ATZ\r\n"
                             "INIT2=AT+CGDCONT=1,\"IP\",\"apn\"\r\n"
                             "INIT3=AT&W\r\n"
                             "\r\n"
                             "[Attach]\r\n"
                             "INIT1=AT+CGATT\r\n";

}  // namespace

// No test clock is installed here: every wait below, including 15 s and 17 s, passes in real time.
class TstEchobenchDeviceSetupSlow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void errorReplyWaitsOutTheLimitAndShowsTheCode();
    void lostPortIsReportedOnceThenFails();
    void attachCommandGetsTwentySeconds();
};

void TstEchobenchDeviceSetupSlow::errorReplyWaitsOutTheLimitAndShowsTheCode()
{
    Bench b(kSettings);
    // AT+CGDCONT is answered with "ERROR", so the set-up stops before AT&W.
    b.modem.addRule({"AT+CGDCONT", true, true, 0, "ERROR", std::nullopt});
    b.start();
    b.boxes.answer(platform::MsgAnswer::OK);
    // QElapsedTimer measures wall time, independent of the program's clock.
    QElapsedTimer clock;
    clock.start();
    b.run(QStringLiteral("GSM"));
    // The "ERROR" reply does not end the 15 s wait early.
    QVERIFY(clock.elapsed() >= 15000);
    QCOMPARE(b.boxes.texts(),
             QStringList{QStringLiteral("No device found at this port!\r\nCODE:\r\n\r\nERROR\r\n")});
    QCOMPARE(b.boxes.boxes().first().icon, platform::MsgIcon::Critical);
    QCOMPARE(b.modem.received(), QByteArray("ATZ\rAT+CGDCONT=1,\"IP\",\"apn\"\r"));
    QVERIFY(!b.port.PortOpen());
    QVERIFY(!b.form.isVisible());
}

void TstEchobenchDeviceSetupSlow::lostPortIsReportedOnceThenFails()
{
    Bench b(kSettings);
    b.modem.addRule({"ATZ", false, true, 0, QByteArray(), std::nullopt});
    b.start();
    // The set-up blocks this thread, so the far end goes away from another.
    std::thread cutter([&b] {
        // The thread polls every 1 ms, for at most about 5 s, until "ATZ\r" has reached the modem.
        for (int i = 0; i < 5000 && !b.modem.received().contains("ATZ\r"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The 200 ms pause makes the cut land while the set-up waits for "OK".
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        b.peer.reset();
        b.com.pty().closeMaster();
    });
    b.boxes.answer(platform::MsgAnswer::OK);
    b.boxes.answer(platform::MsgAnswer::OK);
    // This blocks until both queued boxes have been answered.
    b.run(QStringLiteral("GSM"));
    cutter.join();
    QCOMPARE(b.boxes.texts(),
             (QStringList{QStringLiteral("Port is not open!"), QStringLiteral("No device found at this port!")}));
    QCOMPARE(b.boxes.boxes().first().icon, platform::MsgIcon::Critical);
    QVERIFY(!b.port.PortOpen());
}

void TstEchobenchDeviceSetupSlow::attachCommandGetsTwentySeconds()
{
    Bench b(kSettings);
    // The 17000 ms reply lies beyond the usual 15 s limit but within the 20 s granted to AT+CGATT.
    b.modem.addRule({"AT+CGATT", false, true, 17000, "OK", std::nullopt});
    b.start();
    b.boxes.answer(platform::MsgAnswer::OK);
    b.run(QStringLiteral("Attach"));
    QCOMPARE(b.boxes.texts(), QStringList{QStringLiteral("Device configured.")});
    // Only the one command of the Attach section is sent.
    QCOMPARE(b.modem.received(), QByteArray("AT+CGATT\r"));
}

QTEST_MAIN(TstEchobenchDeviceSetupSlow)
#include "tst_echobench_devicesetup_slow.moc"
