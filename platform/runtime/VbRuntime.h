#pragma once
// The text and number primitives of the forms runtime that both programs'
// helpers and windows are written against: Trim, Val, the standard decimal
// text (Str), the general number form, Format patterns, Round and the
// integer conversions, and the locale number test and conversion.
//
// Two families, never to be mixed up:
//  - locale-independent: Val reads and Str writes "." in every locale; they
//    carry numbers on the wire and in files;
//  - the user's locale (QLocale(), set in tests with QLocale::setDefault):
//    the general number form, Format and the locale test and conversion, for
//    what the user types and reads.
// Nothing here goes through the C library's number conversions, whose locale
// may be a German one. Stateless; callable from any thread.
#include <QString>

#include <concepts>
#include <optional>

namespace vb {

// Removes leading and trailing blanks (U+0020) only; TAB, CR, LF and NUL stay.
QString Trim(const QString& text);

// Reads the leading number of a text, locale-independently. Blanks, TABs and
// LFs are skipped anywhere ('1 2' is 12); then a sign, digits with at most one
// ".", and an exponent (E or D, either case, optionally signed) are read; the
// first other character ends the number ("," included). No number gives 0.
// TryVal is empty when the number does not fit a double (Val gives 0 then).
double Val(const QString& text);
std::optional<double> TryVal(const QString& text);

// The standard decimal text: up to 15 significant digits, "." in every
// locale, no "0" before the point, a blank in place of the sign of a value of
// 0 or more (-0 counts as 0), exponent form below 1E-4 and from 1E+15:
// ' .5', '-.5', ' 3', ' 1E-05', ' 1E+15'. A float shows up to 7 significant
// digits, as the runtime prints single-precision values (2.8f gives ' 2.8').
QString Str(double value);
QString Str(float value);
template <std::integral T>
requires(!std::same_as<T, bool>) QString Str(T value)
{
    // A whole number below 1E+15 is its digits; the general conversion
    // costs many times more and gives the same text.
    const double d = static_cast<double>(value);
    if (d > -1e15 && d < 1e15) {
        const auto v = static_cast<qint64>(value);
        return v < 0 ? QString::number(v) : QLatin1Char(' ') + QString::number(v);
    }
    return Str(d);
}

// The general number form: 15 significant digits, the locale's decimal mark,
// ASCII "-", no blank, no grouping, the "0" before the point kept, the same
// exponent thresholds as Str: '0.5' ('0,5' in de_DE), '-0.5', '5E-13'.
// 7 significant digits for a float.
QString GeneralNumber(double value);
QString GeneralNumber(float value);
template <std::integral T>
requires(!std::same_as<T, bool>) QString GeneralNumber(T value) { return GeneralNumber(static_cast<double>(value)); }

// Numeric formatting with a pattern of "0" (mandatory digit), "#" (optional
// digit) and one "." (the locale's decimal mark): "#.0#", "#.00#", "#.000",
// "00.00", "0.00". Digits before the point give the minimum count of integer
// digits, those after it the minimum ("0") and maximum (all) count of
// decimals. No grouping. Halves are rounded away from zero on the value as
// its 15 significant digits show it (0.125 with "0.00" is '0.13'). An empty
// pattern gives the general number form. A float is taken as its 7
// significant digits show it.
QString Format(double value, const QString& pattern);
QString Format(float value, const QString& pattern);
template <std::integral T>
requires(!std::same_as<T, bool>) QString Format(T value, const QString& pattern)
{
    return Format(static_cast<double>(value), pattern);
}

// Rounds to n decimals (n from 0 to 22), halves to the even neighbour:
// Round(0.125, 2) is 0.12, Round(0.375, 2) is 0.38.
double Round(double value, int decimals);

// Conversions of a double to an integer type, halves to the even neighbour
// (2.5 gives 2, 3.5 gives 4). Empty when the rounded value is out of range
// (32767.5 for the 16-bit form) or not a number.
std::optional<qint16> ToInt16(double value);
std::optional<qint32> ToInt32(double value);
std::optional<quint8> ToByte(double value);
// Empty when the magnitude does not fit a float.
std::optional<float> ToSingle(double value);

// The locale number test and conversion, in the user's locale: blanks before
// and after, a sign, the locale's decimal mark and an exponent are allowed;
// the locale's grouping mark is ignored wherever it stands. LocaleToDouble is
// empty exactly when IsLocaleNumber is false or the value overflows.
bool IsLocaleNumber(const QString& text);
std::optional<double> LocaleToDouble(const QString& text);

}  // namespace vb
