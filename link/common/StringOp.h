#pragma once
// Text helpers used on every window and exchange: trimming, padding, the
// tolerant number test for typed text, typed conversion with a fallback, and
// ParseDouble, the reader of typed numbers that takes "," or "." as the
// decimal mark in every locale. Stateless; none of them fails: a text that
// is no number reads as 0.
#include "platform/runtime/TaggedValue.h"

#include <QString>

#include <concepts>

namespace StringOp {

// Kind codes of ConvertText.
enum ConvertKind : int {
    KindInt16 = 2,
    KindInt32 = 3,
    KindSingle = 4,
    KindDouble = 5,
    KindByte = 17,
};

// A number as its standard decimal text without the blank ('.5', '-3',
// '1E-05'); a text with its outer blanks removed.
QString TrimVar(double value);
QString TrimVar(float value);
QString TrimVar(const QString& text);
template <typename T>
requires std::integral<T> &&(!std::same_as<T, bool>)QString TrimVar(T value)
{
    return TrimVar(static_cast<double>(value));
}

// Pads to `width` characters with the first character of `pad` (a blank when
// `pad` is empty): alignment 0 left, 1 right, 2 centre (the left share is half
// the missing count, halves to even). A longer text is never cut; any other
// alignment gives the empty text.
QString PadString(const QString& text, int width, int alignment, const QString& pad);

// Trims blanks, then CR, LF and NUL from the end and then from the start.
// Blanks uncovered by the second step stay: ' a \r\n ' gives 'a '.
QString TrimLineEnds(const QString& text);

// Trims blanks, then CR, LF and TAB from the end and then from the start.
QString TrimWhitespace(const QString& text);

// True for LF, CR, CR LF or TAB.
bool IsWhitespaceChar(const QString& text);

// The number test for typed text, in the user's locale: also true for '.5'
// and '-.5', and for texts that are numbers once every lower-case "s" and
// every "%" is removed ('10 s', '50%'), so not for '10 S' or '5 ms'.
bool IsNumberText(const QString& text);
inline bool IsNumberText(double) { return true; }

// Reads the text with Val and converts it to `kind` (see ConvertKind): the
// result is empty or a number of that kind. When the value does not fit the
// kind the fallback (any tagged value) is returned; an unknown kind gives an
// empty result whatever the fallback.
TaggedValue ConvertText(const QString& text, int kind, const TaggedValue& fallback = {});

// Reads a typed number: when both "," and "." occur, the first of them is a
// grouping mark and is dropped; any other "," is a decimal mark. Then the
// leading number is read as Val reads it ('12.5 kHz' gives 12.5, '1,234,567'
// gives 1.234). No number, or one too large, gives 0.
double ParseDouble(const QString& text);

}  // namespace StringOp
