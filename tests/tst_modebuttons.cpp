// The measurement-mode keys and their option buttons against the fake
// instrument: the switch on the wire, the mode, option, range and unit, the
// menu laid out and filled; refused switches; a mode that is already current;
// the analyzer key's own path; the continuous view.
#include "frontpanel/ControllerForm.h"
#include "link/KVX3Variables.h"
#include "link/KVXBas.h"
#include "link/MainForm.h"
#include "tests/support/fakeinstrument.h"
#include "tests/support/kvxlinkfixture.h"
#include "tests/support/messageboxrecorder.h"
#include "tests/support/modefields.h"

#include <QButtonGroup>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTest>
#include <QToolButton>

using testsupport::FakeInstrument;
using S = ControllerFormState;

namespace {

// One measurement mode: its key's id, the menu it opens, key 0's caption and whether key 4 is
// shown. It also holds the fill's queries and the fill's name.
struct ModeRow {
    const char* name;
    qint16 mode;
    qint16 menu;
    const char* caption0;
    bool key4Shown;
    // The wire after "set", "MEAS,n": the fill's first-visit queries.
    const char* fill;
    const char* fillName;  // empty: the menu is not filled
};

// Rows are matched by index with kFailures, so the two arrays must keep the same order.
const ModeRow kRows[] = {
    {"Track", S::TRACKINGGENERATOR, S::TRACKINGGEN, "TRANS\r\nCAL", true, "", ""},
    {"Pwr", S::POWERSENSOR, S::POWER, "POWER", true, "", ""},
    {"ChnPwr", S::CHANNELPOWER, S::CHNPOWER, "CHN\r\nPOWER", true, " GET CHPWRSTD GET CHPWR GET CHPWRUNIT GET CHPWRBW",
     "CHANNELPOWER"},
    {"OccBW", S::OCCBANDWIDTH, S::OCCBW, "OCCUP\r\nBW", false, " GET OBWSTD GET OBW GET OBWCHBW", "OCCBANDWIDTH"},
    {"TDMA", S::TDMAPOWERMODE, S::TDMA, "TDMA\r\nPOWER", false, " GET TDMASTD GET MEASTIME GET TDMAPWR", "TDMAPOWER"},
    {"DistFault", S::DISTTOFAULTMEASURE, S::DISTFAULT, "CABLE\r\nMODEL", false, " GET DTFMODE GET CABLELEN", "DTF"},
};

// The second box's text after a refused switch for kRows[i], compared word for word with what the
// panel shows.
const char* const kFailures[] = {
    "Tracking Generator Mode unsuccessful", "Power Sensor Mode unsuccessful", "Channer Power Mode unsuccessful",
    "Occupied Bandwidth Mode unsuccessful", "TDMA Power unsuccessful",        "Distance to Fault Mode unsuccessful"};

}  // namespace

class TestModeButtons : public QObject {
    Q_OBJECT

private slots:
    void init() { controllerForm().resetState(); }
    // Leaves no connect in progress and the analyzer option shown, so the next case starts from
    // analyzer mode.
    void cleanup()
    {
        mainForm().IsConnecting = false;
        testsupport::showModeOption(controllerForm(), S::ANALYZER);
    }

    // Shared by each _data slot: one row per kRows entry, named by its name and carrying its
    // index.
    void modeRows_data()
    {
        QTest::addColumn<int>("row");
        for (int i = 0; i < int(std::size(kRows)); ++i)
            QTest::newRow(kRows[i].name) << i;
    }

    void switchAcknowledged_data() { modeRows_data(); }
    void switchAcknowledged()
    {
        QFETCH(int, row);
        const ModeRow& r = kRows[row];
        testsupport::MessageBoxRecorder rec;
        FakeInstrument inst;
        // The clock starts before the link, so returned measures from the start of the case up to
        // the click's return.
        QElapsedTimer sinceStart;
        sinceStart.start();
        testsupport::answerModeQueries(inst);
        testsupport::KvxLinkFixture link(true, inst);
        ControllerForm& f = controllerForm();
        testsupport::showModeOption(f, S::ANALYZER);
        // A non-zero range and unit make their reset to 0 by an accepted switch visible.
        KVX3Variables::Settings.RangeIndex = 2;
        KVX3Variables::Settings.LevelUnit = 3;
        testsupport::modeKey(f, r.mode)->click();
        // Read right after click returns, for the Power Sensor pause check below.
        const qint64 returned = sinceStart.elapsed();
        const QString setting = QStringLiteral("MEAS,%1").arg(r.mode);
        QCOMPARE(testsupport::wireText(inst, QLatin1Char(' ')),
                 QStringLiteral("set ") + setting + QLatin1String(r.fill));
        QCOMPARE(f.InstrumentMode, r.mode);
        QCOMPARE(f.modeGroup->checkedId(), int(r.mode));
        QCOMPARE(KVX3Variables::Settings.RangeIndex, 0.0);
        QCOMPARE(KVX3Variables::Settings.LevelUnit, 0.0);
        QCOMPARE(f.State, r.menu);
        QCOMPARE(f.lastLaidOutMenu(), r.menu);
        QCOMPARE(f.softKeyCaption(0), QString::fromLatin1(r.caption0));
        QCOMPARE(!f.SoftKey[4]->isHidden(), r.key4Shown);
        QVERIFY(rec.boxes().isEmpty());
        QVERIFY(!testsupport::busyPointer(f));
        // The instrument needs its pause after these two switches.
        if (r.mode == S::OCCBANDWIDTH)
            QVERIFY(testsupport::arrivalOf(inst, "OBWSTD") - testsupport::arrivalOf(inst, setting.toLatin1()) >= 2000);
        // The two times come from two clocks that read whole milliseconds
        // from origins a moment apart: allow their rounding.
        if (r.mode == S::POWERSENSOR)
            QVERIFY(returned - testsupport::arrivalOf(inst, setting.toLatin1()) >= 2500 - 2);
    }

    void switchRefused_data() { modeRows_data(); }
    void switchRefused()
    {
        QFETCH(int, row);
        const ModeRow& r = kRows[row];
        testsupport::MessageBoxRecorder rec;
        // Two OK answers close the two boxes a refused switch brings: the error box and the mode's
        // failure box.
        rec.answer(platform::MsgAnswer::OK);
        rec.answer(platform::MsgAnswer::OK);
        FakeInstrument inst;
        const QByteArray setting = QByteArray("MEAS,") + QByteArray::number(r.mode);
        inst.addRule(testsupport::refusal(FakeInstrument::Mode::Set, setting));
        testsupport::KvxLinkFixture link(true, inst);
        ControllerForm& f = controllerForm();
        testsupport::showModeOption(f, S::ANALYZER);
        KVX3Variables::Settings.RangeIndex = 2;
        KVX3Variables::Settings.LevelUnit = 3;
        testsupport::modeKey(f, r.mode)->click();
        QCOMPARE(testsupport::wireText(inst, QLatin1Char(' ')), QStringLiteral("set ") + QString::fromLatin1(setting));
        QCOMPARE(rec.boxes().size(), 2);
        QCOMPARE(rec.boxes()[0].title, QStringLiteral("KVX3 Error"));
        QCOMPARE(rec.boxes()[1].text, QString::fromLatin1(kFailures[row]));
        QCOMPARE(rec.boxes()[1].icon, platform::MsgIcon::Exclamation);
        // A refused switch leaves mode, checked key, range and unit as they were.
        QCOMPARE(f.InstrumentMode, S::ANALYZER);
        QCOMPARE(f.modeGroup->checkedId(), int(S::ANALYZER));
        QCOMPARE(KVX3Variables::Settings.RangeIndex, 2.0);
        QCOMPARE(KVX3Variables::Settings.LevelUnit, 3.0);
        // The new menu is laid out while the old mode stays on.
        QCOMPARE(f.State, r.menu);
        QVERIFY(!testsupport::busyPointer(f));
    }

    void modeAlreadyCurrent_data() { modeRows_data(); }
    void modeAlreadyCurrent()
    {
        QFETCH(int, row);
        const ModeRow& r = kRows[row];
        testsupport::MessageBoxRecorder rec;
        FakeInstrument inst;
        testsupport::answerModeQueries(inst);
        testsupport::KvxLinkFixture link(true, inst);
        ControllerForm& f = controllerForm();
        f.InstrumentMode = r.mode;
        testsupport::showModeOption(f, r.mode);
        const QString fillName = QString::fromLatin1(r.fillName);
        // Marks the fill's menu as visited, so that a fill would send no first-visit queries and
        // the wire stays empty.
        KVX3Variables::MenuVisitedBefore(fillName);
        KVX3Variables::Settings.RangeIndex = 2;
        KVX3Variables::Settings.LevelUnit = 3;
        // Filling SPAN first lets rows without a fill show that nothing refilled the menu.
        f.FillTextFields(QStringLiteral("SPAN"));
        testsupport::modeKey(f, r.mode)->click();
        QCOMPARE(testsupport::wireText(inst, QLatin1Char(' ')), QString());
        QCOMPARE(f.State, r.menu);
        QCOMPARE(f.modeGroup->checkedId(), int(r.mode));
        QVERIFY(rec.boxes().isEmpty());
        // Only the full-form keys go on as after a switch: range and unit
        // back to the first entries, and the menu filled from the record.
        const bool fullForm = !fillName.isEmpty();
        QCOMPARE(KVX3Variables::Settings.RangeIndex, fullForm ? 0.0 : 2.0);
        QCOMPARE(KVX3Variables::Settings.LevelUnit, fullForm ? 0.0 : 3.0);
        QCOMPARE(f.lastFilledMenu(), fullForm ? fillName : QStringLiteral("SPAN"));
    }

    void analyzerInAnalyzerModeDoesNothing()
    {
        testsupport::MessageBoxRecorder rec;
        FakeInstrument inst;
        testsupport::KvxLinkFixture link(true, inst);
        ControllerForm& f = controllerForm();
        // Lays out SPAN and makes it the current menu, so that any change by the click would show.
        f.SetTextFieldsAndFrames(S::SPAN);
        f.State = S::SPAN;
        f.AnalyzerButton->click();
        QCOMPARE(testsupport::wireText(inst, QLatin1Char(' ')), QString());
        QCOMPARE(f.State, S::SPAN);
        QCOMPARE(f.lastLaidOutMenu(), S::SPAN);
        QVERIFY(rec.boxes().isEmpty());
    }

    void analyzerUnconnectedLeavesNoMenuOpen()
    {
        testsupport::MessageBoxRecorder rec;
        rec.answer(platform::MsgAnswer::OK);
        FakeInstrument inst;
        testsupport::KvxLinkFixture link(true, inst);
        ControllerForm& f = controllerForm();
        // Only the form's flag says unconnected, while the fixture's link stays up. The click must
        // still send nothing.
        f.isConnected = false;
        f.InstrumentMode = S::TDMAPOWERMODE;
        testsupport::showModeOption(f, S::TDMAPOWERMODE);
        f.AnalyzerButton->click();
        QCOMPARE(rec.texts(), QStringList{QStringLiteral("Please connect to the intrument first.")});
        QCOMPARE(rec.boxes()[0].icon, platform::MsgIcon::Information);
        // The FREQ menu is laid out, yet State is 0 and the mode stays TDMA.
        QCOMPARE(f.lastLaidOutMenu(), S::Freq);
        QCOMPARE(f.State, qint16(0));
        QCOMPARE(f.InstrumentMode, S::TDMAPOWERMODE);
        QCOMPARE(testsupport::wireText(inst, QLatin1Char(' ')), QString());
        QVERIFY(!testsupport::busyPointer(f));
    }

    void analyzerLeavesThePowerSensorMode()
    {
        testsupport::MessageBoxRecorder rec;
        FakeInstrument inst;
        testsupport::answerModeQueries(inst);
        testsupport::KvxLinkFixture link(true, inst);
        ControllerForm& f = controllerForm();
        f.InstrumentMode = S::POWERSENSOR;
        testsupport::showModeOption(f, S::POWERSENSOR);
        KVX3Variables::Settings.RangeIndex = 2;
        f.AnalyzerButton->click();
        QVERIFY(rec.boxes().isEmpty());
        // FREQ is filled before the switch.
        QCOMPARE(testsupport::wireText(inst, QLatin1Char(' ')), QStringLiteral("GET FREQOFFS set MEAS,1"));
        QCOMPARE(f.InstrumentMode, S::ANALYZER);
        QVERIFY(f.AnalyzerCheck->isChecked());
        QCOMPARE(f.State, S::Freq);
        QVERIFY(!KVX3Variables::Settings.ModeSwitchPending);
        // Unlike the mode keys, leaving the power sensor keeps the range index at 2 and leaves no
        // switch pending.
        QCOMPARE(KVX3Variables::Settings.RangeIndex, 2.0);
    }

    void continuousViewRefusesEveryKey_data() { modeRows_data(); }
    void continuousViewRefusesEveryKey()
    {
        QFETCH(int, row);
        testsupport::MessageBoxRecorder rec;
        rec.answer(platform::MsgAnswer::OK);
        FakeInstrument inst;
        testsupport::KvxLinkFixture link(true, inst);
        ControllerForm& f = controllerForm();
        f.State = S::SPAN;
        // The continuous flag is on only around the click. It is cleared before the checks so that
        // later cases do not inherit it.
        f.ContinuosLoopActive = true;
        testsupport::modeKey(f, kRows[row].mode)->click();
        f.ContinuosLoopActive = false;
        QCOMPARE(rec.texts(), QStringList{QStringLiteral("Please exit the continuous View Mode first\r\n"
                                                         "Use the red stop button in the upper right corner.")});
        QCOMPARE(testsupport::wireText(inst, QLatin1Char(' ')), QString());
        QCOMPARE(f.State, S::SPAN);
    }
};

QTEST_MAIN(TestModeButtons)
#include "tst_modebuttons.moc"
