// The connection window without a link: its port and rate lists from the
// port map, the message when there is no port, the per-kind settings load
// and save, the controls each Connection menu entry shows, and the help key
// in its lists and in the TCP client dialog.
#include "frontpanel/ControllerForm.h"
#include "link/ConnectionMenu.h"
#include "link/MainForm.h"
#include "link/TCPConnectionForm.h"
#include "platform/settingsstore.h"
#include "services/HelpContextIds.h"
#include "tests/support/messageboxrecorder.h"
#include "tests/support/ptypair.h"
#include "tests/support/recordinghelplayer.h"
#include "tests/support/testenv.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {

// The application name under which every setting here is stored and read.
const QString kApp = QStringLiteral("Panelcast");

// The combo box's item texts, in list order.
QStringList items(const QComboBox* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->itemText(i));
    return out;
}

QString stored(const QString& section, const char* key)
{
    return platform::GetSetting(kApp, section, QLatin1String(key));
}

// A connection window on COM1 and COM3 (positions 0 and 1), loaded for kind.
struct TwoPortWindow {
    // The two port fixtures put COM1 and COM3 into the port map for as long as the window lives.
    testsupport::TestEnvironment env;
    testsupport::PortMapFixture com1{1};
    testsupport::PortMapFixture com3{3};
    std::unique_ptr<MainForm> window;

    explicit TwoPortWindow(qint16 kind)
    {
        // The connection kind is set before the window is loaded, so the load sees it.
        controllerForm().ConnectionState = kind;
        reopen();
    }
    // As after a restart of the program: a new window reads the store.
    void reopen()
    {
        // The old window is destroyed before the new one is built, so only one exists at a time.
        window.reset();
        window = std::make_unique<MainForm>();
        window->Form_Load();
    }
};

// What the user sees of the connection window while a Connection menu entry
// shows it: the named controls shown, in name order, and the number label.
struct ShownWindow {
    // Both flags stay false unless the timer found that window visible.
    bool connectionWindow = false;
    bool tcpDialog = false;
    QStringList controls;
    QString numberLabel;
};

// Runs one Connection menu entry as the user picks it and closes whatever
// window it opens with that window's close button.
ShownWindow pickEntry(void (*entry)())
{
    ShownWindow seen;
    // The zero timer fires while the entry is still holding its window open. It reads the visible
    // named controls, skipping Qt's own "qt_" children, sorts them, and then closes the window so
    // entry() returns.
    QTimer::singleShot(0, [&seen] {
        if (mainFormExists() && mainForm().isVisible()) {
            MainForm& w = mainForm();
            seen.connectionWindow = true;
            for (QWidget* c : w.findChildren<QWidget*>()) {
                if (c->isVisible() && !c->objectName().isEmpty() && !c->objectName().startsWith(QLatin1String("qt_")))
                    seen.controls.append(c->objectName());
            }
            seen.controls.sort();
            seen.numberLabel = w.TelNumberLabel->text();
            (w.CancelConnButton1->isVisible() ? w.CancelConnButton1 : w.CancelConnButton)->click();
        }
        if (tcpConnectionForm().isVisible()) {
            seen.tcpDialog = true;
            tcpConnectionForm().QuitTCPButton->click();
        }
    });
    entry();
    return seen;
}

}  // namespace

class TstConnectionWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listsComeFromThePortMap()
    {
        testsupport::MessageBoxRecorder boxes;
        TwoPortWindow t(KVXBasPanelState::DIRECTCON);
        // The list holds the mapped ports in order, and the first one is selected.
        QCOMPARE(items(t.window->COMList), (QStringList{QStringLiteral("COM1"), QStringLiteral("COM3")}));
        QCOMPARE(t.window->COMList->currentText(), QStringLiteral("COM1"));
        QCOMPARE(items(t.window->BaudList), (QStringList{QStringLiteral("19200"), QStringLiteral("38400"),
                                                         QStringLiteral("57600"), QStringLiteral("115200")}));
        QCOMPARE(t.window->BaudList->currentText(), QStringLiteral("19200"));
        QCOMPARE(boxes.texts(), QStringList());
    }

    void noPortGivesTheMessage()
    {
        testsupport::TestEnvironment env;
        testsupport::MessageBoxRecorder boxes;
        // One OK is queued for the no-port box that Form_Load raises.
        boxes.answer(platform::MsgAnswer::OK);
        MainForm w;
        w.Form_Load();
        QCOMPARE(boxes.boxes().size(), 1);
        const platform::MessageBoxRequest& box = boxes.boxes().first();
        QCOMPARE(box.title, QStringLiteral("No COM ports found!"));
        // A single exclamation box is raised, and the port list stays empty.
        QCOMPARE(box.icon, platform::MsgIcon::Exclamation);
        QCOMPARE(box.text, QStringLiteral("No COM ports have been found on this system!\r\n"
                                          "There must be at least on COM port present in order to use Panelcast\r\n\r\n"
                                          "Note: Check the following entry in your registry for available COM ports: "
                                          "HKEY_LOCAL_MACHINE\\HARDWARE\\DEVICEMAP\\SERIALCOMM"));
        QCOMPARE(w.COMList->count(), 0);
    }

    void loadSettings_data()
    {
        QTest::addColumn<QString>("commPort");
        QTest::addColumn<QString>("baudRate");
        QTest::addColumn<int>("port");
        QTest::addColumn<int>("baud");
        QTest::addColumn<QString>("number");
        const QString tel = QStringLiteral("0,,5551234");
        const QString old = QStringLiteral("old");
        // CommPort is stored as a list position. 5 is past the two entries, and -1 and "abc" are
        // not positions, so all three select position 0. For the rate rows, 3 selects the fourth
        // rate.
        QTest::newRow("beyond the list") << "5"
                                         << "3" << 0 << 3 << tel;
        QTest::newRow("negative") << "-1"
                                  << "3" << 0 << 3 << tel;
        QTest::newRow("no number") << "abc"
                                   << "3" << 0 << 3 << tel;
        QTest::newRow("second port") << "1"
                                     << "3" << 1 << 3 << tel;
        // The port is applied first: with "1" and a rate of 70000 the port moves to 1, but the
        // rate (2) and the number ("old") stay as they were. With a port of 70000 nothing changes.
        QTest::newRow("rate beyond 16 bits stops the load") << "1"
                                                            << "70000" << 1 << 2 << old;
        QTest::newRow("port beyond 16 bits stops the load") << "70000"
                                                            << "3" << 0 << 2 << old;
    }

    void loadSettings()
    {
        QFETCH(QString, commPort);
        QFETCH(QString, baudRate);
        QFETCH(int, port);
        QFETCH(int, baud);
        QFETCH(QString, number);
        TwoPortWindow t(KVXBasPanelState::MODEMCON);
        MainForm& w = *t.window;
        const QString section = QStringLiteral("MODEMCON");
        platform::SaveSetting(kApp, section, QStringLiteral("CommPort"), commPort);
        platform::SaveSetting(kApp, section, QStringLiteral("BaudRate"), baudRate);
        platform::SaveSetting(kApp, section, QStringLiteral("TelNumber"), QStringLiteral("0,,5551234"));
        // A rate of 2 and "old" in the number box are preset so that a stopped load can be seen.
        w.BaudList->setCurrentIndex(2);
        w.TelNumberBox->setText(QStringLiteral("old"));
        w.LoadSettings_Click();
        QCOMPARE(w.COMList->currentIndex(), port);
        QCOMPARE(w.BaudList->currentIndex(), baud);
        QCOMPARE(w.TelNumberBox->text(), number);
    }

    void settingsRoundTripPerKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("section");
        QTest::newRow("direct") << int(KVXBasPanelState::DIRECTCON) << "DIRECTCON";
        QTest::newRow("modem") << int(KVXBasPanelState::MODEMCON) << "MODEMCON";
        QTest::newRow("phone") << int(KVXBasPanelState::GSMCON) << "GSMCON";
        QTest::newRow("modem to phone") << int(KVXBasPanelState::MODEMGSMCON) << "MODEMGSMCON";
        QTest::newRow("phone to modem") << int(KVXBasPanelState::GSMMODEMCON) << "GSMMODEMCON";
        QTest::newRow("tcp") << int(KVXBasPanelState::TCPCON) << "TCPCON";
    }

    void settingsRoundTripPerKind()
    {
        QFETCH(int, kind);
        QFETCH(QString, section);
        const QStringList sections{QStringLiteral("DIRECTCON"),   QStringLiteral("MODEMCON"),
                                   QStringLiteral("GSMCON"),      QStringLiteral("MODEMGSMCON"),
                                   QStringLiteral("GSMMODEMCON"), QStringLiteral("TCPCON")};
        TwoPortWindow t{qint16(kind)};
        t.window->COMList->setCurrentIndex(1);
        t.window->BaudList->setCurrentIndex(2);
        t.window->TelNumberBox->setText(QStringLiteral("0,,5551234"));
        // The list positions are saved as numbers, index 1 as "1" and index 2 as "2", and only in
        // the kind's own section. The TCP kind saves none of these keys, and only the dial-up
        // kinds save a number.
        t.window->SaveSettings_Click();
        const bool tcp = kind == KVXBasPanelState::TCPCON;
        const bool dialUp = !tcp && kind != KVXBasPanelState::DIRECTCON;
        for (const QString& s : sections) {
            const bool own = s == section && !tcp;
            QCOMPARE(stored(s, "CommPort"), own ? QStringLiteral("1") : QString());
            QCOMPARE(stored(s, "BaudRate"), own ? QStringLiteral("2") : QString());
            QCOMPARE(stored(s, "TelNumber"), own && dialUp ? QStringLiteral("0,,5551234") : QString());
        }

        // The new window reads the store afresh. For TCP nothing was saved, so positions stay at 0
        // and the number box stays empty.
        t.reopen();
        t.window->LoadSettings_Click();
        QCOMPARE(t.window->COMList->currentIndex(), tcp ? 0 : 1);
        QCOMPARE(t.window->BaudList->currentIndex(), tcp ? 0 : 2);
        QCOMPARE(t.window->TelNumberBox->text(), dialUp ? QStringLiteral("0,,5551234") : QString());

        // A typed port is no list position.
        if (!tcp) {
            // A typed port that is not in the list is saved as position "-1", and the saved rate
            // is unchanged.
            t.window->COMList->setCurrentText(QStringLiteral("com9"));
            t.window->SaveSettings_Click();
            QCOMPARE(stored(section, "CommPort"), QStringLiteral("-1"));
            QCOMPARE(stored(section, "BaudRate"), QStringLiteral("2"));
        }
    }

    // Each row starts with the window as the program's start leaves it and
    // picks the entries in order; the last one's window is checked.
    void controlsPerConnectionKind_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("controls");
        QTest::addColumn<QString>("numberLabel");
        // Rows are built from these groups. After Direct has been picked once, a later window
        // shows no settings buttons. The number label keeps "Mobile Number:" after a phone kind,
        // even for two modems.
        const QStringList common{"BaudList", "BaudRateLabel",        "COMList", "DirectConnectionFrame",
                                 "IDText",   "AirBaudRateText",      "PortLabel"};
        const QStringList settingsButtons{"LoadSettingsButton", "SaveSettingsButton"};
        const QStringList direct{"CancelConnButton1", "DisconnectButton", "KVXButton"};
        const QStringList dialUp{"AirBaudRateLabel",     "CancelConnButton", "DialButton",  "DisconnectButton2",
                                 "ModemConnectionFrame", "TelNumberBox",     "TelNumberLabel"};
        const QString telefone = QStringLiteral("Telefone Number:");
        const QString mobile = QStringLiteral("Mobile Number:");
        QTest::newRow("direct") << QStringList{"Direct"} << common + settingsButtons + direct << telefone;
        QTest::newRow("two modems") << QStringList{"Modem"} << common + settingsButtons + dialUp << telefone;
        QTest::newRow("two phones") << QStringList{"GSM"} << common + settingsButtons + dialUp << mobile;
        QTest::newRow("modem to phone") << QStringList{"ModemToGSM"} << common + settingsButtons + dialUp << mobile;
        QTest::newRow("phone to modem") << QStringList{"GSMToModem"} << common + settingsButtons + dialUp << mobile;
        QTest::newRow("two modems after two phones")
            << QStringList{"GSM", "Modem"} << common + settingsButtons + dialUp << mobile;
        QTest::newRow("direct again") << QStringList{"Direct", "Direct"} << common + direct << telefone;
        QTest::newRow("two modems after direct") << QStringList{"Direct", "Modem"} << common + dialUp << telefone;
        QTest::newRow("direct after two modems")
            << QStringList{"Modem", "Direct"} << common + settingsButtons + direct << telefone;
        QTest::newRow("tcp") << QStringList{"TCPConnection"} << QStringList() << QString();
    }

    void controlsPerConnectionKind()
    {
        QFETCH(QStringList, entries);
        QFETCH(QStringList, controls);
        QFETCH(QString, numberLabel);
        static const QHash<QString, void (*)()> kEntries{
            {"Direct", &ConnectionMenu::Direct_Click},
            {"Modem", &ConnectionMenu::Modem_Click},
            {"GSM", &ConnectionMenu::GSM_Click},
            {"ModemToGSM", &ConnectionMenu::ModemToGSM_Click},
            {"GSMToModem", &ConnectionMenu::GSMToModem_Click},
            {"TCPConnection", &ConnectionMenu::TCPConnection_Click},
        };
        testsupport::TestEnvironment env;
        testsupport::PortMapFixture com{1};
        testsupport::MessageBoxRecorder boxes;
        // The panel state is reset and any existing window deleted, so each row starts as the
        // program's start leaves it.
        controllerForm().resetState();
        if (mainFormExists())
            delete &mainForm();
        ShownWindow seen;
        for (const QString& entry : entries) {
            QVERIFY2(kEntries.contains(entry), qPrintable(entry));
            // Only the last pick's view is kept for the checks.
            seen = pickEntry(kEntries.value(entry));
        }
        const bool tcp = entries.last() == QLatin1String("TCPConnection");
        QCOMPARE(seen.connectionWindow, !tcp);
        QCOMPARE(seen.tcpDialog, tcp);
        controls.sort();
        QCOMPARE(seen.controls, controls);
        QCOMPARE(seen.numberLabel, numberLabel);
        QCOMPARE(boxes.texts(), QStringList());
        // The window is deleted again, so the next row builds a fresh one.
        delete &mainForm();
    }

    void helpKey_data()
    {
        QTest::addColumn<bool>("tcpDialog");
        QTest::addColumn<QString>("control");
        QTest::newRow("port list") << false << "COMList";
        QTest::newRow("rate list") << false << "BaudList";
        QTest::newRow("address box") << true << "IPAdressTextBox";
        QTest::newRow("remote port box") << true << "RemotePortTextBox";
    }

    void helpKey()
    {
        QFETCH(bool, tcpDialog);
        QFETCH(QString, control);
        testsupport::TestEnvironment env;
        testsupport::PortMapFixture com(3);
        // Both branches are cast to QWidget& so the conditional has one type.
        QWidget& window = tcpDialog ? static_cast<QWidget&>(tcpConnectionForm()) : static_cast<QWidget&>(mainForm());
        QWidget* w = window.findChild<QWidget*>(control);
        QVERIFY2(w, qPrintable(control));
        testsupport::RecordingHelpLayer layer(env.root());
        // The A and F2 keys open no help. Only F1 leads to exactly one viewer call, with this
        // window as its parent.
        QTest::keyClick(w, Qt::Key_A);
        QTest::keyClick(w, Qt::Key_F2);
        QCOMPARE(layer.viewerCalls.size(), 0);
        QTest::keyClick(w, Qt::Key_F1);
        QCOMPARE(layer.viewerCalls.size(), 1);
        // Both windows' help contexts are 1113, so each row also checks its own named id.
        QCOMPARE(layer.viewerCalls[0].data, qint32(1113));
        QCOMPARE(layer.viewerCalls[0].data, tcpDialog ? HelpContextIds::TcpClient : HelpContextIds::ConnectionWindow);
        QCOMPARE(layer.viewerCalls[0].parent, &window);
    }
};

QTEST_MAIN(TstConnectionWindow)
#include "tst_connection_window.moc"
