#pragma once
// A value that carries its type: what the settings readers hand back, what the
// registry class reads and writes, and what typed conversions return.
// The empty alternative stands for "missing" (an optional argument left out).
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <variant>

using TaggedValue =
    std::variant<std::monostate, bool, std::uint8_t, std::int16_t, std::int32_t, float, double, QString, QByteArray>;

namespace TaggedText {

inline bool isMissing(const TaggedValue& v) { return std::holds_alternative<std::monostate>(v); }

// True for the 16-bit and 32-bit integers, the float and the double.
bool isNumber(const TaggedValue& v);
// The number of a byte or a number; 0 for anything else.
double toDouble(const TaggedValue& v);

// The text of a value as string concatenation makes it: texts as they are,
// Booleans "True"/"False", numbers in the general number form (locale decimal
// mark, no leading blank), bytes one character each, missing as "".
QString toText(const TaggedValue& v);

// The Str form: like toText, but numbers in the standard decimal text with a
// blank in place of the sign of values of 0 or more (' 2.8', '-.5').
QString toStrText(const TaggedValue& v);

}  // namespace TaggedText
