#include "link/common/INIIO.h"

#include "platform/profilefile.h"

#include <charconv>
#include <string>

namespace INIIO {
namespace {

// Val: the leading number of a text, "." only, blanks/TAB/LF skipped anywhere,
// an optional signed exponent after E or D.
double val(const QString& text)
{
    std::string s;
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n'))
            s.push_back(c.unicode() < 128 ? char(c.unicode()) : '\x7f');

    std::string clean;
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-')
            clean.push_back('-');
        ++i;
    }
    bool digits = false;
    bool point = false;
    std::string mantissa;
    for (; i < s.size(); ++i) {
        if (s[i] >= '0' && s[i] <= '9') {
            mantissa.push_back(s[i]);
            digits = true;
        } else if (s[i] == '.' && !point) {
            mantissa.push_back('.');
            point = true;
        } else {
            break;
        }
    }
    if (!digits)
        return 0.0;
    clean += "0" + mantissa;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        size_t j = i + 1;
        std::string exponent = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            exponent.push_back(s[j++]);
        if (j < s.size() && s[j] >= '0' && s[j] <= '9') {
            while (j < s.size() && s[j] >= '0' && s[j] <= '9')
                exponent.push_back(s[j++]);
            clean += exponent;
        }
    }
    double out = 0.0;
    const auto [end, ec] = std::from_chars(clean.data(), clean.data() + clean.size(), out);
    (void)end;
    return ec == std::errc() ? out : 0.0;
}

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
        return upper == QLatin1String("1") || upper == QLatin1String("WAHR") || upper == QLatin1String("TRUE");
    }
    if (TaggedText::isNumber(sample))
        return val(text);
    return text;
}

QString trimBlanks(const QString& s)
{
    qsizetype a = 0;
    qsizetype b = s.size();
    while (a < b && s[a] == QLatin1Char(' '))
        ++a;
    while (b > a && s[b - 1] == QLatin1Char(' '))
        --b;
    return s.mid(a, b - a);
}

}  // namespace

void INIValue(const QString& File, const QString& Section, const QString& Key, TaggedValue& Value, int Mode,
              const TaggedValue& Default, const std::optional<TaggedValue>& Sample)
{
    switch (Mode) {
    case 0:
        Value = Default;
        break;
    case 1:
        Value = ReadINIValue(File, Section, Key, Default, Sample.value_or(Default));
        break;
    case 2:
        WriteINIValue(File, Section, Key, Value);
        break;
    default:
        break;
    }
}

TaggedValue ReadINIValue(const QString& File, const QString& Section, const QString& Key,
                         const TaggedValue& Default, const TaggedValue& TypeSample)
{
    // The default passes through the same 749-character buffer as a value.
    const QString text = platform::readProfileString(File, Section, Key)
                             .value_or(defaultText(Default))
                             .left(MaxValueLength);
    return convert(text, TypeSample);
}

void WriteINIValue(const QString& File, const QString& Section, const QString& Key, const TaggedValue& Value)
{
    QString text;
    if (const auto* s = std::get_if<QString>(&Value))
        text = *s;
    else if (const auto* b = std::get_if<bool>(&Value))
        text = *b ? QStringLiteral("1") : QStringLiteral("0");
    else
        text = trimBlanks(TaggedText::toStrText(Value));
    platform::writeProfileString(File, Section, Key, text);
}

}  // namespace INIIO
