// The option buttons beside the mode keys against the fake instrument: a
// check made by code or by the user runs the mode key; a pick, a key or
// PRESET arriving inside another key's wait returns quietly, and the pick is
// taken back.
#include "frontpanel/ControllerForm.h"
#include "link/KVXBas.h"
#include "link/MainForm.h"
#include "tests/support/fakeinstrument.h"
#include "tests/support/kvxlinkfixture.h"
#include "tests/support/messageboxrecorder.h"
#include "tests/support/modefields.h"
#include "tests/support/panelprobe.h"

#include <QButtonGroup>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using testsupport::FakeInstrument;
using S = ControllerFormState;

// All tests share the one form returned by controllerForm() and click its mode option buttons;
// init and cleanup put it back to a known state between tests.
class TestModeOptions : public QObject {
    Q_OBJECT

private slots:
    // The form is shared across tests, so its state is reset before each one.
    void init() { controllerForm().resetState(); }
    void cleanup()
    {
        // The connecting flag and the shown option live on shared forms, so each test leaves them
        // as the next one expects.
        mainForm().IsConnecting = false;
        testsupport::showModeOption(controllerForm(), S::ANALYZER);
    }

    // The form is not connected while a connection is under way. Checking the channel power option
    // from code then only moves the form to the channel power menu: nothing is sent, the last
    // filled menu stays SPAN, no box appears and the busy pointer is off.
    void optionCheckedWhileConnecting()
    {
        testsupport::MessageBoxRecorder rec;
        FakeInstrument inst;
        testsupport::KvxLinkFixture link(true, inst);
        ControllerForm& f = controllerForm();
        f.isConnected = false;
        mainForm().IsConnecting = true;
        f.InstrumentMode = S::CHANNELPOWER;
        testsupport::showModeOption(f, S::ANALYZER);
        // Filling SPAN first gives lastFilledMenu a known value, so a refill caused by the check
        // would show.
        f.FillTextFields(QStringLiteral("SPAN"));
        f.ChannelPowerCheck->setChecked(true);
        QCOMPARE(f.State, S::CHNPOWER);
        QCOMPARE(testsupport::wireText(inst, QLatin1Char(' ')), QString());
        QCOMPARE(f.lastFilledMenu(), QStringLiteral("SPAN"));
        QVERIFY(rec.boxes().isEmpty());
        QVERIFY(!testsupport::busyPointer(f));
    }

    // A user click on the TDMA option sets MEAS,6 and then reads the three TDMA keys in order.
    void userPicksAnOption()
    {
        testsupport::MessageBoxRecorder rec;
        FakeInstrument inst;
        testsupport::answerModeQueries(inst);
        testsupport::KvxLinkFixture link(true, inst);
        ControllerForm& f = controllerForm();
        testsupport::showModeOption(f, S::ANALYZER);
        f.TDMAPowerCheck->click();
        QCOMPARE(testsupport::wireText(inst, QLatin1Char(' ')),
                 QStringLiteral("set MEAS,6 GET TDMASTD GET MEASTIME GET TDMAPWR"));
        QCOMPARE(f.InstrumentMode, S::TDMAPOWERMODE);
        QVERIFY(f.TDMAPowerCheck->isChecked());
        QCOMPARE(f.State, S::TDMA);
    }

    // A pick that leaves the mode as it was, with no link or refused by the
    // instrument, shows the option of the mode that stays.
    void refusedPickShowsTheModeThatStays_data()
    {
        // For each of the seven modes there are two rows. In the refused row the last box is that
        // mode's failure text; in the unconnected row the last box asks for a connection.
        QTest::addColumn<int>("picked");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("lastBox");
        const QList<std::pair<qint16, const char*>> failures{
            {S::ANALYZER, "Analyzer Mode unsuccessful"},
            {S::TRACKINGGENERATOR, "Tracking Generator Mode unsuccessful"},
            {S::POWERSENSOR, "Power Sensor Mode unsuccessful"},
            {S::CHANNELPOWER, "Channer Power Mode unsuccessful"},
            {S::OCCBANDWIDTH, "Occupied Bandwidth Mode unsuccessful"},
            {S::TDMAPOWERMODE, "TDMA Power unsuccessful"},
            {S::DISTTOFAULTMEASURE, "Distance to Fault Mode unsuccessful"}};
        for (const auto& [mode, failure] : failures) {
            QTest::addRow("%d refused", int(mode)) << int(mode) << true << QString::fromLatin1(failure);
            QTest::addRow("%d unconnected", int(mode))
                << int(mode) << false << QStringLiteral("Please connect to the intrument first.");
        }
    }

    void refusedPickShowsTheModeThatStays()
    {
        QFETCH(int, picked);
        QFETCH(bool, connected);
        QFETCH(QString, lastBox);
        testsupport::MessageBoxRecorder rec;
        // The number of boxes that come up is left open; only whether any came up and the last
        // one's text are checked.
        rec.setAllowUnscripted(true);
        FakeInstrument inst;
        testsupport::answerModeQueries(inst);
        // The picked mode's id is the MEAS argument, so a mode id of n gives "MEAS,n".
        const QByteArray setting = "MEAS," + QByteArray::number(picked);
        testsupport::refuseLine(inst, FakeInstrument::Mode::Set, setting);
        testsupport::KvxLinkFixture link(true, inst);
        ControllerForm& f = controllerForm();
        // The analyzer is picked from the TDMA mode, the others from the
        // analyzer.
        const qint16 stays = picked == S::ANALYZER ? S::TDMAPOWERMODE : S::ANALYZER;
        f.InstrumentMode = stays;
        testsupport::showModeOption(f, stays);
        // The connection flag is forced for the click only and set back to true afterwards.
        f.isConnected = connected;
        f.modeGroup->button(picked)->click();
        f.isConnected = true;
        QCOMPARE(f.InstrumentMode, stays);
        QCOMPARE(f.modeGroup->checkedId(), int(stays));
        QVERIFY(!f.modeGroup->button(picked)->isChecked());
        QVERIFY(!rec.boxes().isEmpty());
        QCOMPARE(rec.boxes().last().text, lastBox);
        // The refused setting goes out only when connected; when unconnected the pick fails before
        // any exchange.
        QCOMPARE(testsupport::exchanges(inst).contains(QStringLiteral("set ") + QLatin1String(setting)), connected);
        QVERIFY(!testsupport::busyPointer(f));
    }

    void optionPickedInsideAnotherSwitchIsTakenBack()
    {
        testsupport::MessageBoxRecorder rec;
        FakeInstrument inst;
        testsupport::answerModeQueries(inst);
        testsupport::KvxLinkFixture link(true, inst);
        ControllerForm& f = controllerForm();
        testsupport::showModeOption(f, S::ANALYZER);
        bool pickedInsideTheWait = false;
        // The hook runs while the fake handles the MEAS,4 line, so the TDMA click lands inside the
        // channel power switch. That click must be taken back at once, leaving the analyzer option
        // checked.
        inst.onLine("MEAS,4", 1, this, [&] {
            pickedInsideTheWait = KVXBas::exchangeRunning();
            f.TDMAPowerCheck->click();
            QVERIFY(!f.TDMAPowerCheck->isChecked());
            QVERIFY(f.AnalyzerCheck->isChecked());
        });
        f.ChnPwrButton->click();
        // This proves the hook really ran while an exchange was in progress.
        QVERIFY(pickedInsideTheWait);
        // Only the channel power exchanges appear; the inner click sent nothing.
        QCOMPARE(testsupport::wireText(inst, QLatin1Char(' ')),
                 QStringLiteral("set MEAS,4 GET CHPWRSTD GET CHPWR GET CHPWRUNIT GET CHPWRBW"));
        QCOMPARE(f.modeGroup->checkedId(), int(S::CHANNELPOWER));
        QCOMPARE(f.InstrumentMode, S::CHANNELPOWER);
        QCOMPARE(f.State, S::CHNPOWER);
        QVERIFY(rec.boxes().isEmpty());
    }

    void keysInsideAnotherSwitchReturnQuietly()
    {
        testsupport::MessageBoxRecorder rec;
        FakeInstrument inst;
        testsupport::answerModeQueries(inst);
        testsupport::KvxLinkFixture link(true, inst);
        ControllerForm& f = controllerForm();
        testsupport::showModeOption(f, S::ANALYZER);
        bool pressedInsideTheWait = false;
        // TDMA, tracking and PRESET are pressed inside the channel power exchange, and none of
        // them changes the state or sends anything.
        inst.onLine("MEAS,4", 1, this, [&] {
            pressedInsideTheWait = KVXBas::exchangeRunning();
            f.TDMAButton->click();
            f.TrackButton->click();
            f.ResetButton->click();
            QCOMPARE(f.State, S::CHNPOWER);
        });
        f.ChnPwrButton->click();
        QVERIFY(pressedInsideTheWait);
        QCOMPARE(testsupport::wireText(inst, QLatin1Char(' ')),
                 QStringLiteral("set MEAS,4 GET CHPWRSTD GET CHPWR GET CHPWRUNIT GET CHPWRBW"));
        QCOMPARE(f.InstrumentMode, S::CHANNELPOWER);
        QCOMPARE(f.State, S::CHNPOWER);
        QVERIFY(rec.boxes().isEmpty());
        QVERIFY(!testsupport::busyPointer(f));
    }
};

QTEST_MAIN(TestModeOptions)
#include "tst_modeoptions.moc"
