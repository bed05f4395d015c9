// The runtime's number primitives, the value formatter and readers with
// metric prefixes, and the level conversions. Every test sets the user's
// locale itself; CTest runs this program once more under a German C library
// locale to catch any conversion that goes through the C library.
#include "link/KVXBasLevels.h"
#include "link/common/Numeric.h"
#include "platform/runtime/VbRuntime.h"
#include "tests/support/localerows.h"
#include "tests/support/testenv.h"

#include <QLocale>
#include <QTest>

#include <cmath>
#include <limits>

using testsupport::rowInBothLocales;

namespace {

// U+00B5 is the micro sign. The formatter writes it for micro, and the readers report it as the
// found prefix or unit for both u and this sign.
const QString kMicro(QChar(0x00B5));

// Streams the locale and then each argument, in order, into a row named "locale name". Each
// argument must have its column's exact type, hence literals such as 12.0 for double columns.
template <typename... Args>
void rowIn(const char* locale, const char* name, Args... args)
{
    ((QTest::addRow("%s %s", locale, name) << QString::fromLatin1(locale)) << ... << args);
}

// Exact comparison: QCOMPARE on doubles is fuzzy, and an exact round trip
// is the point of several tables.
bool same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

}  // namespace

// Each test sets QLocale's default itself, so no result depends on the locale of the machine
// running the tests.
class TstNumeric : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The whole program stops early when the C library locale it checks for is missing.
    void initTestCase() { QVERIFY2(testsupport::requiredLocaleAvailable(), "C library locale not available"); }
    void init() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }
    // The default locale is put back to the system's once all tests have run.
    void cleanupTestCase() { QLocale::setDefault(QLocale::system()); }

    // In Str texts a leading blank stands for the plus sign and there is no zero before the point.
    // Values below 1E-4, or from 1E15 up, use an exponent with a sign and at least two digits. The
    // same text is expected in both locales, so Str never uses the locale's decimal mark.
    // readsBack is false for values whose 15-digit text does not read back to the exact double.
    void standardDecimalText_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("readsBack");
        rowInBothLocales("half", 0.5, QStringLiteral(" .5"), true);
        rowInBothLocales("minus half", -0.5, QStringLiteral("-.5"), true);
        rowInBothLocales("three", 3.0, QStringLiteral(" 3"), true);
        rowInBothLocales("2.8", 2.8, QStringLiteral(" 2.8"), true);
        // 3E9 is still written in full, since the exponent form only begins at 1E15.
        rowInBothLocales("3 GHz", 3e9, QStringLiteral(" 3000000000"), true);
        rowInBothLocales("1E-5", 1e-5, QStringLiteral(" 1E-05"), true);
        rowInBothLocales("1E-4", 1e-4, QStringLiteral(" .0001"), true);
        rowInBothLocales("1E15", 1e15, QStringLiteral(" 1E+15"), true);
        rowInBothLocales("15 digits", 999999999999999.0, QStringLiteral(" 999999999999999"), true);
        // Minus zero prints as plus zero, with its blank.
        rowInBothLocales("minus zero", -0.0, QStringLiteral(" 0"), true);
        // 12345.6 / 1000 is not exactly the double nearest 12.3456, so its 15-digit text reads
        // back to a different value.
        rowInBothLocales("prefix artefact", 12345.6 / 1000, QStringLiteral(" 12.3456"), false);
        rowInBothLocales("third", 1.0 / 3, QStringLiteral(" .333333333333333"), false);
        rowInBothLocales("-1.5E-07", -1.5e-7, QStringLiteral("-1.5E-07"), true);
    }
    void standardDecimalText()
    {
        QFETCH(QString, locale);
        QFETCH(double, value);
        QFETCH(QString, text);
        QFETCH(bool, readsBack);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(vb::Str(value), text);
        // Zero is compared as +0.0, because Val of " 0" gives plus zero even when the value was
        // -0.0.
        if (readsBack)
            QVERIFY(same(vb::Val(text), value == 0 ? 0.0 : value));
    }

    // GeneralNumber uses the locale's decimal mark and never groups digits. It writes plain digits
    // up to 2E12 and an exponent for 5E-13, and keeps an ASCII minus even where the locale has its
    // own sign.
    void generalNumberForm_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        rowIn("en_US", "half", 0.5, QStringLiteral("0.5"));
        rowIn("en_US", "minus half", -0.5, QStringLiteral("-0.5"));
        rowIn("de_DE", "half", 0.5, QStringLiteral("0,5"));
        rowInBothLocales("tiny", 5e-13, QStringLiteral("5E-13"));
        rowInBothLocales("2E12", 2e12, QStringLiteral("2000000000000"));
        rowIn("en_US", "no grouping", 1234567.25, QStringLiteral("1234567.25"));
        rowIn("de_DE", "no grouping", 1234567.25, QStringLiteral("1234567,25"));
        rowInBothLocales("minus zero", -0.0, QStringLiteral("0"));
        // Swedish writes U+2212 as its minus sign; the form keeps ASCII.
        rowIn("sv_SE", "ascii minus", -1.5, QStringLiteral("-1,5"));
    }
    void generalNumberForm()
    {
        QFETCH(QString, locale);
        QFETCH(double, value);
        QFETCH(QString, text);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(vb::GeneralNumber(value), text);
        // Format with an empty pattern is expected to give the same text as GeneralNumber.
        QCOMPARE(vb::Format(value, QString()), text);
    }

    // Val reads only a point as the decimal mark, in both locales. Blanks, tabs and LF inside the
    // number are skipped, and a comma or any other character ends the number. D and d stand for E.
    // Text with no number, overflow or underflow gives 0. A leading CR is not skipped, so CR
    // followed by 5 reads as 0.
    void val_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        rowInBothLocales("blank inside", QStringLiteral("1 2"), 12.0);
        rowInBothLocales("tab and LF skipped", QStringLiteral("1\t2\n3"), 123.0);
        rowInBothLocales("signed exponent", QStringLiteral(" -3.5e2"), -350.0);
        rowInBothLocales("negative exponent", QStringLiteral("100e-3"), 0.1);
        rowInBothLocales("Str of 1E-05", QStringLiteral(" 1E-05"), 1e-5);
        // 2D3 is 2 times ten to the 3, which is 2000.
        rowInBothLocales("D exponent", QStringLiteral("2D3"), 2000.0);
        rowInBothLocales("d exponent signed", QStringLiteral("5d-1"), 0.5);
        rowInBothLocales("comma ends", QStringLiteral("1,5"), 1.0);
        rowInBothLocales("CR is not skipped", QStringLiteral("\r5"), 0.0);
        rowInBothLocales("no number", QStringLiteral("abc"), 0.0);
        rowInBothLocales("empty", QString(), 0.0);
        rowInBothLocales("lone sign", QStringLiteral("-"), 0.0);
        rowInBothLocales("leading point", QStringLiteral("-.5"), -0.5);
        rowInBothLocales("trailing point", QStringLiteral("5."), 5.0);
        rowInBothLocales("second point ends", QStringLiteral("1.2.3"), 1.2);
        rowInBothLocales("exponent without digits", QStringLiteral("1e"), 1.0);
        rowInBothLocales("unit ends", QStringLiteral("12.5 kHz"), 12.5);
        rowInBothLocales("plus sign", QStringLiteral("+7"), 7.0);
        rowInBothLocales("underflow", QStringLiteral("1e-400"), 0.0);
        rowInBothLocales("overflow", QStringLiteral("1e400"), 0.0);
    }
    void val()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(double, value);
        QLocale::setDefault(QLocale(locale));
        // On failure the message shows the value read with 17 significant digits, enough to tell
        // any two doubles apart.
        QVERIFY2(same(vb::Val(text), value), qPrintable(QString::number(vb::Val(text), 'g', 17)));
    }

    // Single-precision values print their own 7 digits, not the double's 15.
    void floatsShowSevenDigits()
    {
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        // 2.8f as a double is 2.79999995231628…, which 15 digits would show; the float overload
        // works from 7 digits and gives 2.8.
        QCOMPARE(vb::Str(2.8f), QStringLiteral(" 2.8"));
        QCOMPARE(vb::Str(-0.1f), QStringLiteral("-.1"));
        QCOMPARE(vb::GeneralNumber(2.8f), QStringLiteral("2,8"));
        // 2.675f is the float nearest 2.675, and its 7-digit text 2.675000 rounds half away from
        // zero to 2,68 under de_DE.
        QCOMPARE(vb::Format(2.675f, QStringLiteral("0.00")), QStringLiteral("2,68"));
        // Str keeps a point even under de_DE.
        QCOMPARE(vb::Str(2.8), QStringLiteral(" 2.8"));
        QCOMPARE(vb::Str(qint16(-7)), QStringLiteral("-7"));
        // An integer argument takes the pattern too: 12 with 00.00 gives 12,00 under de_DE.
        QCOMPARE(vb::Format(12, QStringLiteral("00.00")), QStringLiteral("12,00"));
    }

    // Whole numbers show as their value as a double does, exponent form
    // from 1E+15 on.
    void wholeNumbersShowAsTheirDouble()
    {
        // Each whole number, from the 64-bit limits down to zero, must print exactly as its double
        // would, exponent form included.
        const QList<qint64> values{0,
                                   7,
                                   -7,
                                   2410,
                                   -2147483648LL,
                                   999999999999999LL,
                                   -999999999999999LL,
                                   1000000000000000LL,
                                   -1000000000000000LL,
                                   std::numeric_limits<qint64>::max(),
                                   std::numeric_limits<qint64>::min()};
        for (qint64 v : values)
            QCOMPARE(vb::Str(v), vb::Str(double(v)));
        QCOMPARE(vb::Str(qint64(2410)), QStringLiteral(" 2410"));
        QCOMPARE(vb::Str(qint64(1000000000000000LL)), QStringLiteral(" 1E+15"));
        // The largest unsigned 64-bit value is compared against its conversion to double, 2 to the
        // 64, rather than against its exact digits.
        QCOMPARE(vb::Str(std::numeric_limits<quint64>::max()), vb::Str(double(std::numeric_limits<quint64>::max())));
        QCOMPARE(vb::Str(quint8(255)), QStringLiteral(" 255"));
    }

    void valOverflowIsNoNumber()
    {
        // TryVal has no value for an overflow of either sign, where Val gives 0; an underflow
        // still reads as the number 0.
        QVERIFY(!vb::TryVal(QStringLiteral("1e400")).has_value());
        QVERIFY(!vb::TryVal(QStringLiteral("-1e400")).has_value());
        QCOMPARE(vb::TryVal(QStringLiteral("1e-400")).value_or(-1), 0.0);
    }

    // In a pattern, # is a digit shown only when needed and 0 a digit always shown. Before the
    // point, # drops the leading zero, so 0.5 gives .5. The decimal mark follows the locale, and
    // no grouping is added.
    void formatPatterns_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        const QString p1 = QStringLiteral("#.0#");
        const QString p2 = QStringLiteral("#.00#");
        const QString p3 = QStringLiteral("#.000");
        const QString p4 = QStringLiteral("00.00");
        const QString p5 = QStringLiteral("0.00");
        rowIn("en_US", "#.0# half", 0.5, p1, QStringLiteral(".5"));
        rowIn("de_DE", "#.0# half", 0.5, p1, QStringLiteral(",5"));
        rowIn("en_US", "#.0# twelve", 12.0, p1, QStringLiteral("12.0"));
        rowIn("en_US", "#.0# zero", 0.0, p1, QStringLiteral(".0"));
        rowIn("en_US", "#.0# level", -12.34, p1, QStringLiteral("-12.34"));
        rowIn("en_US", "#.0# half up", -12.345, p1, QStringLiteral("-12.35"));
        // 0.995 rounds up to 1.00, and the optional second decimal drops its zero, giving 1.0.
        rowIn("en_US", "#.0# carry", 0.995, p1, QStringLiteral("1.0"));
        // A large value is written in full digits, never with an exponent.
        rowIn("en_US", "#.0# large", 1e20, p1, QStringLiteral("100000000000000000000.0"));
        rowIn("en_US", "#.00# three", 0.1255, p2, QStringLiteral(".126"));
        rowIn("de_DE", "#.00# two", 12.3, p2, QStringLiteral("12,30"));
        rowIn("en_US", "#.000 x", 150.0, p3, QStringLiteral("150.000"));
        rowIn("en_US", "#.000 zero", 0.0, p3, QStringLiteral(".000"));
        rowIn("en_US", "#.000 negative", -5.25, p3, QStringLiteral("-5.250"));
        // -0.0004 rounds to zero and loses its minus sign.
        rowIn("en_US", "#.000 no minus zero", -0.0004, p3, QStringLiteral(".000"));
        // Two 0s before the point pad 3.14159 to 03.14, but never cut a wider whole part such as
        // 123.
        rowIn("en_US", "00.00 pads", 3.14159, p4, QStringLiteral("03.14"));
        rowIn("en_US", "00.00 wider", 123.456, p4, QStringLiteral("123.46"));
        rowIn("de_DE", "0.00 no grouping", 1234.5, p5, QStringLiteral("1234,50"));
        rowIn("en_US", "0.00 below one", 0.05, p5, QStringLiteral("0.05"));
        // Halves round away from zero, on the value as 15 digits show it.
        rowIn("en_US", "0.00 binary half", 0.125, p5, QStringLiteral("0.13"));
        rowIn("en_US", "0.00 other half", 0.375, p5, QStringLiteral("0.38"));
        // 2.675 is stored just below 2.675, but its 15-digit text 2.67500000000000 is a half and
        // rounds up to 2.68.
        rowIn("en_US", "0.00 decimal half", 2.675, p5, QStringLiteral("2.68"));
        // -0.005 rounds away from zero to -0.01.
        rowIn("en_US", "0.00 negative half", -5e-3, p5, QStringLiteral("-0.01"));
    }
    void formatPatterns()
    {
        QFETCH(QString, locale);
        QFETCH(double, value);
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(vb::Format(value, pattern), text);
    }

    // Round takes halves to even on the exact binary value, unlike Format's away-from-zero
    // rounding. 0.125 and 0.375 are exact binary halves and go to the even digit, giving 0.12 and
    // 0.38. 2.5 goes to 2, 3.5 to 4 and -2.5 to -2. 12.3456 is no half and rounds normally, and
    // 1e300 comes back unchanged.
    void roundHalvesToEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("rounded");
        QTest::newRow("0.125") << 0.125 << 2 << 0.12;
        QTest::newRow("0.375") << 0.375 << 2 << 0.38;
        QTest::newRow("2.5") << 2.5 << 0 << 2.0;
        QTest::newRow("3.5") << 3.5 << 0 << 4.0;
        QTest::newRow("-2.5") << -2.5 << 0 << -2.0;
        QTest::newRow("12.3456") << 12.3456 << 2 << 12.35;
        QTest::newRow("huge") << 1e300 << 2 << 1e300;
    }
    void roundHalvesToEven()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(double, rounded);
        QVERIFY(same(vb::Round(value, decimals), rounded));
    }

    // Both conversions round half to even first and then check the range. -99999 in the int16
    // column and -1 in the byte column mean no value is expected. 32767.5 rounds to 32768, one
    // past the int16 range, while -32768.5 rounds to the even -32768, which fits. For a byte, -2.5
    // rounds to -2, below 0, while -0.5 rounds to zero and fits, and 255.5 rounds to 256, past
    // 255. NaN gives no value from either conversion.
    void integerConversion_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("int16");  // -99999: overflow
        QTest::addColumn<int>("byte");  // -1: overflow
        const int over = -99999;
        QTest::newRow("2.5") << 2.5 << 2 << 2;
        QTest::newRow("3.5") << 3.5 << 4 << 4;
        QTest::newRow("-2.5") << -2.5 << -2 << -1;
        QTest::newRow("-0.5") << -0.5 << 0 << 0;
        QTest::newRow("32767.4") << 32767.4 << 32767 << -1;
        QTest::newRow("32767.5") << 32767.5 << over << -1;
        QTest::newRow("-32768.5") << -32768.5 << -32768 << -1;
        QTest::newRow("-32769") << -32769.0 << over << -1;
        QTest::newRow("254.5") << 254.5 << 254 << 254;
        QTest::newRow("255.5") << 255.5 << 256 << -1;
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << over << -1;
    }
    void integerConversion()
    {
        QFETCH(double, value);
        QFETCH(int, int16);
        QFETCH(int, byte);
        QCOMPARE(vb::ToInt16(value).has_value(), int16 != -99999);
        if (int16 != -99999)
            QCOMPARE(int(*vb::ToInt16(value)), int16);
        QCOMPARE(vb::ToByte(value).has_value(), byte != -1);
        if (byte != -1)
            QCOMPARE(int(*vb::ToByte(value)), byte);
    }

    void int32AndSingleRanges()
    {
        // 2147483646.5 rounds to the even 2147483646, while 2147483647.5 rounds to 2147483648, one
        // past the int32 maximum.
        QCOMPARE(vb::ToInt32(2147483646.5).value_or(0), 2147483646);
        QVERIFY(!vb::ToInt32(2147483647.5).has_value());
        QCOMPARE(vb::ToInt32(-2147483648.0).value_or(0), std::numeric_limits<qint32>::min());
        // 1e39 exceeds the largest float, about 3.4e38, so ToSingle has no value.
        QVERIFY(!vb::ToSingle(1e39).has_value());
        QCOMPARE(vb::ToSingle(1.5).value_or(0), 1.5f);
    }

    // The locale readers accept the locale's group mark anywhere among the digits, so 1,2,3 is
    // 123, and under de_DE 1.5 is 15 and .5 is 5. They trim outer blanks but reject inner blanks,
    // tabs, units, percent signs and a second decimal mark. Under fr_FR a point is no mark at all,
    // and under sv_SE U+2212 is accepted as the minus sign.
    void localeNumber_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isNumber");
        QTest::addColumn<double>("value");
        rowIn("en_US", "grouped", QStringLiteral("1,234.5"), true, 1234.5);
        rowIn("en_US", "misplaced group marks", QStringLiteral("1,2,3"), true, 123.0);
        rowIn("en_US", "outer blanks", QStringLiteral(" 12 "), true, 12.0);
        rowIn("en_US", "leading point", QStringLiteral("-.5"), true, -0.5);
        rowIn("en_US", "exponent", QStringLiteral("1e3"), true, 1000.0);
        rowIn("en_US", "signed exponent", QStringLiteral("+2.5E-3"), true, 0.0025);
        rowIn("en_US", "trailing point", QStringLiteral("5."), true, 5.0);
        rowIn("en_US", "two points", QStringLiteral("1.5.2"), false, 0.0);
        rowIn("en_US", "unit", QStringLiteral("12 s"), false, 0.0);
        rowIn("en_US", "percent", QStringLiteral("50%"), false, 0.0);
        rowIn("en_US", "inner blank", QStringLiteral("1 2"), false, 0.0);
        rowIn("en_US", "only a group mark", QStringLiteral(","), false, 0.0);
        rowIn("en_US", "empty", QString(), false, 0.0);
        rowIn("en_US", "tab", QStringLiteral("\t5"), false, 0.0);
        rowIn("de_DE", "decimal comma", QStringLiteral("1,5"), true, 1.5);
        rowIn("de_DE", "point is grouping", QStringLiteral("1.5"), true, 15.0);
        rowIn("de_DE", "point alone leads", QStringLiteral(".5"), true, 5.0);
        rowIn("de_DE", "grouped", QStringLiteral("-1.234,5"), true, -1234.5);
        rowIn("fr_FR", "point is no mark", QStringLiteral("1.5"), false, 0.0);
        rowIn("fr_FR", "decimal comma", QStringLiteral("-1,5"), true, -1.5);
        rowIn("sv_SE", "unicode minus", QStringLiteral("\u22121,5"), true, -1.5);
    }
    void localeNumber()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(bool, isNumber);
        QFETCH(double, value);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(vb::IsLocaleNumber(text), isNumber);
        QCOMPARE(vb::LocaleToDouble(text).has_value(), isNumber);
        if (isNumber)
            QVERIFY(same(*vb::LocaleToDouble(text), value));
    }

    void localeOverflowIsNoValue()
    {
        // The syntax check accepts 1e400, yet the conversion has no value because the number
        // overflows a double.
        QVERIFY(vb::IsLocaleNumber(QStringLiteral("1e400")));
        QVERIFY(!vb::LocaleToDouble(QStringLiteral("1e400")).has_value());
    }

    // FormatValueWithUnit's last three arguments are the prefix switch, the rounding switch and
    // the digit count used when rounding. With prefixes on, a magnitude from 1000 up takes k, M or
    // G, and one below 1 takes m, µ, n or p. 2E12 stays unscaled and 5E-13 falls back to the
    // exponent form, and the sign is kept.
    void formatValueWithUnit_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("usePrefix");
        QTest::addColumn<bool>("roundIt");
        QTest::addColumn<QString>("text");
        const QString hz = QStringLiteral("Hz");
        const QString none;
        rowIn("en_US", "MHz", 1500000.0, hz, none, true, false, QStringLiteral("1.5 MHz"));
        rowIn("de_DE", "MHz", 1500000.0, hz, none, true, false, QStringLiteral("1,5 MHz"));
        rowIn("en_US", "below k", 999.9999, hz, none, true, false, QStringLiteral("999.9999 Hz"));
        rowIn("en_US", "k bound", 1000.0, hz, none, true, false, QStringLiteral("1 kHz"));
        rowIn("en_US", "G", 1.5e9, hz, none, true, false, QStringLiteral("1.5 GHz"));
        rowIn("en_US", "sign kept", -1500.0, hz, none, true, false, QStringLiteral("-1.5 kHz"));
        rowIn("en_US", "2E12 unscaled", 2e12, hz, none, true, false, QStringLiteral("2000000000000 Hz"));
        rowIn("en_US", "pico", 2e-12, QStringLiteral("F"), none, true, false, QStringLiteral("2 pF"));
        rowIn("en_US", "below pico", 5e-13, QStringLiteral("F"), none, true, false, QStringLiteral("5E-13 F"));
        rowIn("en_US", "nano", 1e-9, QStringLiteral("s"), none, true, false, QStringLiteral("1 ns"));
        rowIn("en_US", "micro sign", 2.5e-6, QStringLiteral("s"), none, true, false,
              QStringLiteral("2.5 ") + kMicro + QStringLiteral("s"));
        rowIn("en_US", "milli", 0.01, QStringLiteral("s"), none, true, false, QStringLiteral("10 ms"));
        // -0.5 dBm becomes -500 mdBm, because the prefix rule takes no account of the unit.
        rowIn("en_US", "dBm scaled too", -0.5, QStringLiteral("dBm"), none, true, false, QStringLiteral("-500 mdBm"));
        // A zero value ignores the pattern: 0 with 0.00 gives 0 Hz, not 0.00 Hz.
        rowIn("en_US", "zero ignores pattern", 0.0, hz, QStringLiteral("0.00"), true, false, QStringLiteral("0 Hz"));
        rowIn("en_US", "level pattern", -12.34, QStringLiteral("dBm"), QStringLiteral("#.0#"), false, false,
              QStringLiteral("-12.34 dBm"));
        // With no unit, no trailing blank is added.
        rowIn("en_US", "no unit no blank", 12.5, none, none, false, false, QStringLiteral("12.5"));
        // Without rounding, 12345.6 scaled by 1/1000 shows the 15-digit text of the scaled double,
        // 12.3456.
        rowIn("en_US", "prefix artefact", 12345.6, hz, none, true, false, QStringLiteral("12.3456 kHz"));
        // Rounding keeps prefix and unit.
        rowIn("en_US", "rounded", 12345.6, hz, none, true, true, QStringLiteral("12.35 kHz"));
        rowIn("de_DE", "rounded", 12345.6, hz, none, true, true, QStringLiteral("12,35 kHz"));
    }
    void formatValueWithUnit()
    {
        QFETCH(QString, locale);
        QFETCH(double, value);
        QFETCH(QString, unit);
        QFETCH(QString, pattern);
        QFETCH(bool, usePrefix);
        QFETCH(bool, roundIt);
        QFETCH(QString, text);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(Numeric::FormatValueWithUnit(value, unit, pattern, usePrefix, roundIt, 2), text);
    }

    // The text overload reads the number with a comma taken as a point, then formats it for the
    // locale. A prefix letter in the text is not applied, so 1,5k still gives 1.5 V, and text with
    // no number gives 0 V. With prefixes on, the Str text 1E-05 becomes 10 µV.
    void formatValueWithUnitFromText_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("usePrefix");
        QTest::addColumn<QString>("expected");
        rowIn("en_US", "comma read as point", QStringLiteral("1,5"), false, QStringLiteral("1.5 V"));
        rowIn("de_DE", "comma read as point", QStringLiteral("1,5"), false, QStringLiteral("1,5 V"));
        rowIn("en_US", "comma read as point, prefix", QStringLiteral("1,5k"), true, QStringLiteral("1.5 V"));
        rowIn("en_US", "Str text", QStringLiteral(" 2.8"), true, QStringLiteral("2.8 V"));
        rowIn("en_US", "Str text scaled", QStringLiteral(" 1E-05"), true, QStringLiteral("10 ") + kMicro + u'V');
        rowIn("en_US", "no number", QStringLiteral("abc"), true, QStringLiteral("0 V"));
        rowIn("en_US", "no number, no prefix", QStringLiteral("abc"), false, QStringLiteral("0 V"));
    }
    void formatValueWithUnitFromText()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(bool, usePrefix);
        QFETCH(QString, expected);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(Numeric::FormatValueWithUnit(text, QStringLiteral("V"), QString(), usePrefix, false, 0), expected);
    }

    // The cursor readout under the mouse hands both values over as Str texts.
    void cursorReadout_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        rowIn("en_US", "readout", QStringLiteral("Cursor:1.5 GHz; -20.46 dBm"));
        rowIn("de_DE", "readout", QStringLiteral("Cursor:1,5 GHz; -20,46 dBm"));
    }
    void cursorReadout()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QLocale::setDefault(QLocale(locale));
        const QString x = Numeric::FormatValueWithUnit(vb::Str(1.5e9), QStringLiteral("Hz"), QString(), true, true, 2);
        const QString y =
            Numeric::FormatValueWithUnit(vb::Str(-20.456), QStringLiteral("dBm"), QString(), true, true, 2);
        QCOMPARE(QStringLiteral("Cursor:") + x + QStringLiteral("; ") + y, text);
    }

    // RoundValueString rounds the first word and keeps the second. 12.125 is an exact binary half
    // and goes to the even 12.12, while 0.375 goes to 0.38. A text with no blank is rounded as a
    // bare number, and a text of three words loses the third.
    void roundValueString_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("digits");
        QTest::addColumn<QString>("rounded");
        rowIn("en_US", "half to even", QStringLiteral("12.125 kHz"), 2, QStringLiteral("12.12 kHz"));
        rowIn("en_US", "other half", QStringLiteral("0.375 s"), 2, QStringLiteral("0.38 s"));
        rowIn("de_DE", "half to even", QStringLiteral("12,125 kHz"), 2, QStringLiteral("12,12 kHz"));
        rowIn("en_US", "level", QStringLiteral("-20.456 dBm"), 2, QStringLiteral("-20.46 dBm"));
        rowIn("en_US", "no blank", QStringLiteral("3.14159"), 2, QStringLiteral("3.14"));
        rowIn("en_US", "third word dropped", QStringLiteral("1 2 3"), 0, QStringLiteral("1 2"));
    }
    void roundValueString()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(int, digits);
        QFETCH(QString, rounded);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(Numeric::RoundValueString(text, digits), rounded);
    }

    // The reader returns the value scaled by the prefix it finds and writes that prefix,
    // normalised, into its second argument. The "stale" start value proves the argument is
    // overwritten even when no prefix is found. K becomes k, g becomes G, N becomes n and u
    // becomes the micro sign, while P is no prefix. M is mega and m is milli. A unit with no
    // prefix, such as s, Hz, dBm or %, makes the whole text read as 0, while a prefix followed by
    // a unit (MHz, ms, pF) is read.
    void parseValueWithPrefix_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("prefix");
        const QString none;
        rowIn("en_US", "k", QStringLiteral("2.5 k"), 2500.0, QStringLiteral("k"));
        rowIn("en_US", "K", QStringLiteral("2.5K"), 2500.0, QStringLiteral("k"));
        rowIn("en_US", "MHz", QStringLiteral("3 MHz"), 3e6, QStringLiteral("M"));
        rowIn("en_US", "mHz", QStringLiteral("3 mHz"), 0.003, QStringLiteral("m"));
        rowIn("en_US", "GHz", QStringLiteral("1.5 GHz"), 1.5e9, QStringLiteral("G"));
        rowIn("en_US", "g", QStringLiteral("2g"), 2e9, QStringLiteral("G"));
        rowIn("en_US", "pF", QStringLiteral("7 pF"), 7e-12, QStringLiteral("p"));
        rowIn("en_US", "PF is no prefix", QStringLiteral("7 PF"), 0.0, none);
        rowIn("en_US", "N is nano", QStringLiteral("2 N"), 2e-9, QStringLiteral("n"));
        rowIn("en_US", "u is micro", QStringLiteral("5 uV"), 5e-6, kMicro);
        rowIn("en_US", "micro sign", QString(QStringLiteral("5 ") + kMicro + QStringLiteral("V")), 5e-6, kMicro);
        rowIn("en_US", "exponent", QStringLiteral("1e3"), 1000.0, none);
        rowIn("en_US", "plain", QStringLiteral("250"), 250.0, none);
        rowIn("en_US", "ms", QStringLiteral("10 ms"), 0.01, QStringLiteral("m"));
        // Blanks and the CR LF around the number are ignored.
        rowIn("en_US", "line end", QStringLiteral(" 12 \r\n"), 12.0, none);
        rowIn("en_US", "s without prefix", QStringLiteral("10 s"), 0.0, none);
        rowIn("en_US", "percent", QStringLiteral("50%"), 0.0, none);
        rowIn("en_US", "Hz without prefix", QStringLiteral("100 Hz"), 0.0, none);
        rowIn("en_US", "dBm without prefix", QStringLiteral("-10 dBm"), 0.0, none);
        rowIn("en_US", "empty", QString(), 0.0, none);
        // A prefix with no number reports the prefix and reads as 0.
        rowIn("en_US", "prefix alone", QStringLiteral("M"), 0.0, QStringLiteral("M"));
        rowIn("en_US", "overflow", QStringLiteral("1e400 k"), 0.0, QStringLiteral("k"));
        // 1e308 times the G factor 1e9 overflows a double, so the value is 0, although the prefix
        // is still reported.
        rowIn("en_US", "prefix overflows", QStringLiteral("1e308 G"), 0.0, QStringLiteral("G"));
        // The en_US group mark is dropped, so 1,000 k is 1000 times 1000.
        rowIn("en_US", "grouping ignored", QStringLiteral("1,000 k"), 1e6, QStringLiteral("k"));
        rowIn("de_DE", "decimal comma", QStringLiteral("1,5 k"), 1500.0, QStringLiteral("k"));
        // Under de_DE a comma is the decimal mark and a point groups digits, so 1.5 k is 15 times
        // 1000.
        rowIn("de_DE", "point groups", QStringLiteral("1.5 k"), 15000.0, QStringLiteral("k"));
        rowIn("de_DE", "negative milli", QStringLiteral("-2,5 m"), -0.0025, QStringLiteral("m"));
    }
    void parseValueWithPrefix()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(double, value);
        QFETCH(QString, prefix);
        QLocale::setDefault(QLocale(locale));
        QString found = QStringLiteral("stale");
        QCOMPARE(Numeric::ParseValueWithPrefix(text, found), value);
        QCOMPARE(found, prefix);
    }

    // What the formatter writes with a prefix reads back as the value (a
    // magnitude from 1 to 1000 gets no prefix, and a bare unit reads as 0).
    void formattedValuesReadBack_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("value");
        // Each value lands on a different prefix, from p to G, and -1250 checks that the sign
        // survives the round trip.
        for (double v : {1500.0, 3e6, 1.5e9, 0.0025, 2.5e-6, 7e-12, -1250.0})
            for (const char* locale : {"en_US", "de_DE"})
                QTest::addRow("%s %g", locale, v) << QString::fromLatin1(locale) << v;
    }
    void formattedValuesReadBack()
    {
        QFETCH(QString, locale);
        QFETCH(double, value);
        QLocale::setDefault(QLocale(locale));
        QString prefix;
        const QString text = Numeric::FormatValueWithUnit(value, QStringLiteral("Hz"), QString(), true, false, 0);
        // This QCOMPARE on doubles is Qt's fuzzy comparison, not the exact same() used by other
        // tables.
        QCOMPARE(Numeric::ParseValueWithPrefix(text, prefix), value);
    }

    // ParseLengthValue returns metres and reports the unit as written, except that u comes back as
    // the micro sign. m and M are metres, and cm and mm scale by 1/100 and 1/1000. A unit it does
    // not know, such as km or s, gives 0 with no unit. An overflow gives 0 with the unit still
    // reported.
    void parseLengthValue_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("metres");
        QTest::addColumn<QString>("unit");
        const QString none;
        rowIn("en_US", "plain", QStringLiteral("12.5"), 12.5, none);
        rowIn("en_US", "m", QStringLiteral("12.5 m"), 12.5, QStringLiteral("m"));
        rowIn("en_US", "M is metres", QStringLiteral("4 M"), 4.0, QStringLiteral("M"));
        rowIn("en_US", "cm", QStringLiteral("125 cm"), 1.25, QStringLiteral("cm"));
        rowIn("en_US", "mm", QStringLiteral("80 mm"), 0.08, QStringLiteral("mm"));
        rowIn("en_US", "u", QStringLiteral("3 u"), 3e-6, kMicro);
        rowIn("en_US", "unknown unit", QStringLiteral("12.5 km"), 0.0, none);
        rowIn("en_US", "passes the test, no number", QStringLiteral("10 s"), 0.0, none);
        rowIn("en_US", "overflow", QStringLiteral("1e400 m"), 0.0, QStringLiteral("m"));
        rowIn("de_DE", "decimal comma", QStringLiteral("12,5 cm"), 0.125, QStringLiteral("cm"));
    }
    void parseLengthValue()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(double, metres);
        QFETCH(QString, unit);
        QLocale::setDefault(QLocale(locale));
        QString found = QStringLiteral("stale");
        QCOMPARE(Numeric::ParseLengthValue(text, found), metres);
        QCOMPARE(found, unit);
    }

    // The checked readers tell a typed zero from a text that is no number;
    // where they give a number it is the plain readers' number.
    void tryReadersTellNoNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isNumber");
        QTest::newRow("zero") << QStringLiteral("0") << true;
        QTest::newRow("prefixed") << QStringLiteral("12.5m") << true;
        QTest::newRow("word") << QStringLiteral("abc") << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("unit without prefix") << QStringLiteral("100 Hz") << false;
        QTest::newRow("overflow") << QStringLiteral("1e400") << false;
        QTest::newRow("prefix overflows") << QStringLiteral("1e308 G") << false;
    }
    void tryReadersTellNoNumber()
    {
        QFETCH(QString, text);
        QFETCH(bool, isNumber);
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        QString prefix;
        QString unit;
        // The checked prefix reader has no value for a word, an empty text, a bare unit, an
        // overflow or an overflowing prefix; otherwise it agrees with the plain reader.
        const std::optional<double> value = Numeric::TryParseValueWithPrefix(text, prefix);
        QCOMPARE(value.has_value(), isNumber);
        QCOMPARE(value.value_or(0), Numeric::ParseValueWithPrefix(text, prefix));
        const std::optional<double> length = Numeric::TryParseLengthValue(text, unit);
        // For lengths only the values are compared, so a missing value must match the plain
        // reader's 0.
        QCOMPARE(length.value_or(0), Numeric::ParseLengthValue(text, unit));
    }

    // Log10 of zero, of a negative number or of NaN gives -400 instead of minus infinity or NaN,
    // and the dBm conversions carry that floor. 0 W gives 10 × (-400) + 30 = -3970 dBm. 0 V gives
    // 20 × (-400) plus the 1 V level of 13.0102999566398 dBm, which is -7986.98970004336. Percent
    // of a zero whole gives 0 instead of dividing by zero.
    void levelConversions_data()
    {
        QTest::addColumn<double>("actual");
        QTest::addColumn<double>("expected");
        QTest::addColumn<double>("tolerance");
        QTest::newRow("Log10 0") << KVXBas::Log10(0) << -400.0 << 0.0;
        QTest::newRow("Log10 1000") << KVXBas::Log10(1000) << 3.0 << 0.0;
        QTest::newRow("Log10 negative") << KVXBas::Log10(-1) << -400.0 << 0.0;
        QTest::newRow("Log10 nan") << KVXBas::Log10(std::nan("")) << -400.0 << 0.0;
        QTest::newRow("1 mW") << KVXBas::WattToDbm(0.001) << 0.0 << 0.0;
        QTest::newRow("1 W") << KVXBas::WattToDbm(1) << 30.0 << 0.0;
        QTest::newRow("0 W") << KVXBas::WattToDbm(0) << -3970.0 << 0.0;
        QTest::newRow("0 V") << KVXBas::VoltToDbm(0) << -7986.98970004336 << 1e-9;
        QTest::newRow("1 V") << KVXBas::VoltToDbm(1) << 13.0102999566398 << 1e-9;
        QTest::newRow("equal levels") << KVXBas::VoltageRatioPercent(10, 10) << 100.0 << 1e-12;
        // A level 6.0206 dB below the reference gives 10 to the -6.0206/20, a voltage ratio of
        // 0.5.
        QTest::newRow("half voltage") << KVXBas::VoltageRatioPercent(-6.0206, 0) << 50.0 << 1e-3;
        // DbToLinear gives the power ratio 10 to the dB/10, so 20 dB gives 100 and -10 dB gives
        // 0.1.
        QTest::newRow("20 dB") << KVXBas::DbToLinear(20) << 100.0 << 1e-12;
        QTest::newRow("-10 dB") << KVXBas::DbToLinear(-10) << 0.1 << 1e-15;
        QTest::newRow("percent") << KVXBas::Percent(5, 20) << 25.0 << 0.0;
        QTest::newRow("percent of 0") << KVXBas::Percent(5, 0) << 0.0 << 0.0;
        QTest::newRow("0 percent of 0") << KVXBas::Percent(0, 0) << 0.0 << 0.0;
    }
    void levelConversions()
    {
        QFETCH(double, actual);
        QFETCH(double, expected);
        QFETCH(double, tolerance);
        // A tolerance of 0 demands an exact result. The failure message prints the actual value
        // with 17 digits.
        QVERIFY2(std::fabs(actual - expected) <= tolerance, qPrintable(QString::number(actual, 'g', 17)));
    }
};

QTEST_MAIN(TstNumeric)
#include "tst_numeric.moc"
