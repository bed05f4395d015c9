#pragma once
// Values with units and metric prefixes, written for the user ('1.5 kHz',
// '-20.46 dBm') and read back from what the user types ('2.5 k', '80 mm').
// The number part follows the user's locale (QLocale()). The micro prefix is
// the micro sign U+00B5. Stateless; the readers never fail: a text that is
// no number reads as 0.
#include <QString>

#include <optional>

namespace Numeric {

// The value, written with Format and `pattern`, a blank and the unit, the
// whole trimmed. With `usePrefix` the value is scaled to one of p, n, µ, m,
// (none), k, M, G by its magnitude (1E-12 up to below 1E12; 0 gives "0 " and
// the unit without the pattern; other magnitudes stay unscaled). With
// `roundIt` the number is then rounded to `digits` decimals, keeping prefix
// and unit. A text value is read with Val after every "," became ".".
QString FormatValueWithUnit(double value, const QString& unit, const QString& pattern, bool usePrefix, bool roundIt,
                            int digits);
QString FormatValueWithUnit(const QString& value, const QString& unit, const QString& pattern, bool usePrefix,
                            bool roundIt, int digits);

// "number unit": the number read with ParseDouble and rounded to `digits`
// decimals (halves to even), written in the general number form, then a
// blank and the unit. Words after the unit are dropped; a text without a
// blank gives the rounded number alone.
QString RoundValueString(const QString& text, int digits);

// A typed number followed by an optional metric prefix (k K M g G m µ u U n
// N p; "P" is none) and anything after it, such as a unit: '2.5 kHz' gives
// 2500 and the prefix "k". Without a prefix the whole text must be the
// number, so '100 Hz' and '10 s' give 0. `prefix` receives the prefix found
// (k, M, G, m, µ, n, p or empty).
double ParseValueWithPrefix(const QString& text, QString& prefix);
// The same reader, telling a text that is no number (nothing) apart from a
// typed zero. A product that is no finite number ('1E308G') is no number
// either; ParseValueWithPrefix gives 0 for it.
std::optional<double> TryParseValueWithPrefix(const QString& text, QString& prefix);

// A typed length in metres: a number followed by "mm", "cm", "m", "M" or a
// micro prefix ("µ", "u", "U"), or by nothing. `unit` receives the unit found
// (mm, cm, m, M, µ or empty).
double ParseLengthValue(const QString& text, QString& unit);
// The same reader, telling a text that is no length (nothing) apart from 0.
std::optional<double> TryParseLengthValue(const QString& text, QString& unit);

}  // namespace Numeric
