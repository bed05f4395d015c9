// Echobench's modem commands on the paths that wait out the 5 s answer limit,
// or would without Exit, against the scripted Hayes modem on a real
// pseudo-terminal.
#include "echobench/EchobenchMain.h"
#include "echobench/ModemConnectionForm.h"
#include "platform/programfolder.h"
#include "platform/serialcontrol.h"
#include "platform/waits.h"
#include "tests/support/echobenchserial.h"
#include "tests/support/fakeinstrument.h"
#include "tests/support/messageboxrecorder.h"
#include "tests/support/peerthread.h"
#include "tests/support/ptypair.h"
#include "tests/support/scriptedmodem.h"
#include "tests/support/testenv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

using echobench::EchobenchMain;
using platform::MsgAnswer;
using testsupport::connectTo;
using testsupport::logText;
using testsupport::ScriptedModem;

namespace {

// Yes to the close question comes this long after a handler starts; every
// modem answer of the exit tests comes later.
constexpr int kYesAfterMs = 300;
constexpr int kLateAnswerMs = 1500;
// Long enough for a late answer to arrive and for anything sent after it.
constexpr int kQuietMs = 2500;

// Echobench shown, with the scripted modem on COM7 (set it up, then
// start()); the close question gets Yes and no other box may come.
struct ExitBench {
    testsupport::PortMapFixture com{7};
    testsupport::FakeInstrument instrument;
    ScriptedModem modem{instrument};
    std::unique_ptr<testsupport::PtyPeer> peer;
    testsupport::MessageBoxRecorder rec;
    EchobenchMain w;
    QList<int> exits;

    ExitBench()
    {
        rec.answer(MsgAnswer::Yes);
        w.setExitHandler([this](int code) { exits.append(code); });
        w.show();
    }
    void start() { peer = std::make_unique<testsupport::PtyPeer>(com.pty(), modem); }

    // Runs the handler with File > Exit and Yes coming during its first
    // modem wait; returns how long the handler took (ms).
    qint64 runExitingDuring(const std::function<void()>& handler)
    {
        QTimer::singleShot(kYesAfterMs, &w, [this] { w.FileExit_Click(); });
        QElapsedTimer clock;
        clock.start();
        handler();
        return clock.elapsed();
    }
};

}  // namespace

class TstEchobenchSerialSlow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<testsupport::TestEnvironment>();
        platform::setProgramFolder(QDir(m_env->programFolder()).filePath(QStringLiteral("Echobench")));
    }
    void cleanup()
    {
        platform::setProgramFolder(QString());
        m_env.reset();
    }

    void silentModemOffersTheResetAndAdvises()
    {
        testsupport::PortMapFixture com(7);
        testsupport::FakeInstrument instrument;
        ScriptedModem modem(instrument);
        modem.setSilent(true);
        testsupport::PtyPeer peer(com.pty(), modem);
        testsupport::MessageBoxRecorder rec;
        rec.answer(MsgAnswer::OK);
        EchobenchMain w;

        connectTo(w, QStringLiteral("COM7"), QStringLiteral("19200"), true);
        QCOMPARE(rec.texts(),
                 QStringList{QStringLiteral("Do you want to try reset the modem to its factory settings?")});
        QCOMPARE(rec.boxes().first().title, QStringLiteral("No modem found!"));
        QCOMPARE(rec.boxes().first().buttons, platform::MsgButtons::OKCancel);
        QCOMPARE(modem.received(), QByteArray("ATQ0\rAT&F\r"));
        const QString log = logText(w);
        QVERIFY(log.contains(QStringLiteral("No response received\nNo modem found at the specified COM port!")));
        QVERIFY(log.contains(QStringLiteral("*** POSSIBLE REASONS")));
        QVERIFY(log.contains(QStringLiteral("***    1.2 COM 7 is not the correct location of your device.")));
        QVERIFY(log.contains(QStringLiteral("***        COM7; ")));
        // A link without a modem stays up: Echobench also runs on a cable.
        QVERIFY(w.isConnected);
        QVERIFY(w.SerialForm().SystemCommPort->PortOpen());
        QCOMPARE(w.windowTitle(), QStringLiteral("Echobench (v1.0.0): COM7, 19200"));
        w.ConnectionDisconnect_Click();
    }

    void lateNoDialToneRedialsFromTheReceiveHandler()
    {
        testsupport::PortMapFixture com(7);
        testsupport::FakeInstrument instrument;
        ScriptedModem modem(instrument);
        modem.addRule({"ATDT", true, true, 0, QByteArray(), std::nullopt});
        modem.addRule({"ATX3", false, true, 0, "OK", std::nullopt});
        testsupport::PtyPeer peer(com.pty(), modem);
        testsupport::MessageBoxRecorder rec;
        EchobenchMain w;
        connectTo(w, QStringLiteral("COM7"), QStringLiteral("19200"), false);

        w.txtNumber->setText(QStringLiteral("123"));
        w.cmdDial_Click();  // the dial's wait ends after 5 s without an answer
        QVERIFY(w.Dialing);
        QVERIFY(logText(w).contains(QStringLiteral("No response received")));
        modem.clearTranscript();
        modem.inject("\r\nNO DIALTONE\r\n");
        QVERIFY(modem.waitForBytes("ATDT123\r", 4000));
        QCOMPARE(modem.received(), QByteArray("ATX3\rATDT123\r"));
        const QString log = logText(w);
        QVERIFY(log.contains(QStringLiteral("*** There was no dial tone.")));
        QVERIFY(log.indexOf(QStringLiteral("***Dialing again...***")) > log.indexOf(QStringLiteral("ATX3")));
        // The automatic dial waits for its own answer; a second late "NO
        // DIALTONE" finds the one redial spent.
        QVERIFY(platform::waitUntil([&] { return !w.ModemCommandRunning(); }, 8000));
        modem.clearTranscript();
        modem.inject("\r\nNO DIALTONE\r\n");
        QVERIFY(platform::waitUntil([&] { return !w.Dialing; }, 3000));
        QVERIFY(modem.quietFor(300));
        QCOMPARE(modem.received(), QByteArray());
        w.ConnectionDisconnect_Click();
    }

    // After Yes the running wait ends at once, and neither its handler nor
    // the receive handler (the late "NO DIALTONE") sends anything more.
    void exitDuringDialSendsNothingMore()
    {
        ExitBench bench;
        bench.modem.setDialResult("NO DIALTONE");
        bench.modem.setDialDelayMs(kLateAnswerMs);
        bench.start();
        EchobenchMain& w = bench.w;
        connectTo(w, QStringLiteral("COM7"), QStringLiteral("19200"), false);
        w.txtNumber->setText(QStringLiteral("123"));

        const qint64 took = bench.runExitingDuring([&w] { w.cmdDial_Click(); });

        QCOMPARE(bench.exits, QList<int>{0});
        QVERIFY2(took < kLateAnswerMs, qPrintable(QString::number(took)));
        QVERIFY2(!logText(w).contains(QStringLiteral("Received: ")), qPrintable(logText(w)));
        QVERIFY(bench.modem.quietFor(kQuietMs));
        QCOMPARE(bench.modem.received(), QByteArray("ATDT123\r"));
        QCOMPARE(bench.rec.texts(), QStringList{QStringLiteral("Are you sure you want to close Echobench?")});
    }

    void exitDuringDetectionSendsNothingMore_data()
    {
        QTest::addColumn<bool>("silent");
        // A late "OK" would be followed by ATI6; silence, after 5 s, by the
        // "No modem found!" question and the factory reset.
        QTest::newRow("modem answers late") << false;
        QTest::newRow("no modem") << true;
    }

    void exitDuringDetectionSendsNothingMore()
    {
        QFETCH(bool, silent);
        ExitBench bench;
        bench.modem.setSilent(silent);
        bench.modem.addRule({"ATQ0", false, true, kLateAnswerMs, "OK", std::nullopt});
        bench.start();
        EchobenchMain& w = bench.w;

        const qint64 took =
            bench.runExitingDuring([&w] { connectTo(w, QStringLiteral("COM7"), QStringLiteral("19200"), true); });

        QCOMPARE(bench.exits, QList<int>{0});
        QVERIFY2(took < kLateAnswerMs, qPrintable(QString::number(took)));
        QVERIFY(bench.modem.quietFor(kQuietMs));
        QCOMPARE(bench.modem.received(), QByteArray("ATQ0\r"));
        QCOMPARE(bench.rec.texts(), QStringList{QStringLiteral("Are you sure you want to close Echobench?")});
        QVERIFY2(!logText(w).contains(QStringLiteral("Modem successfully detected")), qPrintable(logText(w)));
    }

private:
    std::unique_ptr<testsupport::TestEnvironment> m_env;
};

QTEST_MAIN(TstEchobenchSerialSlow)
#include "tst_echobench_serial_slow.moc"
