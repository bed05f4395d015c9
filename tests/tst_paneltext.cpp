// The parameter menus' texts without a window: value labels, the reference
// level's unit, and the read-back of a value box in both locales.
#include "link/common/Numeric.h"
#include "menus/PanelText.h"
#include "tests/support/localerows.h"

#include <QLocale>
#include <QTest>

using PanelText::Labels;

// Each private slot is a Qt Test function, and each slot ending in _data builds the table of rows
// that drives the slot of the same name without the suffix; the parsing tests change the
// process-wide default locale, so the slots rely on cleanup to put it back.
class TestPanelText : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls cleanup after each test function; resetting to the C locale keeps a de_DE
    // default set by readBack, typedForms or readBackLocaleForms from changing how a later test's
    // text is written or read.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void labels_data()
    {
        QTest::addColumn<int>("table");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("label");  // "-": none
        // A label is the table's text, a blank, then the index in parentheses after a blank, so
        // index 0 reads "( 0)" and index 10 reads "( 10)" with the same single blank.
        QTest::newRow("range 0") << int(Labels::Range) << 0.0 << "10dB/DIV ( 0)";
        QTest::newRow("range 7 comma") << int(Labels::Range) << 7.0 << "VSWR 1-1,5 ( 7)";
        QTest::newRow("range 8") << int(Labels::Range) << 8.0 << "VSWR 1-1,1 ( 8)";
        // An index one past the table's end, a negative index and a fractional index all give no
        // label rather than a neighbouring entry.
        QTest::newRow("range 9") << int(Labels::Range) << 9.0 << "-";
        QTest::newRow("range -1") << int(Labels::Range) << -1.0 << "-";
        QTest::newRow("range 2.5") << int(Labels::Range) << 2.5 << "-";
        QTest::newRow("unit mu") << int(Labels::Unit) << 2.0 << "dBmuV ( 2)";
        QTest::newRow("unit 8") << int(Labels::Unit) << 8.0 << "V/m ( 8)";
        QTest::newRow("rf input") << int(Labels::RFInput) << 1.0 << "75 Ohm ( 1)";
        QTest::newRow("rf input 2") << int(Labels::RFInput) << 2.0 << "-";
        QTest::newRow("rbw 3") << int(Labels::RBW) << 3.0 << "1 kHz ( 3)";
        QTest::newRow("rbw 10") << int(Labels::RBW) << 10.0 << "200 kHz ( 10)";
        QTest::newRow("rbw 11") << int(Labels::RBW) << 11.0 << "-";
        QTest::newRow("vbw 0") << int(Labels::VBW) << 0.0 << "Auto ( 0)";
        // The expected text follows the table's entry exactly as it stands, so this row checks
        // that the label is copied and not rewritten.
        QTest::newRow("vbw 12 as written") << int(Labels::VBW) << 12.0 << "3 MkHz ( 12)";
        QTest::newRow("trigger 1") << int(Labels::TriggerSource) << 1.0 << "Video ( 1)";
        QTest::newRow("trigger 4") << int(Labels::TriggerSource) << 4.0 << "-";
        QTest::newRow("trace mode 2") << int(Labels::TraceMode) << 2.0 << "Max Hold ( 2)";
        QTest::newRow("detector 4") << int(Labels::TraceDetector) << 4.0 << "RMS ( 4)";
        QTest::newRow("detector 5") << int(Labels::TraceDetector) << 5.0 << "-";
    }

    void labels()
    {
        QFETCH(int, table);
        QFETCH(double, value);
        QFETCH(QString, label);
        // labelFor returns an empty optional for an index with no entry; value_or turns that into
        // the row's "-" marker so one comparison covers both outcomes.
        const std::optional<QString> got = PanelText::labelFor(Labels(table), value);
        QCOMPARE(got.value_or(QStringLiteral("-")), label);
    }

    void levelUnits()
    {
        // The micro sign is built from its code point, so the expected strings do not depend on
        // how this source file is encoded.
        const QString micro(QChar(0x00B5));
        // The list's position is the unit index, so index 2 must give dB followed by the micro
        // sign and V.
        const QStringList want{"dBm", "dBmV", "dB" + micro + "V", "dB" + micro + "V/m", "dB" + micro + "A/m", "dB",
                               "V",   "W"};
        for (int i = 0; i < want.size(); ++i)
            QCOMPARE(PanelText::levelUnitText(i), want[i]);
        // Every index outside 0 to 7 falls back to dBm, the text for index 0.
        QCOMPARE(PanelText::levelUnitText(8), QStringLiteral("dBm"));
        QCOMPARE(PanelText::levelUnitText(-1), QStringLiteral("dBm"));
        // The index is passed as a fractional number: 1.5 does not round down to index 1's dBmV
        // but falls back to dBm like any other index that is not an exact table entry.
        QCOMPARE(PanelText::levelUnitText(1.5), QStringLiteral("dBm"));
    }

    // What a box shows reads back as the number it was written from, in the
    // locale it was written in, both as shown and as typed: a value with a
    // unit but no prefix keeps its number.
    void readBack_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("unit");
        // Each call names the case and gives the value and unit that readBack writes out and then
        // reads back in the row's locale.
        testsupport::rowInBothLocales("1.5 GHz", 1.5e9, QStringLiteral("Hz"));
        testsupport::rowInBothLocales("-20 dBm", -20.0, QStringLiteral("dBm"));
        testsupport::rowInBothLocales("100 mV", 0.1, QStringLiteral("V"));
        testsupport::rowInBothLocales("3 dB", 3.0, QStringLiteral("dB"));
        testsupport::rowInBothLocales("100 Hz", 100.0, QStringLiteral("Hz"));
        testsupport::rowInBothLocales("50 ms", 0.05, QStringLiteral("s"));
        testsupport::rowInBothLocales("2 s", 2.0, QStringLiteral("s"));
        testsupport::rowInBothLocales("40 %", 40.0, QStringLiteral("%"));
        testsupport::rowInBothLocales("-12.5 %", -12.5, QStringLiteral("%"));
        // An empty unit stands for a box that shows a bare number such as a table index.
        testsupport::rowInBothLocales("index 7", 7.0, QString());
        testsupport::rowInBothLocales("0 Hz", 0.0, QStringLiteral("Hz"));
        testsupport::rowInBothLocales("92.6 MHz", 92.6e6, QStringLiteral("Hz"));
        testsupport::rowInBothLocales("3 THz unscaled", 3e12, QStringLiteral("Hz"));
        testsupport::rowInBothLocales("2 pW", 2e-12, QStringLiteral("W"));
        testsupport::rowInBothLocales("5 uV", 5e-6, QStringLiteral("V"));
        // Here m is the unit itself, so "12 m" must read back as 12 and not as 12 milli, 0.012.
        testsupport::rowInBothLocales("12 m", 12.0, QStringLiteral("m"));
        testsupport::rowInBothLocales("500 mm", 0.5, QStringLiteral("m"));
        testsupport::rowInBothLocales("1.5 km", 1500.0, QStringLiteral("m"));
    }

    void readBack()
    {
        QFETCH(QString, locale);
        QFETCH(double, value);
        QFETCH(QString, unit);
        // The row's locale becomes the default, which both the formatter and the two parsers then
        // use.
        QLocale::setDefault(QLocale(locale));
        // This produces the text the box would show for the value, with the unit's prefix chosen
        // by the formatter.
        const QString shown = Numeric::FormatValueWithUnit(value, unit, QString(), true, false, 0);
        const std::optional<double> back = PanelText::numberShown(shown, unit);
        // The shown text is printed on failure, so a locale whose output cannot be parsed can be
        // seen in the test log.
        QVERIFY2(back.has_value(), qPrintable(shown));
        QCOMPARE(*back, value);
        // Typed input must accept anything the box shows and give the same result, empty or not.
        QCOMPARE(PanelText::numberTyped(shown, unit), back);
        // Every shown text must also count as written in its own unit.
        QVERIFY(PanelText::writtenIn(shown, unit));
    }

    // Whether a box's text is written in the box's unit: the unit, with or
    // without a prefix, in its own letter case, after the number; the
    // marker's level after it does not count.
    void writtenIn_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<bool>("written");
        // Each row's name is the text and the unit, for example "50 % in %", so a failing row
        // names its input.
        auto row = [](const char* text, const char* unit, bool written) {
            QTest::newRow(qPrintable(QStringLiteral("%1 in %2").arg(QString::fromUtf8(text), QLatin1String(unit))))
                << QString::fromUtf8(text) << QString::fromLatin1(unit) << written;
        };
        row("1.5 GHz", "Hz", true);
        // A marker's level after the value, with or without a semicolon, is ignored; only the
        // first unit is checked.
        row("1.5 GHz; -20.5 dBm", "Hz", true);
        row("1.5 GHz -20.5 dBm", "Hz", true);
        row("12 ms; -20.5 dBm", "s", true);
        // "ms" is a prefixed second, so it is not written in Hz.
        row("12 ms; -20.5 dBm", "Hz", false);
        // A box with no unit accepts a bare number with blanks around it but rejects any unit at
        // all.
        row(" -10", "", true);
        row("-10 dBm", "", false);
        row("50 %", "%", true);
        row("50 %", "s", false);
        row("2 s", "%", false);
        row("100 mV", "V", true);
        row("100 mV", "dBm", false);
        // A prefix may stand before dBm, so "mdBm" counts as written in dBm.
        row("100 mdBm", "dBm", true);
        // dB, dBm and dBmV are distinct units: none of them matches another just because one
        // begins with the other.
        row("-5 dBm", "dB", false);
        row("-5 dB", "dBm", false);
        row("-8 dBmV", "dBm", false);
        row("-8 dBm", "dBmV", false);
        row("12 m", "m", true);
        row("500 mm", "m", true);
        // Unlike numberTyped, which reads "3 khz" as 3000, writtenIn requires the unit in its own
        // letter case.
        row("1 MHZ", "Hz", false);
        row("1 khz", "Hz", false);
    }

    void writtenIn()
    {
        QFETCH(QString, text);
        QFETCH(QString, unit);
        QFETCH(bool, written);
        QCOMPARE(PanelText::writtenIn(text, unit), written);
    }

    // Typed forms: a number in the user's locale, blanks or none, a prefix
    // letter, the box's own unit in any letter case; a prefix only before
    // the unit or the end; milli and mega only before the unit in its own
    // case; grouping marks only between groups of three digits; nothing for
    // anything else, a unit of another box included.
    void typedForms_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("value");  // NaN: nothing
        // A double column cannot hold an empty optional, so NaN marks the rows that must give no
        // value.
        const double none = qQNaN();
        auto row = [](const char* name, const char* locale, const char* text, const char* unit, double value) {
            QTest::newRow(name) << QString::fromLatin1(locale) << QString::fromUtf8(text) << QString::fromUtf8(unit)
                                << value;
        };
        row("level with unit", "C", "-20 dBm", "dBm", -20);
        row("offset in dB", "C", "3 dB", "dB", 3);
        row("megahertz", "C", "10 MHz", "Hz", 1e7);
        row("de_DE comma", "de_DE", "1,5 GHz", "Hz", 1.5e9);
        row("two blanks", "C", "1.5  GHz", "Hz", 1.5e9);
        row("outer blanks", "C", " 7 ", "", 7);
        row("prefix attached", "C", "1.5G", "Hz", 1.5e9);
        row("prefix attached, no unit", "C", "1.5G", "", 1.5e9);
        row("prefix and unit attached", "C", "10MHz", "Hz", 1e7);
        row("milli attached", "C", "12.5m", "s", 0.0125);
        row("micro as u", "C", "500 us", "s", 500e-6);
        row("micro sign", "C", "3 \u00B5s", "s", 3e-6);
        // Upper-case K is accepted as kilo, so "2 K" is 2 × 1000 = 2000.
        row("kilo as K", "C", "2 K", "", 2000);
        row("plus sign", "C", "+3 dB", "dB", 3);
        row("point first", "C", ".5 s", "s", 0.5);
        row("comma first de_DE", "de_DE", ",5 s", "s", 0.5);
        row("exponent", "C", "1e3", "", 1000);
        // The exponent is applied before the prefix: 1E-3 is 0.001, and k multiplies by 1000,
        // giving 1.
        row("exponent and prefix", "C", "1E-3k", "", 1);
        row("exponent without digits", "C", "1E", "", none);
        // The unit written against the number.
        row("dBm attached", "C", "-10dBm", "dBm", -10);
        row("dB attached", "C", "-2.5dB", "dB", -2.5);
        row("seconds attached", "C", "10s", "s", 10);
        row("percent attached", "C", "50%", "%", 50);
        row("percent with blank", "C", "50 %", "%", 50);
        row("hertz attached", "C", "100Hz", "Hz", 100);
        // A typed u stands for the micro sign in the unit as well as in a prefix.
        row("dBuV typed with u", "C", "-10 dBuV/m", "dB\u00B5V/m", -10);
        row("dBµV", "C", "40dB\u00B5V", "dB\u00B5V", 40);
        row("volts", "C", "2 mV", "V", 0.002);
        // Before the unit in its own case, upper-case M is mega and lower-case m is milli: "2 MV"
        // is 2e6 while "2 mV" is 0.002.
        row("megavolts", "C", "2 MV", "V", 2e6);
        row("watts", "C", "5W", "W", 5);
        row("milliwatts", "C", "5 mW", "W", 0.005);
        row("box's own unit", "C", "3 Ohm", "Ohm", 3);
        row("box's own unit with prefix", "C", "3 kOhm", "Ohm", 3000);
        // A unit of another box: no value is converted.
        row("hertz in a level box", "C", "2 GHz", "dBm", none);
        row("hertz in a time box", "C", "2 GHz", "s", none);
        row("hertz in a length box", "C", "2 GHz", "m", none);
        row("dBmV in a dBm box", "C", "-5 dBmV", "dBm", none);
        row("dBm in a dB box", "C", "-5 dBm", "dB", none);
        row("dB in a dBm box", "C", "-5 dB", "dBm", none);
        row("dBmV in a hertz box", "C", "-5 dBmV", "Hz", none);
        row("percent in a hertz box", "C", "40 %", "Hz", none);
        row("seconds in a hertz box", "C", "10 s", "Hz", none);
        row("dB in a hertz box", "C", "-0.5dB", "Hz", none);
        row("volts in a dBm box", "C", "1 V", "dBm", none);
        // A box with no unit rejects any unit, even a prefixed one.
        row("unit in a bare box", "C", "10 Hz", "", none);
        row("prefix and unit in a bare box", "C", "10 kHz", "", none);
        // The unit in any letter case; milli and mega only before it in its
        // own case.
        row("khz", "C", "3 khz", "Hz", 3000);
        row("KHZ", "C", "3 KHZ", "Hz", 3000);
        row("GHZ", "C", "1 GHZ", "Hz", 1e9);
        row("gHz", "C", "1 gHz", "Hz", 1e9);
        row("hz alone", "C", "100 hz", "Hz", 100);
        row("DBM", "C", "-10 DBM", "dBm", -10);
        row("dbm", "C", "-10dbm", "dBm", -10);
        row("DB", "C", "3 DB", "dB", 3);
        row("S", "C", "10 S", "s", 10);
        row("DBUV", "C", "40 DBUV", "dB\u00B5V", 40);
        // k stays valid before an upper-case S because it cannot be confused with another prefix.
        row("kS", "C", "2 kS", "s", 2000);
        // Once the unit is in another case, m and M are rejected rather than guessed, so "10 mhz"
        // gives nothing.
        row("mhz", "C", "10 mhz", "Hz", none);
        row("MHZ", "C", "10 MHZ", "Hz", none);
        row("Mhz", "C", "1 Mhz", "Hz", none);
        row("MS", "C", "5 MS", "s", none);
        row("mS", "C", "5 mS", "s", none);
        row("mDBM", "C", "-5 mDBM", "dBm", none);
        row("mv", "C", "2 mv", "V", none);
        row("MHz kept", "C", "10 MHz", "Hz", 1e7);
        // In the unit's own case, "10 mHz" is 10 milli = 0.01, not 10 mega.
        row("mHz kept", "C", "10 mHz", "Hz", 0.01);
        row("ms kept", "C", "5 ms", "s", 0.005);
        row("Ms kept", "C", "5 Ms", "s", 5e6);
        // A prefix counts only before the unit or the end.
        row("milli alone", "C", "5m", "s", 0.005);
        row("milli alone, bare box", "C", "5m", "", 0.005);
        row("milli seconds", "C", "5 ms", "s", 0.005);
        // "min" is m followed by letters that are neither the unit nor the end, so it gives
        // nothing.
        row("minutes", "C", "1 min", "s", none);
        row("minutes attached", "C", "1min", "s", none);
        row("prefix before an unknown unit", "C", "7 pF", "Hz", none);
        // Lower-case p is read before a unit, as in "2 pW", but an upper-case P is not accepted.
        row("upper-case P", "C", "7 P", "", none);
        row("unknown unit", "C", "10 sec", "s", none);
        row("two prefixes", "C", "1 kMHz", "Hz", none);
        // A box that counts in metres.
        row("metres alone", "C", "12.5 m", "m", 12.5);
        row("metres attached", "C", "12.5m", "m", 12.5);
        row("twenty metres attached", "C", "20m", "m", 20);
        row("millimetres", "C", "500 mm", "m", 0.5);
        row("kilometres", "C", "1.5 km", "m", 1500);
        row("KM", "C", "1.5 KM", "m", 1500);
        // The centi prefix is read only in a metres box; "125 cm" in a bare box and "125 cs" in a
        // time box give nothing.
        row("centimetres", "C", "125 cm", "m", 1.25);
        // Upper-case M is neither the metre unit nor an accepted prefix here, so "12.5 M" and "1
        // Mm" give nothing.
        row("capital M", "C", "12.5 M", "m", none);
        row("capital M attached", "C", "12.5M", "m", none);
        row("megametres", "C", "1 Mm", "m", none);
        row("MM", "C", "1 MM", "m", none);
        row("milli before M", "C", "500 mM", "m", none);
        row("milli without the unit named", "C", "12.5 m", "", 0.0125);
        row("centi elsewhere", "C", "125 cm", "", none);
        row("centi in a time box", "C", "125 cs", "s", none);
        // Grouping marks.
        row("grouped de_DE", "de_DE", "1.500,5", "", 1500.5);
        row("grouped C", "C", "1,000.5", "", 1000.5);
        row("grouped twice C", "C", "1,000,000 Hz", "Hz", 1e6);
        // In de_DE the point groups thousands: "1.000 kHz" is 1000 × 1000 = 1e6.
        row("grouped with prefix de_DE", "de_DE", "1.000 kHz", "Hz", 1e6);
        // In de_DE a point followed by one digit is not a valid group, and it is not the decimal
        // mark either, so "2.5 MHz" gives nothing.
        row("point as grouping de_DE", "de_DE", "2.5 MHz", "Hz", none);
        row("comma as grouping C", "C", "1,5 MHz", "Hz", none);
        row("group of four", "C", "1,0000", "", none);
        row("group of two", "C", "1,00", "", none);
        // A grouping mark needs one to three digits before the first mark and exactly three after
        // each mark.
        row("four digits before a group", "C", "1000,000", "", none);
        // In C the comma is a grouping mark, so one after the decimal point gives nothing.
        row("group in the fraction", "C", "1.000,5", "", none);
        row("point alone de_DE", "de_DE", ".5", "", none);
        row("grouping first", "C", ",500", "", none);
        // No number.
        row("no number", "C", "abc", "", none);
        row("unit alone", "C", "dBm", "dBm", none);
        row("sign alone", "C", "-", "", none);
        row("empty", "C", "", "", none);
        row("blanks", "C", "   ", "Hz", none);
        // 1E308 is a valid double, but multiplying it by giga overflows, so the text gives nothing
        // instead of infinity.
        row("overflowing prefix", "C", "1E308 GHz", "Hz", none);
        row("overflowing number", "C", "1E999", "", none);
        // Any text after the unit makes the whole input invalid.
        row("text after the unit", "C", "10 MHz x", "Hz", none);
    }

    void typedForms()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(QString, unit);
        QFETCH(double, value);
        // A "C" row uses QLocale::c(), and other names go through the QLocale constructor.
        QLocale::setDefault(locale == QLatin1String("C") ? QLocale::c() : QLocale(locale));
        const std::optional<double> got = PanelText::numberTyped(text, unit);
        // NaN never compares equal to itself, so the expected-empty rows are picked out with
        // qIsNaN and compared with nullopt.
        if (qIsNaN(value))
            QCOMPARE(got, std::nullopt);
        else
            QCOMPARE(got, std::optional<double>(value));
    }

    void readBackLocaleForms()
    {
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        // numberShown is called here with the text alone, and reads a comma as the decimal mark
        // under a de_DE default.
        QCOMPARE(PanelText::numberShown(QStringLiteral("1,5 GHz")), std::optional<double>(1.5e9));
        QLocale::setDefault(QLocale::c());
        QCOMPARE(PanelText::numberShown(QStringLiteral("1.5 GHz")), std::optional<double>(1.5e9));
        QCOMPARE(PanelText::numberShown(QStringLiteral("9")), std::optional<double>(9));
        // Text with no number, empty text and a value that overflows once the prefix is applied
        // all give no value.
        QCOMPARE(PanelText::numberShown(QStringLiteral("Auto Set")), std::nullopt);
        QCOMPARE(PanelText::numberShown(QString()), std::nullopt);
        QCOMPARE(PanelText::numberShown(QStringLiteral("1E308 GHz")), std::nullopt);
    }
};

// QTEST_MAIN supplies main and runs every test slot; the moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestPanelText)
#include "tst_paneltext.moc"
