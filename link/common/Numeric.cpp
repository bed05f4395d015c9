#include "link/common/Numeric.h"

#include "link/common/StringOp.h"
#include "platform/runtime/VbRuntime.h"

#include <QStringList>

#include <cmath>

namespace Numeric {

namespace {

const QChar kMicro(0x00B5);

// A number times its prefix's factor, or nothing when either is missing or
// the product is no finite number.
std::optional<double> finiteProduct(std::optional<double> number, double factor)
{
    if (!number)
        return std::nullopt;
    const double v = *number * factor;
    if (!std::isfinite(v))
        return std::nullopt;
    return v;
}

struct PrefixStep {
    double lower;  // inclusive bound of |x|
    double upper;  // exclusive bound of |x|
    double multiply;  // applied to small magnitudes
    double divide;  // applied to large ones
    char16_t symbol;  // 0: no prefix
};

// Small magnitudes are multiplied and large ones divided, so that the shown
// number is the double the user expects (12345.6 / 1000, not 12345.6 * 0.001).
QString scaledText(double x, const QString& unit, const QString& pattern)
{
    static constexpr PrefixStep steps[] = {
        {1e-12, 1e-9, 1e12, 1, u'p'}, {1e-9, 1e-6, 1e9, 1, u'n'}, {1e-6, 1e-3, 1e6, 1, u'\u00B5'},
        {1e-3, 1.0, 1e3, 1, u'm'},    {1.0, 1e3, 1, 1, 0},        {1e3, 1e6, 1, 1e3, u'k'},
        {1e6, 1e9, 1, 1e6, u'M'},     {1e9, 1e12, 1, 1e9, u'G'},
    };
    const double magnitude = std::fabs(x);
    for (const PrefixStep& s : steps) {
        if (magnitude >= s.lower && magnitude < s.upper) {
            const double shown = s.divide != 1 ? x / s.divide : x * s.multiply;
            const QString symbol = s.symbol ? QString(QChar(s.symbol)) : QString();
            return vb::Format(shown, pattern) + u' ' + symbol + unit;
        }
    }
    return vb::Format(x, pattern) + u' ' + unit;
}

// The length of the number part at the start of a typed value.
qsizetype numberScanEnd(const QString& s)
{
    static const QString numberChars = QStringLiteral("0123456789,. -+Ee");
    qsizetype i = 0;
    while (i < s.size() && numberChars.contains(s.at(i)))
        ++i;
    return i;
}

}  // namespace

QString FormatValueWithUnit(double value, const QString& unit, const QString& pattern, bool usePrefix, bool roundIt,
                            int digits)
{
    QString result;
    if (usePrefix && value == 0)
        result = QStringLiteral("0 ") + unit;
    else if (usePrefix)
        result = scaledText(value, unit, pattern);
    else
        result = vb::Format(value, pattern) + u' ' + unit;
    result = vb::Trim(result);
    if (roundIt)
        result = RoundValueString(result, digits);
    return result;
}

QString FormatValueWithUnit(const QString& value, const QString& unit, const QString& pattern, bool usePrefix,
                            bool roundIt, int digits)
{
    QString text = value;
    text.replace(u',', u'.');
    return FormatValueWithUnit(vb::Val(text), unit, pattern, usePrefix, roundIt, digits);
}

QString RoundValueString(const QString& text, int digits)
{
    const QStringList fields = text.split(u' ');
    const QString number = vb::GeneralNumber(vb::Round(StringOp::ParseDouble(fields.at(0)), digits));
    if (fields.size() < 2)
        return number;
    return number + u' ' + fields.at(1);
}

std::optional<double> TryParseValueWithPrefix(const QString& text, QString& prefix)
{
    QString s = StringOp::TrimLineEnds(text);
    const qsizetype stop = numberScanEnd(s);
    const QChar p = stop < s.size() ? s.at(stop) : QChar();
    double factor = 1;
    prefix.clear();
    switch (p.unicode()) {
    case u'k':
    case u'K':
        factor = 1e3;
        prefix = QStringLiteral("k");
        break;
    case u'M':
        factor = 1e6;
        prefix = QStringLiteral("M");
        break;
    case u'g':
    case u'G':
        factor = 1e9;
        prefix = QStringLiteral("G");
        break;
    case u'm':
        factor = 1e-3;
        prefix = QStringLiteral("m");
        break;
    case u'\u00B5':
    case u'u':
    case u'U':
        factor = 1e-6;
        prefix = QString(kMicro);
        break;
    case u'n':
    case u'N':
        factor = 1e-9;
        prefix = QStringLiteral("n");
        break;
    case u'p':
        factor = 1e-12;
        prefix = QStringLiteral("p");
        break;
    default: break;
    }
    if (factor != 1)
        s.truncate(stop);
    if (!StringOp::IsNumberText(s))
        return std::nullopt;
    // A text that passed the test only through its "s" or "%" is no number
    // to the conversion, and neither is an overflowing one, nor one that only
    // its prefix pushes past the largest double ('1E308G').
    return finiteProduct(vb::LocaleToDouble(s), factor);
}

double ParseValueWithPrefix(const QString& text, QString& prefix)
{
    return TryParseValueWithPrefix(text, prefix).value_or(0);
}

std::optional<double> TryParseLengthValue(const QString& text, QString& unit)
{
    QString s = StringOp::TrimLineEnds(text);
    const qsizetype stop = numberScanEnd(s);
    const QStringView rest = QStringView(s).mid(stop);
    double factor = 1;
    unit.clear();
    if (rest.startsWith(QLatin1String("mm"))) {
        factor = 1e-3;
        unit = QStringLiteral("mm");
    } else if (rest.startsWith(QLatin1String("cm"))) {
        factor = 1e-2;
        unit = QStringLiteral("cm");
    } else if (rest.startsWith(u'M')) {
        unit = QStringLiteral("M");
    } else if (rest.startsWith(u'm')) {
        unit = QStringLiteral("m");
    } else if (rest.startsWith(kMicro) || rest.startsWith(u'u') || rest.startsWith(u'U')) {
        factor = 1e-6;
        unit = QString(kMicro);
    }
    if (!unit.isEmpty())
        s.truncate(stop);
    if (!StringOp::IsNumberText(s))
        return std::nullopt;
    // '10 s' passes the number test but is no number to the conversion.
    return finiteProduct(vb::LocaleToDouble(s), factor);
}

double ParseLengthValue(const QString& text, QString& unit) { return TryParseLengthValue(text, unit).value_or(0); }

}  // namespace Numeric
