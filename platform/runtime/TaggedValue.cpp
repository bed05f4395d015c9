/*
 * Turns a TaggedValue into a double or into text. text() picks the string for each alternative
 * with std::visit. Every numeric alternative, the byte included, goes through numberText. toText
 * and toStrText differ only in choosing vb::GeneralNumber or vb::Str.
 */
#include "platform/runtime/TaggedValue.h"

#include "platform/runtime/VbRuntime.h"

#include <type_traits>

namespace TaggedText {
namespace {

QString numberText(const TaggedValue& v, bool standard)
{
    double x = toDouble(v);
    // A float prints with the 7 digits it holds, so 2.8f is '2.8', not
    // '2.79999995231628'.
    if (std::holds_alternative<float>(v))
        x = QString::number(x, 'G', 7).toDouble();
    return standard ? vb::Str(x) : vb::GeneralNumber(x);
}

QString text(const TaggedValue& v, bool standard)
{
    return std::visit(
        [&](const auto& x) -> QString {
            using T = std::decay_t<decltype(x)>;
            // Bytes become one character each through Latin-1, and missing gives an empty string.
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
            // bool is arithmetic in C++ but is excluded here, so true gives 0.0, just as texts and
            // missing do.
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
