// The measurement-mode menus against the fake instrument: what Enter and a
// pick send and store, what each soft key asks and shows and keeps, in get
// and in set mode, and what a refused or failed exchange leaves.
#include "frontpanel/ControllerForm.h"
#include "link/KVX3Variables.h"
#include "menus/ModeGetCommands.h"
#include "menus/SoftKeyDispatch.h"
#include "platform/lockablecombobox.h"
#include "tests/support/fakeinstrument.h"
#include "tests/support/kvxlinkfixture.h"
#include "tests/support/messageboxrecorder.h"
#include "tests/support/modefields.h"

#include <QLineEdit>
#include <QLocale>
#include <QTest>

using testsupport::FakeInstrument;
using S = ControllerFormState;

namespace {
// One user pick of entry `entry`: the list on its neighbour from code, then
// one arrow key.
void pick(ControllerForm& f, int column, int entry)
{
    // Placing the list on a neighbour from code and then pressing an arrow makes the final change
    // a user key event. For entry 2 the list goes to 1 and Down lands on 2; for entry 0 it goes to
    // 1 and Up lands on 0. A failed check here ends only this helper, not the calling test.
    platform::LockableComboBox* list = f.ChoiceBox[std::size_t(column)];
    // Entry 0 needs at least two entries, because its neighbour is entry 1.
    QVERIFY(entry < list->count());
    list->setCurrentIndex(entry == 0 ? 1 : entry - 1);
    QTest::keyClick(list, entry == 0 ? Qt::Key_Up : Qt::Key_Down);
    QCOMPARE(list->currentIndex(), entry);
}

}  // namespace

class TestModeMenus : public QObject {
    Q_OBJECT

private slots:
    // Rows switch the default locale, so each test puts en_US back for the next one.
    void cleanup() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }

    // A typed text beginning "#n" picks list entry n. One beginning "=" is set into the box from
    // code before Return, and any other is typed key by key before Return. An empty wire text
    // means nothing was sent, and the field columns name a mode field and the value it must hold
    // afterwards.
    void enterAndPicks_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("menu");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");  // "#n": pick entry n; "=text": set from code
        QTest::addColumn<QString>("expectedWire");
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<QString>("fieldValue");
        auto row = [](const char* name, const char* locale, qint16 menu, int column, const char* typed,
                      const char* wireText, const char* fieldName, const char* value) {
            QTest::newRow(name) << QString::fromLatin1(locale) << int(menu) << column << QString::fromUtf8(typed)
                                << QString::fromLatin1(wireText) << QString::fromLatin1(fieldName)
                                << QString::fromUtf8(value);
        };
        row("TDMA time", "en_US", S::TDMA, 2, "2", "set|MEASTIME,2", "TDMAMeasTime", "2");
        // 0.5 goes out as 0 and 2.5 as 2, so the measuring time is rounded half to even before it
        // is sent.
        row("TDMA time half down", "en_US", S::TDMA, 2, "0.5", "set|MEASTIME,0", "TDMAMeasTime", "0");
        row("TDMA time half even", "en_US", S::TDMA, 2, "2.5", "set|MEASTIME,2", "TDMAMeasTime", "2");
        row("TDMA standard", "en_US", S::TDMA, 1, "#1", "set|TDMASTD, 1", "TDMAStandard", "1");
        // The G prefix scales 1.5 to 1500000000, which is written after a blank.
        row("power frequency", "en_US", S::POWER, 1, "1.5G", "set|FREQ, 1500000000", "", "");
        row("power meas time", "en_US", S::POWER, 3, "#2", "set|MEASTIME, 2", "", "");
        // Here "100 Hz" sends 100, although the prefix readers read a bare unit as no number.
        row("power unit without prefix", "en_US", S::POWER, 1, "100 Hz", "set|FREQ, 100", "", "");
        row("power reading", "en_US", S::POWER, 0, "=-20 dBm", "", "", "");
        row("chnpwr standard", "en_US", S::CHNPOWER, 1, "#1", "set|CHPWRSTD,1", "ChannelPowerStandard", "1");
        row("chnpwr unit", "en_US", S::CHNPOWER, 2, "#2", "set|CHPWRUNIT, 2", "ChannelPowerUnit", "2");
        row("chnpwr reading", "en_US", S::CHNPOWER, 0, "=-23.4 dBm", "", "ChannelPowerStandard", "3");
        // Return on the channel-power bandwidth box sends nothing and leaves the unit field at 0.
        row("chnpwr bandwidth", "en_US", S::CHNPOWER, 3, "3.84M", "", "ChannelPowerUnit", "0");
        row("occbw bandwidth", "en_US", S::OCCBW, 2, "3.84M", "set|OBWCHBW,3840000", "OBWChannelBandwidth", "3840000");
        // 3G is 3000000000, above the largest signed 32-bit value 2147483647, so nothing is sent
        // and the field keeps 7.
        row("occbw beyond 32 bits", "en_US", S::OCCBW, 2, "3G", "", "OBWChannelBandwidth", "7");
        row("occbw standard", "en_US", S::OCCBW, 1, "#2", "set|OBWSTD, 2", "OBWStandard", "2");
        row("occbw reading", "en_US", S::OCCBW, 0, "=1.25 MHz", "", "", "");
        // The German decimal comma is read, and the setting is written with a point.
        row("cable length", "de_DE", S::DISTFAULT, 1, "12,5", "set|CABLELEN,12.5", "CableLength", "12.5");
        // A point is de_DE's grouping mark, and stands between no groups of three here.
        row("cable length grouping", "de_DE", S::DISTFAULT, 1, "12.5", "", "CableLength", "7");
        // Here the point groups three digits, so 1.250 is read as 1250.
        row("cable length grouped", "de_DE", S::DISTFAULT, 1, "1.250", "set|CABLELEN,1250", "CableLength", "1250");
        // In a box that counts in metres, "m" is the unit.
        row("cable length metres", "en_US", S::DISTFAULT, 1, "12.5m", "set|CABLELEN,12.5", "CableLength", "12.5");
        row("cable length no number", "en_US", S::DISTFAULT, 1, "abc", "", "CableLength", "7");
        row("dtf mode", "en_US", S::DISTFAULT, 2, "#1", "set|DTFMODE, 1", "DTFMode", "1");
        // The setting drops the blanks around the unit, while the field keeps them as typed.
        row("length unit", "en_US", S::DISTFAULT, 3, " ft ", "set|LENUNIT,ft", "LengthUnit", " ft ");
        // A box holding only blanks sends nothing, and the field keeps "u".
        row("length unit blanks", "en_US", S::DISTFAULT, 3, "   ", "", "LengthUnit", "u");
        row("cable model", "en_US", S::DISTFAULT, 0, "  CABLE1  ", "set|CABLEMOD,CABLE1", "", "");
        // The pasted CR LF is trimmed off before the model name is sent.
        row("cable model pasted", "en_US", S::DISTFAULT, 0, "=CABLE1\r\n", "set|CABLEMOD,CABLE1", "", "");
        row("cable model blanks", "en_US", S::DISTFAULT, 0, "  ", "", "", "");
        row("tracking level", "en_US", S::TRACKINGGEN, 4, "=-10", "set|TGLVL,-10", "", "");
        // -0.5 rounds to 0 before it is sent.
        row("tracking level rounded", "en_US", S::TRACKINGGEN, 4, "=-0.5", "set|TGLVL,0", "", "");
        row("tracking level no number", "en_US", S::TRACKINGGEN, 4, "=abc", "", "", "");
        row("tracking calibration", "en_US", S::TRACKINGGEN, 0, "=1", "", "", "");
    }

    void enterAndPicks()
    {
        QFETCH(QString, locale);
        QFETCH(int, menu);
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, expectedWire);
        QFETCH(QString, fieldName);
        QFETCH(QString, fieldValue);
        // The locale is set before the menu opens, so the boxes read numbers in it.
        QLocale::setDefault(QLocale(locale));
        testsupport::MessageBoxRecorder rec;
        FakeInstrument inst;
        testsupport::KvxLinkFixture link(true, inst);
        testsupport::presetModeFields();
        ControllerForm& f = testsupport::openModeMenu(qint16(menu));
        QLineEdit* box = f.SoftTextBox[std::size_t(column)];
        if (typed.startsWith(QLatin1Char('#'))) {
            pick(f, column, typed.mid(1).toInt());
        } else {
            if (typed.startsWith(QLatin1Char('=')))
                box->setText(typed.mid(1));
            else
                QTest::keyClicks(box, typed);
            QTest::keyClick(box, Qt::Key_Return);
        }
        QCOMPARE(testsupport::wireText(inst), expectedWire);
        if (!fieldName.isEmpty())
            QCOMPARE(testsupport::modeField(fieldName), fieldValue);
        // After each row the same menu is still open, get mode is back, no box came up and the
        // wait cursor is gone.
        QCOMPARE(f.State, qint16(menu));
        QVERIFY(!f.panelInSetMode());
        QVERIFY(rec.boxes().isEmpty());
        QVERIFY(f.cursor().shape() != Qt::WaitCursor);
    }

    // A mode picked in MEAS opens its menu inside the same Enter, and the
    // dispatch then runs that menu's set routine with the same index.
    void modePickCascadesIntoTheModeMenu_data()
    {
        // The expected wire starts with the MEAS setting and goes on with the queries that the
        // newly opened menu sends to fill its keys.
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("menu");
        QTest::addColumn<QString>("expectedWire");
        QTest::newRow("channel power") << int(S::CHANNELPOWER) << int(S::CHNPOWER)
                                       << "set|MEAS,4|GET|CHPWRSTD|GET|CHPWR|GET|CHPWRUNIT|GET|CHPWRBW";
        QTest::newRow("distance to fault")
            << int(S::DISTTOFAULTMEASURE) << int(S::DISTFAULT) << "set|MEAS,7|GET|DTFMODE|GET|CABLELEN";
    }

    void modePickCascadesIntoTheModeMenu()
    {
        QFETCH(int, mode);
        QFETCH(int, menu);
        QFETCH(QString, expectedWire);
        testsupport::MessageBoxRecorder rec;
        FakeInstrument inst;
        // These are answers for the queries either menu sends when it opens.
        for (const auto& [k, v] : {std::pair{"CHPWRSTD", "1"},
                                   {"CHPWR", "-23.4"},
                                   {"CHPWRUNIT", "0"},
                                   {"CHPWRBW", "3.84e6"},
                                   {"DTFMODE", "0"},
                                   {"CABLELEN", "12"}})
            inst.setValue(k, v);
        testsupport::KvxLinkFixture link(true, inst);
        // The row at index 7 is taken by reference and its set routine is swapped for one that
        // presses the mode's button. The original routine is put back right after the Enter, so
        // later tests see the dispatch as it was.
        SoftKeyDispatch::Row& meas = SoftKeyDispatch::rows()[7];
        const SoftKeyDispatch::Procedure measSet = meas.set;
        // The MEAS menu's pick of a mode, as its set routine makes it.
        meas.set = [mode](int) {
            ControllerForm& f = controllerForm();
            if (mode == S::CHANNELPOWER)
                f.ChnPwrButton_Click();
            else
                f.DistFaultButton_Click();
        };
        ControllerForm& f = testsupport::openModeMenu(S::MEAS);
        // With the list marked as activated, key code 13 (carriage return) in box 0 is handled as
        // a pick.
        f.ChoiceBoxActivated = true;
        f.SoftTextBox_KeyPress(0, 13);
        meas.set = measSet;
        QCOMPARE(testsupport::wireText(inst), expectedWire);
        QCOMPARE(f.State, qint16(menu));
        // Both the open menu and the instrument mode must follow the pick.
        QCOMPARE(f.InstrumentMode, qint16(mode));
        QVERIFY(rec.boxes().isEmpty());
    }

    void refusedSetKeepsTheField()
    {
        // The recorder answers OK to the error box. The refused setting still reaches the fake
        // once, exactly one "KVX3 Error" box is shown, and the measuring time keeps its preset 7.
        testsupport::MessageBoxRecorder rec;
        rec.answer(platform::MsgAnswer::OK);
        FakeInstrument inst;
        inst.addRule(testsupport::refusal(FakeInstrument::Mode::Set, QByteArray("MEASTIME,2")));
        testsupport::KvxLinkFixture link(true, inst);
        testsupport::presetModeFields();
        ControllerForm& f = testsupport::openModeMenu(S::TDMA);
        QTest::keyClicks(f.SoftTextBox[2], QStringLiteral("2"));
        QTest::keyClick(f.SoftTextBox[2], Qt::Key_Return);
        QCOMPARE(testsupport::wireText(inst), QStringLiteral("set|MEASTIME,2"));
        QCOMPARE(rec.boxes().size(), 1);
        QCOMPARE(rec.boxes()[0].title, QStringLiteral("KVX3 Error"));
        QCOMPARE(KVX3Variables::Settings.TDMAMeasTime, 7.0);
    }
};

QTEST_MAIN(TestModeMenus)
#include "tst_modemenus.moc"
