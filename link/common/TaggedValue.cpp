#include "link/common/TaggedValue.h"

#include <QLocale>
#include <type_traits>

namespace TaggedText {
namespace {

// 15 significant digits for doubles, 7 for floats: what the runtime prints
// for each width, so a float 2.8 does not show as 2.79999995231628.
QString cLocaleDigits(double x, int digits)
{
    if (x == 0)
        x = 0;  // -0 prints as 0
    return QString::number(x, 'G', digits);
}

QString numberText(const TaggedValue& v, bool standard)
{
    const int digits = std::holds_alternative<float>(v) ? 7 : 15;
    QString s = cLocaleDigits(toDouble(v), digits);
    if (standard) {
        // The standard decimal text: "." always, no "0" before the point,
        // a blank in place of the sign of values of 0 or more.
        if (s.startsWith(QLatin1String("0.")))
            s.remove(0, 1);
        else if (s.startsWith(QLatin1String("-0.")))
            s.remove(1, 1);
        if (!s.startsWith(QLatin1Char('-')))
            s.prepend(QLatin1Char(' '));
        return s;
    }
    // The general number form: the C form with only the decimal mark swapped,
    // so no grouping and no locale minus sign can slip in.
    return s.replace(QLatin1Char('.'), QLocale().decimalPoint());
}

QString text(const TaggedValue& v, bool standard)
{
    return std::visit(
        [&](const auto& x) -> QString {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return QString();
            else if constexpr (std::is_same_v<T, bool>)
                return x ? QStringLiteral("True") : QStringLiteral("False");
            else if constexpr (std::is_same_v<T, QString>)
                return x;
            else if constexpr (std::is_same_v<T, QByteArray>)
                return QString::fromLatin1(x);
            else
                return numberText(v, standard);
        },
        v);
}

}  // namespace

bool isNumber(const TaggedValue& v)
{
    return std::holds_alternative<std::int16_t>(v) || std::holds_alternative<std::int32_t>(v)
           || std::holds_alternative<float>(v) || std::holds_alternative<double>(v);
}

double toDouble(const TaggedValue& v)
{
    return std::visit(
        [](const auto& x) -> double {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
                return static_cast<double>(x);
            else
                return 0.0;
        },
        v);
}

QString toText(const TaggedValue& v) { return text(v, false); }

QString toStrText(const TaggedValue& v) { return text(v, true); }

}  // namespace TaggedText
