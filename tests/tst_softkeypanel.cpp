// The soft-key panel's events: dispatch to the open menu's routines, the
// get/set mode, typed keys and picks, the refusals, the shared query into a
// value box, and keys arriving inside another key's wait.
#include "frontpanel/ControllerForm.h"
#include "link/KVX3Variables.h"
#include "menus/Q7GetCommands.h"
#include "menus/SoftKeyDispatch.h"
#include "platform/backcolor.h"
#include "platform/lockablecombobox.h"
#include "services/HelpContextIds.h"
#include "tests/support/fakeinstrument.h"
#include "tests/support/kvxlinkfixture.h"
#include "tests/support/messageboxrecorder.h"
#include "tests/support/recordinghelplayer.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using testsupport::FakeInstrument;
using S = ControllerFormState;

namespace {
// Every routine call as "row get|set index mode".
QStringList g_calls;

// Replaces each row's get and set routines with lambdas that only append to g_calls. The mode
// letter is read when the routine runs, so the log shows whether the panel was in set mode at that
// moment. init calls this before every test, so a routine swapped in by an earlier test is put
// back.
void installRecorders()
{
    for (SoftKeyDispatch::Row& r : SoftKeyDispatch::rows()) {
        // The name is copied so that each lambda holds its own copy of the row's name.
        const QString name = r.name;
        r.get = [name](int i) {
            g_calls
                << QStringLiteral("%1 get %2 %3").arg(name).arg(i).arg(controllerForm().panelInSetMode() ? "S" : "G");
        };
        r.set = [name](int i) {
            g_calls
                << QStringLiteral("%1 set %2 %3").arg(name).arg(i).arg(controllerForm().panelInSetMode() ? "S" : "G");
        };
    }
}

// These are compared word for word with the recorded message-box texts, so they must match the
// form's texts character for character.
const QString kConnect = QStringLiteral("Please connect to the intrument first.");
const QString kContinuous = QStringLiteral("Please exit the continuous View Mode first\r\n"
                                           "Use the red stop button in the upper right corner.");
}  // namespace

// Every test drives the single controllerForm() instance, so one test's settings would carry into
// the next unless init resets them.
class TestSoftKeyPanel : public QObject {
    Q_OBJECT

private slots:
    // Resets the shared form before each test: its state, FirstKeyClears, set mode, the field
    // layout for state 0 and every soft text box.
    void init()
    {
        g_calls.clear();
        installRecorders();
        ControllerForm& f = controllerForm();
        f.resetState();
        f.FirstKeyClears = 0;
        f.setPanelSetMode(false);
        f.SetTextFieldsAndFrames(0);
        for (QLineEdit* b : f.SoftTextBox)
            b->clear();
    }
    // Calls SoftKeyDispatch::clearProcedures after each test. init installs fresh recorders before
    // the next test.
    void cleanup() { SoftKeyDispatch::clearProcedures(); }

    // Has one row per form state. MEAS_TRD and MEAS_LLINES both expect the MEAS row, and states 0
    // and 99 expect no routine call at all.
    void dispatchReachesOnlyTheOpenMenu_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("row");
        const QList<std::pair<qint16, const char*>> rows{{S::Freq, "FREQ"},
                                                         {S::SPAN, "SPAN"},
                                                         {S::AMPT, "AMPT"},
                                                         {S::BW, "BW"},
                                                         {S::SWEEP, "SWEEP"},
                                                         {S::TRACE, "TRACE"},
                                                         {S::Marker, "MARKER"},
                                                         {S::MEAS, "MEAS"},
                                                         {S::MEAS_TRD, "MEAS"},
                                                         {S::MEAS_LLINES, "MEAS"},
                                                         {S::TRACKINGGEN, "TRACKINGGEN"},
                                                         {S::POWER, "POWER"},
                                                         {S::CHNPOWER, "CHNPOWER"},
                                                         {S::OCCBW, "OCCBW"},
                                                         {S::TDMA, "TDMA"},
                                                         {S::DISTFAULT, "DISTFAULT"},
                                                         {0, ""},
                                                         {99, ""}};
        // Each row is named after its numeric state, for example "99" for the state with no menu.
        for (const auto& [id, name] : rows)
            QTest::addRow("%d", int(id)) << int(id) << QString::fromLatin1(name);
    }

    // Checks dispatch both ways. A soft-key click calls the open menu's get routine in get mode
    // (G). Enter in a text box then calls its set routine while the panel is in set mode (S), and
    // the panel leaves set mode afterwards.
    void dispatchReachesOnlyTheOpenMenu()
    {
        QFETCH(int, state);
        QFETCH(QString, row);
        testsupport::MessageBoxRecorder rec;
        ControllerForm& f = controllerForm();
        f.isConnected = true;
        f.State = qint16(state);
        // Even for states without a row, the test expects key 2 to be coloured 255 and key 0 to
        // stay at ButtonFace.
        f.SoftKey_Click(2);
        QCOMPARE(g_calls, row.isEmpty() ? QStringList() : QStringList{row + " get 2 G"});
        QCOMPARE(platform::backColor(f.SoftKey[2]), 255);
        QCOMPARE(platform::backColor(f.SoftKey[0]), platform::ButtonFace);
        g_calls.clear();
        f.SoftTextBox[3]->setText(QStringLiteral("12"));
        // Key code 13 is a carriage return. The set routine receives the box number 3 as its
        // index.
        f.SoftTextBox_KeyPress(3, 13);
        QCOMPARE(g_calls, row.isEmpty() ? QStringList() : QStringList{row + " set 3 S"});
        QVERIFY(!f.panelInSetMode());
        // After a set, the next typed key must replace the box text again, so FirstKeyClears
        // returns to 1. No wait cursor and no message box may remain.
        QCOMPARE(f.FirstKeyClears, qint16(1));
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(rec.boxes().isEmpty());
    }

    // A MEAS set routine switches the form to CHNPOWER through SetStates. The test expects the
    // CHNPOWER set routine to follow with the same index, still in set mode, and PreviousState to
    // hold MEAS.
    void measRoutineOpeningAnotherMenuCascades()
    {
        ControllerForm& f = controllerForm();
        f.isConnected = true;
        // The expected log line shows that index 7 is the MEAS row.
        SoftKeyDispatch::rows()[7].set = [](int i) {
            g_calls << QStringLiteral("MEAS set %1").arg(i);
            controllerForm().SetStates(controllerForm().State, S::CHNPOWER);
        };
        f.State = S::MEAS;
        // A pick in choice box 0 takes the set path, as the recorded "set 0" shows. It also clears
        // ChoiceBoxActivated.
        f.ChoiceBox_Click(0);
        QCOMPARE(g_calls, (QStringList{"MEAS set 0", "CHNPOWER set 0 S"}));
        QCOMPARE(f.State, S::CHNPOWER);
        QCOMPARE(f.PreviousState, S::MEAS);
        QVERIFY(!f.panelInSetMode());
        QCOMPARE(f.FirstKeyClears, qint16(1));
        QVERIFY(!f.ChoiceBoxActivated);
    }

    // Covers FirstKeyClears. While it is 1, the first digit replaces the box text. A navigation or
    // deleting key only clears the flag. Once it is 0, digits are appended.
    void typing()
    {
        testsupport::MessageBoxRecorder rec;
        ControllerForm& f = controllerForm();
        f.isConnected = true;
        f.State = S::Freq;
        QLineEdit* box = f.SoftTextBox[0];
        box->setText(QStringLiteral("92.6 MHz"));
        f.FirstKeyClears = 1;
        // The filled text "92.6 MHz" is dropped and only "5" remains.
        QTest::keyClick(box, Qt::Key_5);
        QCOMPARE(box->text(), QStringLiteral("5"));
        // Each of these keys has to reset FirstKeyClears to 0. The box text is not checked here.
        for (Qt::Key k : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Backspace, Qt::Key_Clear}) {
            box->setText(QStringLiteral("12"));
            box->end(false);
            f.FirstKeyClears = 1;
            QTest::keyClick(box, k);
            QCOMPARE(f.FirstKeyClears, qint16(0));
        }
        box->setText(QStringLiteral("12"));
        box->end(false);
        QTest::keyClick(box, Qt::Key_5);
        QCOMPARE(box->text(), QStringLiteral("125"));
        QVERIFY(g_calls.isEmpty());
        // Enter right after a fill empties the box, sends nothing and shows
        // the fill's text again; so does a second Enter.
        box->setText(QStringLiteral("1 GHz"));
        f.FirstKeyClears = 1;
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(box->text(), QStringLiteral("1 GHz"));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(box->text(), QStringLiteral("1 GHz"));
        QVERIFY(g_calls.isEmpty());
        // A pick reaches the set routine with the box empty.
        f.State = S::AMPT;
        // Lays out the AMPT fields before a pick is emitted on choice box 1.
        f.SetTextFieldsAndFrames(S::AMPT);
        // The signal is emitted as a user's pick would emit it. The entry index 2 is not passed
        // on; the routine receives the box number 1.
        emit f.ChoiceBox[1]->activated(2);
        QCOMPARE(g_calls, QStringList{"AMPT set 1 S"});
        QVERIFY(!f.ChoiceBoxActivated);
        // Changing a list from code and laying it out again send nothing.
        f.ChoiceBox[1]->setCurrentIndex(3);
        f.SetTextFieldsAndFrames(S::AMPT);
        // The only entry is still the single AMPT set from the pick.
        QCOMPARE(g_calls.size(), 1);
        QVERIFY(rec.boxes().isEmpty());
    }

    // Without a connection, each typed key raises the Information box, yet the text still goes in.
    // With ContinuosLoopActive set, a soft-key click and Enter each raise the Exclamation box. No
    // routine runs in either case.
    void refusals()
    {
        testsupport::MessageBoxRecorder rec;
        ControllerForm& f = controllerForm();
        f.State = S::Freq;
        // Two OK answers are queued, one for each typed character of "12".
        rec.answer(platform::MsgAnswer::OK);
        rec.answer(platform::MsgAnswer::OK);
        QTest::keyClicks(f.SoftTextBox[0], QStringLiteral("12"));
        QCOMPARE(rec.texts(), (QStringList{kConnect, kConnect}));
        QCOMPARE(rec.boxes()[0].icon, platform::MsgIcon::Information);
        QCOMPARE(f.SoftTextBox[0]->text(), QStringLiteral("12"));
        rec.answer(platform::MsgAnswer::OK);
        f.SoftKey_Click(1);
        // The click made before connecting adds a third connect refusal.
        QCOMPARE(rec.texts().size(), 3);
        f.isConnected = true;
        f.ContinuosLoopActive = true;
        rec.answer(platform::MsgAnswer::OK);
        rec.answer(platform::MsgAnswer::OK);
        f.SoftKey_Click(1);
        QTest::keyClick(f.SoftTextBox[0], Qt::Key_Return);
        // mid(3) skips the three connect refusals and keeps only the continuous-mode boxes.
        QCOMPARE(rec.texts().mid(3), (QStringList{kContinuous, kContinuous}));
        QCOMPARE(rec.boxes()[3].icon, platform::MsgIcon::Exclamation);
        QVERIFY(g_calls.isEmpty());
        QVERIFY(!f.panelInSetMode());
        QVERIFY(!QApplication::overrideCursor());
    }

    // A set routine that throws is expected to show its message in an Exclamation box. The panel
    // is then reset as after a normal set: get mode, FirstKeyClears at 1 and ChoiceBoxActivated
    // cleared.
    void failingRoutineLeavesGetMode()
    {
        testsupport::MessageBoxRecorder rec;
        rec.answer(platform::MsgAnswer::OK);
        ControllerForm& f = controllerForm();
        f.isConnected = true;
        f.State = S::SPAN;
        // Index 1 is the SPAN row, which matches State SPAN.
        SoftKeyDispatch::rows()[1].set = [](int) { throw std::runtime_error("broken routine"); };
        f.SoftTextBox[0]->setText(QStringLiteral("1"));
        // This is set beforehand so the test can see the failure path clear it.
        f.ChoiceBoxActivated = true;
        QTest::keyClick(f.SoftTextBox[0], Qt::Key_Return);
        QCOMPARE(rec.texts(), QStringList{QStringLiteral("broken routine")});
        QCOMPARE(rec.boxes()[0].icon, platform::MsgIcon::Exclamation);
        QVERIFY(!f.panelInSetMode());
        QCOMPARE(f.FirstKeyClears, qint16(1));
        QVERIFY(!f.ChoiceBoxActivated);
    }

    // InitForm switches the state and records the old one in PreviousState. It empties all five
    // boxes, shows every key and colours only key 0.
    void initFormAndHelp()
    {
        ControllerForm& f = controllerForm();
        for (QLineEdit* b : f.SoftTextBox)
            b->setText(QStringLiteral("x"));
        // The hidden key 3 and the coloured key 2 are set up so that InitForm has to undo both.
        f.SoftKey[3]->hide();
        f.SetSoftButtonsColor(2);
        f.State = S::SPAN;
        f.InitForm(S::AMPT);
        QCOMPARE(f.State, S::AMPT);
        QCOMPARE(f.PreviousState, S::SPAN);
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(f.SoftTextBox[std::size_t(i)]->text(), QString());
            QVERIFY(!f.SoftKey[std::size_t(i)]->isHidden());
            QCOMPARE(platform::backColor(f.SoftKey[std::size_t(i)]), i == 0 ? 255 : platform::ButtonFace);
        }
        // SetButtonColor is case-sensitive: "Red" leaves ButtonFace, while "red" gives 255.
        f.SetButtonColor(2, QStringLiteral("Red"));
        QCOMPARE(platform::backColor(f.SoftKey[2]), platform::ButtonFace);
        f.SetButtonColor(2, QStringLiteral("red"));
        QCOMPARE(platform::backColor(f.SoftKey[2]), 255);
        QTemporaryDir dir;
        // Records help-viewer calls, using the temporary directory as its path.
        testsupport::RecordingHelpLayer help(dir.path());
        // F1 in a soft text box should make exactly one viewer call, with the FrontPanel help
        // context.
        QTest::keyClick(f.SoftTextBox[1], Qt::Key_F1);
        QCOMPARE(help.viewerCalls.size(), 1);
        QCOMPARE(help.viewerCalls[0].data, HelpContextIds::FrontPanel);
    }

    // GetValueToTextBox queries a setting and writes it into a box. A text unit passes through
    // unchanged, while a number with a unit is scaled, so 3000 with "Hz" shows as "3 kHz". A
    // failure returns false.
    void getValueToTextBox()
    {
        testsupport::MessageBoxRecorder rec;
        // Lets the recorder accept boxes that have no queued answer.
        rec.setAllowUnscripted(true);
        FakeInstrument inst;
        inst.setValue("LENUNIT", "ft");
        inst.setValue("SPAN", "3000");
        inst.setValue("BIG", "1e999");
        testsupport::KvxLinkFixture link(true, inst);
        ControllerForm& f = controllerForm();
        QVERIFY(Q7GetCommands::GetValueToTextBox(QStringLiteral("LENUNIT"), 3, QString()));
        QCOMPARE(f.SoftTextBox[3]->text(), QStringLiteral("ft"));
        QVERIFY(Q7GetCommands::GetValueToTextBox(QStringLiteral("SPAN"), 0, QStringLiteral("Hz")));
        QCOMPARE(f.SoftTextBox[0]->text(), QStringLiteral("3 kHz"));
        // 1e999 is beyond the double range. The call fails, leaves the box at "3 kHz" and keeps
        // the raw reply in LastAnswerText.
        QVERIFY(!Q7GetCommands::GetValueToTextBox(QStringLiteral("BIG"), 0, QStringLiteral("Hz")));
        QCOMPARE(f.SoftTextBox[0]->text(), QStringLiteral("3 kHz"));
        QCOMPARE(Q7GetCommands::LastAnswerText, QStringLiteral("1e999"));
        // With RemoteModeActive off, a failed query is expected to write "0 Hz" and clear
        // LastAnswerText, unlike the earlier failure that left the box alone.
        KVX3Variables::Settings.RemoteModeActive = false;
        QVERIFY(!Q7GetCommands::GetValueToTextBox(QStringLiteral("NOSUCH"), 0, QStringLiteral("Hz")));
        QCOMPARE(f.SoftTextBox[0]->text(), QStringLiteral("0 Hz"));
        QCOMPARE(Q7GetCommands::LastAnswerText, QString());
        QVERIFY(!f.panelInSetMode());
    }

    // A slow SPAN reply keeps the exchange waiting. A timer fires inside that wait and tries a
    // soft key, Enter and the amplitude button. The test expects all three to be ignored, with no
    // box, no routine call and no state change.
    void keysInsideAWaitAreRefused()
    {
        testsupport::MessageBoxRecorder rec;
        FakeInstrument inst;
        FakeInstrument::Rule slow;
        slow.mode = FakeInstrument::Mode::Get;
        slow.line = "SPAN";
        slow.reply = {{600, "0\r3000\r"}};
        slow.nextMode = FakeInstrument::Mode::None;
        inst.addRule(slow);
        testsupport::KvxLinkFixture link(true, inst);
        ControllerForm& f = controllerForm();
        f.State = S::SPAN;
        SoftKeyDispatch::rows()[1].get = [](int i) {
            Q7GetCommands::GetValueToTextBox(QStringLiteral("SPAN"), i, QStringLiteral("Hz"));
        };
        SoftKeyDispatch::rows()[1].set = [](int) { g_calls << QStringLiteral("nested set"); };
        f.SoftTextBox[2]->setText(QStringLiteral("5"));
        bool ranInsideTheWait = false;
        // The 100 ms timer is meant to fire while the SPAN exchange is still waiting, and
        // ranInsideTheWait records that it did.
        QTimer::singleShot(100, &f, [&f, &ranInsideTheWait] {
            ranInsideTheWait = KVXBas::exchangeRunning();
            f.SoftKey_Click(1);
            QTest::keyClick(f.SoftTextBox[2], Qt::Key_Return);
            f.AmplitudeButton_Click();
        });
        // Starts the get on soft key 0, which blocks in the exchange while the timer runs.
        f.SoftKey_Click(0);
        QVERIFY(ranInsideTheWait);
        QCOMPARE(f.SoftTextBox[0]->text(), QStringLiteral("3 kHz"));
        // Only the one GET and SPAN exchange reached the instrument; the keys pressed during the
        // wait sent nothing.
        QCOMPARE(inst.lines(), (QList<QByteArray>{"GET", "SPAN"}));
        // AmplitudeButton_Click inside the wait left the state at SPAN.
        QCOMPARE(f.State, S::SPAN);
        QVERIFY(g_calls.isEmpty());
        QVERIFY(!f.panelInSetMode());
        QVERIFY(rec.boxes().isEmpty());
    }
};

QTEST_MAIN(TestSoftKeyPanel)
#include "tst_softkeypanel.moc"
