// The soft keys of the measurement-mode menus against the fake instrument:
// what each key asks, shows and keeps in get mode, what the read-back does
// in set mode, and what a failed query leaves.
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
#include <QTest>

using testsupport::FakeInstrument;
using S = ControllerFormState;

namespace {}  // namespace

// Each test builds its own fake instrument, link fixture and mode menu, drives one soft key, then
// checks four things: the exchanges the fake saw, the key's text box and list, the stored mode
// field, and that no message box came up.
class TestModeMenuKeys : public QObject {
    Q_OBJECT

private slots:
    // Rows whose answer starts with "S:" put the text after the prefix into the box and run the
    // key's get routine in set mode. All other rows click the key in get mode, with every query
    // answered by that text. An entry of -2 skips the list check and -1 expects a list with
    // nothing selected. An empty field name skips the field check, and an empty wire text means
    // nothing was sent.
    void keys_data()
    {
        QTest::addColumn<int>("menu");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("answer");  // "S:text": set mode with the box holding text
        QTest::addColumn<QString>("expectedWire");
        QTest::addColumn<QString>("boxText");
        QTest::addColumn<int>("entry");  // the list's entry afterwards (-2: not looked at)
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<QString>("fieldValue");
        // The menu arrives as qint16 and is widened to int, because QTest checks each streamed
        // value against its column's declared type.
        auto row = [](const char* name, qint16 menu, int key, const char* answer, const char* wireText, const char* box,
                      int entry, const char* fieldName, const char* value) {
            QTest::newRow(name) << int(menu) << key << QString::fromUtf8(answer) << QString::fromLatin1(wireText)
                                << QString::fromUtf8(box) << entry << QString::fromLatin1(fieldName)
                                << QString::fromUtf8(value);
        };
        row("occbw reading", S::OCCBW, 0, "1250000", "GET|OBW", "1.25 MHz", -2, "OBWResult", "1250000");
        row("occbw bandwidth", S::OCCBW, 2, "3840000", "GET|OBWCHBW", "3.84 MHz", -2, "OBWChannelBandwidth", "3840000");
        // An answer of 1.5 and one of 2.5 both land on entry 2 in the list and in the field, as
        // rounding half to even gives.
        row("occbw standard half", S::OCCBW, 1, "1.5", "GET|OBWSTD", "cdmaOne ( 2)", 2, "OBWStandard", "2");
        row("occbw standard half even", S::OCCBW, 1, "2.5", "GET|OBWSTD", "cdmaOne ( 2)", 2, "OBWStandard", "2");
        row("occbw level adjust", S::OCCBW, 3, "", "cmd|LVLADJUST", "", -2, "", "");
        row("chnpwr reading", S::CHNPOWER, 0, "-23.4", "GET|CHPWR", "-23.4 dBm", -2, "ChannelPowerResult", "-23.4");
        row("chnpwr unit", S::CHNPOWER, 2, "1", "GET|CHPWRUNIT", "dBmV ( 1)", 1, "ChannelPowerUnit", "1");
        // The box and list show the entry's text, while the stored unit text is the one a later
        // reading is shown with.
        row("chnpwr unit text", S::CHNPOWER, 2, "2", "GET|CHPWRUNIT", "dBmuV ( 2)", 2, "ChannelPowerUnitText", "dBuV");
        // Unlike the OCCBW standard, this menu shows a non-whole answer as given, selects no entry
        // text, and leaves the stored standard at 3.
        row("chnpwr standard exact", S::CHNPOWER, 1, "1.5", "GET|CHPWRSTD", "1.5", -2, "ChannelPowerStandard", "3");
        row("chnpwr standard", S::CHNPOWER, 1, "1", "GET|CHPWRSTD", "3GPP WCDMA ( 1)", 1, "ChannelPowerStandard", "1");
        // A bandwidth under 1000 gets no prefix: 500 shows as "500 Hz".
        row("chnpwr bandwidth below 1000", S::CHNPOWER, 3, "500", "GET|CHPWRBW", "500 Hz", -2, "ChannelPowerBandwidth",
            "500");
        // The level-adjust key sends a command instead of a query and leaves its box empty.
        row("chnpwr level adjust", S::CHNPOWER, 4, "", "cmd|LVLADJUST", "", -2, "", "");
        row("tdma standard", S::TDMA, 1, "1", "GET|TDMASTD", "GSM/EDGE ( 1)", 1, "TDMAStandard", "1");
        row("tdma time", S::TDMA, 2, "2", "GET|MEASTIME", "2 s", -2, "TDMAMeasTime", "2");
        row("tdma reading", S::TDMA, 0, "-3.5", "GET|TDMAPWR", "-3.5 dBm", -2, "TDMAPowerResult", "-3.5");
        row("power meas time", S::POWER, 3, "2", "GET|MEASTIME", "Long ( 2)", 2, "", "");
        row("power reading", S::POWER, 0, "-12", "GET|PWR", "-12 dBm", -2, "", "");
        row("power frequency", S::POWER, 1, "1.5e9", "GET|FREQ", "1.5 GHz", -2, "", "");
        // Key 2 of the power menu sends nothing and leaves its box empty.
        row("power key 2", S::POWER, 2, "", "", "", -2, "", "");
        // The box shows the calibration entry's text, yet the row expects the list to hold no
        // selection.
        row("tracking calibration", S::TRACKINGGEN, 1, "1", "GET|REFLCAL", "Calibrated ( 1)", -1, "", "");
        row("dtf mode", S::DISTFAULT, 2, "1", "GET|DTFMODE", "Reflection ( 1)", 1, "DTFMode", "1");
        row("dtf cable length", S::DISTFAULT, 1, "12.5", "GET|CABLELEN", "12.5", -2, "CableLength", "12.5");
        // The blanks around the unit survive both in the box and in the field.
        row("dtf length unit", S::DISTFAULT, 3, " ft ", "GET|LENUNIT", " ft ", -2, "LengthUnit", " ft ");
        // Names are shown as the instrument gives them.
        row("dtf cable model", S::DISTFAULT, 0, "RG58", "GET|CABLEMOD", "RG58", -2, "", "");
        row("dtf cable model none", S::DISTFAULT, 0, "NONE", "GET|CABLEMOD", "NONE", -2, "", "");
        // Set mode: only the read-back, on what the box holds.
        row("set tracking calibration", S::TRACKINGGEN, 2, "S:1", "", "Calibrated ( 1)", -1, "", "");
        // A value past the list's last entry stays in the box as the bare number, and the list is
        // left with nothing selected.
        row("set tracking beyond the table", S::TRACKINGGEN, 2, "S:3", "", "3", -1, "", "");
        row("set occbw standard", S::OCCBW, 1, "S:1.5", "", "cdmaOne ( 2)", 2, "OBWStandard", "2");
        row("set chnpwr standard exact", S::CHNPOWER, 1, "S:1.5", "", "1.5", -2, "ChannelPowerStandard", "3");
        // In set mode these keys leave the typed text in the box and their fields at the preset
        // value.
        row("set chnpwr reading", S::CHNPOWER, 0, "S:x", "", "x", -2, "ChannelPowerResult", "7");
        row("set chnpwr bandwidth", S::CHNPOWER, 3, "S:x", "", "x", -2, "ChannelPowerBandwidth", "7");
        row("set chnpwr level adjust", S::CHNPOWER, 4, "S:x", "", "x", -2, "", "");
        row("set tdma level adjust", S::TDMA, 3, "S:x", "", "x", -2, "", "");
        row("set dtf unit", S::DISTFAULT, 3, "S:x", "", "x", -2, "LengthUnit", "u");
    }

    void keys()
    {
        QFETCH(int, menu);
        QFETCH(int, key);
        QFETCH(QString, answer);
        QFETCH(QString, expectedWire);
        QFETCH(QString, boxText);
        QFETCH(int, entry);
        QFETCH(QString, fieldName);
        QFETCH(QString, fieldValue);
        testsupport::MessageBoxRecorder rec;
        FakeInstrument inst;
        // Every keyword gets the same answer, so whichever query the key sends reads the row's
        // answer text.
        for (const char* k :
             {"OBW", "OBWCHBW", "OBWSTD", "CHPWR", "CHPWRUNIT", "CHPWRSTD", "CHPWRBW", "TDMASTD", "MEASTIME", "TDMAPWR",
              "PWR", "FREQ", "REFLCAL", "DTFMODE", "CABLELEN", "LENUNIT", "CABLEMOD"})
            inst.setValue(k, answer.toUtf8());
        testsupport::KvxLinkFixture link(true, inst);
        // The mode fields are preset before the menu opens, so the rows can tell a stored answer
        // from an untouched field.
        testsupport::presetModeFields();
        ControllerForm& f = testsupport::openModeMenu(qint16(menu));
        const std::size_t k = std::size_t(key);
        if (answer.startsWith(QLatin1String("S:"))) {
            // The box is filled before set mode is switched on, because the set-mode branch reads
            // back what the box holds.
            f.SoftTextBox[k]->setText(answer.mid(2));
            // The set-mode branch of the key's get routine, called directly.
            f.setPanelSetMode(true);
            // Every dispatch row whose menu list holds this menu runs its get routine with the key
            // index. Set mode is switched off afterwards, so the shared form is left in get mode.
            for (const SoftKeyDispatch::Row& r : SoftKeyDispatch::rows())
                if (r.menus.contains(qint16(menu)))
                    r.get(key);
            f.setPanelSetMode(false);
        } else {
            f.SoftKey_Click(key);
        }
        // The wire text joins each exchange seen by the fake; the set-mode rows expect it to be
        // empty.
        QCOMPARE(testsupport::wireText(inst), expectedWire);
        QCOMPARE(f.SoftTextBox[k]->text(), boxText);
        if (entry != -2)
            QCOMPARE(f.ChoiceBox[k]->currentIndex(), entry);
        if (!fieldName.isEmpty())
            QCOMPARE(testsupport::modeField(fieldName), fieldValue);
        // No row, set mode included, may raise a message box.
        QVERIFY(rec.boxes().isEmpty());
    }

    // The unit key must come before the reading key. The unit answer 1 stores "dBmV" as the unit
    // text, and the reading of -20 is then shown as "-20 dBmV" rather than with dBm.
    void unitReadBackChangesTheReadingsUnit()
    {
        FakeInstrument inst;
        inst.setValue("CHPWRUNIT", "1");
        inst.setValue("CHPWR", "-20");
        testsupport::KvxLinkFixture link(true, inst);
        ControllerForm& f = testsupport::openModeMenu(S::CHNPOWER);
        f.SoftKey_Click(2);
        QCOMPARE(Q7GetCommands::ChannelPowerUnitText, QStringLiteral("dBmV"));
        f.SoftKey_Click(0);
        QCOMPARE(f.SoftTextBox[0]->text(), QStringLiteral("-20 dBmV"));
    }

    // Key 4 reads the tracking level, and Return on its box sends that same text back as a
    // setting. The wire therefore holds the query followed by the set of -10.
    void trackingLevelReadIsSentBackByEnter()
    {
        FakeInstrument inst;
        inst.setValue("TGLVL", "-10");
        testsupport::KvxLinkFixture link(true, inst);
        ControllerForm& f = testsupport::openModeMenu(S::TRACKINGGEN);
        f.SoftKey_Click(4);
        QTest::keyClick(f.SoftTextBox[4], Qt::Key_Return);
        QCOMPARE(testsupport::wireText(inst), QStringLiteral("GET|TGLVL|set|TGLVL,-10"));
    }

    // Each row names the keyword whose query the fake refuses, and the value the matching field
    // must keep.
    void failedQueryStoresAndReadsBackNothing_data()
    {
        QTest::addColumn<int>("menu");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<QString>("fieldValue");
        QTest::newRow("standard") << int(S::CHNPOWER) << 1 << "CHPWRSTD"
                                  << "ChannelPowerStandard"
                                  << "3";
        QTest::newRow("bandwidth") << int(S::CHNPOWER) << 3 << "CHPWRBW"
                                   << "ChannelPowerBandwidth"
                                   << "7";
        QTest::newRow("tdma time") << int(S::TDMA) << 2 << "MEASTIME"
                                   << "TDMAMeasTime"
                                   << "7";
        QTest::newRow("dtf mode") << int(S::DISTFAULT) << 2 << "DTFMODE"
                                  << "DTFMode"
                                  << "2";
        QTest::newRow("length unit") << int(S::DISTFAULT) << 3 << "LENUNIT"
                                     << "LengthUnit"
                                     << "u";
    }

    void failedQueryStoresAndReadsBackNothing()
    {
        QFETCH(int, menu);
        QFETCH(int, key);
        QFETCH(QString, keyword);
        QFETCH(QString, fieldName);
        QFETCH(QString, fieldValue);
        testsupport::MessageBoxRecorder rec;
        FakeInstrument inst;
        // Only a get of this one keyword is refused; every other exchange is answered normally.
        inst.addRule(testsupport::refusal(FakeInstrument::Mode::Get, keyword.toLatin1()));
        testsupport::KvxLinkFixture link(true, inst);
        KVX3Variables::Settings.RemoteModeActive = false;
        testsupport::presetModeFields();
        ControllerForm& f = testsupport::openModeMenu(qint16(menu));
        // The list is cleared first, so the final check proves that the failed query selected no
        // entry.
        f.ChoiceBox[std::size_t(key)]->setCurrentIndex(-1);
        f.SoftKey_Click(key);
        // Exactly the one refused query reaches the fake, with no follow-up exchange.
        QCOMPARE(testsupport::wireText(inst), QStringLiteral("GET|") + keyword);
        QCOMPARE(testsupport::modeField(fieldName), fieldValue);
        // No list-style text such as "name ( n)" may appear in the box after the failure.
        QVERIFY(!f.SoftTextBox[std::size_t(key)]->text().contains(QLatin1Char('(')));
        QCOMPARE(f.ChoiceBox[std::size_t(key)]->currentIndex(), -1);
    }
};

QTEST_MAIN(TestModeMenuKeys)
#include "tst_modemenukeys.moc"
