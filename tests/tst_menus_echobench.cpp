// The parameter menus against Echobench, end to end over loopback TCP: the
// soft keys read what Echobench answers, and a setting, which Echobench never
// answers, times out and changes nothing.
#include "echobench/EchobenchMain.h"
#include "echobench/TCPConnectionForm.h"
#include "frontpanel/ControllerForm.h"
#include "link/KVX3Variables.h"
#include "link/MainForm.h"
#include "platform/lockablecombobox.h"
#include "tests/support/echobenchclient.h"
#include "tests/support/menudriver.h"
#include "tests/support/messageboxrecorder.h"
#include "tests/support/tcpdialogconnect.h"
#include "tests/support/testclock.h"
#include "tests/support/testenv.h"
#include "tests/support/tracedatfixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using echobench::EchobenchMain;
using S = ControllerFormState;

class TestMenusEchobench : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the test slot, so the test clock is in place before any connection or timed
    // wait starts.
    void initTestCase() { testsupport::TestClock::install(); }

    void readsAndATimedOutSetting()
    {
        // The settings record, the controller form and the connection window are shared globals,
        // so each is reset or rewired here before Echobench is started.
        testsupport::TestEnvironment env;
        env.writeProgramFile(QStringLiteral("TRACE.DAT"), testsupport::makeTraceDatFixture().block);
        testsupport::MessageBoxRecorder boxes;
        KVX3Variables::Settings = InstrumentSettings{};
        controllerForm().resetState();
        KVXBas::setConnectionWindow(&mainForm());
        KVXBas::setTCPSocket(controllerForm().TCPSocket);
        EchobenchMain bench;
        bench.ConnectionMode = EchobenchMain::TCPIP;
        // Port 0 lets the system pick a free port; shownPort reads back the one actually bound,
        // which is why it must be non-zero.
        bench.TCPForm().LocalPortTextBox->setText(QStringLiteral("0"));
        bench.TCPForm().ListenButton_Click();
        const quint16 port = testsupport::shownPort(bench);
        QVERIFY(port != 0);
        testsupport::connectThroughTcpDialog(port);
        ControllerForm& f = controllerForm();
        QVERIFY(f.isConnected);
        QCOMPARE(boxes.texts(), QStringList());

        testsupport::MenuDriver drive;
        drive.open(S::Freq);
        // Soft keys 0 to 4 of the FREQ menu: centre, span, start, stop and offset. With centre
        // 92.6 MHz and span 10 MHz, start is 92.6 - 5 = 87.6 MHz and stop is 92.6 + 5 = 97.6 MHz.
        const QStringList shown{"92.6 MHz", "10 MHz", "87.6 MHz", "97.6 MHz", "0 Hz"};
        for (int key = 0; key < 5; ++key) {
            drive.softKey(key);
            QCOMPARE(f.SoftTextBox[std::size_t(key)]->text(), shown[key]);
        }
        // Reading the centre and span keys stored the values shown.
        QCOMPARE(KVX3Variables::Settings.CenterFrequency, 92.6e6);
        QCOMPARE(KVX3Variables::Settings.Span, 10e6);
        drive.open(S::BW);
        drive.softKey(0);
        // The box shows the label with the index in brackets, and the list selects the entry of
        // that label.
        QCOMPARE(f.SoftTextBox[0]->text(), QStringLiteral("300 kHz ( 8)"));
        QCOMPARE(f.ChoiceBox[0]->currentText(), QStringLiteral("300 kHz"));
        QCOMPARE(boxes.texts(), QStringList());

        // Echobench answers no setting: the centre stays what it was.
        drive.open(S::Freq);
        // The label is set by hand first, so an unchanged label afterwards proves the timed-out
        // setting did not rewrite it.
        f.setCenterLabel(QStringLiteral("Center: 92.6 MHz"));
        // The one error box expected is answered with OK.
        boxes.answer(platform::MsgAnswer::OK);
        {
            // The typed setting waits for a status Echobench never sends; the FastForward scope
            // covers just that wait.
            testsupport::FastForward ff;
            drive.type(0, QStringLiteral("1G"));
        }
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("No response received!")});
        QCOMPARE(KVX3Variables::Settings.CenterFrequency, 92.6e6);
        QCOMPARE(f.CFLabel->text(), QStringLiteral("Center: 92.6 MHz"));
        // A failed setting triggers no trace refresh, and the busy cursor is gone afterwards.
        QVERIFY(drive.refreshes.isEmpty());
        QCOMPARE(f.cursor().shape(), Qt::ArrowCursor);
    }
};

QTEST_MAIN(TestMenusEchobench)
#include "tst_menus_echobench.moc"
