/*
 * Turns a tagged value into type-prefixed text for test failure messages. It visits whichever
 * alternative the variant holds and formats that alternative by its type.
 */
#include "tests/support/taggeddescribe.h"

#include <type_traits>

namespace testsupport {

QString describe(const TaggedValue& v)
{
    // The branch is chosen at compile time from the alternative's decayed type. An empty variant
    // (monostate) reads "missing".
    return std::visit(
        [](const auto& x) -> QString {
            using T = std::decay_t<decltype(x)>;
            // Floats are printed with 9 significant digits and doubles with 17, enough for each to
            // read back as the same value, so values differing only in the last bit describe
            // differently. The final branch takes the one remaining alternative and prints its
            // bytes as lowercase hex, e.g. bytes:00ff10.
            if constexpr (std::is_same_v<T, std::monostate>)
                return QStringLiteral("missing");
            else if constexpr (std::is_same_v<T, bool>)
                return x ? QStringLiteral("bool:true") : QStringLiteral("bool:false");
            else if constexpr (std::is_same_v<T, std::uint8_t>)
                return QStringLiteral("byte:%1").arg(x);
            else if constexpr (std::is_same_v<T, std::int16_t>)
                return QStringLiteral("int16:%1").arg(x);
            else if constexpr (std::is_same_v<T, std::int32_t>)
                return QStringLiteral("int32:%1").arg(x);
            else if constexpr (std::is_same_v<T, float>)
                return QStringLiteral("float:%1").arg(QString::number(x, 'g', 9));
            else if constexpr (std::is_same_v<T, double>)
                return QStringLiteral("double:%1").arg(QString::number(x, 'g', 17));
            else if constexpr (std::is_same_v<T, QString>)
                return QStringLiteral("text:'%1'").arg(x);
            else
                return QStringLiteral("bytes:%1").arg(QString::fromLatin1(x.toHex()));
        },
        v);
}

}  // namespace testsupport
