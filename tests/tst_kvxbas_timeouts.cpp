// Answer time-outs of the protocol exchanges (9 and 16 s waits), in test
// time; tst_kvxbas_timeouts_slow runs some of them in real time.
#include "frontpanel/ControllerForm.h"
#include "link/KVX3Variables.h"
#include "link/KVXBas.h"
#include "platform/waits.h"
#include "tests/support/kvxlinkfixture.h"
#include "tests/support/messageboxrecorder.h"
#include "tests/support/scriptedpeer.h"
#include "tests/support/testclock.h"

#include <QTest>

using namespace testsupport;
using Step = ScriptedPeer::Step;

class TstKvxBasTimeouts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Installed once for the whole class, so the long answer waits of each test can be run in test
    // time under FastForward.
    void initTestCase() { TestClock::install(); }

    void secondStatusTimeoutIsFailureAndWarnsOnce()
    {
        // The first "set" gets status 0. The command itself and the following "set" get no answer,
        // so the status poll after the command is the one that times out.
        ScriptedPeer peer({{"set\r", {{0, "0\r"}}}, {"RBW,3\r", {}}, {"set\r", {}}});
        MessageBoxRecorder rec;
        rec.answer(platform::MsgAnswer::OK);
        KvxLinkFixture link(false, peer);
        FastForward ff;
        QVERIFY(!KVXBas::SendSetCommand("RBW,3"));
        QCOMPARE(rec.texts(), QStringList{"No response received!"});
        QCOMPARE(rec.boxes()[0].icon, platform::MsgIcon::Exclamation);
        // NoAnswer stays set after the time-out. The next command then fails as well and adds no
        // second box, as the size check shows.
        QVERIFY(KVXBas::NoAnswer);
        QVERIFY(!KVXBas::SendSetCommand("VBW,3"));
        QCOMPARE(rec.boxes().size(), 1);
        QCOMPARE(peer.faults(), QStringList());
    }

    // Rows: the box appears only when neither ErrorFlag nor CancelPressed is set.
    void noInstrumentWhileConnecting_data()
    {
        QTest::addColumn<bool>("errorFlag");
        QTest::addColumn<bool>("cancelPressed");
        QTest::addColumn<bool>("box");
        QTest::newRow("message") << false << false << true;
        QTest::newRow("after an error") << true << false << false;
        QTest::newRow("cancelled") << false << true << false;
    }
    void noInstrumentWhileConnecting()
    {
        QFETCH(bool, errorFlag);
        QFETCH(bool, cancelPressed);
        QFETCH(bool, box);
        ScriptedPeer peer(QList<Step>{{"cmd\r", {}}});
        MessageBoxRecorder rec;
        // An OK answer is queued only for the row that expects a box.
        if (box)
            rec.answer(platform::MsgAnswer::OK);
        KvxLinkFixture link(false, peer);
        // With isConnected false the failure counts as happening while connecting, which is where
        // the "No KVX3 found" text is expected.
        controllerForm().isConnected = false;
        controllerForm().ErrorFlag = errorFlag;
        KVX3Variables::Settings.CancelPressed = cancelPressed;
        FastForward ff;
        QVERIFY(!KVXBas::SendCmdCommand("REMOTE"));
        QCOMPARE(rec.texts(), box ? QStringList{"No KVX3 found at the specified address!"} : QStringList());
        // In every row the link is taken down the same way. The port is closed, and there is one
        // disconnect click, one picture hide and one pointer reset. The WAIT mode is also switched
        // off.
        QVERIFY(!link.window().port.PortOpen());
        QCOMPARE(link.window().disconnectClicks, 1);
        QCOMPARE(link.window().onPicHidden, 1);
        QCOMPARE(link.window().pointerResets, 1);
        QVERIFY(!KVX3Variables::Settings.WaitCommandActive);
    }

    void triggerWaitTimesOutEveryTime()
    {
        // There are two silent "cmd" steps, one for each call, so each call waits out its 1 s
        // trigger time.
        ScriptedPeer peer({{"cmd\r", {}}, {"cmd\r", {}}});
        MessageBoxRecorder rec;
        rec.answer(platform::MsgAnswer::OK);
        rec.answer(platform::MsgAnswer::OK);
        KvxLinkFixture link(false, peer);
        FastForward ff;
        QVERIFY(!KVXBas::SendCmdCommandWaitTrigger("WAIT", 1));
        QVERIFY(!KVXBas::SendCmdCommandWaitTrigger("WAIT", 1));
        // Unlike "No response received!", this warning is shown again on each time-out, so two OK
        // answers are queued.
        QCOMPARE(rec.texts(), (QStringList{"External trigger timed out!", "External trigger timed out!"}));
        QCOMPARE(peer.faults(), QStringList());
    }

    void lateTcpAnswerIsDrainedBeforeTheNextExchange()
    {
        // FREQ's value comes 16.5 s after its status. That is past the answer wait, so the value
        // lands in the TCP link after the call has given up and left freq unchanged.
        ScriptedPeer peer({{"GET\r", {{0, "0\r"}}},
                           {"FREQ\r", {{0, "0\r"}, {16500, "92.6e6\r"}}},
                           {"GET\r", {{0, "0\r"}}},
                           {"SPAN\r", {{0, "0\r10e6\r"}}}});
        MessageBoxRecorder rec;
        rec.answer(platform::MsgAnswer::OK);
        KvxLinkFixture link(true, peer);
        FastForward ff;
        QString freq = QStringLiteral("old");
        QVERIFY(!KVXBas::SendGetCommand("FREQ", freq));
        QCOMPARE(freq, QStringLiteral("old"));
        QCOMPARE(rec.texts(), QStringList{"No response received!"});
        // The late "92.6e6" is now buffered. The SPAN exchange must discard it, or it would be
        // read as SPAN's value instead of "10e6".
        platform::waitMs(1500);  // the late value arrives meanwhile
        QString span;
        QVERIFY(KVXBas::SendGetCommand("SPAN", span));
        QCOMPARE(span, QStringLiteral("10e6"));
        QCOMPARE(peer.faults(), QStringList());
    }
};

QTEST_MAIN(TstKvxBasTimeouts)
#include "tst_kvxbas_timeouts.moc"
