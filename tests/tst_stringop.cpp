// The text helpers and the Windows-1252 text codec. Every test sets the
// user's locale itself; CTest runs this program once more under a German C
// library locale.
#include "link/common/StringOp.h"
#include "platform/runtime/TextCodec1252.h"
#include "tests/support/localerows.h"
#include "tests/support/taggeddescribe.h"
#include "tests/support/testenv.h"

#include <QLocale>
#include <QTest>

using testsupport::describe;
using testsupport::rowInBothLocales;

namespace {

// Builds a QString holding one NUL character, for the rows that test NUL handling.
QString nul() { return QString(QChar(u'\0')); }

}  // namespace

// All tests share the default QLocale, so each one sets it before calling the helpers, which read
// it.
class TstStringOp : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Fails once at the start if the required C library locale is missing, rather than failing row
    // by row.
    void initTestCase() { QVERIFY2(testsupport::requiredLocaleAvailable(), "C library locale not available"); }
    // Every test starts from en_US. Rows that need another locale set it from their locale column.
    void init() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }
    // Restores the system locale so later code in the process is not left with a test locale.
    void cleanupTestCase() { QLocale::setDefault(QLocale::system()); }

    // rowInBothLocales fills the locale column itself, giving one expected text for both locales.
    // TrimVar therefore has to write a point and no digit groups in either locale. For example,
    // 0.5 gives ".5" without a leading zero, 3e9 is written out in full, and -0.0 gives "0".
    void trimVar_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        rowInBothLocales("half", 0.5, QStringLiteral(".5"));
        rowInBothLocales("minus half", -0.5, QStringLiteral("-.5"));
        rowInBothLocales("2.8", 2.8, QStringLiteral("2.8"));
        rowInBothLocales("span", 3e9, QStringLiteral("3000000000"));
        rowInBothLocales("1E-05", 1e-5, QStringLiteral("1E-05"));
        rowInBothLocales("minus zero", -0.0, QStringLiteral("0"));
    }
    void trimVar()
    {
        QFETCH(QString, locale);
        QFETCH(double, value);
        QFETCH(QString, expected);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(StringOp::TrimVar(value), expected);
    }

    // The integer and float overloads give plain digits. The float 2.8f must give "2.8", not the
    // longer digits of its exact double value.
    void trimVarOfIntegersAndTexts()
    {
        QCOMPARE(StringOp::TrimVar(-325), QStringLiteral("-325"));
        QCOMPARE(StringOp::TrimVar(qint16(7)), QStringLiteral("7"));
        QCOMPARE(StringOp::TrimVar(2.8f), QStringLiteral("2.8"));
        // Only blanks go; a text is not read as a number.
        QCOMPARE(StringOp::TrimVar(QStringLiteral("  0.50 \t ")), QStringLiteral("0.50 \t"));
    }

    // Alignment 0 pads after the text, 1 pads before it and 3 gives an empty result. Only the
    // pad's first character is used, and a text that is already wide enough is returned whole.
    void padString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QString>("pad");
        QTest::addColumn<QString>("expected");
        const QString blank = QStringLiteral(" ");
        // For centring, the rows pin the exact split for each difference d. For "ab" at width 7,
        // d=5 gives 2 pad characters before and 3 after; at width 5, d=3 gives 2 before and 1
        // after.
        QTest::newRow("centre d=5") << QStringLiteral("ab") << 7 << 2 << blank << QStringLiteral("  ab   ");
        QTest::newRow("centre d=1") << QStringLiteral("ab") << 3 << 2 << QStringLiteral("*") << QStringLiteral("ab*");
        QTest::newRow("centre d=3") << QStringLiteral("ab") << 5 << 2 << QStringLiteral("*") << QStringLiteral("**ab*");
        QTest::newRow("centre d=5 marks")
            << QStringLiteral("ab") << 7 << 2 << QStringLiteral("*") << QStringLiteral("**ab***");
        QTest::newRow("centre d=4") << QStringLiteral("ab") << 6 << 2 << QStringLiteral("*")
                                    << QStringLiteral("**ab**");
        // A width smaller than the text never truncates it.
        QTest::newRow("never cut") << QStringLiteral("abcdef") << 4 << 0 << blank << QStringLiteral("abcdef");
        QTest::newRow("exact width") << QStringLiteral("abcd") << 4 << 1 << blank << QStringLiteral("abcd");
        QTest::newRow("left") << QStringLiteral("Span") << 8 << 0 << blank << QStringLiteral("Span    ");
        QTest::newRow("right") << QStringLiteral("7") << 3 << 1 << QStringLiteral("0") << QStringLiteral("007");
        // Only the "x" of the pad "xy" is used, repeated twice.
        QTest::newRow("first pad char") << QStringLiteral("a") << 3 << 0 << QStringLiteral("xy")
                                        << QStringLiteral("axx");
        // Alignment 3 gives an empty string even when the text is wider than the width.
        QTest::newRow("alignment 3") << QStringLiteral("ab") << 7 << 3 << blank << QString();
        QTest::newRow("alignment 3, long") << QStringLiteral("abcdef") << 4 << 3 << blank << QString();
    }
    void padString()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(int, alignment);
        QFETCH(QString, pad);
        QFETCH(QString, expected);
        QCOMPARE(StringOp::PadString(text, width, alignment, pad), expected);
    }

    // Outer blanks go first, then CR, LF and NUL. A blank that only becomes outermost once the
    // line ends are removed stays, so " a \r\n " gives "a ". Tabs and inner line ends are kept.
    void trimLineEnds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("all ends") << QStringLiteral(" \r\nabc\r\n") + nul() + QStringLiteral(" ")
                                  << QStringLiteral("abc");
        QTest::newRow("only a line end") << QStringLiteral("\r\n") << QString();
        QTest::newRow("uncovered blank stays") << QStringLiteral(" a \r\n ") << QStringLiteral("a ");
        QTest::newRow("tabs stay") << QStringLiteral("\tabc\t") << QStringLiteral("\tabc\t");
        QTest::newRow("inner kept") << QStringLiteral("a\r\nb") << QStringLiteral("a\r\nb");
        QTest::newRow("empty") << QString() << QString();
    }
    void trimLineEnds()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(StringOp::TrimLineEnds(text), expected);
    }

    // Mirrors TrimLineEnds, with tabs, CR and LF as the stripped set. The outer blanks are removed
    // once, so " \t a \t " leaves " a ". NUL is not stripped here.
    void trimWhitespace_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("tabs and line ends") << QStringLiteral("\t\tab\t\r\n") << QStringLiteral("ab");
        QTest::newRow("inner kept") << QStringLiteral("\tx\t\tyz") << QStringLiteral("x\t\tyz");
        QTest::newRow("uncovered blanks stay") << QStringLiteral(" \t a \t ") << QStringLiteral(" a ");
        QTest::newRow("NUL stays") << nul() + QStringLiteral("a") << nul() + QStringLiteral("a");
        QTest::newRow("empty") << QString() << QString();
    }
    void trimWhitespace()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(StringOp::TrimWhitespace(text), expected);
    }

    // The whole text must be exactly LF, CR, CR LF or TAB. A blank, LF CR in that order and empty
    // text are all false.
    void isWhitespaceChar_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("LF") << QStringLiteral("\n") << true;
        QTest::newRow("CR") << QStringLiteral("\r") << true;
        QTest::newRow("CR LF") << QStringLiteral("\r\n") << true;
        QTest::newRow("TAB") << QStringLiteral("\t") << true;
        QTest::newRow("blank") << QStringLiteral(" ") << false;
        QTest::newRow("LF CR") << QStringLiteral("\n\r") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void isWhitespaceChar()
    {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(StringOp::IsWhitespaceChar(text), expected);
    }

    // A number may end in a lower-case "s", a "%" or both, and outer blanks are allowed.
    // Upper-case "S", "ms", other units and a bare "s" fail. "1,5" passes in both locales.
    void isNumberText_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        rowInBothLocales("leading point", QStringLiteral(".5"), true);
        rowInBothLocales("minus leading point", QStringLiteral("-.5"), true);
        rowInBothLocales("seconds", QStringLiteral("12 s"), true);
        rowInBothLocales("percent", QStringLiteral("50%"), true);
        rowInBothLocales("seconds and percent", QStringLiteral("10s%"), true);
        rowInBothLocales("upper-case S", QStringLiteral("12 S"), false);
        rowInBothLocales("ms", QStringLiteral("5 ms"), false);
        rowInBothLocales("empty", QString(), false);
        rowInBothLocales("only s", QStringLiteral("s"), false);
        rowInBothLocales("letters", QStringLiteral("abc"), false);
        rowInBothLocales("outer blanks", QStringLiteral(" 12 "), true);
        rowInBothLocales("exponent", QStringLiteral("1e3"), true);
        rowInBothLocales("comma", QStringLiteral("1,5"), true);
        rowInBothLocales("unit", QStringLiteral("100 Hz"), false);
    }
    void isNumberText()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(StringOp::IsNumberText(text), expected);
    }

    // kind picks the target type: 2 gives qint16, 3 qint32, 4 float, 5 double and 17 quint8, while
    // 8 gives an empty value. Out-of-range input returns the fallback of whatever type it has.
    // Halves round to even (2.5 to 2, 3.5 to 4, -2.5 to -2), and text without a number gives 0.
    void convertText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<TaggedValue>("fallback");
        QTest::addColumn<TaggedValue>("expected");
        const TaggedValue none;
        QTest::newRow("overflow keeps fallback")
            << QStringLiteral("40000") << 2 << TaggedValue(qint16(7)) << TaggedValue(qint16(7));
        QTest::newRow("no number is 0") << QStringLiteral("abc") << 3 << none << TaggedValue(qint32(0));
        QTest::newRow("unknown kind") << QStringLiteral("12") << 8 << TaggedValue(qint16(1)) << none;
        QTest::newRow("half to even") << QStringLiteral("2.5") << 2 << none << TaggedValue(qint16(2));
        QTest::newRow("other half") << QStringLiteral("3.5") << 2 << none << TaggedValue(qint16(4));
        QTest::newRow("negative half") << QStringLiteral("-2.5") << 2 << none << TaggedValue(qint16(-2));
        // 32767.5 rounds to the even 32768, which is past the qint16 maximum, so the empty
        // fallback comes back.
        QTest::newRow("32767.5 overflows") << QStringLiteral("32767.5") << 2 << none << none;
        QTest::newRow("int32") << QStringLiteral("40000") << 3 << none << TaggedValue(qint32(40000));
        QTest::newRow("single") << QStringLiteral("1.5") << 4 << none << TaggedValue(1.5f);
        QTest::newRow("single overflow") << QStringLiteral("1e39") << 4 << TaggedValue(7.0) << TaggedValue(7.0);
        QTest::newRow("double") << QStringLiteral("100e-3") << 5 << none << TaggedValue(0.1);
        QTest::newRow("double overflow") << QStringLiteral("1e400") << 5 << none << none;
        QTest::newRow("byte") << QStringLiteral("255") << 17 << none << TaggedValue(quint8(255));
        QTest::newRow("byte overflow") << QStringLiteral("300") << 17 << TaggedValue(quint8(5))
                                       << TaggedValue(quint8(5));
        // A negative value is out of range for a byte, so the empty fallback is returned.
        QTest::newRow("byte negative") << QStringLiteral("-1") << 17 << none << none;
        // The fallback may be any tagged value, a text included.
        QTest::newRow("text fallback") << QStringLiteral("70000") << 2 << TaggedValue(QStringLiteral("n/a"))
                                       << TaggedValue(QStringLiteral("n/a"));
        // A successful conversion ignores the fallback, even one of another type.
        QTest::newRow("converted beats fallback")
            << QStringLiteral("12") << 17 << TaggedValue(true) << TaggedValue(quint8(12));
    }
    void convertText()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(TaggedValue, fallback);
        QFETCH(TaggedValue, expected);
        // Compares the describe texts of the two values rather than the TaggedValue objects
        // themselves.
        QCOMPARE(describe(StringOp::ConvertText(text, kind, fallback)), describe(expected));
    }

    // The same text is read the same way in both locales. When a point and a comma both appear,
    // the later one is the decimal mark, and a lone comma is decimal. In "1,234,567" reading stops
    // at the second comma, giving 1.234. A trailing unit is ignored, and both no number and
    // overflow give 0.
    void parseDouble_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        rowInBothLocales("decimal comma", QStringLiteral("1,5"), 1.5);
        rowInBothLocales("point groups", QStringLiteral("1.234,5"), 1234.5);
        rowInBothLocales("comma groups", QStringLiteral("1,234.5"), 1234.5);
        rowInBothLocales("commas only", QStringLiteral("1,234,567"), 1.234);
        rowInBothLocales("signed exponent", QStringLiteral(" -3.5e2"), -350.0);
        rowInBothLocales("unit ignored", QStringLiteral("12.5 kHz"), 12.5);
        rowInBothLocales("no number", QStringLiteral("abc"), 0.0);
        rowInBothLocales("overflow", QStringLiteral("1e400"), 0.0);
        rowInBothLocales("Str text", QStringLiteral(" 1E-05"), 1e-5);
    }
    void parseDouble()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(double, value);
        QLocale::setDefault(QLocale(locale));
        // Uses exact == rather than QCOMPARE, which compares doubles fuzzily. The message shows
        // the value actually parsed.
        QVERIFY2(StringOp::ParseDouble(text) == value, qPrintable(QString::number(StringOp::ParseDouble(text))));
    }

    // What the INI and trace files write without the blank reads back equal.
    void trimVarReadsBackThroughParseDouble()
    {
        // In both locales, TrimVar's text must parse back to exactly the same double, including
        // 1/3 and -12345.678. TrimVar therefore has to write enough digits.
        for (const char* locale : {"en_US", "de_DE"}) {
            QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
            for (double v : {2.8, -325.0, 0.5, 1e-5, 3e9, 1.0 / 3, -12345.678})
                QCOMPARE(StringOp::ParseDouble(StringOp::TrimVar(v)), v);
        }
    }

    // Checks code-page positions that differ from Latin-1. U+20AC is byte 0x80 and U+2122 is 0x99,
    // while byte 0x81 and U+0081 map to each other both ways. Characters the page lacks become
    // "?".
    void codecMapsTheCodePage()
    {
        const QString text = QStringLiteral("A\u20AC\u00B5\u00E9\u2122\u0081");
        const QByteArray bytes("A\x80\xB5\xE9\x99\x81", 6);
        QCOMPARE(TextCodec1252::encode(text), bytes);
        QCOMPARE(TextCodec1252::decode(bytes), text);
        // Greek mu, Omega and a character outside the 16-bit plane have no byte.
        QCOMPARE(TextCodec1252::encode(QStringLiteral("\u03BC\u03A9\U0001F600x")), QByteArray("???x"));
        // Every byte value 0 to 255 has to survive decode followed by encode.
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        QCOMPARE(TextCodec1252::encode(TextCodec1252::decode(all)), all);
    }

    // canEncode is true for plain ASCII with a "?", so a "?" in the output does not by itself
    // signal a failure. Characters outside the code page and beyond the 16-bit plane are false,
    // and empty text is true.
    void codecTellsWhatItCannotEncode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("encodable");
        QTest::newRow("ascii with a question mark") << QStringLiteral("ok?") << true;
        QTest::newRow("code page letters") << QStringLiteral("\u20AC\u00B5\u00FF\u0160\u2122") << true;
        QTest::newRow("undefined bytes' characters") << QStringLiteral("\u0081\u009D") << true;
        QTest::newRow("greek mu") << QStringLiteral("a\u03BCb") << false;
        QTest::newRow("omega") << QStringLiteral("\u03A9") << false;
        QTest::newRow("outside the 16-bit plane") << QStringLiteral("x\U0001F600") << false;
        QTest::newRow("capital sharp s") << QStringLiteral("\u1E9E") << false;
        QTest::newRow("empty") << QString() << true;
    }
    void codecTellsWhatItCannotEncode()
    {
        QFETCH(QString, text);
        QFETCH(bool, encodable);
        QCOMPARE(TextCodec1252::canEncode(text), encodable);
        // Exactly the texts that survive the round trip.
        QCOMPARE(TextCodec1252::decode(TextCodec1252::encode(text)) == text, encodable);
    }

    // encodeLines ends every line with CR LF, the last one included, and writes the micro sign as
    // byte 0xB5.
    void codecWritesCrLf()
    {
        QCOMPARE(TextCodec1252::encodeLines({QStringLiteral("a;1"), QStringLiteral("\u00B5s")}),
                 QByteArray("a;1\r\n\xB5s\r\n"));
    }

    // CR LF, LF and CR each end a line. A final line end adds no empty line, but an empty line
    // before it is kept. LF followed by CR counts as two ends, and empty text gives no lines.
    void splitLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("mixed ends") << QStringLiteral("a\r\nb\nc\rd") << QStringList{"a", "b", "c", "d"};
        QTest::newRow("final end") << QStringLiteral("a\r\n") << QStringList{"a"};
        QTest::newRow("empty line kept") << QStringLiteral("a\r\n\r\n") << QStringList{"a", ""};
        // The lone CR ends one empty line, and the CR LF after it ends a second.
        QTest::newRow("CR then CR LF") << QStringLiteral("\r\r\n") << QStringList{"", ""};
        QTest::newRow("LF CR is two") << QStringLiteral("a\n\rb") << QStringList{"a", "", "b"};
        QTest::newRow("no end") << QStringLiteral("a") << QStringList{"a"};
        QTest::newRow("empty") << QString() << QStringList{};
    }
    void splitLines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(TextCodec1252::splitLines(text), lines);
    }
};

QTEST_MAIN(TstStringOp)
#include "tst_stringop.moc"
