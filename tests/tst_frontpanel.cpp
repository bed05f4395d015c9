// The front panel window: its controls, start-up, clock, help keys, Utility
// menu, remote/local toggle and shutdown.
#include "automation/AutomationWindows.h"
#include "automation/ScriptEditor.h"
#include "automation/SpecialMeasForm.h"
#include "automation/TimeForm.h"
#include "frontpanel/ControllerForm.h"
#include "frontpanel/ProgramInfo.h"
#include "frontpanel/ShortcutOps.h"
#include "frontpanel/WaterfallForm.h"
#include "link/KVXBas.h"
#include "link/ServerForm.h"
#include "platform/backcolor.h"
#include "platform/forminstance.h"
#include "platform/formregistry.h"
#include "platform/formsdate.h"
#include "platform/graph/CWGraph.h"
#include "platform/lockablecombobox.h"
#include "platform/messagebox.h"
#include "platform/programfolder.h"
#include "platform/settingsstore.h"
#include "platform/timerlib.h"
#include "platform/waits.h"
#include "services/DebugIf.h"
#include "services/HelpContextIds.h"
#include "tests/support/fakeinstrument.h"
#include "tests/support/kvxlinkfixture.h"
#include "tests/support/messageboxrecorder.h"
#include "tests/support/peerthread.h"
#include "tests/support/ptypair.h"
#include "tests/support/recordinghelplayer.h"
#include "tests/support/relayclient.h"
#include "tests/support/testclock.h"
#include "tests/support/testenv.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;

namespace {
// Drives the front panel form through Qt Test and checks what the user sees: control captions and
// start states, start-up by command-line words, the clock, F1 and menu help, soft-key colours, the
// remote/local toggle, the Utility menu's start-up entry and external program, locked choice
// lists, and the ordered shutdown. Every case starts from startPanel, which resets the form
// reached through controllerForm() and runs Form_Load. Cases that talk to an instrument build a
// FakeInstrument behind a KvxLinkFixture, and MessageBoxRecorder supplies scripted answers to
// questions. Time comes from kNow through the forms clock, so the panel's clock reads 18:30:15,
// and endProgram is swapped for a recorder so a shutdown never ends the test process.
const QDateTime kNow(QDate(2026, 12, 14), QTime(18, 30, 15));

// Starts the panel afresh with the given command-line words.
ControllerForm& startPanel(const QStringList& args)
{
    // Set before Form_Load, because the load reads the command-line words; startUpByCommandLine
    // relies on this order.
    ProgramInfo::setCommandLineArguments(args);
    ControllerForm& f = controllerForm();
    // controllerForm() hands back the form used by earlier cases, so its state and the controls
    // that start-up words change are put back first: ImmConnect hidden, caption "L" and Run on
    // Startup unchecked. Without this, a "button" or server case would leak into the next one.
    f.resetState();
    f.ImmConnect->hide();
    f.OnOffButton->setText(QStringLiteral("L"));
    f.UtilityStartup->setChecked(false);
    f.Form_Load();
    return f;
}

// Reads the user-visible caption of whichever kind of object it gets: an action's or button's
// text, a label's or line edit's text, or a group box's title. Any other type gives an empty
// string, so a row expecting "" also holds for those types.
QString textOf(QObject* o)
{
    if (auto* a = qobject_cast<QAction*>(o))
        return a->text();
    if (auto* b = qobject_cast<QAbstractButton*>(o))
        return b->text();
    if (auto* l = qobject_cast<QLabel*>(o))
        return l->text();
    if (auto* e = qobject_cast<QLineEdit*>(o))
        return e->text();
    if (auto* g = qobject_cast<QGroupBox*>(o))
        return g->title();
    return QString();
}
}  // namespace

// Each private slot is a case run by QTEST_MAIN. Slots ending in _data feed rows to the slot of
// the same name, and init/cleanup wrap every case in a fresh TestEnvironment.
class TstFrontPanel : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<testsupport::TestEnvironment> m_env;
    // Exit codes passed to the panel's endProgram hook, in call order; empty means no shutdown
    // reached the end.
    QList<int> m_endCodes;

    // Replaces the form's program-ending callback with one that only records the code. The list is
    // cleared first so that codes from an earlier case never count.
    void armEnd(ControllerForm& f)
    {
        m_endCodes.clear();
        f.endProgram = [this](int code) { m_endCodes.append(code); };
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Every "now" the forms code reads becomes kNow, which is why the clock and time label are
        // expected to read 18:30:15.
        platform::setFormsNowSource([] { return kNow; });
        // Version 1.2.3 is what the title checks in exitOrCloseAnsweredNoKeepsRunning expect;
        // windowTitleCarriesVersion changes it and sets it back.
        ProgramInfo::setProgramVersion({1, 2, 3});
        testsupport::TestClock::install();
        registerAutomationWindows();
    }
    void cleanupTestCase()
    {
        // An empty source hands time back to the forms code's own clock once all cases are done.
        platform::setFormsNowSource({});
        ProgramInfo::restoreProgramVersion();
        ProgramInfo::restoreCommandLine();
    }
    void init() { m_env = std::make_unique<testsupport::TestEnvironment>(); }
    void cleanup()
    {
        // A shutdown case leaves the quitting flag set and may install a
        // RecordingConnectionWindow; both are cleared so the next case starts as a fresh program.
        // Resetting m_env afterwards drops the per-case environment.
        platform::setQuitting(false);
        KVXBas::setConnectionWindow(nullptr);
        m_env.reset();
    }

    void controlsExistWithCaptionsAndStartStates_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<bool>("enabled");
        // Columns default to shown and enabled, so only rows that differ pass flags. The first
        // argument is both the row name and the objectName that is searched for.
        auto row = [](const char* n, const char* caption, bool hidden = false, bool enabled = true) {
            QTest::newRow(n) << QString::fromLatin1(n) << QString::fromLatin1(caption) << hidden << enabled;
        };
        row("SaveCurrentView", "Save Current View...", false, false);
        row("MenuFileSaveImage", "Save Image ...");
        row("RecordData", "Record Data...", false, false);
        row("LoadData", "Load Data...");
        row("DelLogFile", "Delete Log File");
        row("ExitObject", "Exit");
        row("Direct", "Direct Serial Port Connection...");
        row("Modem", "Two Modems Connection...");
        row("GSM", "Two Mobile Phones Connection...");
        row("ModemToGSM", "Modem To Mobile Phone Connection...");
        row("GSMToModem", "Mobile Phone to Modem Connection...");
        row("TCPConnection", "TCP/IP Connection...");
        row("Disconnect", "Disconnect", false, false);
        row("SetDevice", "Set Device...");
        row("UtilityTrouble", "Start Echobench...");
        row("UtilityGraphSettings", "Graph Settings...");
        row("UtilityServer", "Start as Server...");
        row("UtilityStartup", "Run on Startup");
        row("HelpHelp", "Help");
        row("About", "About");
        row("ImmConnect", "Direct Connect", true);
        row("OnOffButton", "L");
        row("cmdZoom", "Zoom");
        row("CFLabel", "Center:");
        row("SpanLabel", "Span:");
        row("MarkerCheckBox", "Marker On/Off");
        row("DeltaCheckBox", "Delta On/off");
        row("ManualCommandText", "Enter a Command");
        row("StopButton", "STOP", true);
        row("ConnectedPic", "", true);
        row("Picture3", "", true);
        row("GetOption", "Get", true);
        row("SetOption", "Set", true);
        row("cmdSpecial", "Special Measurements...");
        // "*" as the caption means the caption is not compared, so these rows check only that the
        // control exists, is shown and is enabled.
        for (const char* n : {"FrequencyButton",   "SpanButton",
                              "AmplitudeButton",   "BWButton",
                              "SweepButton",       "TraceButton",
                              "MeasButton",        "MarkerButton",
                              "TrackButton",       "AnalyzerButton",
                              "PwrButton",         "ChnPwrButton",
                              "OccBWButton",       "TDMAButton",
                              "DistFaultButton",   "AnalyzerCheck",
                              "TrackingGenCheck",  "PowerSensorCheck",
                              "ChannelPowerCheck", "OccBWCheck",
                              "TDMAPowerCheck",    "DistFaultCheck",
                              "ResetButton",       "MarkPkButton",
                              "NextPeakButton",    "MinPeakButton",
                              "MarkToCentButton",  "MarkToRefButton",
                              "MarkerLabel",       "DeltaLabel",
                              "PlaySingleButton",  "PlayContinuousButton",
                              "CWGraph1",          "cmd3D",
                              "LocalButton",       "Command1",
                              "TimeLabel",         "ManualCommandFrame",
                              "SendButton",        "ManualCommandTextAnsw",
                              "DebugTextBox"})
            QTest::newRow(n) << QString::fromLatin1(n) << QStringLiteral("*") << false << true;
    }
    void controlsExistWithCaptionsAndStartStates()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(bool, hidden);
        QFETCH(bool, enabled);
        ControllerForm& f = startPanel({});
        QObject* o = f.findChild<QObject*>(name);
        QVERIFY2(o, qPrintable(name));
        // For actions only the enabled flag is compared; the hidden column applies to widgets
        // alone.
        if (caption != QLatin1String("*"))
            QCOMPARE(textOf(o), caption);
        if (auto* w = qobject_cast<QWidget*>(o)) {
            QCOMPARE(w->isHidden(), hidden);
            QCOMPARE(w->isEnabled(), enabled);
        } else if (auto* a = qobject_cast<QAction*>(o)) {
            QCOMPARE(a->isEnabled(), enabled);
        }
    }

    void menusAndArrays()
    {
        ControllerForm& f = startPanel({});
        QCOMPARE(f.Connection->title(), QStringLiteral("Connection"));
        QCOMPARE(f.Utility->title(), QStringLiteral("Utility"));
        QCOMPARE(f.Help->title(), QStringLiteral("Help"));
        QCOMPARE(f.FileMenu->title(), QStringLiteral("File"));
        QVERIFY(f.UtilityStartup->isCheckable());
        QVERIFY(f.RecordData->isCheckable());
        QCOMPARE(f.ImmConnect->toolTip(), QStringLiteral("Establish a direct serial connection"));
        // The five soft-key columns each need a key, frame, text box and choice box. Keys are
        // named SoftKey_0 to SoftKey_4, which the F1 case depends on to find them by name.
        for (int i = 0; i < 5; ++i) {
            QVERIFY(f.SoftKey[i] && f.SoftFrame[i] && f.SoftTextBox[i] && f.ChoiceBox[i]);
            QCOMPARE(f.SoftKey[i]->objectName(), QStringLiteral("SoftKey_%1").arg(i));
        }
        // Dark red on cyan.
        const QPalette p = f.ManualCommandTextAnsw->palette();
        QCOMPARE(p.color(QPalette::Base), QColor(0, 255, 255));
        QCOMPARE(p.color(QPalette::Text), QColor(192, 0, 0));
    }

    void startUpByCommandLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("immConnect");
        QTest::addColumn<bool>("runOnStartup");
        QTest::addColumn<bool>("stat");
        QTest::addColumn<int>("messages");
        // Columns in order: arguments, ImmConnect shown, Run on Startup checked, DebugIt STAT set,
        // and the number of closing questions expected. Case does not matter ("button" and
        // "BUTTON" both show ImmConnect), and "observer" leads to the server path without showing
        // ImmConnect.
        QTest::newRow("none") << QStringList() << false << false << false << 0;
        QTest::newRow("button") << QStringList{QStringLiteral("button")} << true << false << false << 0;
        QTest::newRow("BUTTON Server") << QStringList{QStringLiteral("BUTTON"), QStringLiteral("Server")} << true
                                       << true << true << 1;
        QTest::newRow("observer") << QStringList{QStringLiteral("observer")} << false << true << true << 1;
    }
    void startUpByCommandLine()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, immConnect);
        QFETCH(bool, runOnStartup);
        QFETCH(bool, stat);
        QFETCH(int, messages);
        // Server mode: the relay starts by itself on the stored port and the
        // instrument's port, its window opens modally before the panel shows,
        // and Yes to its closing question ends the program.
        testsupport::PortMapFixture com(7);
        testsupport::FakeInstrument inst;
        testsupport::PtyPeer peer(com.pty(), inst);
        const quint16 port = testsupport::freeTcpPort();
        // The relay reads its listening port from this stored setting, so a free port is written
        // first and the client below can reach it.
        platform::SaveSetting(QStringLiteral("Panelcast"), QStringLiteral("ServerForm"), QStringLiteral("LocalTCPPort"),
                              QString::number(port));
        testsupport::MessageBoxRecorder rec;
        // One Yes per expected question. With no rows expecting a question, the recorder holds no
        // answers.
        for (int i = 0; i < messages; ++i)
            rec.answer(MsgAnswer::Yes);
        bool relayed = false;
        bool panelShown = false;
        // Form_Load opens the server window modally and does not return until it closes, so this
        // 10 ms poll runs inside that modal loop. Once the window is visible it connects a client
        // to the relay and notes whether the panel is already showing.
        QTimer closer;
        closer.setInterval(10);
        connect(&closer, &QTimer::timeout, this, [&] {
            if (!serverFormExists() || !serverForm().isVisible())
                return;
            closer.stop();
            testsupport::RelayClient client;
            relayed = client.connectTo(port);
            panelShown = controllerForm().isVisible();
            // Closing is queued rather than done inside the timer slot, so the check runs first.
            // The close then asks the recorded question, and the Yes given above ends the program
            // and lets Form_Load return.
            QTimer::singleShot(0, [] { serverForm().close(); });
        });
        closer.start();
        ControllerForm& f = startPanel(args);
        closer.stop();
        QCOMPARE(!f.ImmConnect->isHidden(), immConnect);
        QCOMPARE(f.UtilityStartup->isChecked(), runOnStartup);
        QCOMPARE(f.DebugIt->STAT, stat);
        QCOMPARE(rec.boxes().size(), messages);
        // The clock timer is enabled on every start-up path, including one that ended in server
        // mode.
        QVERIFY(f.UpNow->Enabled());
        if (!messages) {
            QVERIFY(!f.endRequested());
            return;
        }
        QCOMPARE(rec.texts().first(),
                 QStringLiteral("Are you sure you want to close Panelcast Server\r\nand disconnect client computer?"));
        QCOMPARE(rec.boxes().first().icon, MsgIcon::Question);
        QVERIFY(rec.boxes().first().title.startsWith(QStringLiteral("Panelcast Server TCP/IP: ")));
        QVERIFY(relayed);
        // The server window came up before the panel was ever shown.
        QVERIFY(!panelShown);
        QVERIFY(f.endRequested());
        QVERIFY(!f.isVisible());
        // The server form instance is destroyed, so the next server row creates a new one.
        platform::FormInstance<ServerForm>::destroy();
    }

    void programPathIsNotACommandWord()
    {
        // The first element is the program path and is never a command word; the remaining words
        // are upper-cased and joined by one blank, so {"/p","a","Server"} gives "A SERVER".
        QCOMPARE(ProgramInfo::commandWordsOf({QStringLiteral("/opt/server/panelcast")}), QString());
        QCOMPARE(ProgramInfo::commandWordsOf({QStringLiteral("/p"), QStringLiteral("a"), QStringLiteral("Server")}),
                 QStringLiteral("A SERVER"));
    }

    void windowTitleCarriesVersion_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("revision");
        QTest::addColumn<QString>("title");
        // A zero revision is left out of the title, so 1.2.0 shows as v1.2, while 10.0.7 keeps its
        // zero minor part.
        QTest::newRow("1.2.3") << 1 << 2 << 3 << QStringLiteral("Valdane Panelcast v1.2.3");
        QTest::newRow("1.2.0") << 1 << 2 << 0 << QStringLiteral("Valdane Panelcast v1.2");
        QTest::newRow("10.0.7") << 10 << 0 << 7 << QStringLiteral("Valdane Panelcast v10.0.7");
    }
    void windowTitleCarriesVersion()
    {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, revision);
        QFETCH(QString, title);
        ProgramInfo::setProgramVersion({major, minor, revision});
        ControllerForm& f = startPanel({});
        // Put back at once so that later titles, checked against 1.2.3, are not affected by this
        // row.
        ProgramInfo::setProgramVersion({1, 2, 3});
        QCOMPARE(f.windowTitle(), title);
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Panelcast"));
    }

    void startStateAfterFormLoad()
    {
        ControllerForm& f = startPanel({});
        QCOMPARE(f.State, qint16(0));
        QCOMPARE(f.PreviousState, qint16(0));
        QCOMPARE(f.InstrumentMode, ControllerForm::ANALYZER);
        QCOMPARE(f.ConnectionState, qint16(0));
        QVERIFY(!f.isConnected);
        QCOMPARE(f.YVectorVal, 0);
        QVERIFY(f.GetOption->isChecked());
        QVERIFY(!f.SetOption->isChecked());
        // X2 must exist but not be running after the load.
        QVERIFY(f.X2 && !f.X2->isRunning());
        QCOMPARE(f.UpNow->Interval(), 1000);
        QCOMPARE(f.TimeLabel->text(), QStringLiteral("18:30:15"));
        QCOMPARE(platform::backColor(f.cmd3D), qint32(0xE0E0E0));
        QCOMPARE(f.CWGraph1->CursorsCount(), 2);
        QCOMPARE(f.CWGraph1->Cursors(1).Color(), qint32(0xFFFF00));
        QCOMPARE(f.CWGraph1->Cursors(2).Color(), qint32(0x00FF00));
        QVERIFY(!f.CWGraph1->Cursors(1).Visible());
        QVERIFY(!f.CWGraph1->Cursors(2).Visible());
        QCOMPARE(f.CWGraph1->TrackMode(), 1);
        // softKeyCaption keeps the "\r\n" line break, while the button's own text uses "\n", as
        // the SoftKey[1] check shows.
        QCOMPARE(f.softKeyCaption(0), QStringLiteral("CENTER\r\nFREQ"));
        QCOMPARE(f.softKeyCaption(4), QStringLiteral("FREQ\r\nOFFSET"));
        QCOMPARE(f.SoftKey[1]->text(), QStringLiteral("MANUAL\nSPAN"));
        QCOMPARE(f.lastLaidOutMenu(), ControllerForm::Freq);
        // After the load only the first soft key carries the highlight colour (255, the same value
        // SetButtonColor gives for "red"); the others keep the button face colour.
        QCOMPARE(platform::backColor(f.SoftKey[0]), qint32(255));
        QCOMPARE(platform::backColor(f.SoftKey[3]), platform::ButtonFace);
    }

    void softKeyColours_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<qint32>("colour");
        // Only the lower-case words gray, red and green change the key. "Red" and "blue" leave the
        // 0x123456 set before the call, so the match is exact and case-sensitive.
        QTest::newRow("gray") << QStringLiteral("gray") << platform::ButtonFace;
        QTest::newRow("red") << QStringLiteral("red") << qint32(255);
        QTest::newRow("green") << QStringLiteral("green") << qint32(49152);
        QTest::newRow("Red unchanged") << QStringLiteral("Red") << qint32(0x123456);
        QTest::newRow("blue unchanged") << QStringLiteral("blue") << qint32(0x123456);
    }
    void softKeyColours()
    {
        QFETCH(QString, word);
        QFETCH(qint32, colour);
        ControllerForm& f = startPanel({});
        platform::setBackColor(f.SoftKey[2], 0x123456);
        f.SetButtonColor(2, word);
        QCOMPARE(platform::backColor(f.SoftKey[2]), colour);
        // SetSoftButtonsColor(3) marks key 3 with 255 and returns every other key to the button
        // face, whatever colour key 2 had before.
        f.SetSoftButtonsColor(3);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(platform::backColor(f.SoftKey[i]), i == 3 ? qint32(255) : platform::ButtonFace);
    }

    void clockShowsTimeOfDayThenConnectionTime()
    {
        // With no connection start set, the label shows the time of day from kNow.
        ControllerForm& f = startPanel({});
        f.UpNow_Timer();
        QCOMPARE(f.TimeLabel->text(), QStringLiteral("18:30:15"));
        // A connection that has lasted 25 hours shows one hour.
        f.StartT = platform::formsNow() - 25.0 / 24.0;
        f.UpNow_Timer();
        QCOMPARE(f.TimeLabel->text(), QStringLiteral("01:00:00"));
    }

    void f1OpensFrontPanelTopic_data()
    {
        QTest::addColumn<QString>("control");
        // Rows come from the help table, taking only F1 entries for this window. The "SoftKey"
        // entry stands for all five keys and becomes SoftKey_0 to SoftKey_4.
        for (const auto& row : HelpContextIds::Table()) {
            if (row.folder != QLatin1String("frontpanel") || row.window != QLatin1String("ControllerForm")
                || row.trigger != HelpContextIds::Trigger::F1)
                continue;
            for (const QString& c : row.controls) {
                if (c == QLatin1String("SoftKey")) {
                    for (int i = 0; i < 5; ++i)
                        QTest::newRow(qPrintable(c + QString::number(i))) << QStringLiteral("SoftKey_%1").arg(i);
                } else {
                    QTest::newRow(qPrintable(c)) << c;
                }
            }
        }
    }
    void f1OpensFrontPanelTopic()
    {
        QFETCH(QString, control);
        ControllerForm& f = startPanel({});
        QWidget* w = f.findChild<QWidget*>(control);
        QVERIFY2(w, qPrintable(control));
        // Keys reach only a control that can take the focus by click and tab.
        QCOMPARE(w->focusPolicy(), Qt::StrongFocus);
        testsupport::RecordingHelpLayer layer(m_env->root());
        // An ordinary key must not open help, so that the single call after F1 is known to come
        // from F1.
        QTest::keyClick(w, Qt::Key_A);
        QCOMPARE(layer.viewerCalls.size(), 0);
        QTest::keyClick(w, Qt::Key_F1);
        QCOMPARE(layer.viewerCalls.size(), 1);
        QCOMPARE(layer.viewerCalls[0].data, HelpContextIds::FrontPanel);
        // The viewer gets the front panel topic, command 15, the panel as owner and the help file
        // in the program folder.
        QCOMPARE(layer.viewerCalls[0].command, 15);
        QCOMPARE(layer.viewerCalls[0].parent, static_cast<QWidget*>(&f));
        QCOMPARE(layer.viewerCalls[0].source,
                 QDir(platform::programFolder()).filePath(QStringLiteral("PanelcastHelp.chm")));
    }

    void helpMenuOpensContentsWithoutOwner()
    {
        ControllerForm& f = startPanel({});
        testsupport::RecordingHelpLayer layer(m_env->root());
        // Unlike F1, the Help menu entry passes its own topic and no owner window.
        f.HelpHelp->trigger();
        QCOMPARE(layer.viewerCalls.size(), 1);
        QCOMPARE(layer.viewerCalls[0].data, HelpContextIds::FrontPanelHelpMenu);
        QCOMPARE(layer.viewerCalls[0].parent, static_cast<QWidget*>(nullptr));
    }

    void remoteLocalToggleOverTheLink()
    {
        testsupport::MessageBoxRecorder rec;
        testsupport::FakeInstrument inst;
        {
            // The link is built inside this block so that it is gone before the no-link part
            // below.
            testsupport::KvxLinkFixture link(true, inst);
            QVERIFY(link.ready());
            ControllerForm& f = controllerForm();
            f.OnOffButton->setText(QStringLiteral("L"));
            // Starting from "L", the first click sends LOCAL and the caption becomes "R"; the
            // second sends REMOTE and turns it back to "L". inst.lines() shows both exchanges in
            // that order.
            f.OnOffButton->click();
            QCOMPARE(f.OnOffButton->text(), QStringLiteral("R"));
            f.OnOffButton->click();
            QCOMPARE(f.OnOffButton->text(), QStringLiteral("L"));
            QCOMPARE(inst.lines(), (QList<QByteArray>{"cmd", "LOCAL", "cmd", "REMOTE"}));
        }
        // With no link the exchange fails (after the 16 s answer time-out,
        // in test time); the caption changes all the same.
        rec.setAllowUnscripted(true);
        // Makes the answer time-out pass in test time, so the failing exchange below ends without
        // a real wait.
        testsupport::FastForward ff;
        ControllerForm& f = controllerForm();
        // A connection state other than 0 makes the click try the link, which no longer exists.
        f.ConnectionState = ControllerForm::TCPCON;
        f.OnOffButton->click();
        QCOMPARE(f.OnOffButton->text(), QStringLiteral("R"));
        // The wait cursor set for the exchange is removed even though it failed.
        QVERIFY(!QApplication::overrideCursor());
        // The TCPCON state set above would otherwise carry into the next case through the shared
        // form.
        f.resetState();
    }

    void readValueIntoSoftBoxKeepsTheRawAnswer()
    {
        testsupport::MessageBoxRecorder rec;
        testsupport::FakeInstrument inst;
        inst.setValue("PWR", "-12.5");
        testsupport::FakeInstrument::Rule empty;
        empty.mode = testsupport::FakeInstrument::Mode::Get;
        empty.line = "REFL";
        // REFL gets one reply of "0" followed by two carriage returns, and then no further rule.
        empty.reply = {{0, "0\r\r"}};
        empty.nextMode = testsupport::FakeInstrument::Mode::None;
        inst.addRule(empty);
        testsupport::KvxLinkFixture link(true, inst);
        QVERIFY(link.ready());
        ControllerForm& f = controllerForm();
        f.ReadValueIntoSoftBox(QStringLiteral("PWR"), 0, QStringLiteral("dBm"));
        // The answer text is kept as received, and the unit is added only in the box: "-12.5"
        // becomes "-12.5 dBm".
        QCOMPARE(f.LastPowerText, QStringLiteral("-12.5"));
        QCOMPARE(f.SoftTextBox[0]->text(), QStringLiteral("-12.5 dBm"));
        f.LastReflText = QStringLiteral("old");
        f.ReadValueIntoSoftBox(QStringLiteral("REFL"), 1, QStringLiteral("dBm"));
        // For REFL the kept text is emptied, replacing "old", while the box still shows "0 dBm".
        // No message box is raised on either path.
        QCOMPARE(f.LastReflText, QString());
        QCOMPARE(f.SoftTextBox[1]->text(), QStringLiteral("0 dBm"));
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(rec.boxes().size(), 0);
    }

    void exitOrCloseAnsweredNoKeepsRunning()
    {
        ControllerForm& f = startPanel({});
        armEnd(f);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        testsupport::MessageBoxRecorder rec;
        // Two No answers, one for the Exit menu and one for the close box. Each route asks the
        // same question, and No leaves the window open and endProgram uncalled.
        rec.answer(MsgAnswer::No);
        rec.answer(MsgAnswer::No);
        f.ExitObject->trigger();
        f.close();
        QCOMPARE(rec.boxes().size(), 2);
        for (const auto& box : rec.boxes()) {
            QCOMPARE(box.text, QStringLiteral("Are you sure you want to close Panelcast?"));
            QCOMPARE(box.icon, MsgIcon::Question);
            QCOMPARE(box.buttons, MsgButtons::YesNo);
            QCOMPARE(box.title, QStringLiteral("Valdane Panelcast v1.2.3"));
        }
        QVERIFY(f.isVisible());
        QVERIFY(m_endCodes.isEmpty());
        // Hidden again so the shared form does not stay on screen for later cases.
        f.hide();
    }

    void shutdownUnloadsExistingWindowsInOrder_data()
    {
        QTest::addColumn<bool>("viaCloseBox");
        QTest::newRow("exit") << false;
        QTest::newRow("close box") << true;
    }
    void shutdownUnloadsExistingWindowsInOrder()
    {
        QFETCH(bool, viaCloseBox);
        ControllerForm& f = startPanel({});
        armEnd(f);
        QStringList order;
        // Calling these creates both windows, so they exist and are unloaded at shutdown.
        timeForm();
        scriptEditor();
        // Each handler is replaced by one that records its name, so the unload order can be read
        // back. n points to a string literal, so the lambda's copy stays valid.
        for (const char* n : {"MainForm", "AboutForm", "DevicesChoiceForm", "TimeForm", "ScriptEditor"})
            platform::registerForm(QLatin1String(n), [&order, n] { order.append(QLatin1String(n)); });
        // A window that was never opened is not unloaded.
        platform::unregisterForm(QStringLiteral("AboutForm"));
        // Records clicks on the connection window's disconnect. With no connection the shutdown
        // must not click it.
        testsupport::RecordingConnectionWindow window;
        KVXBas::setConnectionWindow(&window);
        auto c = connect(&waterfallForm(), &WaterfallForm::formUnloaded, this,
                         [&] { order.append(QStringLiteral("WaterfallForm")); });
        testsupport::MessageBoxRecorder rec;
        rec.answer(MsgAnswer::Yes);
        if (viaCloseBox)
            f.close();
        else
            f.ExitObject->trigger();
        disconnect(c);
        // The expected order: MainForm, DevicesChoiceForm, TimeForm, ScriptEditor, then the
        // waterfall window last. AboutForm is missing because it was unregistered above.
        QCOMPARE(order, QStringList({QStringLiteral("MainForm"), QStringLiteral("DevicesChoiceForm"),
                                     QStringLiteral("TimeForm"), QStringLiteral("ScriptEditor"),
                                     QStringLiteral("WaterfallForm")}));
        QCOMPARE(m_endCodes, QList<int>({0}));
        QCOMPARE(window.disconnectClicks, 0);  // not connected
        QVERIFY(platform::isQuitting());
        // The recording handlers capture the local list by reference, so they are removed or
        // replaced before it goes out of scope. TimeForm and ScriptEditor get their real
        // Form_Unload back for later cases.
        for (const char* n : {"MainForm", "DevicesChoiceForm"})
            platform::unregisterForm(QLatin1String(n));
        platform::registerForm(QStringLiteral("TimeForm"), [] { timeForm().Form_Unload(); });
        platform::registerForm(QStringLiteral("ScriptEditor"), [] { scriptEditor().Form_Unload(); });
    }

    void exitDuringAnExchangeFinishesItFirst()
    {
        testsupport::MessageBoxRecorder rec;
        testsupport::FakeInstrument inst;
        // The second status of "LOCAL" is held back while the user chooses Exit.
        testsupport::FakeInstrument::Rule hold;
        hold.mode = testsupport::FakeInstrument::Mode::Cmd;
        hold.line = "LOCAL";
        hold.reply = {{300, "0\r"}};
        hold.nextMode = testsupport::FakeInstrument::Mode::None;
        inst.addRule(hold);
        testsupport::KvxLinkFixture link(true, inst);
        QVERIFY(link.ready());
        ControllerForm& f = controllerForm();
        f.OnOffButton->setText(QStringLiteral("L"));
        armEnd(f);
        QStringList events;
        // At unload time this records the caption and how many disconnect clicks the link window
        // has had, showing what had finished before the unload handlers ran.
        platform::registerForm(QStringLiteral("MainForm"), [&] {
            events.append(QStringLiteral("unload, caption ") + f.OnOffButton->text() + QStringLiteral(", disconnects ")
                          + QString::number(link.window().disconnectClicks));
        });
        rec.answer(MsgAnswer::Yes);
        QTimer::singleShot(50, &f, [&f] { f.ExitObject_Click(); });
        // This blocks in its exchange while the timer's Exit fires inside the event loop.
        f.OnOffButton_Click();
        events.append(QStringLiteral("toggle returned"));
        // The shutdown finishes later from the top level, so the case waits up to 5 s for the
        // recorded end code.
        QVERIFY(QTest::qWaitFor([&] { return !m_endCodes.isEmpty(); }, 5000));
        platform::unregisterForm(QStringLiteral("MainForm"));
        // The exchange took its answer, then the shutdown ran from the top
        // level: the disconnect first, then the unload handlers.
        QCOMPARE(events,
                 QStringList({QStringLiteral("toggle returned"), QStringLiteral("unload, caption R, disconnects 1")}));
        QCOMPARE(m_endCodes, QList<int>({0}));
        QCOMPARE(rec.boxes().size(), 1);
        // After the held LOCAL exchange, nothing more is sent to the instrument.
        QCOMPARE(inst.lines(), (QList<QByteArray>{"cmd", "LOCAL"}));
    }

    void exitInsideAWaitRunsFromTheTopLevel()
    {
        ControllerForm& f = startPanel({});
        armEnd(f);
        testsupport::MessageBoxRecorder rec;
        rec.answer(MsgAnswer::Yes);
        // A loop that pumps events, as a view or a playback does.
        QTimer::singleShot(20, &f, [&f] { f.ExitObject_Click(); });
        platform::waitMs(200);
        // Inside the wait the shutdown is only marked pending; it has not ended the program when
        // the wait returns.
        QVERIFY(f.shutdownPending());
        QVERIFY(m_endCodes.isEmpty());
        QVERIFY(QTest::qWaitFor([&] { return !m_endCodes.isEmpty(); }, 5000));
        // Once it runs from the top level, the pending mark is cleared.
        QVERIFY(!f.shutdownPending());
    }

    void exitAfterAPlaybackEndsAtOnce()
    {
        ControllerForm& f = startPanel({});
        armEnd(f);
        // A finished playback leaves its running flag as it was.
        f.STOPFlag = true;
        testsupport::MessageBoxRecorder rec;
        rec.answer(MsgAnswer::Yes);
        // With no wait or exchange running, Exit ends at once with code 0, even though STOPFlag
        // was left set, and the flag is cleared.
        f.ExitObject_Click();
        QCOMPARE(m_endCodes, QList<int>({0}));
        QVERIFY(!f.STOPFlag);
    }

    void runOnStartupWritesThenRemovesEntry()
    {
        QTemporaryDir config;
        const QByteArray old = qgetenv("XDG_CONFIG_HOME");
        // The autostart entry is written under XDG_CONFIG_HOME, so pointing it at a temporary
        // folder keeps the user's real configuration untouched.
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        // The blank in this path makes the Exec line quote the program, which the Exec check below
        // expects.
        ProgramInfo::setProgramFilePath(QStringLiteral("/opt/my apps/panelcast"));
        ControllerForm& f = startPanel({});
        testsupport::MessageBoxRecorder rec;
        const QString entry = config.path() + QStringLiteral("/autostart/Panelcast.desktop");
        // Each trigger flips the check mark. Checking writes the entry with the "server" word;
        // unchecking removes the file.
        f.UtilityStartup->trigger();
        QVERIFY(f.UtilityStartup->isChecked());
        QFile file(entry);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        file.close();
        QVERIFY(text.startsWith(QStringLiteral("[Desktop Entry]\n")));
        QVERIFY(text.contains(QStringLiteral("\nType=Application\n")));
        QVERIFY(text.contains(QStringLiteral("\nName=Panelcast\n")));
        QVERIFY(text.contains(QStringLiteral("\nExec=\"/opt/my apps/panelcast\" server\n")));
        f.UtilityStartup->trigger();
        QVERIFY(!f.UtilityStartup->isChecked());
        QVERIFY(!QFile::exists(entry));

        // A configuration folder that cannot hold the entry: nothing, silently.
        const QString blocker = config.filePath(QStringLiteral("blocker"));
        // A plain file used as the configuration folder, so the autostart folder cannot be created
        // under it.
        QFile b(blocker);
        QVERIFY(b.open(QIODevice::WriteOnly));
        b.close();
        qputenv("XDG_CONFIG_HOME", blocker.toLocal8Bit());
        // Writing fails: the entry stays unchecked and no message box appears.
        f.UtilityStartup->trigger();
        QVERIFY(!f.UtilityStartup->isChecked());
        QCOMPARE(rec.boxes().size(), 0);
        // The environment and the program path are put back for the remaining cases.
        qputenv("XDG_CONFIG_HOME", old);
        ProgramInfo::setProgramFilePath(QString());
    }

    void desktopExecQuoting_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("exec");
        // The C++ escapes hide the real text. A blank or $ or backslash makes the path quoted, and
        // inside the quotes each $ gets two backslashes before it and each backslash becomes four:
        // /opt/a\b/p gives "/opt/a\\\\b/p". A % is doubled without quoting, and a path with =
        // gives an empty line.
        QTest::newRow("plain") << QStringLiteral("/usr/bin/panelcast") << QStringLiteral("/usr/bin/panelcast server");
        QTest::newRow("blank") << QStringLiteral("/opt/a b/p") << QStringLiteral("\"/opt/a b/p\" server");
        QTest::newRow("dollar") << QStringLiteral("/opt/a$b/p") << QStringLiteral("\"/opt/a\\\\$b/p\" server");
        QTest::newRow("backslash") << QStringLiteral("/opt/a\\b/p") << QStringLiteral("\"/opt/a\\\\\\\\b/p\" server");
        QTest::newRow("percent") << QStringLiteral("/opt/100%/p") << QStringLiteral("/opt/100%%/p server");
        QTest::newRow("equals") << QStringLiteral("/opt/a=b/p") << QString();
    }
    void desktopExecQuoting()
    {
        QFETCH(QString, program);
        QFETCH(QString, exec);
        QCOMPARE(ShortcutOps::desktopExecLine(program, QStringLiteral("server")), exec);
    }

    void echobenchMissingShowsOneMessage()
    {
        ControllerForm& f = startPanel({});
        testsupport::MessageBoxRecorder rec;
        // Without the program file in place, the trigger shows one OK box with "Path not found".
        rec.answer(MsgAnswer::OK);
        f.UtilityTrouble->trigger();
        QCOMPARE(rec.boxes().size(), 1);
        QCOMPARE(rec.boxes()[0].buttons, MsgButtons::OK);
        // No title of its own: the frame shows the program's default title.
        QCOMPARE(rec.boxes()[0].title, platform::defaultMessageBoxTitle());
        QCOMPARE(rec.boxes()[0].text, QStringLiteral("Path not found"));
    }

    void echobenchStartsAsSeparateProcess()
    {
        const QString marker = m_env->root() + QStringLiteral("/echobench-started");
        // A shell script at the program path that UtilityTrouble starts; when run it writes its
        // working folder into the marker file.
        const QString script =
            m_env->writeProgramFile(QStringLiteral("Echobench/echobench"),
                                    QByteArray("#!/bin/sh\npwd > '") + marker.toLocal8Bit() + QByteArray("'\n"));
        // Owner-only read, write and execute, so the script can be run.
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ControllerForm& f = startPanel({});
        testsupport::MessageBoxRecorder rec;
        f.UtilityTrouble->trigger();
        QCOMPARE(rec.boxes().size(), 0);
        // The process runs on its own, so the case waits up to 10 s for the marker to be filled.
        QVERIFY(QTest::qWaitFor([&] { return QFileInfo(marker).size() > 0; }, 10000));
        QFile m(marker);
        QVERIFY(m.open(QIODevice::ReadOnly));
        // The started process runs in the folder that holds the script, compared after symbolic
        // links are resolved.
        QCOMPARE(QString::fromLocal8Bit(m.readAll()).trimmed(),
                 QFileInfo(QFileInfo(script).absolutePath()).canonicalFilePath());
        QFile::remove(script);
    }

    void lockedChoiceListIgnoresTheUser_data()
    {
        QTest::addColumn<int>("index");
        // Rows cover ChoiceBox[0] and ChoiceBox[1]; the row names call the first editable and the
        // second fixed.
        QTest::newRow("editable list") << 0;
        QTest::newRow("fixed list") << 1;
    }
    void lockedChoiceListIgnoresTheUser()
    {
        QFETCH(int, index);
        ControllerForm& f = startPanel({});
        platform::LockableComboBox* box = f.ChoiceBox[index];
        box->clear();
        box->addItems({QStringLiteral("Auto"), QStringLiteral("Manual"), QStringLiteral("Off")});
        box->setCurrentIndex(0);
        box->show();
        QSignalSpy picks(box, &QComboBox::activated);
        // While locked, arrow keys, typing, the wheel and opening the list all leave the choice at
        // index 0 and never emit activated.
        box->setLocked(true);
        QTest::keyClick(box, Qt::Key_Down);
        QTest::keyClicks(box, QStringLiteral("x"));
        QWheelEvent wheel(QPointF(5, 5), box->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(box, &wheel);
        box->showPopup();
        QVERIFY(!box->view()->isVisible());
        QCOMPARE(box->currentIndex(), 0);
        QCOMPARE(box->currentText(), QStringLiteral("Auto"));
        QCOMPARE(picks.count(), 0);
        // Code still changes a locked list.
        box->setCurrentIndex(2);
        QCOMPARE(box->currentText(), QStringLiteral("Off"));
        box->setLocked(false);
        // An unlocked list's pick reaches the panel, which asks for a link.
        testsupport::MessageBoxRecorder rec;
        rec.answer(MsgAnswer::OK);
        // Up from index 2 gives 1 and one activated. The panel handles that pick and, with no
        // link, asks the user to connect.
        QTest::keyClick(box, Qt::Key_Up);
        QCOMPARE(box->currentIndex(), 1);
        QCOMPARE(picks.count(), 1);
        QCOMPARE(rec.texts(), QStringList{QStringLiteral("Please connect to the intrument first.")});
        box->hide();
    }

    void automationStandInsStartValuesWithoutShowing()
    {
        // These windows are checked for their start values without ever being shown.
        QCOMPARE(specialMeasForm().chkWaterfall->isChecked(), false);
        QVERIFY(specialMeasForm().DataFileNameSpec.isEmpty());
        QCOMPARE(specialMeasForm().sldSpeed->value(), 0);
        QCOMPARE(specialMeasForm().sldSpeed->maximum(), 10);
        QVERIFY(!specialMeasForm().isVisible());
        QVERIFY(!timeForm().ContinuousRecording);
        QVERIFY(!timeForm().isVisible());
        QVERIFY(!scriptEditor().isVisible());
        // Closing the special-measurement window ends its open state.
        controllerForm().isSpecMeas = true;
        specialMeasForm().show();
        specialMeasForm().close();
        QVERIFY(!controllerForm().isSpecMeas);
    }

    void screenshotOfTheFrontPanel()
    {
        // "button" makes the screenshot include the ImmConnect control. The text boxes are emptied
        // so the picture shows no leftovers from earlier cases.
        ControllerForm& f = startPanel({QStringLiteral("button")});
        for (QLineEdit* box : f.SoftTextBox)
            box->clear();
        f.DebugTextBox->clear();
        // A live trace from the fake instrument, read as a single view.
        testsupport::FakeInstrument inst;
        inst.setValue("REFLVL", "-10");  // the carrier below the top
        inst.setValue("RANGE", "0");
        testsupport::KvxLinkFixture link(true, inst);
        testsupport::MessageBoxRecorder traceBoxes;
        // The fake instrument's values give a single trace centred at 92.6 MHz, which the centre
        // label shows.
        QVERIFY(f.ReadSingleTrace());
        QCOMPARE(f.CFLabel->text(), QStringLiteral("Center: 92.6 MHz"));
        f.resize(1280, 820);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        platform::waitMs(200);
        const QString dir = qEnvironmentVariable("PANELCAST_BIN_DIR");
        // The picture goes next to the folder named by PANELCAST_BIN_DIR, since absolutePath gives
        // that path's parent folder; without the variable it goes in the current folder.
        const QString path = (dir.isEmpty() ? QDir::currentPath() : QFileInfo(dir).absolutePath())
                             + QStringLiteral("/frontpanel-screenshot.png");
        QVERIFY(f.grab().save(path));
        // The trace is drawn where its values put it: at the peak's column,
        // a pixel of the trace's colour at the peak's height.
        CWGraph& g = *f.CWGraph1;
        const QImage shot = g.grab().toImage();
        // The grabbed image is in device pixels while the axes give logical pixels, so each
        // coordinate is scaled by this ratio.
        const double ratio = shot.devicePixelRatio();
        // Point 150 of 300 lies halfway along the span: with a start of 0 and a stop of 300 it
        // maps to 150. That key and TraceValues[150] give where the peak should appear.
        const int peakX =
            int(g.graph(0)->keyAxis()->coordToPixel(f.TraceStart + 150 * (f.TraceStop - f.TraceStart) / 300) * ratio);
        const int peakY = int(g.graph(0)->valueAxis()->coordToPixel(f.TraceValues[150]) * ratio);
        const QRect plot(g.axisRect()->rect().topLeft() * ratio, g.axisRect()->rect().size() * ratio);
        QVERIFY(plot.contains(peakX, peakY));
        QCOMPARE(g.graph(0)->pen().color(), QColor(255, 230, 0));
        // The colour test is loose, so smoothed edges of the line still count as the trace's
        // colour.
        auto yellow = [](const QColor& c) { return c.red() > 150 && c.green() > 120 && c.blue() < 100; };
        // Looks for a trace pixel up to 2 px left or right and 4 px up or down of the point,
        // skipping positions outside the image.
        auto traceNear = [&](int x, int y) {
            for (int dx = -2; dx <= 2; ++dx)
                for (int dy = -4; dy <= 4; ++dy)
                    if (shot.rect().contains(x + dx, y + dy) && yellow(shot.pixelColor(x + dx, y + dy)))
                        return true;
            return false;
        };
        QVERIFY(traceNear(peakX, peakY));
        // Checking near the plot's bottom at the same column shows the line rises to the peak
        // there rather than lying flat along the floor.
        QVERIFY(!traceNear(peakX, plot.bottom() - 5));
        // Every soft key shows its whole caption inside the window.
        for (QPushButton* key : f.SoftKey) {
            QVERIFY(key->isVisible());
            const QRect inWindow(key->mapTo(&f, QPoint(0, 0)), key->size());
            QVERIFY2(f.rect().contains(inWindow), qPrintable(key->text()));
            // The caption's box, centred in the key, must fit inside the key, or the text would be
            // cut off.
            const QRect caption = key->fontMetrics().boundingRect(key->rect(), Qt::AlignCenter, key->text());
            QVERIFY2(key->rect().contains(caption), qPrintable(key->text()));
        }
        // The graph's metafile picture beside it.
        QFile wmf(QFileInfo(path).absolutePath() + QStringLiteral("/frontpanel-graph.wmf"));
        QVERIFY(wmf.open(QIODevice::WriteOnly));
        // Image() gives the graph's metafile bytes, saved beside the PNG.
        wmf.write(f.CWGraph1->Image());
        wmf.close();
        f.hide();
    }
};

// Creates the application, runs every private slot as a case and exits with the result. The moc
// include is needed because Q_OBJECT is declared in this source file.
QTEST_MAIN(TstFrontPanel)
#include "tst_frontpanel.moc"
