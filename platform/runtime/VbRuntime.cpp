#include "platform/runtime/VbRuntime.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <string>

namespace vb {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Parses a plain ASCII number ("-12.5e3", ".5", "5.") without the C library,
// whose decimal mark follows LC_NUMERIC. A value too large for a double is
// empty; one too small becomes 0, as the runtime reads it.
std::optional<double> parseAscii(std::string number)
{
    bool negative = false;
    if (!number.empty() && (number.front() == '+' || number.front() == '-')) {
        negative = number.front() == '-';
        number.erase(0, 1);
    }
    double value = 0;
    const auto res = std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        // Tell overflow from underflow by the decimal order of magnitude.
        const auto ePos = number.find_first_of("eE");
        const std::string mantissa = number.substr(0, ePos);
        long exponent = 0;
        if (ePos != std::string::npos) {
            const std::string e = number.substr(ePos + 1);
            const bool eNeg = !e.empty() && e.front() == '-';
            for (char c : e)
                if (isDigit(c))
                    exponent = std::min(exponent * 10 + (c - '0'), 100000L);
            if (eNeg)
                exponent = -exponent;
        }
        const auto point = mantissa.find('.');
        const long intDigits = static_cast<long>(point == std::string::npos ? mantissa.size() : point);
        const auto firstNonZero = mantissa.find_first_of("123456789");
        if (firstNonZero == std::string::npos)
            return 0.0;
        long order = intDigits - static_cast<long>(firstNonZero) - 1;
        if (point != std::string::npos && firstNonZero > point)
            order += 1;  // the point itself is no digit
        if (order + exponent < 0)
            return 0.0;
        return std::nullopt;
    }
    if (res.ec != std::errc())
        return 0.0;
    return negative ? -value : value;
}

}  // namespace

QString Trim(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u' ')
        ++begin;
    while (end > begin && text.at(end - 1) == u' ')
        --end;
    return text.mid(begin, end - begin);
}

std::optional<double> TryVal(const QString& text)
{
    // Collect the characters that count; skipped ones vanish, anything that
    // is not ASCII stops the number like any other stranger.
    std::string chars;
    chars.reserve(static_cast<size_t>(text.size()));
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u == u' ' || u == u'\t' || u == u'\n')
            continue;
        chars.push_back(u < 0x80 ? static_cast<char>(u) : '\x01');
    }

    std::string number;
    size_t i = 0;
    if (i < chars.size() && (chars[i] == '+' || chars[i] == '-'))
        number.push_back(chars[i++]);
    bool anyDigit = false;
    bool point = false;
    for (; i < chars.size(); ++i) {
        const char c = chars[i];
        if (isDigit(c)) {
            anyDigit = true;
            number.push_back(c);
        } else if (c == '.' && !point) {
            point = true;
            number.push_back(c);
        } else {
            break;
        }
    }
    if (!anyDigit)
        return 0.0;
    if (i < chars.size() && (chars[i] == 'e' || chars[i] == 'E' || chars[i] == 'd' || chars[i] == 'D')) {
        size_t j = i + 1;
        std::string exponent = "e";
        if (j < chars.size() && (chars[j] == '+' || chars[j] == '-'))
            exponent.push_back(chars[j++]);
        const size_t digitsFrom = j;
        while (j < chars.size() && isDigit(chars[j]))
            exponent.push_back(chars[j++]);
        if (j > digitsFrom)
            number += exponent;
    }
    return parseAscii(number);
}

double Val(const QString& text) { return TryVal(text).value_or(0.0); }

namespace {
// 'G' with the given significant digits is the "%.nG" text in every locale:
// exponent form below 1E-4 and from 1E+n.
QString cForm(double value, int significant)
{
    if (value == 0)
        value = 0;  // -0 is written as 0
    return QString::number(value, 'G', significant);
}

QString standardText(QString text)
{
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0.")))
        text.remove(1, 1);
    if (!text.startsWith(u'-'))
        text.prepend(u' ');
    return text;
}

// QLocale::toString would group digits and may write U+2212 or native
// digits; only the decimal mark follows the user's locale.
QString localeMark(QString text) { return text.replace(u'.', QLocale().decimalPoint()); }
}  // namespace

QString Str(double value) { return standardText(cForm(value, 15)); }
QString Str(float value) { return standardText(cForm(value, 7)); }

QString GeneralNumber(double value) { return localeMark(cForm(value, 15)); }
QString GeneralNumber(float value) { return localeMark(cForm(value, 7)); }

double Round(double value, int decimals)
{
    static constexpr double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (!std::isfinite(value))
        return value;
    const double scale = powers[std::clamp(decimals, 0, 22)];
    const double scaled = value * scale;
    // Beyond 2^52 every double is a whole number already.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 4503599627370496.0)
        return value;
    // nearbyint in the default rounding mode takes halves to the even neighbour.
    return std::nearbyint(scaled) / scale;
}

namespace {
template <typename T>
std::optional<T> toInteger(double value, double low, double high)
{
    if (std::isnan(value))
        return std::nullopt;
    const double r = std::nearbyint(value);
    if (r < low || r > high)
        return std::nullopt;
    return static_cast<T>(r);
}
}  // namespace

std::optional<qint16> ToInt16(double value) { return toInteger<qint16>(value, -32768.0, 32767.0); }
std::optional<qint32> ToInt32(double value) { return toInteger<qint32>(value, -2147483648.0, 2147483647.0); }
std::optional<quint8> ToByte(double value) { return toInteger<quint8>(value, 0.0, 255.0); }

std::optional<float> ToSingle(double value)
{
    if (!std::isfinite(value) || std::fabs(value) > double(FLT_MAX))
        return std::nullopt;
    return static_cast<float>(value);
}

namespace {
// The text in plain ASCII form ("-1.5e3"), or empty when it is no number in
// the user's locale. QLocale::toDouble is not used: it insists on grouping
// marks in their places and refuses '.5' in de_DE.
std::optional<std::string> localeNumberText(const QString& text)
{
    const QLocale locale;
    QString t = Trim(text);
    const QString group = locale.groupSeparator();
    const QString decimal = locale.decimalPoint();
    if (!group.isEmpty())
        t.remove(group);
    if (decimal != QLatin1String(".")) {
        if (t.contains(u'.'))
            return std::nullopt;
        t.replace(decimal, QLatin1String("."));
    }
    if (locale.negativeSign() != QLatin1String("-"))
        t.replace(locale.negativeSign(), QLatin1String("-"));
    if (locale.positiveSign() != QLatin1String("+"))
        t.replace(locale.positiveSign(), QLatin1String("+"));
    static const QRegularExpression plain(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    if (!plain.match(t).hasMatch())
        return std::nullopt;
    return t.toStdString();
}
}  // namespace

bool IsLocaleNumber(const QString& text) { return localeNumberText(text).has_value(); }

std::optional<double> LocaleToDouble(const QString& text)
{
    const auto ascii = localeNumberText(text);
    if (!ascii)
        return std::nullopt;
    return parseAscii(*ascii);
}

}  // namespace vb
