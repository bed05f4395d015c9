// Echobench's serial link over a real pseudo-terminal: the connect checks,
// the receive rules (8-bit input, modem words that get no answer, the
// 100 ms gather), the modem commands against the scripted Hayes modem, and
// Set Device from the Utility menu. The 5 s waits are in the _slow test.
#include "echobench/EchobenchMain.h"
#include "echobench/ModemConnectionForm.h"
#include "echobench/Parser.h"
#include "link/common/DevicesChoiceForm.h"
#include "platform/programfolder.h"
#include "platform/serialcontrol.h"
#include "platform/settingsstore.h"
#include "platform/waits.h"
#include "services/HelpContextIds.h"
#include "tests/support/echobenchserial.h"
#include "tests/support/fakeinstrument.h"
#include "tests/support/messageboxrecorder.h"
#include "tests/support/peerthread.h"
#include "tests/support/ptypair.h"
#include "tests/support/recordinghelplayer.h"
#include "tests/support/scriptedmodem.h"
#include "tests/support/testenv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <thread>

using echobench::EchobenchMain;
using platform::MsgAnswer;
using testsupport::connectTo;
using testsupport::logText;
using testsupport::ScriptedModem;

namespace {

// Echobench as installed: its own folder is the sub-folder "Echobench".
QString useEchobenchFolder(const testsupport::TestEnvironment& env)
{
    // The sub-folder is created, and its creation is harmless if it already exists. Then it
    // becomes the program folder, so files the program reads, such as TRACE.DAT, must be put into
    // the returned path.
    const QString own = QDir(env.programFolder()).filePath(QStringLiteral("Echobench"));
    QDir().mkpath(own);
    platform::setProgramFolder(own);
    return own;
}

// Reads the master while the program's events run, until n bytes came or
// the time is up.
QByteArray collect(testsupport::PtyPair& pty, int n, int timeoutMs)
{
    // waitUntil runs the program's events between polls, and polling stops once n bytes have
    // arrived. On a timeout fewer bytes come back, and it can be more than n, so callers compare
    // the result exactly.
    QByteArray got;
    platform::waitUntil(
        [&] {
            got += pty.readAvailable();
            return got.size() >= n;
        },
        timeoutMs);
    return got;
}

// Everything the program sends while its events run for ms.
QByteArray collectFor(testsupport::PtyPair& pty, int ms)
{
    // The predicate never succeeds, so this always waits the full ms. The final readAvailable
    // picks up bytes that arrived after the last poll.
    QByteArray got;
    platform::waitUntil(
        [&] {
            got += pty.readAvailable();
            return false;
        },
        ms);
    return got + pty.readAvailable();
}

// The background colour is used to tell which auto-answer label is the green one.
QColor labelColor(const QLabel* label) { return label->palette().color(label->backgroundRole()); }

// Echobench connected on COM7 at 19200 without modem detection; the test
// plays Panelcast on the master. No message box may come.
struct DirectLink {
    // Members are built in declaration order: the environment, then the Echobench folder, then the
    // COM7 mapping, then the box recorder, all before the window that uses them.
    testsupport::TestEnvironment env;
    QString folder = useEchobenchFolder(env);
    testsupport::PortMapFixture com{7};
    testsupport::MessageBoxRecorder rec;
    EchobenchMain w;

    // The last argument false turns modem detection off. The destructor disconnects so that each
    // test leaves the port closed.
    DirectLink() { connectTo(w, QStringLiteral("COM7"), QStringLiteral("19200"), false); }
    ~DirectLink() { w.ConnectionDisconnect_Click(); }
};

}  // namespace

class TstEchobenchSerial : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // This runs after every test and clears the program folder, so the next test does not inherit
    // a sub-folder of an environment that is gone.
    void cleanup() { platform::setProgramFolder(QString()); }

    void connectChecksThePortAndRate_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("baud");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<bool>("opened");
        QTest::newRow("COM7") << "COM7"
                              << "19200" << QStringList() << true;
        QTest::newRow("number alone") << "7"
                                      << "19200" << QStringList() << true;
        QTest::newRow("letters after COM") << "COMX"
                                           << "19200" << QStringList{"Please enter a valid COM port!"} << false;
        QTest::newRow("no rate") << "COM7"
                                 << "" << QStringList{"Please enter a valid baud rate!"} << false;
        // COM9 is mapped in the settings to a path that does not exist, so opening it fails and
        // two boxes appear in this order.
        QTest::newRow("missing device") << "COM9"
                                        << "19200"
                                        << QStringList{"Port already opened!",
                                                       "Could not connect to the specified port!"}
                                        << false;
    }

    void connectChecksThePortAndRate()
    {
        QFETCH(QString, port);
        QFETCH(QString, baud);
        QFETCH(QStringList, boxes);
        QFETCH(bool, opened);
        testsupport::TestEnvironment env;
        useEchobenchFolder(env);
        testsupport::PortMapFixture com(7);
        platform::SaveSetting(QStringLiteral("Panelcast"), QStringLiteral("SerialPorts"), QStringLiteral("COM9"),
                              QDir(env.root()).filePath(QStringLiteral("no-such-device")));
        testsupport::MessageBoxRecorder rec;
        // One OK answer is queued for each expected box, so every box is dismissed.
        for (int i = 0; i < boxes.size(); ++i)
            rec.answer(MsgAnswer::OK);
        EchobenchMain w;
        connectTo(w, port, baud, false);

        QCOMPARE(rec.texts(), boxes);
        QCOMPARE(w.SerialForm().SystemCommPort->PortOpen(), opened);
        QCOMPARE(w.isConnected, opened);
        if (opened) {
            // The title repeats the port text as entered, so the "number alone" row expects
            // "Echobench (v1.0.0): 7, 19200".
            QCOMPARE(w.windowTitle(), QStringLiteral("Echobench (v1.0.0): ") + port + QStringLiteral(", 19200"));
            QCOMPARE(w.dialFrame->title(), QStringLiteral("Dial Number"));
            QVERIFY(w.cmdDial->isVisibleTo(&w));
            QCOMPARE(com.pty().lineBaud(), 19200);
            // Without modem detection nothing goes out.
            QCOMPARE(collectFor(com.pty(), 300), QByteArray());
            w.ConnectionDisconnect_Click();
        } else {
            QVERIFY(!w.cmdDial->isVisibleTo(&w));
        }
    }

    // Each row gives the bytes the test writes, the exact bytes expected back, and log texts that
    // must appear or must not appear.
    void receivedChunksAreAnswered_data()
    {
        QTest::addColumn<QByteArray>("chunk");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("logHas");
        QTest::addColumn<QStringList>("logLacks");
        const QByteArray identity = "0\r" + echobench::Parser::IdentityLine();
        QTest::newRow("IDN?") << QByteArray("IDN?\r") << identity << QStringList{"Received: ", "Sent:"}
                              << QStringList();
        // On the wire, 8-bit input gets "7\r", not the parser's baud-rate text. The log explains
        // the cause and shows no "Sent:".
        QTest::newRow("8-bit") << QByteArray("\x80"
                                             "FREQ\r")
                               << QByteArray("7\r")
                               << QStringList{"Wrong baud rate for the connection", "POSSIBLE SOLUTION:"}
                               << QStringList{"Sent:"};
        QTest::newRow("RING") << QByteArray("\r\nRING\r\n") << QByteArray() << QStringList{"Received: "}
                              << QStringList{"Sent:"};
        // The wire stays silent here, yet the log must still record "1" as sent.
        QTest::newRow("OK") << QByteArray("OK\r") << QByteArray() << QStringList{"Received: ", "Sent:\n1\n"}
                            << QStringList();
    }

    void receivedChunksAreAnswered()
    {
        QFETCH(QByteArray, chunk);
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, logHas);
        QFETCH(QStringList, logLacks);
        DirectLink link;
        auto& w = link.w;
        auto& com = link.com;
        QVERIFY(w.isConnected);

        QVERIFY(com.pty().write(chunk));
        // For an empty answer the test listens the full 500 ms to prove silence. Otherwise it
        // stops as soon as the expected number of bytes has arrived.
        const QByteArray back = answer.isEmpty() ? collectFor(com.pty(), 500) : collect(com.pty(), answer.size(), 3000);
        QCOMPARE(back, answer);
        // The log can lag behind the wire, so the test waits for the last expected text before
        // checking all of them.
        QVERIFY(platform::waitUntil([&] { return logText(w).contains(logHas.last()); }, 2000));
        for (const QString& text : logHas)
            QVERIFY2(logText(w).contains(text), qPrintable(text));
        for (const QString& text : logLacks)
            QVERIFY2(!logText(w).contains(text), qPrintable(text));
        QCOMPARE(link.rec.texts(), QStringList());
    }

    void traceAnswerGoesOutByteForByte()
    {
        DirectLink link;
        auto& com = link.com;
        QFile trace(QDir(link.folder).filePath(QStringLiteral("TRACE.DAT")));
        QVERIFY(trace.open(QIODevice::WriteOnly));
        // The length argument keeps the NUL. The file holds a letter, a NUL, 0xB0, a ';' and 0xFF.
        trace.write(QByteArray("A\0\xB0;\xFF", 5));
        trace.close();

        QVERIFY(com.pty().write("TRACEBIN\r"));
        // The reply is "0\r" followed by the file with its ';' turned into CR and the high bytes
        // sent raw: 2 + 5 = 7 bytes.
        const QByteArray expected("0\rA\0\xB0\r\xFF", 7);
        QCOMPARE(collect(com.pty(), expected.size(), 3000), expected);
        // Nothing else may follow the answer, for example a complaint about 8-bit input.
        QCOMPARE(collectFor(com.pty(), 200), QByteArray());
    }

    void commandInPiecesIsGatheredIntoOneChunk()
    {
        DirectLink link;
        auto& com = link.com;

        // The second piece must come while the program pauses without events.
        QVERIFY(com.pty().write("ID"));
        // The second piece comes from another thread because the main thread is inside the
        // program's gather pause, where no events run. The answer counts only if both pieces were
        // taken as one chunk.
        std::thread second([&com] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            com.pty().write("N?\r");
        });
        const QByteArray expected = "0\r" + echobench::Parser::IdentityLine();
        const QByteArray back = collect(com.pty(), expected.size(), 3000);
        // The thread is joined before the comparison, which can return early, so no joinable
        // std::thread is destroyed.
        second.join();
        QCOMPARE(back, expected);
    }

    void modemDialogue()
    {
        testsupport::TestEnvironment env;
        useEchobenchFolder(env);
        testsupport::PortMapFixture com(7);
        testsupport::FakeInstrument instrument;
        ScriptedModem modem(instrument);
        // Echobench's rule set on the modem.
        modem.addRule(
            {"ATI6", false, true, 0, {}, std::nullopt, {{0, "Hayes test modem 56k"}, {300, "\r\n\r\nOK\r\n"}}});
        modem.addRule({"ATQ1", false, true, 0, {}, std::nullopt});
        modem.addRule({"ATDT", true, true, 0, "CONNECT 19200", std::nullopt});
        for (const char* ok : {"AT", "ATQ0", "AT&F", "ATX3", "ATS0=0", "ATS0=1"})
            modem.addRule({ok, false, true, 0, "OK", std::nullopt});
        // A final rule with an empty pattern answers ERROR.
        modem.addRule({"", true, true, 0, "ERROR", std::nullopt});
        // The peer plays the scripted modem on the master side of the pty.
        testsupport::PtyPeer peer(com.pty(), modem);
        testsupport::MessageBoxRecorder rec;
        EchobenchMain w;

        // Detection: result codes on, then the modem's information.
        connectTo(w, QStringLiteral("COM7"), QStringLiteral("19200"), true);
        QVERIFY(w.isConnected);
        // Detection sends exactly two commands, in this order.
        QCOMPARE(modem.received(), QByteArray("ATQ0\rATI6\r"));
        QVERIFY(logText(w).contains(QStringLiteral("Modem successfully detected: ")));
        // The answer came in two writes and is logged whole, without OK.
        const QString log = logText(w);
        const qsizetype info = log.lastIndexOf(QStringLiteral("Hayes test modem 56k"));
        QVERIFY2(info > log.indexOf(QStringLiteral("Modem successfully detected: ")), qPrintable(log));
        // The information is logged with four newlines after it, and the trailing OK is not shown.
        QCOMPARE(log.mid(info), QStringLiteral("Hayes test modem 56k\n\n\n\n"));
        // Receive events that find the answer taken send nothing.
        QVERIFY(modem.quietFor(400));
        QCOMPARE(w.windowTitle(), QStringLiteral("Echobench (v1.0.0): COM7, 19200"));

        const QColor green(0, 255, 0);
        modem.clearTranscript();
        // Reset sends AT&F and marks auto-answer off in green.
        w.cmdResetM_Click();
        QCOMPARE(modem.received(), QByteArray("AT&F\r"));
        QVERIFY(logText(w).contains(QStringLiteral("AT&F<CR>     *** Resets the modem to its factory settings\n")));
        QCOMPARE(labelColor(w.aaOffLabel), green);
        QVERIFY(labelColor(w.aaOnLabel) != green);

        modem.clearTranscript();
        // Stand-by toggles auto-answer: the first press sends ATS0=1 and turns the on-label green,
        // the second press sends ATS0=0 and turns the off-label green.
        w.cmdStandBy_Click();
        QCOMPARE(labelColor(w.aaOnLabel), green);
        QVERIFY(labelColor(w.aaOffLabel) != green);
        w.cmdStandBy_Click();
        QCOMPARE(labelColor(w.aaOffLabel), green);
        QVERIFY(labelColor(w.aaOnLabel) != green);
        QCOMPARE(modem.received(), QByteArray("ATS0=1\rATS0=0\r"));

        // Dial, then cancel with the second press.
        modem.clearTranscript();
        w.txtNumber->setText(QStringLiteral("123"));
        w.cmdDial_Click();
        QVERIFY(w.Dialing);
        QCOMPARE(w.cmdDial->property("picture").toString(), QStringLiteral("cancel"));
        // A second press while dialing cancels: AT follows ATDT123 on the wire, and the button
        // shows "dial" again.
        w.cmdDial_Click();
        QVERIFY(!w.Dialing);
        QCOMPARE(w.cmdDial->property("picture").toString(), QStringLiteral("dial"));
        QVERIFY(logText(w).contains(QStringLiteral("Cancel Dialing")));
        QCOMPARE(modem.received(), QByteArray("ATDT123\rAT\r"));

        // A modem that never finds a dial tone: one automatic redial only.
        modem.clearRules();
        modem.addRule({"ATDT", true, true, 0, "NO DIALTONE", std::nullopt});
        modem.addRule({"ATX3", false, true, 0, "OK", std::nullopt});
        modem.clearTranscript();
        w.cmdDial_Click();
        QVERIFY(modem.quietFor(400));
        QCOMPARE(modem.received(), QByteArray("ATDT123\rATX3\rATDT123\r"));
        QVERIFY(!w.Dialing);
        QCOMPARE(w.cmdDial->property("picture").toString(), QStringLiteral("dial"));
        // A new press by the user gets its own redial.
        modem.clearTranscript();
        // The redial allowance is renewed by each press, so the same three commands go out again.
        w.cmdDial_Click();
        QVERIFY(modem.quietFor(400));
        QCOMPARE(modem.received(), QByteArray("ATDT123\rATX3\rATDT123\r"));

        // No number.
        w.txtNumber->clear();
        rec.answer(MsgAnswer::OK);
        w.cmdDial_Click();
        QCOMPARE(rec.texts(), QStringList{QStringLiteral("Please enter a number to dial")});
        QCOMPARE(rec.boxes().first().title, QStringLiteral("No number"));
        QCOMPARE(rec.boxes().first().icon, platform::MsgIcon::Information);

        // Disconnect: result codes off before the port closes.
        modem.clearTranscript();
        w.ConnectionDisconnect_Click();
        QVERIFY(!w.SerialForm().SystemCommPort->PortOpen());
        // ATQ1 is awaited on the modem's side, and it must be the only command sent at disconnect.
        QVERIFY(modem.waitForBytes("ATQ1\r", 2000));
        QCOMPARE(modem.received(), QByteArray("ATQ1\r"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Echobench v1.0.0"));
        QVERIFY(!w.isConnected);
        // No receive event of the closed port complains afterwards, and no
        // drained receive event was answered as 8-bit garbage.
        platform::waitMs(200);
        QCOMPARE(rec.texts().size(), 1);
        QVERIFY(!logText(w).contains(QStringLiteral("Wrong baud rate")));
    }

    void manualSendThenKeysAfterDisconnect()
    {
        DirectLink link;
        auto& w = link.w;
        auto& com = link.com;
        w.txtSend->setText(QStringLiteral("FREQ"));
        w.cmdSend_Click();
        QCOMPARE(collect(com.pty(), 5, 3000), QByteArray("FREQ\r"));
        // The log shows the appended CR as "<CR>".
        QVERIFY2(logText(w).endsWith(QStringLiteral("Sent: \nFREQ<CR> \n")), qPrintable(logText(w)));
        // The box shows wire bytes as Windows-1252 (0x81 has no character
        // there and is shown as U+0081); sending gives the same bytes back.
        w.txtSend->setText(QString::fromUtf16(u"\u00e9\u20ac\u0081"));
        w.cmdSend_Click();
        // Each character maps back to one byte and CR is appended, so é, € and U+0081 give 0xE9,
        // 0x80, 0x81 and then 0x0D: 4 bytes.
        QCOMPARE(collect(com.pty(), 4, 3000), QByteArray("\xE9\x80\x81\r"));

        w.ConnectionDisconnect_Click();
        // ATQ1 goes out at disconnect even though this link was connected without modem detection.
        QCOMPARE(collect(com.pty(), 5, 3000), QByteArray("ATQ1\r"));
        link.rec.answer(MsgAnswer::OK);
        // Return after disconnecting only shows a box, sends nothing and leaves the text in place.
        QTest::keyClick(w.txtSend, Qt::Key_Return);
        QCOMPARE(link.rec.texts(), QStringList{QStringLiteral("Please establish a connection first.")});
        QCOMPARE(collectFor(com.pty(), 300), QByteArray());
        QCOMPARE(w.txtSend->text(), QString::fromUtf16(u"\u00e9\u20ac\u0081"));
    }

    void disconnectAfterTheDeviceWentAway()
    {
        DirectLink link;
        auto& w = link.w;
        // Closing the master makes the port close on its own. Disconnecting afterwards must still
        // reset the window without any box.
        link.com.pty().closeMaster();
        QVERIFY(platform::waitUntil([&] { return !w.SerialForm().SystemCommPort->PortOpen(); }, 3000));
        w.ConnectionDisconnect_Click();
        QVERIFY(!w.isConnected);
        QCOMPARE(w.windowTitle(), QStringLiteral("Echobench v1.0.0"));
        QVERIFY(w.cmdCom->isVisibleTo(&w));
        QCOMPARE(link.rec.texts(), QStringList());
    }

    void f1OnTheSerialWindowOpensItsTopic()
    {
        testsupport::TestEnvironment env;
        useEchobenchFolder(env);
        testsupport::RecordingHelpLayer help(env.root());
        EchobenchMain w;
        auto& f = w.SerialForm();
        f.show();
        QTest::keyClick(f.BaudList, Qt::Key_F1);
        QCOMPARE(help.viewerCalls.size(), 1);
        QCOMPARE(help.viewerCalls.first().data, HelpContextIds::EchobenchSerial);
        // The help file is looked up in the environment's program folder, the parent of the
        // Echobench sub-folder that useEchobenchFolder set.
        QCOMPARE(help.viewerCalls.first().source,
                 QDir(env.programFolder()).filePath(QStringLiteral("PanelcastHelp.chm")));
        f.hide();
    }

    void setDeviceKeepsTheFirstListOfTheRun()
    {
        testsupport::TestEnvironment env;
        useEchobenchFolder(env);
        // settings.ini lists two devices for the first opening of Set Device.
        env.writeProgramFile(QStringLiteral("settings.ini"), "[DEVICES]\r\nINIT1=GSM\r\nINIT2=Analog\r\n");
        EchobenchMain w;
        QStringList seen;
        // The window is modal; look at it and cancel from inside its loop.
        auto cancelWhenShown = [&] {
            // The timer, owned by the window, polls every 10 ms until the modal dialog is visible.
            // Then it records the list and clicks Cancel, which ends the dialog's loop so that
            // UtilitySetDevice_Click returns.
            auto* poll = new QTimer(&w);
            QObject::connect(poll, &QTimer::timeout, &w, [&w, &seen, poll] {
                if (!w.DevicesForm().isVisible())
                    return;
                // deleteLater only deletes once control is back in the event loop, so stopping the
                // timer afterwards still works.
                poll->deleteLater();
                poll->stop();
                auto* list = w.DevicesForm().AvailableDevicesChoice;
                // Clearing first lets the second opening overwrite what the first one recorded.
                seen.clear();
                for (int i = 0; i < list->count(); ++i)
                    seen << list->itemText(i);
                w.DevicesForm().CancelSetDeviceButton->click();
            });
            poll->start(10);
        };
        cancelWhenShown();
        w.UtilitySetDevice_Click();
        QCOMPARE(seen, (QStringList{"GSM", "Analog"}));
        env.writeProgramFile(QStringLiteral("settings.ini"), "[DEVICES]\r\nINIT1=Other\r\n");
        // The file now yields only "Other", yet the second opening must still list the first run's
        // two devices.
        QCOMPARE(w.ReadCommunicationDevices(), QStringList{"Other"});
        cancelWhenShown();
        w.UtilitySetDevice_Click();
        QCOMPARE(seen, (QStringList{"GSM", "Analog"}));
    }
};

QTEST_MAIN(TstEchobenchSerial)
#include "tst_echobench_serial.moc"
