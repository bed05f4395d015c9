// Echobench's device set-up paths that wait out the reply limits (15 s, and
// 20 s for "AT+CGATT") over a real pseudo-terminal with the scripted modem,
// in test time; tst_echobench_devicesetup_limits_slow runs one in real time.
#include "platform/timerlib.h"
#include "tests/support/devicesetupbench.h"
#include "tests/support/testclock.h"

#include <QComboBox>
#include <QDir>
#include <QtTest>
#include <atomic>
#include <thread>

using Bench = testsupport::DeviceSetupBench;

namespace {

// Attach has a single command, AT+CGATT, which gets the longer limit.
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

class TstEchobenchDeviceSetupLimits : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // With the test clock installed, FastForward can run the long limits ahead instead of waiting
    // them out.
    void initTestCase() { testsupport::TestClock::install(); }
    void errorReplyWaitsOutTheLimitAndShowsTheCode();
    void lostPortIsReportedOnceThenFails();
    void attachCommandGetsTwentySeconds();
};

void TstEchobenchDeviceSetupLimits::errorReplyWaitsOutTheLimitAndShowsTheCode()
{
    Bench b(kSettings);
    // AT+CGDCONT is answered with "ERROR", so AT&W never goes out.
    b.modem.addRule({"AT+CGDCONT", true, true, 0, "ERROR", std::nullopt});
    b.start();
    b.boxes.answer(platform::MsgAnswer::OK);
    // This FastForward has no condition, unlike the one in lostPortIsReportedOnceThenFails.
    testsupport::FastForward ff;
    platform::StopWatch clock;
    b.run(QStringLiteral("GSM"));
    // "ERROR" does not shorten the wait; the full 15 s limit passes.
    QVERIFY(clock.Elapsed() >= 15000);
    QCOMPARE(b.boxes.texts(), QStringList{QStringLiteral("No device found at this port!\r\nCODE:\r\n\r\nERROR\r\n")});
    QCOMPARE(b.boxes.boxes().first().icon, platform::MsgIcon::Critical);
    QCOMPARE(b.modem.received(), QByteArray("ATZ\rAT+CGDCONT=1,\"IP\",\"apn\"\r"));
    QVERIFY(!b.port.PortOpen());
    QVERIFY(!b.form.isVisible());
}

void TstEchobenchDeviceSetupLimits::lostPortIsReportedOnceThenFails()
{
    Bench b(kSettings);
    b.modem.addRule({"ATZ", false, true, 0, QByteArray(), std::nullopt});
    b.start();
    // The set-up blocks this thread, so the far end goes away from another;
    // the clock runs ahead only once it has gone.
    std::atomic<bool> cut{false};
    std::thread cutter([&b, &cut] {
        // The thread polls every 1 ms, at most 5000 times (about 5 s), until "ATZ\r" has arrived.
        for (int i = 0; i < 5000 && !b.modem.received().contains("ATZ\r"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The extra 200 ms puts the cut inside the wait for "OK".
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        b.peer.reset();
        b.com.pty().closeMaster();
        cut = true;
    });
    testsupport::FastForward ff([&cut] { return cut.load(); });
    b.boxes.answer(platform::MsgAnswer::OK);
    b.boxes.answer(platform::MsgAnswer::OK);
    b.run(QStringLiteral("GSM"));
    cutter.join();
    // Nothing presets the error flag here, so the port error box comes first, followed by the
    // failure box.
    QCOMPARE(b.boxes.texts(),
             (QStringList{QStringLiteral("Port is not open!"), QStringLiteral("No device found at this port!")}));
    QCOMPARE(b.boxes.boxes().first().icon, platform::MsgIcon::Critical);
    QVERIFY(!b.port.PortOpen());
}

void TstEchobenchDeviceSetupLimits::attachCommandGetsTwentySeconds()
{
    Bench b(kSettings);
    // The reply comes after 17000 ms. That is past the usual 15 s limit but inside AT+CGATT's 20
    // s, so the set-up succeeds.
    b.modem.addRule({"AT+CGATT", false, true, 17000, "OK", std::nullopt});
    b.start();
    b.boxes.answer(platform::MsgAnswer::OK);
    testsupport::FastForward ff;
    b.run(QStringLiteral("Attach"));
    QCOMPARE(b.boxes.texts(), QStringList{QStringLiteral("Device configured.")});
    QCOMPARE(b.modem.received(), QByteArray("AT+CGATT\r"));
}

QTEST_MAIN(TstEchobenchDeviceSetupLimits)
#include "tst_echobench_devicesetup_limits.moc"
