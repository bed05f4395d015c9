/*
 * Reads and writes single typed values of profile files. A read takes the stored text, or the
 * default's text when the key is missing. It cuts that text to MaxValueLength and converts it
 * after the type sample. A write turns the value into text first. INIValue picks by mode between
 * copying the default, reading and writing.
 */
#include "link/common/INIIO.h"

#include "link/common/StringOp.h"
#include "platform/runtime/VbRuntime.h"
#include "platform/store/ProfileFile.h"

namespace INIIO {
namespace {

// A missing default reads as " 1", the same text a missing key gives the device list.
QString defaultText(const TaggedValue& def)
{
    if (TaggedText::isMissing(def))
        return QStringLiteral(" 1");
    return TaggedText::toStrText(def);
}

TaggedValue convert(const QString& text, const TaggedValue& sample)
{
    if (std::holds_alternative<bool>(sample)) {
        const QString upper = text.toUpper();
        // "1", or "WAHR" or "TRUE" in any case, is true; every other text, "0" and the empty text
        // included, is false.
        return upper == QLatin1String("1") || upper == QLatin1String("WAHR") || upper == QLatin1String("TRUE");
    }
    if (TaggedText::isNumber(sample))
        return vb::Val(text);
    return text;
}

}  // namespace

void INIValue(const QString& File, const QString& Section, const QString& Key, TaggedValue& Value, int Mode,
              const TaggedValue& Default, const std::optional<TaggedValue>& Sample)
{
    switch (Mode) {
    case 0: Value = Default; break;
    // Without a sample, the default decides the type, so a number default reads back as a number.
    case 1: Value = ReadINIValue(File, Section, Key, Default, Sample.value_or(Default)); break;
    case 2: WriteINIValue(File, Section, Key, Value); break;
    default: break;
    }
}

TaggedValue ReadINIValue(const QString& File, const QString& Section, const QString& Key, const TaggedValue& Default,
                         const TaggedValue& TypeSample)
{
    // The default passes through the same 749-character buffer as a value.
    const QString text =
        ProfileFile::ReadString(File, Section, Key).value_or(defaultText(Default)).left(MaxValueLength);
    return convert(text, TypeSample);
}

void WriteINIValue(const QString& File, const QString& Section, const QString& Key, const TaggedValue& Value)
{
    QString text;
    // Texts are written unchanged, without TrimVar, so their blanks are kept.
    if (const auto* s = std::get_if<QString>(&Value))
        text = *s;
    else if (const auto* b = std::get_if<bool>(&Value))
        text = *b ? QStringLiteral("1") : QStringLiteral("0");
    else
        text = StringOp::TrimVar(TaggedText::toStrText(Value));
    ProfileFile::WriteString(File, Section, Key, text);
}

}  // namespace INIIO
