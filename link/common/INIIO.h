#pragma once
// Typed reading and writing of single values in profile files ("settings.ini",
// "3dgraph.ini"). Callers pass the full path. Nothing here fails visibly: a
// missing file, section or key gives the default text, and a write that
// cannot be made is silent. GUI thread only.
//
// Numbers are written in the standard decimal text without its blank
// ("2.8", "-325", ".5", "1E-05"): "." in every locale.
#include "platform/runtime/TaggedValue.h"

#include <QString>
#include <optional>

namespace INIIO {

// At most this many characters of a value are read.
inline constexpr int MaxValueLength = 749;

// Mode 0: Value := Default. Mode 1: Value := ReadINIValue with Default as the
// default and Sample as the type sample (Default when no sample is given).
// Mode 2: writes Value. Any other mode does nothing.
void INIValue(const QString& File, const QString& Section, const QString& Key, TaggedValue& Value, int Mode,
              const TaggedValue& Default = TaggedValue(), const std::optional<TaggedValue>& Sample = std::nullopt);

// The value's text, or the default text when it is missing: a text default as
// it is, no default ' 1', a number its standard decimal text with the blank
// (' 2.8'), a Boolean "True"/"False". Then converted by the type sample:
// Boolean -> true for "1", "WAHR" or "TRUE" in any case; 16/32-bit integer,
// float or double -> the double that Val reads; anything else -> the text.
TaggedValue ReadINIValue(const QString& File, const QString& Section, const QString& Key,
                         const TaggedValue& Default = TaggedValue(), const TaggedValue& TypeSample = TaggedValue());

// A text as it is, a Boolean "1" or "0", a number in the standard decimal
// text without its blank.
void WriteINIValue(const QString& File, const QString& Section, const QString& Key, const TaggedValue& Value);

}  // namespace INIIO
