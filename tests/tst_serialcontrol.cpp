// The serial-port control on a real pseudo-terminal pair.
#include "platform/apperror.h"
#include "platform/serialcontrol.h"
#include "platform/settingsstore.h"
#include "platform/waits.h"
#include "tests/support/ptypair.h"
#include "tests/support/testenv.h"

#include <QSocketNotifier>
#include <QTest>
#include <memory>
#include <termios.h>
#include <unistd.h>

using platform::SerialControl;
using testsupport::PortMapFixture;

namespace {

QByteArray allBytes()
{
    // All 256 byte values in order, so any byte that the port drops, changes or reorders shows up
    // in a comparison.
    QByteArray b;
    for (int i = 0; i < 256; ++i)
        b.append(char(i));
    return b;
}

void openAt(SerialControl& port, int number, const QString& settings)
{
    // Sets every property before setPortOpen(true). setSettings can throw, as
    // badSettingsAreRefused shows, so a bad settings string stops here before the open.
    port.setCommPort(number);
    port.setDTREnable(true);
    port.setHandshaking(0);
    port.setInBufferSize(12000);
    port.setInputLen(0);
    port.setOutBufferSize(2048);
    port.setRThreshold(1);
    port.setRTSEnable(true);
    port.setSettings(settings);
    port.setPortOpen(true);
}

}  // namespace

class TstSerialControl : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensAtRateDespiteMissingModemLines_data()
    {
        // Two standard rates and one non-standard rate, each checked against the rate the pty line
        // reports.
        QTest::addColumn<QString>("settings");
        QTest::addColumn<int>("baud");
        QTest::newRow("19200") << "19200,N,8,1" << 19200;
        QTest::newRow("115200") << "115200,N,8,1" << 115200;
        QTest::newRow("custom 12345") << "12345,N,8,1" << 12345;
    }
    void opensAtRateDespiteMissingModemLines()
    {
        QFETCH(QString, settings);
        QFETCH(int, baud);
        testsupport::TestEnvironment env;
        // Maps COM3 to a fresh pseudo-terminal pair; when the pair fails, the pty's error text is
        // shown.
        PortMapFixture com(3);
        QVERIFY2(com.isValid(), qPrintable(com.pty().errorText()));
        SerialControl port;
        openAt(port, 3, settings);  // DTR and RTS fail on a pty; the open must not
        QVERIFY(port.PortOpen());
        // The number resolves to the pair's slave path, and the line runs at the requested rate,
        // the custom one included.
        QCOMPARE(port.devicePath(), com.pty().slavePath());
        QCOMPARE(com.pty().lineBaud(), baud);
        port.setPortOpen(false);
        QVERIFY(!port.PortOpen());
    }

    void badSettingsAreRefused_data()
    {
        // Each row breaks one field: the rate is zero, negative or missing, a field is absent, or
        // the parity letter is unknown.
        QTest::addColumn<QString>("settings");
        QTest::newRow("zero rate") << "0,N,8,1";
        QTest::newRow("negative") << "-9600,N,8,1";
        QTest::newRow("no rate") << ",N,8,1";
        QTest::newRow("short") << "9600,N,8";
        QTest::newRow("parity") << "9600,X,8,1";
    }
    void badSettingsAreRefused()
    {
        QFETCH(QString, settings);
        SerialControl port;
        // The string is refused by setSettings itself, with no open involved.
        QVERIFY_THROWS_EXCEPTION(platform::AppError, port.setSettings(settings));
    }

    void failedOpensRaiseAndLeaveThePortClosed()
    {
        testsupport::TestEnvironment env;
        PortMapFixture com(4);
        QVERIFY(com.isValid());
        SerialControl unmapped;
        // Number 9 has no mapping, so the open throws and the port stays closed.
        unmapped.setCommPort(9);
        QVERIFY_THROWS_EXCEPTION(platform::AppError, unmapped.setPortOpen(true));
        QVERIFY(!unmapped.PortOpen());

        // COM8 is mapped in the settings store to a device that does not exist, so the open
        // throws.
        platform::SaveSetting(QStringLiteral("Panelcast"), QStringLiteral("SerialPorts"), QStringLiteral("COM8"),
                              QStringLiteral("/dev/does-not-exist-ttyX"));
        SerialControl missing;
        missing.setCommPort(8);
        QVERIFY_THROWS_EXCEPTION(platform::AppError, missing.setPortOpen(true));
        QVERIFY(!missing.PortOpen());

        SerialControl first;
        openAt(first, 4, QStringLiteral("19200,N,8,1"));
        // Opening a port that is already open throws but leaves it open.
        QVERIFY_THROWS_EXCEPTION(platform::AppError, first.setPortOpen(true));
        QVERIFY(first.PortOpen());
        SerialControl second;
        // A second control on the same device is refused and stays closed; reading and writing on
        // it then throw too.
        QVERIFY_THROWS_EXCEPTION(platform::AppError, openAt(second, 4, QStringLiteral("19200,N,8,1")));
        QVERIFY(!second.PortOpen());
        QVERIFY_THROWS_EXCEPTION(platform::AppError, second.InputBytes());
        QVERIFY_THROWS_EXCEPTION(platform::AppError, second.setOutput(QStringLiteral("x")));
    }

    void outputLeavesAtOnceAndInputSeesHeldBytesWithoutEvents_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("text") << SerialControl::comInputModeText;
        QTest::newRow("binary") << SerialControl::comInputModeBinary;
    }
    void outputLeavesAtOnceAndInputSeesHeldBytesWithoutEvents()
    {
        QFETCH(int, mode);
        testsupport::TestEnvironment env;
        PortMapFixture com(3);
        SerialControl port;
        openAt(port, 3, QStringLiteral("19200,N,8,1"));

        // Output: the peer can read it before a plain 100 ms sleep would end.
        const QByteArray sent = allBytes();
        port.setOutput(QString::fromLatin1(sent));
        // The peer gets all the bytes within 90 ms, under the 100 ms that a fixed sleep would
        // take.
        QCOMPARE(com.pty().read(90, sent.size()), sent);

        // Input: bytes the system holds, no events pumped at all.
        QVERIFY(com.pty().write(allBytes()));
        // Gives the bytes time to arrive; Input() must then return them although no events ran.
        platform::sleepMs(50);
        port.setInputMode(mode);
        const QVariant got = port.Input();
        // Binary mode yields a QByteArray of the exact bytes. Text mode yields a QString of 256
        // characters whose Latin-1 form is the same bytes, so each byte maps to one character.
        if (mode == SerialControl::comInputModeBinary) {
            QCOMPARE(got.typeId(), QMetaType::QByteArray);
            QCOMPARE(got.toByteArray(), allBytes());
        } else {
            QCOMPARE(got.typeId(), QMetaType::QString);
            QCOMPARE(got.toString().toLatin1(), allBytes());
            QCOMPARE(got.toString().size(), 256);
        }
        // Input consumes what it returns; an immediate second read is empty.
        QVERIFY(port.Input().toByteArray().isEmpty());
    }

    void receiveEventComesFromTheEventLoopOnly()
    {
        testsupport::TestEnvironment env;
        PortMapFixture com(5);
        SerialControl port;
        openAt(port, 5, QStringLiteral("9600,N,8,1"));
        bool insideInput = false;
        int events = 0;
        int eventsInsideInput = 0;
        // Counts every OnComm, and separately those emitted while InputBytes is running.
        QObject::connect(&port, &SerialControl::OnComm, [&] {
            ++events;
            if (insideInput)
                ++eventsInsideInput;
        });
        // No event code is set before anything happens.
        QCOMPARE(port.CommEvent(), 0);

        QVERIFY(com.pty().write("0\r"));
        platform::sleepMs(30);
        insideInput = true;
        // InputBytes returns the held bytes synchronously and emits no OnComm from inside the
        // call.
        QCOMPARE(port.InputBytes(), QByteArray("0\r"));
        insideInput = false;
        QCOMPARE(eventsInsideInput, 0);
        // The receive event comes afterwards from the event loop, which waitUntil runs for up to
        // two seconds.
        QVERIFY(platform::waitUntil([&] { return port.CommEvent() == SerialControl::comEvReceive; }, 2000));
        QVERIFY(events >= 1);

        port.setOutput(QStringLiteral("GET\r"));
        // A write sets comEvSend at once, without waiting on the loop.
        QCOMPARE(port.CommEvent(), SerialControl::comEvSend);

        // A due receive event is dropped when the port closes first.
        QVERIFY(com.pty().write("late"));
        platform::sleepMs(30);
        // Reading the late bytes while a receive event may be due; closing before the loop runs
        // must drop that event.
        port.InputBytes();
        const int before = events;
        port.setPortOpen(false);
        platform::waitMs(50);
        QCOMPARE(events, before);
    }

    void lostDeviceRaisesAnErrorEventAndCloses()
    {
        testsupport::TestEnvironment env;
        // Held by unique_ptr so reset() can destroy the pair mid-test while the port still has the
        // device open.
        auto com = std::make_unique<PortMapFixture>(7);
        SerialControl port;
        openAt(port, 7, QStringLiteral("9600,N,8,1"));
        int events = 0;
        QObject::connect(&port, &SerialControl::OnComm, [&] { ++events; });
        com.reset();  // both ends of the pair go away
        // The port closes on its own within three seconds, leaves an event code of at least 1001
        // and emits OnComm.
        QVERIFY(platform::waitUntil([&] { return !port.PortOpen(); }, 3000));
        QVERIFY(port.CommEvent() >= 1001);
        QVERIFY(events >= 1);
    }

    void handshakingThreeSetsBothFlowControls()
    {
        testsupport::TestEnvironment env;
        PortMapFixture com(6);
        SerialControl port;
        port.setCommPort(6);
        // comRTSXOnXOff must set hardware flow control and both software flow flags, read back
        // here from the master side.
        port.setHandshaking(SerialControl::comRTSXOnXOff);
        port.setSettings(QStringLiteral("9600,N,8,1"));
        port.setPortOpen(true);
        termios tio{};
        QCOMPARE(::tcgetattr(com.pty().masterFd(), &tio), 0);
        QVERIFY(tio.c_cflag & CRTSCTS);
        QVERIFY(tio.c_iflag & IXON);
        QVERIFY(tio.c_iflag & IXOFF);
    }

    void lostDeviceClosesThePortOnTheFirstFailedRead_data()
    {
        QTest::addColumn<bool>("pumping");
        QTest::newRow("poll without events") << false;
        QTest::newRow("event loop") << true;
    }

    void lostDeviceClosesThePortOnTheFirstFailedRead()
    {
        QFETCH(bool, pumping);
        testsupport::TestEnvironment env;
        PortMapFixture com(8);
        SerialControl port;
        openAt(port, 8, QStringLiteral("19200,N,8,1"));
        int events = 0;
        QObject::connect(&port, &SerialControl::OnComm, [&] { ++events; });
        // Only the master end is closed; the slave the port holds stays in place.
        com.pty().closeMaster();
        if (pumping) {
            QVERIFY(platform::waitUntil([&] { return !port.PortOpen(); }, 2000));
        } else {
            // A loop that handles no events still sees the port close.
            QCOMPARE(port.InputBytes(), QByteArray());
            QVERIFY(!port.PortOpen());
        }
        // Nothing queued for the dead port arrives afterwards.
        const int before = events;
        // Runs the loop, so any event still queued for the port would be counted here.
        platform::waitMs(100);
        QCOMPARE(events, before);
        QVERIFY(!port.PortOpen());
    }

    void emptyWakeAfterAnotherReaderKeepsThePortOpen()
    {
        // Another handler of the same event-loop pass reads the bytes that
        // woke the port; the port's own wake then finds nothing to read.
        // That is no lost device: the port stays open and keeps receiving.
        testsupport::TestEnvironment env;
        PortMapFixture com(9);
        int wake[2];
        // The pipe's read notifier is created before the port opens, so in a loop pass where both
        // are ready it runs first.
        QCOMPARE(::pipe(wake), 0);
        SerialControl port;
        QByteArray taken;
        QSocketNotifier first(wake[0], QSocketNotifier::Read);  // ahead of the port's own
        QObject::connect(&first, &QSocketNotifier::activated, [&] {
            char c;
            // Drains the wake byte so this notifier does not fire again, then takes the port's
            // bytes.
            QCOMPARE(::read(wake[0], &c, 1), ssize_t(1));
            taken += port.InputBytes();
        });
        openAt(port, 9, QStringLiteral("9600,N,8,1"));
        QList<int> events;
        QObject::connect(&port, &SerialControl::OnComm, [&] { events << port.CommEvent(); });

        QVERIFY(com.pty().write("0\r"));
        platform::sleepMs(30);
        // The port's bytes are already held, so this write makes both notifiers ready in the same
        // pass.
        QCOMPARE(::write(wake[1], "x", 1), ssize_t(1));
        QVERIFY(platform::waitUntil([&] { return !taken.isEmpty(); }, 2000));
        QCOMPARE(taken, QByteArray("0\r"));
        // Gives the port's own wake time to run and find nothing.
        platform::waitMs(100);
        QVERIFY(port.PortOpen());

        QVERIFY(com.pty().write("1\r"));
        // The port still delivers a receive event and the new bytes afterwards.
        QVERIFY(platform::waitUntil([&] { return port.CommEvent() == SerialControl::comEvReceive; }, 2000));
        QCOMPARE(port.InputBytes(), QByteArray("1\r"));
        QVERIFY(port.PortOpen());
        for (int code : events)
            QVERIFY2(code < 1000, qPrintable(QString::number(code)));  // no error event reached the link
        ::close(wake[0]);
        ::close(wake[1]);
    }
};

QTEST_MAIN(TstSerialControl)
#include "tst_serialcontrol.moc"
