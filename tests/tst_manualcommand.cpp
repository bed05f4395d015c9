// The front panel's terminal for typed commands against the fake instrument
// on a pseudo-terminal and on loopback TCP: what reaches the wire, the
// answer shown and its colour, the set-line flag, and the refusals.
#include "frontpanel/ControllerForm.h"
#include "link/ManualCommandTerminal.h"
#include "tests/support/fakeinstrument.h"
#include "tests/support/kvxlinkfixture.h"
#include "tests/support/messageboxrecorder.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using testsupport::FakeInstrument;

namespace {

struct Step {
    QString typed;
    QString answer;  // the answer box after the step
    bool flag;  // SetCommandTyped after the step
    QString left;  // the command box after the step
};

// Dereferences the form's first ManualCommandTerminal child without a check, so the form must
// already contain one.
ManualCommandTerminal& terminal() { return *controllerForm().findChild<ManualCommandTerminal*>(); }

// The form is shared by every test, so each test resets it first: a dark red (192, 0, 0) that
// matches neither expected answer colour, the placeholder text, and a cleared set-line flag.
void resetTerminal()
{
    ControllerForm& f = controllerForm();
    QPalette p = f.ManualCommandTextAnsw->palette();
    p.setColor(QPalette::Text, QColor(192, 0, 0));
    f.ManualCommandTextAnsw->setPalette(p);
    f.ManualCommandTextAnsw->clear();
    f.ManualCommandText->setText(QStringLiteral("Enter a Command"));
    terminal().SetCommandTyped = false;
}

QColor answerColour() { return controllerForm().ManualCommandTextAnsw->palette().color(QPalette::Text); }

}  // namespace

Q_DECLARE_METATYPE(QList<Step>)
Q_DECLARE_METATYPE(QList<FakeInstrument::Rule>)

class TstManualCommand : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Builds the shared form once before any test touches it.
    void initTestCase() { controllerForm(); }

    void isValidCommand_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("known");
        QTest::newRow("get") << "get" << true;
        QTest::newRow("Local") << "Local" << true;
        QTest::newRow("SAVEX") << "SAVEX" << true;
        QTest::newRow("waiting") << "waiting" << true;
        QTest::newRow("cal_dtf open") << "cal_dtf open" << true;
        // Unlike the lower-case "cal_dtf open", this spelling is not accepted.
        QTest::newRow("CALXDTF") << "CALXDTF" << false;
        QTest::newRow("FREQ") << "FREQ" << false;
        QTest::newRow("INITX") << "INITX" << false;
        QTest::newRow("empty") << "" << false;
    }
    // Whether or not the text is accepted, including the empty text, it is upper-cased in place.
    void isValidCommand()
    {
        QFETCH(QString, typed);
        QFETCH(bool, known);
        QString cmd = typed;
        QCOMPARE(ManualCommandTerminal::IsValidCommand(cmd), known);
        QCOMPARE(cmd, typed.toUpper());
    }

    void exchanges_data()
    {
        QTest::addColumn<QList<FakeInstrument::Rule>>("rules");
        QTest::addColumn<QList<Step>>("steps");
        const QString ack = QStringLiteral("<Ack>: 0");
        QTest::newRow("cmd, LOCAL") << QList<FakeInstrument::Rule>{}
                                    << QList<Step>{{"cmd", ack, false, ""}, {"LOCAL", ack, false, ""}};
        QTest::newRow("GET, FREQ") << QList<FakeInstrument::Rule>{}
                                   << QList<Step>{{"GET", ack, false, ""}, {"FREQ", "92.6e6", false, ""}};
        // In set mode this rule answers a line "Set" with "0" CR and keeps the instrument in set
        // mode, so the flag stays true after "Set" and clears only after the real setting "RBW,3".
        FakeInstrument::Rule mixed;
        mixed.mode = FakeInstrument::Mode::Set;
        mixed.line = "Set";
        mixed.reply = {{0, "0\r"}};
        mixed.nextMode = FakeInstrument::Mode::Set;
        QTest::newRow("set, Set, RBW,3") << QList<FakeInstrument::Rule>{
            mixed} << QList<Step>{{"set", ack, true, ""}, {"Set", ack, true, ""}, {"RBW,3", ack, false, ""}};
        // FREQ answered with two bare CRs: the answer box keeps the previous acknowledgement and
        // the command box keeps "FREQ".
        FakeInstrument::Rule empty;
        empty.mode = FakeInstrument::Mode::Get;
        empty.line = "FREQ";
        empty.reply = {{0, "\r\r"}};
        QTest::newRow("empty answer") << QList<FakeInstrument::Rule>{empty}
                                      << QList<Step>{{"GET", ack, false, ""}, {"FREQ", ack, false, "FREQ"}};
    }
    void exchanges()
    {
        QFETCH(QList<FakeInstrument::Rule>, rules);
        QFETCH(QList<Step>, steps);
        FakeInstrument inst;
        for (const auto& r : rules)
            inst.addRule(r);
        // The table runs on the serial link only; the TCP query is checked separately below.
        testsupport::KvxLinkFixture link(false, inst);
        QVERIFY(link.ready());
        testsupport::MessageBoxRecorder rec;
        resetTerminal();
        ControllerForm& f = controllerForm();
        // The first key clears the box's own text.
        QTest::keyClick(f.ManualCommandText, Qt::Key_Shift);
        QVERIFY(f.ManualCommandText->text().isEmpty());
        QList<QByteArray> sent;
        for (int i = 0; i < steps.size(); ++i) {
            const Step& s = steps[i];
            f.ManualCommandText->setText(s.typed);
            f.SendButton->click();
            sent.append(s.typed.toLatin1());
            QCOMPARE(f.ManualCommandTextAnsw->text(), s.answer);
            QCOMPARE(terminal().SetCommandTyped, s.flag);
            QCOMPARE(f.ManualCommandText->text(), s.left);
            // The answer colour alternates with each send, starting at red (255, 0, 0) and then
            // olive (128, 128, 0).
            QCOMPARE(answerColour(), i % 2 == 0 ? QColor(255, 0, 0) : QColor(128, 128, 0));
        }
        // Each typed line reached the instrument exactly once, as typed and in order.
        QCOMPARE(inst.lines(), sent);
        QVERIFY(rec.texts().isEmpty());
    }

    void enterSendsTheTypedLine()
    {
        FakeInstrument inst;
        testsupport::KvxLinkFixture link(false, inst);
        testsupport::MessageBoxRecorder rec;
        resetTerminal();
        ControllerForm& f = controllerForm();
        QTest::keyClicks(f.ManualCommandText, QStringLiteral("cmd"));
        QTest::keyClick(f.ManualCommandText, Qt::Key_Return);
        QCOMPARE(inst.lines(), QList<QByteArray>{"cmd"});
        QCOMPARE(f.ManualCommandTextAnsw->text(), QStringLiteral("<Ack>: 0"));
        QVERIFY(f.ManualCommandText->text().isEmpty());
    }

    void localButton()
    {
        FakeInstrument inst;
        testsupport::KvxLinkFixture link(false, inst);
        testsupport::MessageBoxRecorder rec;
        resetTerminal();
        ControllerForm& f = controllerForm();
        // The Local button sends "cmd" and then "LOCAL" but leaves the answer box as it was.
        f.ManualCommandTextAnsw->setText(QStringLiteral("before"));
        f.LocalButton->click();
        QCOMPARE(inst.lines(), (QList<QByteArray>{"cmd", "LOCAL"}));
        QCOMPARE(f.ManualCommandTextAnsw->text(), QStringLiteral("before"));
    }

    // Over TCP the FREQ value must come back in full and without any message box.
    void queryOverTcpTakesTheWholePacket()
    {
        FakeInstrument inst;
        testsupport::KvxLinkFixture link(true, inst);
        QVERIFY(link.ready());
        testsupport::MessageBoxRecorder rec;
        resetTerminal();
        ControllerForm& f = controllerForm();
        f.ManualCommandText->setText(QStringLiteral("GET"));
        f.SendButton->click();
        QCOMPARE(f.ManualCommandTextAnsw->text(), QStringLiteral("<Ack>: 0"));
        f.ManualCommandText->setText(QStringLiteral("FREQ"));
        f.SendButton->click();
        QCOMPARE(f.ManualCommandTextAnsw->text(), QStringLiteral("92.6e6"));
        QVERIFY(rec.texts().isEmpty());
    }

    void refusals()
    {
        FakeInstrument inst;
        testsupport::KvxLinkFixture link(false, inst);
        testsupport::MessageBoxRecorder rec;
        // One OK answer is queued for each of the three expected boxes.
        for (int i = 0; i < 3; ++i)
            rec.answer(platform::MsgAnswer::OK);
        resetTerminal();
        ControllerForm& f = controllerForm();
        // A send during the continuous loop is refused with the exclamation box; the second click,
        // with no connection and ErrorFlag cleared, gives the information box.
        f.ContinuosLoopActive = true;
        f.ManualCommandText->setText(QStringLiteral("cmd"));
        f.SendButton->click();
        f.ContinuosLoopActive = false;
        f.isConnected = false;
        f.ErrorFlag = false;
        f.SendButton->click();
        // Typing without a connection gives a third box, whose text differs from the button's by
        // one letter.
        QTest::keyClicks(f.ManualCommandText, QStringLiteral("ab"));
        QCOMPARE(rec.texts(),
                 (QStringList{QStringLiteral("Please exit the continuous View Mode first\r\nUse the red stop button in "
                                             "the upper right corner."),
                              QStringLiteral("Please connect to the instrument first."),
                              QStringLiteral("Please connect to the intrument first.")}));
        QCOMPARE(rec.boxes()[0].icon, platform::MsgIcon::Exclamation);
        QCOMPARE(rec.boxes()[1].icon, platform::MsgIcon::Information);
        // ErrorFlag ends set, and no refusal sent anything to the instrument.
        QVERIFY(f.ErrorFlag);
        QVERIFY(inst.lines().isEmpty());
    }

    // Keys typed without a link: one message per error run, whatever is typed
    // and however often; nothing goes out and the keys stay in the box.
    void typingWithoutALink_data()
    {
        QTest::addColumn<bool>("errorShownBefore");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("enter");
        QTest::addColumn<int>("boxes");
        QTest::newRow("one key") << false << "a" << false << 1;
        QTest::newRow("three keys") << false << "abc" << false << 1;
        QTest::newRow("a line and Enter") << false << "FREQ" << true << 1;
        QTest::newRow("error already shown") << true << "abc" << true << 0;
    }
    void typingWithoutALink()
    {
        QFETCH(bool, errorShownBefore);
        QFETCH(QString, keys);
        QFETCH(bool, enter);
        QFETCH(int, boxes);
        FakeInstrument inst;
        testsupport::KvxLinkFixture link(false, inst);
        testsupport::MessageBoxRecorder rec;
        // As many OK answers are queued as boxes are expected, one or none.
        for (int i = 0; i < boxes; ++i)
            rec.answer(platform::MsgAnswer::OK);
        resetTerminal();
        ControllerForm& f = controllerForm();
        f.isConnected = false;
        // A flag already set counts as an error already shown, so that row expects no box at all.
        f.ErrorFlag = errorShownBefore;
        QTest::keyClicks(f.ManualCommandText, keys);
        if (enter)
            QTest::keyClick(f.ManualCommandText, Qt::Key_Return);
        // A second run of keys within the same error run says nothing.
        QTest::keyClicks(f.ManualCommandText, keys);
        QCOMPARE(rec.texts(), QStringList(boxes, QStringLiteral("Please connect to the intrument first.")));
        QVERIFY(f.ErrorFlag);
        // The refused keys stay in the box, both runs of them.
        QCOMPARE(f.ManualCommandText->text(), keys + keys);
        QVERIFY(inst.lines().isEmpty());
    }
};

QTEST_MAIN(TstManualCommand)
#include "tst_manualcommand.moc"
