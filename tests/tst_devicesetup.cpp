// Panelcast's device set-up against a scripted modem on a pseudo-terminal:
// the device list and reply limits of settings.ini, the commands that reach
// the modem and when the first one does, the split "OK", the outcomes "NONE"
// and a missing port, and a port lost while an "OK" is awaited.
#include "link/ConnectionPanel.h"
#include "link/DeviceSetup.h"
#include "link/MainForm.h"
#include "link/common/DeviceList.h"
#include "link/common/DevicesChoiceForm.h"
#include "platform/clock.h"
#include "platform/keycodes.h"
#include "platform/serialcontrol.h"
#include "platform/settingsstore.h"
#include "platform/timerlib.h"
#include "services/HelpContextIds.h"
#include "tests/support/fakeinstrument.h"
#include "tests/support/messageboxrecorder.h"
#include "tests/support/peerthread.h"
#include "tests/support/ptypair.h"
#include "tests/support/recordinghelplayer.h"
#include "tests/support/scriptedmodem.h"
#include "tests/support/testclock.h"
#include "tests/support/testenv.h"

#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <memory>

using testsupport::ScriptedModem;

namespace {

// Modem A defines INIT1 to INIT3 and INIT5 but no INIT4. The gap ends its command list, so the
// "Modem A" row below expects AT&F, ATQ1 and AT+CGDCONT but never ATZ.
const QByteArray kSettings = "[DEVICES]\r\nINIT1=Modem A\r\nINIT2=NONE\r\n"
                             "[Modem A]\r\nINIT1=AT&F\r\nINIT2=ATQ1\r\nINIT3=AT+CGDCONT=1,\"IP\",\"apn\"\r\n"
                             "INIT5=ATZ\r\n";

}  // namespace

class TstDeviceSetup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Installed once, before any slot runs. Every platform::clock() reading in the slots comes
    // from this test clock.
    void initTestCase() { testsupport::TestClock::install(); }

    void deviceListAndLimits()
    {
        testsupport::TestEnvironment env;
        const QString file = QDir(env.programFolder()).filePath(QStringLiteral("settings.ini"));
        // With no settings.ini present, the list falls back to the single entry "NONE".
        QCOMPARE(DeviceList::ReadCommunicationDevices(file), QStringList{QStringLiteral("NONE")});
        env.writeProgramFile(QStringLiteral("settings.ini"),
                             "[DEVICES]\r\nINIT1=Analog\r\nINIT2=GSM\r\nINIT4=Other\r\n");
        // INIT3 is missing, so "Other" under INIT4 lies past the gap and is not read.
        QCOMPARE(DeviceList::ReadCommunicationDevices(file), (QStringList{"Analog", "GSM"}));
        // A limit of 0 marks a command that expects no reply. The entries show that "at&w" in
        // lower case still waits 15000 ms, so matching is case-sensitive. Only the exact text
        // "AT+CGATT" gets 20000 ms; "AT+CGATT=1" gets the usual 15000.
        const QList<QPair<QString, int>> limits = {{"AT&W", 0},    {"ATQ1", 0},         {"AT&W0", 0},
                                                   {"AT&W1", 0},   {"AT+CGATT", 20000}, {"AT+CGATT=1", 15000},
                                                   {"at&w", 15000}};
        for (const auto& l : limits) {
            QCOMPARE(DeviceList::IsNoReplyCommand(l.first), l.second == 0);
            // A limit is asked for only for commands that wait for a reply.
            if (l.second)
                QCOMPARE(DeviceList::ReplyLimitMs(l.first), l.second);
        }
    }

    void setUp_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("com");
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QString>("box");
        QTest::newRow("Modem A") << "Modem A"
                                 << "COM7" << QByteArray("AT&F\rATQ1\rAT+CGDCONT=1,\"IP\",\"apn\"\r")
                                 << "Device configured.";
        QTest::newRow("NONE") << "NONE"
                              << "COM7" << QByteArray() << "Device configured.";
        // COM8 is pointed at a path that does not exist (see SaveSetting below), so the port
        // cannot open and nothing is sent.
        QTest::newRow("missing port") << "Modem A"
                                      << "COM8" << QByteArray() << "Could not connect to the specified port!";
    }
    void setUp()
    {
        QFETCH(QString, device);
        QFETCH(QString, com);
        QFETCH(QByteArray, sent);
        QFETCH(QString, box);
        testsupport::TestEnvironment env;
        env.writeProgramFile(QStringLiteral("settings.ini"), kSettings);
        // COM7 is served by this pseudo-terminal, whose far end the modem peer drives.
        testsupport::PortMapFixture port(7);
        platform::SaveSetting(QStringLiteral("Panelcast"), QStringLiteral("SerialPorts"), QStringLiteral("COM8"),
                              env.root() + QStringLiteral("/no-such-device"));
        testsupport::FakeInstrument inst;
        // Read before the modem starts its own clock: times taken from it
        // below are at most the real ones.
        const qint64 modemMadeAt = platform::clock().nowMs();
        ScriptedModem modem(inst);
        modem.addRule({"ATQ1", false, true, 0, QByteArray(), std::nullopt});
        // The "OK" for AT&F arrives in two pieces, "\r\nO" at once and "K\r\n" 30 ms later. The
        // set-up must join the pieces before it can see the whole reply.
        modem.addRule({"AT&F", false, true, 0, QByteArray(), std::nullopt, {{0, "\r\nO"}, {30, "K\r\n"}}});
        testsupport::PtyPeer peer(port.pty(), modem);
        testsupport::MessageBoxRecorder rec;
        rec.answer(platform::MsgAnswer::OK);
        // These flags hold the state at the moment the box appears. The port must already be
        // closed, and on success the form must already be hidden.
        bool closedAtBox = false;
        bool hiddenAtBox = false;
        DevicesChoiceForm& form = DeviceSetup::devicesChoiceForm();
        rec.setOnBox([&](const platform::MessageBoxRequest&) {
            closedAtBox = !mainForm().KVXCommC().PortOpen();
            hiddenAtBox = form.isHidden();
        });
        // 19200 is the baud rate the form selects when it is built.
        QCOMPARE(form.DevicesBaudList->currentText(), QStringLiteral("19200"));
        form.DevicesPortList->setCurrentText(com);
        form.show();
        platform::StopWatch watch;
        const qint64 startedAt = platform::clock().nowMs();
        // The whole set-up runs inside this call and returns only after the recorded box has been
        // answered.
        form.SetCommunicationDevice(device);
        QCOMPARE(rec.texts(), QStringList{box});
        QCOMPARE(rec.boxes().first().icon, box == QLatin1String("Device configured.") ? platform::MsgIcon::Information
                                                                                      : platform::MsgIcon::Exclamation);
        QVERIFY(closedAtBox);
        // Hiding the form before the box is required only on success.
        QVERIFY(hiddenAtBox || box != QLatin1String("Device configured."));
        QVERIFY(form.isHidden());
        QVERIFY(form.SetDeviceButton->isEnabled());
        // Whenever something is sent, the set-up as a whole takes at least one second.
        if (!sent.isEmpty())
            QVERIFY(watch.Elapsed() >= 1000);
        // The bytes get up to 500 ms to arrive. Rows that expect nothing skip the wait.
        QVERIFY(modem.waitForBytes(sent, 500) || sent.isEmpty());
        QCOMPARE(modem.received(), sent);
        if (!sent.isEmpty()) {
            // The modem is given a second before the first line.
            const qint64 firstLineAfter = modemMadeAt + modem.receivedChunks().first().ms - startedAt;
            QVERIFY2(firstLineAfter >= 1000, qPrintable(QString::number(firstLineAfter)));
        }
    }

    // The far end goes away while "ATZ" waits for its "OK": the port closes
    // itself, which is reported once per error run, and the limit then runs
    // out as for a silent modem.
    void lostPortWhileWaiting_data()
    {
        // ErrorFlag is preset from this column, and it decides whether "Port is not open!" is
        // shown before the failure box.
        QTest::addColumn<bool>("errorShownBefore");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("first error") << false
                                     << QStringList{"Port is not open!", "No device found at this port!"};
        QTest::newRow("error already shown") << true << QStringList{"No device found at this port!"};
    }
    void lostPortWhileWaiting()
    {
        QFETCH(bool, errorShownBefore);
        QFETCH(QStringList, boxes);
        testsupport::TestEnvironment env;
        env.writeProgramFile(QStringLiteral("settings.ini"),
                             "[DEVICES]\r\nINIT1=Modem C\r\n[Modem C]\r\nINIT1=ATZ\r\nINIT2=AT&F\r\n");
        testsupport::PortMapFixture port(7);
        testsupport::FakeInstrument inst;
        ScriptedModem modem(inst);
        modem.addRule({"ATZ", false, true, 0, QByteArray(), std::nullopt});
        auto peer = std::make_unique<testsupport::PtyPeer>(port.pty(), modem);
        testsupport::MessageBoxRecorder rec;
        // One OK answer is queued for each expected box.
        for (int i = 0; i < boxes.size(); ++i)
            rec.answer(platform::MsgAnswer::OK);
        // This state belongs to the shared connection panel, so it is set here and reset at the
        // end of the slot.
        KVXBasPanelState& state = connectionPanel().linkState();
        state.ErrorFlag = errorShownBefore;
        // The set-up's wait pumps events, so the cut runs on this thread.
        bool cut = false;
        QTimer cutter;
        // Every 5 ms the timer checks whether "ATZ\r" has reached the modem. Once it has, the peer
        // is destroyed and the master end is closed, exactly once.
        connect(&cutter, &QTimer::timeout, this, [&] {
            if (cut || !modem.received().contains("ATZ\r"))
                return;
            peer.reset();
            port.pty().closeMaster();
            cut = true;
        });
        cutter.start(5);
        // The optional makes sure only the port state at the first box is recorded.
        std::optional<bool> closedAtFirstBox;
        rec.setOnBox([&](const platform::MessageBoxRequest&) {
            if (!closedAtFirstBox)
                closedAtFirstBox = !mainForm().KVXCommC().PortOpen();
        });
        // The clock runs ahead only after the cut, so ATZ's 15 s limit passes quickly while the
        // cut itself still happens in real time.
        testsupport::FastForward ff([&cut] { return cut; });
        DevicesChoiceForm& form = DeviceSetup::devicesChoiceForm();
        form.DevicesPortList->setCurrentText(QStringLiteral("COM7"));
        platform::StopWatch watch;
        form.SetCommunicationDevice(QStringLiteral("Modem C"));
        QVERIFY(cut);
        QCOMPARE(rec.texts(), boxes);
        QCOMPARE(rec.boxes().first().icon, platform::MsgIcon::Critical);
        QVERIFY(closedAtFirstBox.value_or(false));
        // The limit for ATZ is waited out in full, even though the port has already closed.
        QVERIFY(watch.Elapsed() >= 15000);
        QVERIFY(state.ErrorFlag);
        // AT&F is never sent, because the set-up stops after ATZ fails.
        QCOMPARE(modem.commandLines(), QList<QByteArray>{"ATZ"});
        QVERIFY(!mainForm().KVXCommC().PortOpen());
        // The panel state is shared with later rows and slots, so the flag is cleared again.
        state.ErrorFlag = false;
    }

    void helpKey()
    {
        testsupport::TestEnvironment env;
        testsupport::RecordingHelpLayer help(env.root());
        DevicesChoiceForm& form = DeviceSetup::devicesChoiceForm();
        form.show();
        // F1 on the form and F1 on its combo box each open the help once, so two viewer calls with
        // the DeviceChoice id are expected.
        QTest::keyClick(&form, Qt::Key_F1);
        QTest::keyClick(form.DevicesBaudList, Qt::Key_F1);
        form.hide();
        QCOMPARE(help.viewerCalls.size(), 2);
        for (const auto& call : help.viewerCalls)
            QCOMPARE(call.data, HelpContextIds::DeviceChoice);
    }
};

QTEST_MAIN(TstDeviceSetup)
#include "tst_devicesetup.moc"
