// Values typed into the soft boxes as a user types them, against the fake
// instrument: a number written with its unit, as the boxes show values,
// goes out as that number, and a box's own text entered unchanged sends the
// value it shows; a text with no leading number sends nothing, leaves the
// keys' colours alone and shows the box's text from before the edit again.
#include "frontpanel/ControllerForm.h"
#include "link/KVX3Variables.h"
#include "platform/backcolor.h"
#include "tests/support/fakeinstrument.h"
#include "tests/support/kvxlinkfixture.h"
#include "tests/support/menudriver.h"
#include "tests/support/messageboxrecorder.h"
#include "tests/support/modefields.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

using testsupport::FakeInstrument;
using testsupport::MenuDriver;
using S = ControllerFormState;

namespace {

// Instrument and record agree on what the fills show.
void presets(FakeInstrument& inst)
{
    // The fake instrument is given its answers before the settings record is filled, so whatever a
    // menu's fill reads from either source agrees. For example, FREQ 1.5e9 pairs with
    // CenterFrequency 1.5e9, which the centre key writes as "1.5 GHz". The MARK1 answer holds a
    // position and a level, matching the marker label set at the end. TGLVL -10 is the level the
    // tracking generator's read-only box shows.
    testsupport::answerModeQueries(inst);
    for (const auto& [k, v] : {std::pair{"FREQ", "1.5e9"},
                               {"SPAN", "1e9"},
                               {"REFLVLOFFS", "0"},
                               {"RFINPUT", "0"},
                               {"SWPCONT", "1"},
                               {"TRIGSRC", "0"},
                               {"MARKMODE", "0"},
                               {"MARK1ON", "1"},
                               {"DELTA1ON", "0"},
                               {"MARK1", "1500000000,-20.5"},
                               {"TGLVL", "-10"}})
        inst.setValue(k, v);
    // These fields are written again for every Rig, so each row starts from the same numbers. They
    // are also what the fills show: ReferenceLevel -30 appears as "-30 dBm", SweepTime 0.1 as "100
    // ms", TDMAMeasTime 2 as "2 s" and CableLength 12 as "12 m". Tests that need other values set
    // them after the Rig is built, so this function does not overwrite them.
    InstrumentSettings& s = KVX3Variables::Settings;
    s.CenterFrequency = 1.5e9;
    s.Span = 1e9;
    s.ReferenceLevel = -30;
    s.SweepTime = 0.1;
    s.TDMAMeasTime = 2;
    s.CableLength = 12;
    s.DTFMode = 0;
    // The marker menu's box shows what the marker label shows.
    controllerForm().MarkerLabel->setText(QStringLiteral("Marker: 1.5 GHz -20.5 dBm"));
}

// The menu as the user opens it: a hard key, or a mode key with its fill.
// The tracking generator, power sensor and occupied bandwidth keys wait for
// the instrument after their switch or fill nothing: their menus are laid out
// as their keys lay them out.
void openMenu(MenuDriver& drive, qint16 menu)
{
    // The menu ids used in the rows are sorted here by how a user reaches each menu. The rows only
    // hold the menu id, and this switch turns that id into the right key press.
    ControllerForm& f = controllerForm();
    switch (menu) {
    // TDMA and distance to fault are reached through their mode keys, so the menu opens with that
    // mode's own fill, as it does for a user.
    case S::TDMA: testsupport::modeKey(f, S::TDMAPOWERMODE)->click(); break;
    case S::DISTFAULT: testsupport::modeKey(f, S::DISTTOFAULTMEASURE)->click(); break;
    case S::TRACKINGGEN:
    case S::POWER:
    // These three go through openModeMenu, not a plain hard key, because their menus are laid out
    // only once the instrument has answered.
    case S::OCCBW: testsupport::openModeMenu(menu); break;
    // Every other menu id is a hard key, opened through the driver.
    default: drive.open(menu); break;
    }
}

// The panel on a link to the fake instrument, with the menu opened.
struct Rig {
    // The steps run in a fixed order. The default locale is set first, because the boxes read and
    // write numbers in it: the de_DE rows need "1,5 GHz" to mean 1.5 GHz. Next comes the link,
    // then the presets, and the menu opens last, so its fill reads the preset values.
    Rig(const QString& locale, qint16 menu)
    {
        // "C" is mapped to QLocale::c() by hand. cleanup puts the C locale back after every test,
        // so a de_DE row cannot leak into the next function.
        QLocale::setDefault(locale == QLatin1String("C") ? QLocale::c() : QLocale(locale));
        link = std::make_unique<testsupport::KvxLinkFixture>(true, inst);
        presets(inst);
        drive = std::make_unique<MenuDriver>();
        openMenu(*drive, menu);
    }

    // Members are destroyed in reverse order of declaration. The driver and the link therefore go
    // before the fake instrument they talk to, and the recorder goes last of all.
    testsupport::MessageBoxRecorder rec;
    FakeInstrument inst;
    // The link and the driver are held through unique_ptr so that they can be built inside the
    // constructor body, after the locale is set.
    std::unique_ptr<testsupport::KvxLinkFixture> link;
    std::unique_ptr<MenuDriver> drive;
};

// Enter on the box's text as it stands: a cursor key first, so that the
// first key does not empty the box.
void enterUnchanged(QLineEdit* box)
{
    QTest::keyClick(box, Qt::Key_Left);
    // Return is the key that makes the box take its text. Because the Left key came first, the box
    // still holds the text it showed.
    QTest::keyClick(box, Qt::Key_Return);
}

// The back colour of every soft key, in order. Comparing the whole list catches a change on any
// key, not only the key that was typed in.
QList<qint32> keyColours(ControllerForm& f)
{
    QList<qint32> colours;
    for (QPushButton* key : f.SoftKey)
        colours << platform::backColor(key);
    return colours;
}

}  // namespace

class TestTypedValues : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function and before each of its data rows, so every row begins with a
    // freshly reset form.
    void init() { controllerForm().resetState(); }
    // Puts the C locale back, whatever locale the row just used.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // Text typed over a filled box, then Enter. A number, blanks or none, a
    // prefix letter before the box's unit or the end, the box's unit in any
    // letter case; grouping marks only between groups of three digits.
    // Anything else, a unit of another box included, sends nothing and the
    // debug line says the text was not understood; a number the command
    // cannot carry sends nothing and the debug line says it is out of range.
    void typedText_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("menu");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("pickList");   // a list picked first, or -1
        QTest::addColumn<int>("pickEntry");  // its entry
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("wire");  // empty: nothing goes out
        QTest::addColumn<QString>("note");  // the debug line's note, or empty
        // The text of the debug line is the note, then ": ", then the typed text in quotes.
        // typedText builds the expected line in exactly that way.
        const char* notUnderstood = "Not understood as a value";
        const char* outOfRange = "Out of range";
        auto entry = [](const char* name, const char* locale, qint16 menu, int column, int pickList, int pickEntry,
                        const char* typed, const char* wire, const char* note) {
            // The typed text is read as UTF-8 so that "µ" survives. The wire text and the note are
            // plain Latin-1.
            QTest::newRow(name) << QString::fromLatin1(locale) << int(menu) << column << pickList << pickEntry
                                << QString::fromUtf8(typed) << QString::fromLatin1(wire) << QString::fromLatin1(note);
        };
        // For the common case, the note is derived from the wire: an empty wire means "not
        // understood". For example, "ref level 2 GHz" expects no command and that note. Rows that
        // expect "out of range", or that need a list picked first, call entry directly.
        auto row = [&](const char* name, const char* locale, qint16 menu, int column, const char* typed,
                       const char* wire) {
            // *wire tests whether the C string is empty. No test here depends on the contents of
            // an empty string.
            entry(name, locale, menu, column, -1, -1, typed, wire, *wire ? "" : notUnderstood);
        };
        // The trigger list's entry that puts the level or the delay in box 4.
        auto trigger = [&](const char* name, int source, const char* typed, const char* wire, const char* note) {
            // The trigger rows pick an entry from list 3 of the sweep menu. Source 0 turns box 4
            // into the delay, which the rows type in seconds. Source 1 turns it into the level,
            // which the rows type in percent.
            entry(name, "C", S::SWEEP, 4, 3, source, typed, wire, note);
        };
        // These reference level rows use the dBm unit. The unit is matched in any letter case and
        // a blank before it is optional. A different unit is refused even when it begins with dBm:
        // "-5 dBmV" sends nothing while the unit is dBm.
        row("ref level -20 dBm", "C", S::AMPT, 0, "-20 dBm", "set|REFLVL,-20");
        row("ref level -10dBm", "C", S::AMPT, 0, "-10dBm", "set|REFLVL,-10");
        row("ref level -10 DBM", "C", S::AMPT, 0, "-10 DBM", "set|REFLVL,-10");
        row("ref level -10 dbm in en_US", "en_US", S::AMPT, 0, "-10 dbm", "set|REFLVL,-10");
        row("ref level bare", "C", S::AMPT, 0, "-15", "set|REFLVL,-15");
        row("ref level 2 GHz", "C", S::AMPT, 0, "2 GHz", "");
        row("ref level -5 dBmV in dBm", "C", S::AMPT, 0, "-5 dBmV", "");
        row("ref level -5 dB", "C", S::AMPT, 0, "-5 dB", "");
        // Picking entry 1 of list 2 turns the level unit to dBmV. After that, dBmV is accepted in
        // any case and dBm is refused.
        entry("ref level -5 dBmV in dBmV", "C", S::AMPT, 0, 2, 1, "-5 dBmV", "set|REFLVL,-5", "");
        entry("ref level -5 DBMV in dBmV", "C", S::AMPT, 0, 2, 1, "-5 DBMV", "set|REFLVL,-5", "");
        entry("ref level -5 dBm in dBmV", "C", S::AMPT, 0, 2, 1, "-5 dBm", "", notUnderstood);
        // With the unit set to dBµV, the text "dBuV", with a plain u, is taken as that unit.
        entry("ref level 40 dBuV in dBµV", "C", S::AMPT, 0, 2, 2, "40 dBuV", "set|REFLVL,40", "");
        // With the unit set to V (entry 6), 100 mV goes out as ".1": the wire writes the value
        // with no leading zero. In this unit "100 mv" is refused, and so is a W value.
        entry("ref level 100 mV in V", "C", S::AMPT, 0, 2, 6, "100 mV", "set|REFLVL,.1", "");
        entry("ref level 100 mv in V", "C", S::AMPT, 0, 2, 6, "100 mv", "", notUnderstood);
        entry("ref level 1 W in V", "C", S::AMPT, 0, 2, 6, "1 W", "", notUnderstood);
        // The reference offset box takes dB only. dBm, which is the reference level's unit, is
        // refused here.
        row("ref offset 3 dB", "C", S::AMPT, 3, "3 dB", "set|REFLVLOFFS,3");
        row("ref offset -2.5dB", "C", S::AMPT, 3, "-2.5dB", "set|REFLVLOFFS,-2.5");
        row("ref offset 3 DB", "C", S::AMPT, 3, "3 DB", "set|REFLVLOFFS,3");
        row("ref offset 3 dBm", "C", S::AMPT, 3, "3 dBm", "");
        // An accepted centre frequency sends FREQ in whole hertz and then reads SPAN back. For
        // example, 10 MHz goes out as 10000000. k and G are taken in any case, but the M prefix is
        // taken only as written in "MHz": "10 mhz", "10 MHZ" and "1 Mhz" all send nothing.
        row("centre 10 MHz", "C", S::Freq, 0, "10 MHz", "set|FREQ,10000000|GET|SPAN");
        row("centre 10MHz", "C", S::Freq, 0, "10MHz", "set|FREQ,10000000|GET|SPAN");
        row("centre 3 khz", "C", S::Freq, 0, "3 khz", "set|FREQ,3000|GET|SPAN");
        row("centre 3 KHZ in de_DE", "de_DE", S::Freq, 0, "3 KHZ", "set|FREQ,3000|GET|SPAN");
        row("centre 1 GHZ", "en_US", S::Freq, 0, "1 GHZ", "set|FREQ,1000000000|GET|SPAN");
        row("centre 10 mhz", "C", S::Freq, 0, "10 mhz", "");
        row("centre 10 MHZ", "C", S::Freq, 0, "10 MHZ", "");
        row("centre 1 Mhz", "de_DE", S::Freq, 0, "1 Mhz", "");
        // In de_DE the comma is the decimal mark and the dot may only group thousands. So "2.5
        // MHz" is refused there, while "1.500,5 kHz" reads as 1500.5 kHz, which goes out as
        // 1500500.
        row("centre 1,5 GHz", "de_DE", S::Freq, 0, "1,5 GHz", "set|FREQ,1500000000|GET|SPAN");
        row("centre 2,5 MHz", "de_DE", S::Freq, 0, "2,5 MHz", "set|FREQ,2500000|GET|SPAN");
        row("centre 2.5 MHz in de_DE", "de_DE", S::Freq, 0, "2.5 MHz", "");
        row("centre 1.500,5 kHz", "de_DE", S::Freq, 0, "1.500,5 kHz", "set|FREQ,1500500|GET|SPAN");
        // In the C locale the roles are swapped. "1,000.5 kHz" is 1000.5 kHz, which goes out as
        // 1000500.
        row("centre 1,000.5 kHz", "C", S::Freq, 0, "1,000.5 kHz", "set|FREQ,1000500|GET|SPAN");
        row("centre 100 Hz", "C", S::Freq, 0, "100 Hz", "set|FREQ,100|GET|SPAN");
        // Two blanks between the number and the unit are accepted, just like one.
        row("centre two blanks", "C", S::Freq, 0, "1.5  GHz", "set|FREQ,1500000000|GET|SPAN");
        row("centre -10 dBm", "C", S::Freq, 0, "-10 dBm", "");
        // A prefix with no unit after it is read against the box's unit. "1.5G" in the span box
        // goes out as 1500000000.
        row("span prefix attached", "C", S::Freq, 1, "1.5G", "set|SPAN,1500000000");
        // A comma in the C locale is accepted only between groups of three digits. "1,5" and
        // "1,50" do not form such a group, so both are refused. "%" is not a span unit.
        row("span 40 %", "C", S::SPAN, 0, "40 %", "");
        row("span 1,5 MHz in C", "C", S::SPAN, 0, "1,5 MHz", "");
        row("span 1,50 MHz in C", "C", S::SPAN, 0, "1,50 MHz", "");
        row("stop 10 s", "C", S::Freq, 3, "10 s", "");
        row("start 1 V", "C", S::Freq, 2, "1 V", "");
        // An accepted frequency offset sends FREQOFFS in hertz and then reads FREQ back.
        row("offset 100 kHz", "C", S::Freq, 4, "100 kHz", "set|FREQOFFS,100000|GET|FREQ");
        row("offset 3 dB", "C", S::Freq, 4, "3 dB", "");
        // Sweep time goes out in seconds: 20 ms becomes ".02". A lone m is read as the milli
        // prefix, so "5m" becomes .005, and "us" is micro, so 500 us becomes .0005. "5 MS", "5 mS"
        // and "1 min" are refused.
        row("sweep time 20 ms", "C", S::SWEEP, 0, "20 ms", "set|SWPTIME,.02");
        row("sweep time 10s", "C", S::SWEEP, 0, "10s", "set|SWPTIME,10");
        row("sweep time 10 S", "C", S::SWEEP, 0, "10 S", "set|SWPTIME,10");
        row("sweep time 5m", "C", S::SWEEP, 0, "5m", "set|SWPTIME,.005");
        row("sweep time micro u", "C", S::SWEEP, 0, "500 us", "set|SWPTIME,.0005");
        row("sweep time 5 MS", "C", S::SWEEP, 0, "5 MS", "");
        row("sweep time 5 mS", "C", S::SWEEP, 0, "5 mS", "");
        row("sweep time 1 min", "C", S::SWEEP, 0, "1 min", "");
        row("sweep time 2 GHz", "C", S::SWEEP, 0, "2 GHz", "");
        // The trigger rows show when each note is chosen. A unit that belongs to another box, such
        // as "2 GHz", is not understood. A number that carries no foreign unit but does not fit
        // the level is out of range. For example, 32767 % goes out, while 32768 %, -40000, 1e5 and
        // "2 G" do not.
        trigger("trigger delay 5s", 0, "5s", "set|TRIGDEL,5", "");
        trigger("trigger delay 5 %", 0, "5 %", "", notUnderstood);
        trigger("trigger level 50%", 1, "50%", "set|TRIGLVL,50", "");
        trigger("trigger level bare", 1, "-20", "set|TRIGLVL,-20", "");
        trigger("trigger level 32767 %", 1, "32767 %", "set|TRIGLVL,32767", "");
        trigger("trigger level 5 s", 1, "5 s", "", notUnderstood);
        trigger("trigger level 2 GHz", 1, "2 GHz", "", notUnderstood);
        trigger("trigger level 2 G", 1, "2 G", "", outOfRange);
        trigger("trigger level 1e5", 1, "1e5", "", outOfRange);
        trigger("trigger level 32768 %", 1, "32768 %", "", outOfRange);
        trigger("trigger level -40000", 1, "-40000", "", outOfRange);
        // A marker position sends MARK1 and then reads MARK1 back. "12.5m" is read as milli, so it
        // goes out as .0125.
        row("marker 1.2 GHz", "C", S::Marker, 0, "1.2 GHz", "set|MARK1,1200000000|GET|MARK1");
        row("marker 1.2 ghz", "C", S::Marker, 0, "1.2 ghz", "set|MARK1,1200000000|GET|MARK1");
        row("marker 12.5m", "C", S::Marker, 0, "12.5m", "set|MARK1,.0125|GET|MARK1");
        row("marker -0.5dB", "C", S::Marker, 0, "-0.5dB", "");
        row("marker 10 mhz", "C", S::Marker, 0, "10 mhz", "");
        // The delta marker is box 1 of the marker menu. It sends DELTA1 and reads DELTA1 back.
        row("delta 2 MHz", "C", S::Marker, 1, "2 MHz", "set|DELTA1,2000000|GET|DELTA1");
        row("delta 2 dBm", "C", S::Marker, 1, "2 dBm", "");
        // The TDMA measuring time is box 2. "3 GHz" has a foreign unit, so it is not understood.
        // "3 Gs" and "3 G" are read in seconds and are out of range.
        row("tdma time 3 s", "C", S::TDMA, 2, "3 s", "set|MEASTIME,3");
        row("tdma time 2s", "C", S::TDMA, 2, "2s", "set|MEASTIME,2");
        row("tdma time 2 S", "C", S::TDMA, 2, "2 S", "set|MEASTIME,2");
        row("tdma time 1 min", "C", S::TDMA, 2, "1 min", "");
        row("tdma time 3 GHz", "C", S::TDMA, 2, "3 GHz", "");
        entry("tdma time 3 Gs", "C", S::TDMA, 2, -1, -1, "3 Gs", "", outOfRange);
        entry("tdma time 3 G", "C", S::TDMA, 2, -1, -1, "3 G", "", outOfRange);
        // In the power menu, the FREQ command is written with a blank after the comma, and the
        // expected wire text keeps that blank.
        row("power frequency 100 Hz", "C", S::POWER, 1, "100 Hz", "set|FREQ, 100");
        row("power frequency 100Hz", "C", S::POWER, 1, "100Hz", "set|FREQ, 100");
        row("power frequency 100 KHZ", "C", S::POWER, 1, "100 KHZ", "set|FREQ, 100000");
        row("power frequency -5 dBmV", "C", S::POWER, 1, "-5 dBmV", "");
        // The occupied bandwidth box takes hertz. 2 GHz still goes out, but 3 GHz is out of range.
        row("occbw 3.84 MHz", "C", S::OCCBW, 2, "3.84 MHz", "set|OBWCHBW,3840000");
        row("occbw 3.84M", "C", S::OCCBW, 2, "3.84M", "set|OBWCHBW,3840000");
        row("occbw 200 khz", "C", S::OCCBW, 2, "200 khz", "set|OBWCHBW,200000");
        row("occbw 3.84 ms", "C", S::OCCBW, 2, "3.84 ms", "");
        entry("occbw 3 GHz", "C", S::OCCBW, 2, -1, -1, "3 GHz", "", outOfRange);
        row("occbw 2 GHz", "C", S::OCCBW, 2, "2 GHz", "set|OBWCHBW,2000000000");
        // Cable length goes out in metres: "500 mm" becomes .5 and "1.5 km" becomes 1500, with km
        // taken in either case. A capital M is refused here, whether alone or in "Mm", and so is
        // "mM".
        row("cable length 12.5 m", "C", S::DISTFAULT, 1, "12.5 m", "set|CABLELEN,12.5");
        row("cable length 12.5m", "C", S::DISTFAULT, 1, "12.5m", "set|CABLELEN,12.5");
        row("cable length 20m", "C", S::DISTFAULT, 1, "20m", "set|CABLELEN,20");
        row("cable length 500 mm", "C", S::DISTFAULT, 1, "500 mm", "set|CABLELEN,.5");
        row("cable length 1.5 km", "C", S::DISTFAULT, 1, "1.5 km", "set|CABLELEN,1500");
        row("cable length 1.5 KM", "C", S::DISTFAULT, 1, "1.5 KM", "set|CABLELEN,1500");
        row("cable length 12,5 m", "de_DE", S::DISTFAULT, 1, "12,5 m", "set|CABLELEN,12.5");
        row("cable length 12.5 M", "C", S::DISTFAULT, 1, "12.5 M", "");
        row("cable length 12.5M", "en_US", S::DISTFAULT, 1, "12.5M", "");
        row("cable length 1 Mm", "C", S::DISTFAULT, 1, "1 Mm", "");
        row("cable length 500 mM", "C", S::DISTFAULT, 1, "500 mM", "");
        row("cable length 2 GHz", "C", S::DISTFAULT, 1, "2 GHz", "");
        row("cable length 10 s", "C", S::DISTFAULT, 1, "10 s", "");
        // Text with no leading number, or a unit with no number, or an unknown unit: every box
        // refuses it with the "not understood" note.
        row("ref offset abc", "C", S::AMPT, 3, "abc", "");
        row("ref level unit alone", "C", S::AMPT, 0, "dBm", "");
        row("ref level unknown unit", "C", S::AMPT, 0, "-10 dBx", "");
        row("offset abc", "C", S::Freq, 4, "abc", "");
        row("stop abc", "C", S::Freq, 3, "abc", "");
        row("sweep time abc", "C", S::SWEEP, 0, "abc", "");
        row("marker abc", "C", S::Marker, 0, "abc", "");
        row("tdma time abc", "C", S::TDMA, 2, "abc", "");
        row("cable length abc", "C", S::DISTFAULT, 1, "abc", "");
    }

    void typedText()
    {
        QFETCH(QString, locale);
        QFETCH(int, menu);
        QFETCH(int, column);
        QFETCH(int, pickList);
        QFETCH(int, pickEntry);
        QFETCH(QString, typed);
        QFETCH(QString, wire);
        QFETCH(QString, note);
        Rig rig(locale, qint16(menu));
        ControllerForm& f = controllerForm();
        // This checks that the menu really opened, so a row whose menu did not open cannot pass
        // just because nothing went out.
        QCOMPARE(f.State, qint16(menu));
        // The pick happens before the box's text is saved, because a pick can rewrite the box, as
        // the level unit entries do.
        if (pickList >= 0)
            rig.drive->pick(pickList, pickEntry);
        QLineEdit* box = f.SoftTextBox[std::size_t(column)];
        // The box text and the key colours are saved before typing, and the transcript and debug
        // line are cleared. The checks below then see only what this one entry caused.
        const QString shownBefore = box->text();
        const QList<qint32> coloursBefore = keyColours(f);
        rig.inst.clearTranscript();
        f.DebugTextBox->clear();

        rig.drive->type(column, typed);

        // The fake's transcript is compared whole, as text. Both the set command and any read back
        // that follows must match, in order.
        QCOMPARE(testsupport::wireText(rig.inst), wire);
        // A refused entry must put back the box's earlier text and must leave every key colour as
        // it was.
        if (wire.isEmpty()) {
            QCOMPARE(box->text(), shownBefore);
            QCOMPARE(keyColours(f), coloursBefore);
        } else {
            // An accepted entry keeps the typed text as written. The key in that column is
            // expected to read 255.
            QCOMPARE(box->text(), typed);
            QCOMPARE(platform::backColor(f.SoftKey[std::size_t(column)]), 255);
        }
        // QTRY_ keeps retrying until it passes or times out, so a note that arrives through the
        // event loop is still seen.
        if (!note.isEmpty())
            QTRY_COMPARE(f.DebugTextBox->toPlainText(), note + QStringLiteral(": \"") + typed + QLatin1Char('"'));
        else
            QTRY_VERIFY(!f.DebugTextBox->toPlainText().startsWith(QStringLiteral("Not understood"))
                        && !f.DebugTextBox->toPlainText().startsWith(QStringLiteral("Out of range")));
        // No row may open a message box. The panel must not be left in set mode, and the cursor
        // must be the arrow again.
        QVERIFY(rig.rec.boxes().isEmpty());
        QVERIFY(!f.panelInSetMode());
        QCOMPARE(f.cursor().shape(), Qt::ArrowCursor);
    }

    // The note is one short line, whatever was pasted.
    void longTextNotUnderstood()
    {
        // Box 3 of AMPT is the reference offset. The pasted text is 9 characters plus 60 x's, 69
        // in all. The note keeps the first 32 characters ("12 volts " and 23 x's), adds an
        // ellipsis, and closes the quote.
        Rig rig(QStringLiteral("C"), S::AMPT);
        ControllerForm& f = controllerForm();
        rig.inst.clearTranscript();
        rig.drive->type(3, QStringLiteral("12 volts ") + QString(60, QLatin1Char('x')));
        QCOMPARE(testsupport::wireText(rig.inst), QString());
        QTRY_COMPARE(f.DebugTextBox->toPlainText(),
                     QStringLiteral("Not understood as a value: \"12 volts ") + QString(23, QLatin1Char('x'))
                         + QChar(0x2026) + QLatin1Char('"'));
        QVERIFY(rig.rec.boxes().isEmpty());
    }

    // In distance-to-fault mode the marker position is a length; the readout
    // writes 1000 m and more in km.
    void distanceMarkerPosition_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("wire");
        // In distance-to-fault mode the marker position goes out in metres: 1.5 km becomes 1500,
        // 500 mm becomes .5 and 125 cm becomes 1.25. A bare number is taken as metres. Minutes are
        // refused.
        QTest::newRow("km") << "1.5 km" << "set|MARK1,1500|GET|MARK1";
        QTest::newRow("m") << "12 m" << "set|MARK1,12|GET|MARK1";
        QTest::newRow("m attached") << "12.5m" << "set|MARK1,12.5|GET|MARK1";
        QTest::newRow("no unit") << "30" << "set|MARK1,30|GET|MARK1";
        QTest::newRow("mm") << "500 mm" << "set|MARK1,.5|GET|MARK1";
        QTest::newRow("cm") << "125 cm" << "set|MARK1,1.25|GET|MARK1";
        QTest::newRow("minutes") << "1 min" << "";
        QTest::newRow("abc") << "abc" << "";
    }

    void distanceMarkerPosition()
    {
        QFETCH(QString, typed);
        QFETCH(QString, wire);
        Rig rig(QStringLiteral("C"), S::DISTFAULT);
        ControllerForm& f = controllerForm();
        // This confirms the mode key set distance-to-fault mode before the marker hard key opens
        // the marker menu inside that mode.
        QCOMPARE(f.InstrumentMode, qint16(S::DISTTOFAULTMEASURE));
        rig.drive->open(S::Marker);
        QCOMPARE(f.State, qint16(S::Marker));
        rig.inst.clearTranscript();

        rig.drive->type(0, typed);

        QCOMPARE(testsupport::wireText(rig.inst), wire);
        QVERIFY(rig.rec.boxes().isEmpty());
    }

    // In zero span the marker stands at a time, and the readout writes it in
    // seconds: the box takes seconds, and no frequency.
    void markerPositionInZeroSpan_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("wire");
        // In zero span the marker position goes out in seconds: 12 ms becomes .012. An upper-case
        // S is taken, but "MS" and a frequency are not.
        QTest::newRow("ms") << "12 ms" << "set|MARK1,.012|GET|MARK1";
        QTest::newRow("S") << "2 S" << "set|MARK1,2|GET|MARK1";
        QTest::newRow("bare") << "0.5" << "set|MARK1,.5|GET|MARK1";
        QTest::newRow("kHz") << "1 kHz" << "";
        QTest::newRow("MS") << "5 MS" << "";
    }

    void markerPositionInZeroSpan()
    {
        QFETCH(QString, typed);
        QFETCH(QString, wire);
        Rig rig(QStringLiteral("C"), S::Marker);
        ControllerForm& f = controllerForm();
        // The span is set to zero in both the record and the fake after the marker menu has
        // already filled. The expected results show that the box's unit follows the span at the
        // moment of entry, not the span at the time of the fill.
        KVX3Variables::Settings.Span = 0;
        rig.inst.setValue("SPAN", "0");
        rig.inst.clearTranscript();

        rig.drive->type(0, typed);

        QCOMPARE(testsupport::wireText(rig.inst), wire);
        // Every refused row here must carry the "not understood" note.
        if (wire.isEmpty())
            QTRY_COMPARE(f.DebugTextBox->toPlainText(),
                         QStringLiteral("Not understood as a value: \"") + typed + QLatin1Char('"'));
        QVERIFY(rig.rec.boxes().isEmpty());
    }

    // What a soft key or the menu's fill writes into a box, entered
    // unchanged, sends the value shown.
    void shownTextEnteredUnchanged_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("menu");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("softKey");  // false: the menu's fill wrote the box
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("wire");
        auto row = [](const char* name, const char* locale, qint16 menu, int column, bool key, const char* shown,
                      const char* wire) {
            QTest::newRow(name) << QString::fromLatin1(locale) << int(menu) << column << key << QString::fromUtf8(shown)
                                << QString::fromLatin1(wire);
        };
        // In the key rows, the driver clicks the soft key first, and the key writes the box. For
        // example, the ref level key writes "-50 dBm". In the fill rows, the box shows the
        // presets' values.
        row("ref level key", "C", S::AMPT, 0, true, "-50 dBm", "set|REFLVL,-50");
        row("ref level fill", "C", S::AMPT, 0, false, "-30 dBm", "set|REFLVL,-30");
        row("ref offset key", "C", S::AMPT, 3, true, "0 dB", "set|REFLVLOFFS,0");
        row("centre key", "C", S::Freq, 0, true, "1.5 GHz", "set|FREQ,1500000000|GET|SPAN");
        row("span key de_DE", "de_DE", S::Freq, 1, true, "1 GHz", "set|SPAN,1000000000");
        // The stop fill shows the centre plus half the span: 1.5 GHz + 0.5 GHz = 2 GHz. Entering
        // it unchanged sends that same span and centre, each with a blank after the comma.
        row("stop fill de_DE", "de_DE", S::Freq, 3, false, "2 GHz", "set|SPAN, 1000000000|set|FREQ, 1500000000");
        row("sweep time fill", "C", S::SWEEP, 0, false, "100 ms", "set|SWPTIME,.1");
        // The marker key writes the position and level separated by "; ", while the fill copies
        // the label's text. In both cases only the position, 1500000000, goes out.
        row("marker key", "C", S::Marker, 0, true, "1.5 GHz; -20.5 dBm", "set|MARK1,1500000000|GET|MARK1");
        row("marker fill", "C", S::Marker, 0, false, "1.5 GHz -20.5 dBm", "set|MARK1,1500000000|GET|MARK1");
        row("tdma time fill", "C", S::TDMA, 2, false, "2 s", "set|MEASTIME,2");
        row("occbw key", "C", S::OCCBW, 2, true, "5 MHz", "set|OBWCHBW,5000000");
        row("cable length fill", "C", S::DISTFAULT, 1, false, "12 m", "set|CABLELEN,12");
        // The cable length key writes "12" with no unit, and it still sends 12.
        row("cable length key", "C", S::DISTFAULT, 1, true, "12", "set|CABLELEN,12");
        // Read-only: Enter sends the level that the box shows.
        row("tracking level key", "C", S::TRACKINGGEN, 4, true, "-10", "set|TGLVL,-10");
    }

    void shownTextEnteredUnchanged()
    {
        QFETCH(QString, locale);
        QFETCH(int, menu);
        QFETCH(int, column);
        QFETCH(bool, softKey);
        QFETCH(QString, shown);
        QFETCH(QString, wire);
        Rig rig(locale, qint16(menu));
        if (softKey)
            rig.drive->softKey(column);
        QLineEdit* box = controllerForm().SoftTextBox[std::size_t(column)];
        // The shown text is checked first, so the row proves which text was entered unchanged.
        QCOMPARE(box->text(), shown);
        rig.inst.clearTranscript();

        enterUnchanged(box);

        QCOMPARE(testsupport::wireText(rig.inst), wire);
        QVERIFY(rig.rec.boxes().isEmpty());
    }

    // A box's text whose unit is no longer the box's: the trigger source
    // turns box 4 from level (%) to delay (s) and back, the level unit turns
    // the reference level's unit. The text left there sends nothing when
    // entered again, unchanged or typed anew; a bare number is read in the
    // box's new unit.
    void textLeftInAnotherUnit_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("menu");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("pickList");
        QTest::addColumn<int>("entryBefore");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("wireBefore");
        QTest::addColumn<int>("entryAfter");
        QTest::addColumn<QString>("how");  // "cursor" (unchanged) or "typed"
        QTest::addColumn<QString>("wireAfter");  // empty: nothing, and the note
        // One unit change: the list and its entry before, the text typed and what it sent, then
        // the entry picked after and what re-entering sends. An empty wireAfter means nothing goes
        // out.
        struct Change {
            const char* name;
            const char* locale;
            qint16 menu;
            int column;
            int list;
            int before;
            const char* typed;
            const char* wireBefore;
            int after;
            const char* wireAfter;
        };
        // Only a bare number survives a change of unit. "5" goes out first as TRIGLVL and then as
        // TRIGDEL. "-20" goes out as REFLVL under both dBm and dBmV. Every text that carries a
        // unit is refused after the change.
        const Change changes[] = {
            {"level 50 % to delay", "C", S::SWEEP, 4, 3, 1, "50 %", "set|TRIGLVL,50", 0, ""},
            {"level 50 % to delay de_DE", "de_DE", S::SWEEP, 4, 3, 1, "50 %", "set|TRIGLVL,50", 0, ""},
            {"delay 2 s to level", "C", S::SWEEP, 4, 3, 0, "2 s", "set|TRIGDEL,2", 1, ""},
            {"delay 20 ms to level", "C", S::SWEEP, 4, 3, 0, "20 ms", "set|TRIGDEL,.02", 1, ""},
            {"level bare 5 to delay", "C", S::SWEEP, 4, 3, 1, "5", "set|TRIGLVL,5", 0, "set|TRIGDEL,5"},
            {"unit V 100 mV to dBm", "C", S::AMPT, 0, 2, 6, "100 mV", "set|REFLVL,.1", 0, ""},
            {"unit V 100 mV to dBm de_DE", "de_DE", S::AMPT, 0, 2, 6, "100 mV", "set|REFLVL,.1", 0, ""},
            {"unit dBm -20 dBm to dBmV", "C", S::AMPT, 0, 2, 0, "-20 dBm", "set|REFLVL,-20", 1, ""},
            {"unit dBmV -5 dBmV to dBm", "C", S::AMPT, 0, 2, 1, "-5 dBmV", "set|REFLVL,-5", 0, ""},
            {"unit W 1 mW to V", "C", S::AMPT, 0, 2, 7, "1 mW", "set|REFLVL,.001", 6, ""},
            {"unit dBm bare -20 to dBmV", "C", S::AMPT, 0, 2, 0, "-20", "set|REFLVL,-20", 1, "set|REFLVL,-20"},
        };
        // Each change becomes two rows, named "<name>, cursor" and "<name>, typed". Each is
        // re-entered in the way its suffix says.
        for (const Change& c : changes) {
            for (const char* how : {"cursor", "typed"}) {
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(c.name), QLatin1String(how))))
                    << QString::fromLatin1(c.locale) << int(c.menu) << c.column << c.list << c.before
                    << QString::fromUtf8(c.typed) << QString::fromLatin1(c.wireBefore) << c.after
                    << QString::fromLatin1(how) << QString::fromLatin1(c.wireAfter);
            }
        }
    }

    void textLeftInAnotherUnit()
    {
        QFETCH(QString, locale);
        QFETCH(int, menu);
        QFETCH(int, column);
        QFETCH(int, pickList);
        QFETCH(int, entryBefore);
        QFETCH(QString, typed);
        QFETCH(QString, wireBefore);
        QFETCH(int, entryAfter);
        QFETCH(QString, how);
        QFETCH(QString, wireAfter);
        Rig rig(locale, qint16(menu));
        ControllerForm& f = controllerForm();
        QLineEdit* box = f.SoftTextBox[std::size_t(column)];
        // The order matters: pick the first entry, type and check what went out, then pick the
        // second entry. The second pick leaves the typed text in the box, and that stale text is
        // what the test re-enters.
        rig.drive->pick(pickList, entryBefore);
        rig.inst.clearTranscript();
        rig.drive->type(column, typed);
        QCOMPARE(testsupport::wireText(rig.inst), wireBefore);
        rig.drive->pick(pickList, entryAfter);
        QCOMPARE(box->text(), typed);
        rig.inst.clearTranscript();
        f.DebugTextBox->clear();

        if (how == QLatin1String("typed"))
            rig.drive->type(column, typed);
        else
            enterUnchanged(box);

        // Whether accepted or refused, the box ends with the same text. A refused row must also
        // carry the note.
        QCOMPARE(testsupport::wireText(rig.inst), wireAfter);
        QCOMPARE(box->text(), typed);
        if (wireAfter.isEmpty())
            QTRY_COMPARE(f.DebugTextBox->toPlainText(),
                         QStringLiteral("Not understood as a value: \"") + typed + QLatin1Char('"'));
        QVERIFY(rig.rec.boxes().isEmpty());
        QVERIFY(!f.panelInSetMode());
    }

    // The AMPT menu's fill writes the reference level in the level unit, as
    // its soft key does: entered unchanged it sends the level it shows, a
    // level typed in that unit goes out, one in dBm is refused.
    void refLevelFilledInTheLevelUnit_data()
    {
        QTest::addColumn<QString>("locale");
        // The level unit is an index. The row names tie 0 to dBm, 1 to dBmV, 2 to dBµV, 3 to
        // dBµV/m, 5 to dB, 6 to V and 7 to W.
        QTest::addColumn<double>("levelUnit");
        QTest::addColumn<double>("level");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("wire");
        QTest::addColumn<QString>("typedInUnit");
        QTest::addColumn<QString>("typedWire");
        auto row = [](const char* name, const char* locale, double unit, double level, const char* shown,
                      const char* wire, const char* typed, const char* typedWire) {
            QTest::newRow(name) << QString::fromLatin1(locale) << unit << level << QString::fromUtf8(shown)
                                << QString::fromLatin1(wire) << QString::fromUtf8(typed)
                                << QString::fromLatin1(typedWire);
        };
        row("dBm", "C", 0, -30, "-30 dBm", "set|REFLVL,-30", "-25 dBm", "set|REFLVL,-25");
        row("dBmV", "C", 1, -8, "-8 dBmV", "set|REFLVL,-8", "-9 dBmV", "set|REFLVL,-9");
        row("dBµV", "C", 2, 40, "40 dBµV", "set|REFLVL,40", "45 dBuV", "set|REFLVL,45");
        row("dBµV/m", "en_US", 3, 60.5, "60.5 dBµV/m", "set|REFLVL,60.5", "61 dBµV/m", "set|REFLVL,61");
        row("dB", "C", 5, 3, "3 dB", "set|REFLVL,3", "4 dB", "set|REFLVL,4");
        row("V", "C", 6, 0.1, "100 mV", "set|REFLVL,.1", "200 mV", "set|REFLVL,.2");
        row("V de_DE", "de_DE", 6, 0.25, "250 mV", "set|REFLVL,.25", "0,5 V", "set|REFLVL,.5");
        row("W", "C", 7, 0.001, "1 mW", "set|REFLVL,.001", "2 mW", "set|REFLVL,.002");
    }

    void refLevelFilledInTheLevelUnit()
    {
        QFETCH(QString, locale);
        QFETCH(double, levelUnit);
        QFETCH(double, level);
        QFETCH(QString, shown);
        QFETCH(QString, wire);
        QFETCH(QString, typedInUnit);
        QFETCH(QString, typedWire);
        // The Rig opens the Freq menu first. The unit and level are then set after presets ran,
        // and only then does AMPT open, so its fill writes them. For example, unit 6 with level
        // 0.1 shows "100 mV".
        Rig rig(locale, S::Freq);
        ControllerForm& f = controllerForm();
        KVX3Variables::Settings.LevelUnit = levelUnit;
        KVX3Variables::Settings.ReferenceLevel = level;
        rig.drive->open(S::AMPT);
        QLineEdit* box = f.SoftTextBox[0];
        QCOMPARE(box->text(), shown);
        rig.inst.clearTranscript();

        enterUnchanged(box);
        QCOMPARE(testsupport::wireText(rig.inst), wire);

        // A level in dBm is another unit's, unless the unit is dBm.
        rig.inst.clearTranscript();
        f.DebugTextBox->clear();
        rig.drive->type(0, QStringLiteral("-9 dBm"));
        // "-9 dBm" is accepted only when the unit index is 0, which is dBm. In any other unit it
        // is refused, and the box shows its fill again.
        if (levelUnit == 0) {
            QCOMPARE(testsupport::wireText(rig.inst), QStringLiteral("set|REFLVL,-9"));
        } else {
            QCOMPARE(testsupport::wireText(rig.inst), QString());
            QCOMPARE(box->text(), shown);
            QTRY_COMPARE(f.DebugTextBox->toPlainText(), QStringLiteral("Not understood as a value: \"-9 dBm\""));
        }
        rig.inst.clearTranscript();
        // A level typed in the row's own unit goes out in that unit's terms. For example, "0,5 V"
        // in de_DE becomes .5.
        rig.drive->type(0, typedInUnit);
        QCOMPARE(testsupport::wireText(rig.inst), typedWire);
        QVERIFY(rig.rec.boxes().isEmpty());
    }

    // A new level unit: the instrument's reference level is read back in
    // it, and the menu's next fill shows that level in the new unit. The
    // box keeps the old text meanwhile, which entered again sends nothing.
    void levelUnitPickedThenFilledAgain()
    {
        Rig rig(QStringLiteral("C"), S::AMPT);
        ControllerForm& f = controllerForm();
        QLineEdit* box = f.SoftTextBox[0];
        QCOMPARE(box->text(), QStringLiteral("-30 dBm"));
        // The fake's REFLVL is set before the pick, so the read back that follows the unit change
        // returns 7.07e-3.
        rig.inst.setValue("REFLVL", "7.07e-3");
        rig.inst.clearTranscript();

        // Entry 6 of list 2 sends UNIT,6 and reads REFLVL back, but the box keeps "-30 dBm". That
        // text is no longer in the box's unit, so entering it sends nothing.
        rig.drive->pick(2, 6);
        QCOMPARE(testsupport::wireText(rig.inst), QStringLiteral("set|UNIT,6|GET|REFLVL"));
        QCOMPARE(box->text(), QStringLiteral("-30 dBm"));
        rig.inst.clearTranscript();
        enterUnchanged(box);
        QCOMPARE(testsupport::wireText(rig.inst), QString());

        // The fill happens only when a menu opens. Leaving for Freq and coming back to AMPT makes
        // the box show the read-back level, 7.07e-3 V, which appears as "7.07 mV" and goes out as
        // .00707.
        rig.drive->open(S::Freq);
        rig.drive->open(S::AMPT);
        QCOMPARE(box->text(), QStringLiteral("7.07 mV"));
        rig.inst.clearTranscript();
        enterUnchanged(box);
        QCOMPARE(testsupport::wireText(rig.inst), QStringLiteral("set|REFLVL,.00707"));
        QVERIFY(rig.rec.boxes().isEmpty());
    }

    // Enter on a box the user emptied, or left with blanks only, sends
    // nothing and says nothing: the box shows its text from before the edit
    // again, and the next text typed replaces it.
    void enterOnAnEmptiedBox_data()
    {
        QTest::addColumn<int>("menu");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("nextWire");
        auto row = [](const char* name, qint16 menu, int column, const char* how, const char* next,
                      const char* nextWire) {
            QTest::newRow(name) << int(menu) << column << QString::fromLatin1(how) << QString::fromLatin1(next)
                                << QString::fromLatin1(nextWire);
        };
        row("centre, select all and erase", S::Freq, 0, "erase", "10 MHz", "set|FREQ,10000000|GET|SPAN");
        row("ref offset, click and Enter", S::AMPT, 3, "click", "2 dB", "set|REFLVLOFFS,2");
        row("sweep time, blanks", S::SWEEP, 0, "blanks", "20 ms", "set|SWPTIME,.02");
        row("cable length, backspaces", S::DISTFAULT, 1, "backspaces", "15 m", "set|CABLELEN,15");
        row("span, click and Enter", S::SPAN, 0, "click", "1 MHz", "set|SPAN,1000000");
    }

    void enterOnAnEmptiedBox()
    {
        QFETCH(int, menu);
        QFETCH(int, column);
        QFETCH(QString, how);
        QFETCH(QString, next);
        QFETCH(QString, nextWire);
        Rig rig(QStringLiteral("C"), qint16(menu));
        ControllerForm& f = controllerForm();
        QLineEdit* box = f.SoftTextBox[std::size_t(column)];
        const QString shownBefore = box->text();
        QVERIFY(!shownBefore.isEmpty());
        rig.inst.clearTranscript();
        f.DebugTextBox->clear();

        // A click puts the focus in the box. For "click", Return follows at once and the text is
        // not checked first. The other ways clear the text and are then checked to leave only
        // blanks or nothing.
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        if (how == QLatin1String("erase")) {
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(box, Qt::Key_Backspace);
        } else if (how == QLatin1String("blanks")) {
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, QStringLiteral("   "));
        } else if (how == QLatin1String("backspaces")) {
            QTest::keyClick(box, Qt::Key_End);
            // One backspace for each character shown, starting from the end, removes the whole
            // text.
            for (qsizetype i = 0; i < shownBefore.size(); ++i)
                QTest::keyClick(box, Qt::Key_Backspace);
        }
        if (how != QLatin1String("click"))
            QCOMPARE(box->text().trimmed(), QString());
        QTest::keyClick(box, Qt::Key_Return);

        // Enter on an emptied box sends nothing, shows no note, opens no message box, and puts
        // back the text from before the edit.
        QCOMPARE(testsupport::wireText(rig.inst), QString());
        QCOMPARE(box->text(), shownBefore);
        QVERIFY(!f.DebugTextBox->toPlainText().startsWith(QStringLiteral("Not understood")));
        QVERIFY(rig.rec.boxes().isEmpty());
        QVERIFY(!f.panelInSetMode());

        // The next typed text replaces the restored one and is sent as usual, e.g. "15 m" goes out
        // as CABLELEN,15.
        rig.drive->type(column, next);
        QCOMPARE(testsupport::wireText(rig.inst), nextWire);
        QCOMPARE(box->text(), next);
        QVERIFY(rig.rec.boxes().isEmpty());
    }

    // A box that a menu's layout emptied gives back its empty text, not what
    // it showed in an earlier menu.
    void refusedTextInABoxTheLayoutEmptied()
    {
        Rig rig(QStringLiteral("C"), S::Freq);
        ControllerForm& f = controllerForm();
        QLineEdit* box = f.SoftTextBox[4];
        // In the Freq menu, box 4 (the offset) shows "0 Hz". A refused entry puts that text back.
        QCOMPARE(box->text(), QStringLiteral("0 Hz"));
        rig.drive->type(4, QStringLiteral("abc"));
        QCOMPARE(box->text(), QStringLiteral("0 Hz"));
        // In the sweep menu, picking trigger source 1 lays out box 4 empty. A refused entry then
        // restores that empty text, not the "0 Hz" from the Freq menu.
        rig.drive->open(S::SWEEP);
        rig.drive->pick(3, 1);
        QCOMPARE(box->text(), QString());
        rig.inst.clearTranscript();

        rig.drive->type(4, QStringLiteral("abc"));

        QCOMPARE(testsupport::wireText(rig.inst), QString());
        QCOMPARE(box->text(), QString());
        QVERIFY(rig.rec.boxes().isEmpty());
    }

    // The text restored is the one the box showed when the edit began, also
    // after an earlier Enter in the same box.
    void restoredTextIsTheLastEntered()
    {
        Rig rig(QStringLiteral("C"), S::AMPT);
        rig.inst.clearTranscript();
        // "2 dB" is accepted and "x" is refused. The box then shows "2 dB", the last accepted
        // text, rather than the "0 dB" it showed from the preset.
        rig.drive->type(3, QStringLiteral("2 dB"));
        rig.drive->type(3, QStringLiteral("x"));
        QCOMPARE(testsupport::wireText(rig.inst), QStringLiteral("set|REFLVLOFFS,2"));
        QLineEdit* box = controllerForm().SoftTextBox[3];
        QCOMPARE(box->text(), QStringLiteral("2 dB"));
        // Edited with the cursor keys first, the box comes back whole.
        QTest::keyClick(box, Qt::Key_Left);
        QTest::keyClicks(box, QStringLiteral("zz"));
        box->setCursorPosition(0);
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClick(box, Qt::Key_Return);
        // The transcript has not been cleared since the start. It still holds only the first set,
        // so neither refused entry sent anything.
        QCOMPARE(testsupport::wireText(rig.inst), QStringLiteral("set|REFLVLOFFS,2"));
        QCOMPARE(box->text(), QStringLiteral("2 dB"));
        QVERIFY(rig.rec.boxes().isEmpty());
    }
};

// QTEST_MAIN creates the application and runs the slots. Including the .moc file is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestTypedValues)
#include "tst_typedvalues.moc"
