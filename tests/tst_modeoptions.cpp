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

#include <QButtonGroup>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using testsupport::FakeInstrument;
using S = ControllerFormState;

class TestModeOptions : public QObject {
    Q_OBJECT

private slots:
    void init() { controllerForm().resetState(); }
    void cleanup()
    {
        mainForm().IsConnecting = false;
        testsupport::showModeOption(controllerForm(), S::ANALYZER);
    }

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
        f.FillTextFields(QStringLiteral("SPAN"));
        f.ChannelPowerCheck->setChecked(true);
        QCOMPARE(f.State, S::CHNPOWER);
        QCOMPARE(testsupport::wireText(inst, QLatin1Char(' ')), QString());
        QCOMPARE(f.lastFilledMenu(), QStringLiteral("SPAN"));
        QVERIFY(rec.boxes().isEmpty());
        QVERIFY(!testsupport::busyPointer(f));
    }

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

    void optionPickedInsideAnotherSwitchIsTakenBack()
    {
        testsupport::MessageBoxRecorder rec;
        FakeInstrument inst;
        testsupport::answerModeQueries(inst);
        testsupport::KvxLinkFixture link(true, inst);
        ControllerForm& f = controllerForm();
        testsupport::showModeOption(f, S::ANALYZER);
        bool pickedInsideTheWait = false;
        inst.onLine("MEAS,4", 1, this, [&] {
            pickedInsideTheWait = KVXBas::exchangeRunning();
            f.TDMAPowerCheck->click();
            QVERIFY(!f.TDMAPowerCheck->isChecked());
            QVERIFY(f.AnalyzerCheck->isChecked());
        });
        f.ChnPwrButton->click();
        QVERIFY(pickedInsideTheWait);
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
