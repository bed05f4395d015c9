// Format with digit patterns, worked on decimal digits rather than on the
// double itself, so that a value rounds as the user sees it written.
#include "platform/runtime/VbRuntime.h"

#include <QLocale>

#include <charconv>
#include <cmath>

namespace vb {

namespace {

struct PatternShape {
    int minIntegerDigits = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool hasPoint = false;
};

// For example, "00.0#" gives 2 integer digits, 1 to 2 decimals and a point. A '#' before the point
// adds nothing, and characters other than 0, # and . are ignored.
PatternShape shapeOf(const QString& pattern)
{
    PatternShape shape;
    for (QChar c : pattern) {
        if (c == u'.') {
            shape.hasPoint = true;
        } else if (c == u'0' || c == u'#') {
            if (shape.hasPoint) {
                ++shape.maxDecimals;
                if (c == u'0')
                    shape.minDecimals = shape.maxDecimals;
            } else if (c == u'0') {
                ++shape.minIntegerDigits;
            }
        }
    }
    return shape;
}

// |value| as up to `significant` digits: value = 0.d1d2d3... * 10^pointPos.
struct Digits {
    std::string digits;
    int pointPos = 0;
};

// With 15 digits, 1234.5 prints as 1.23450000000000e+03, which gives the digits 12345 once
// trailing zeros go, and pointPos 4. Zero gives no digits.
Digits digitsOf(double magnitude, int significant)
{
    Digits d;
    if (magnitude == 0)
        return d;
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, significant - 1);
    const std::string text(buf, res.ptr);
    const auto e = text.find('e');
    for (size_t i = 0; i < e; ++i)
        if (text[i] != '.')
            d.digits.push_back(text[i]);
    int exponent = 0;
    const char* from = text.data() + e + 1;
    if (*from == '+')
        ++from;
    std::from_chars(from, text.data() + text.size(), exponent);
    d.pointPos = exponent + 1;
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

// Keeps `decimals` digits after the point, a dropped 5 or more rounding up.
void roundHalfUp(Digits& d, int decimals)
{
    // For example, 12.345 (digits 12345, pointPos 2) rounded to 2 decimals keeps 4 digits, sees
    // '5' and gives 1235, that is 12.35. A keep below 0 means the value lies under the first kept
    // place, so it becomes zero.
    const long keep = long(d.pointPos) + decimals;
    if (keep >= long(d.digits.size()))
        return;
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    const bool up = d.digits[size_t(keep)] >= '5';
    d.digits.resize(size_t(keep));
    if (up) {
        long i = keep - 1;
        while (i >= 0 && d.digits[size_t(i)] == '9') {
            d.digits[size_t(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++d.digits[size_t(i)];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.pointPos;
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
}

char digitAt(const Digits& d, long index)
{
    // Places outside the stored digits read as zeros. This pads 1200 (digits 12, pointPos 4) and
    // supplies missing decimals.
    if (index < 0 || index >= long(d.digits.size()))
        return '0';
    return d.digits[size_t(index)];
}

QString formatDigits(double value, const QString& pattern, int significant)
{
    const PatternShape shape = shapeOf(pattern);
    Digits d = digitsOf(std::fabs(value), significant);
    roundHalfUp(d, shape.maxDecimals);

    QString integerPart;
    // A pointPos of 0 or less gives no integer digits. So "#.00" shows 0.5 as .50, with the
    // locale's decimal mark, and only '0' places before the point add a leading zero.
    for (long i = 0; i < d.pointPos; ++i)
        integerPart.append(QLatin1Char(digitAt(d, i)));
    while (integerPart.size() < shape.minIntegerDigits)
        integerPart.prepend(u'0');

    QString decimals;
    for (int i = 0; i < shape.maxDecimals; ++i)
        decimals.append(QLatin1Char(digitAt(d, long(d.pointPos) + i)));
    // Trailing zeros are dropped only down to the count of '0' places after the point.
    while (decimals.size() > shape.minDecimals && decimals.endsWith(u'0'))
        decimals.chop(1);

    QString text = integerPart;
    if (shape.hasPoint)
        text += QLocale().decimalPoint() + decimals;
    // A value that rounds to nothing shows no sign ('.000', not '-.000').
    if (value < 0 && !d.digits.empty())
        text.prepend(u'-');
    return text;
}

}  // namespace

QString Format(double value, const QString& pattern)
{
    if (pattern.isEmpty() || !std::isfinite(value))
        return GeneralNumber(value);
    return formatDigits(value, pattern, 15);
}

QString Format(float value, const QString& pattern)
{
    if (pattern.isEmpty() || !std::isfinite(value))
        return GeneralNumber(value);
    // Uses 7 significant digits for a float against 15 for a double, so a float is formatted by
    // the digits it holds. An empty pattern, or an infinite or NaN value, falls back to
    // GeneralNumber.
    return formatDigits(value, pattern, 7);
}

}  // namespace vb
