/*
 * Text helpers: TrimVar through vb::Str and vb::Trim, padding with a chosen fill, trimming of
 * line-end and whitespace characters, a tolerant number test, conversion to a kind with a
 * fallback, and ParseDouble. IsNumberText calls itself again after removing unit characters.
 * ParseDouble first settles the grouping and decimal marks, then reads through ConvertText with
 * KindDouble and takes anything but a double as 0.
 */
#include "link/common/StringOp.h"

#include "platform/runtime/VbRuntime.h"

namespace StringOp {

// vb::Str puts a blank before a non-negative number; Trim removes it, so 2.8 gives "2.8".
QString TrimVar(double value) { return vb::Trim(vb::Str(value)); }

QString TrimVar(float value) { return vb::Trim(vb::Str(value)); }

QString TrimVar(const QString& text) { return vb::Trim(text); }

QString PadString(const QString& text, int width, int alignment, const QString& pad)
{
    // Checked before the width, so a bad alignment gives "" even for a text that is already long
    // enough.
    if (alignment < 0 || alignment > 2)
        return QString();
    if (text.size() >= width)
        return text;
    // Only the first character of pad is used: "-=" fills with "-".
    const QChar fill = pad.isEmpty() ? QChar(u' ') : pad.at(0);
    const int missing = width - int(text.size());
    switch (alignment) {
    case 0: return text + QString(missing, fill);
    case 1: return QString(missing, fill) + text;
    default: {
        // Half the missing count, halves to even: 1 puts 0 before, 3 puts 2, 5 puts 2.
        const int left = vb::ToInt16(missing / 2.0).value_or(0);
        return QString(left, fill) + text + QString(missing - left, fill);
    }
    }
}

namespace {
QString trimBoth(const QString& text, bool (*strip)(QChar))
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // The end is trimmed first, then the start; both loops stop at begin == end, so a text made
    // only of stripped characters gives "".
    while (end > begin && strip(text.at(end - 1)))
        --end;
    while (begin < end && strip(text.at(begin)))
        ++begin;
    return text.mid(begin, end - begin);
}
}  // namespace

QString TrimLineEnds(const QString& text)
{
    return trimBoth(vb::Trim(text), [](QChar c) { return c == u'\n' || c == u'\r' || c == u'\0'; });
}

QString TrimWhitespace(const QString& text)
{
    // Characters are passed one at a time, so the "\r\n" case of IsWhitespaceChar never matches
    // here; CR and LF match singly.
    return trimBoth(vb::Trim(text), [](QChar c) { return IsWhitespaceChar(QString(c)); });
}

bool IsWhitespaceChar(const QString& text)
{
    return text == QLatin1String("\n") || text == QLatin1String("\r") || text == QLatin1String("\r\n")
           || text == QLatin1String("\t");
}

bool IsNumberText(const QString& value)
{
    if (vb::IsLocaleNumber(value))
        return true;
    // A leading "." is accepted when the rest is a number, so ".5" passes; "-.5" needs the next
    // check.
    if (value.startsWith(u'.') && vb::IsLocaleNumber(value.mid(1)))
        return true;
    if (value.startsWith(QLatin1String("-.")) && vb::IsLocaleNumber(value.mid(2)))
        return true;
    // Units the user may leave in a typed time or ratio: each removal sees
    // the text as the previous one left it.
    bool result = false;
    QString text = value;
    // "5 ms" loses its "s", but "5 m" is still no number, so the result stays false.
    if (text.contains(u's')) {
        text.remove(u's');
        result = IsNumberText(text);
    }
    if (text.contains(u'%')) {
        text.remove(u'%');
        // This result replaces the one from the "s" removal: for "10s%" only the text left after
        // both removals counts.
        result = IsNumberText(text);
    }
    return result;
}

TaggedValue ConvertText(const QString& text, int kind, const TaggedValue& fallback)
{
    // The text is read once, and each kind narrows the double. A text that is no number, or a
    // value that does not fit (such as "300" for KindByte), gives the fallback.
    const std::optional<double> number = vb::TryVal(text);
    auto orFallback = [&](const auto& converted) -> TaggedValue {
        if (converted)
            return *converted;
        return fallback;
    };
    switch (kind) {
    case KindInt16: return orFallback(number ? vb::ToInt16(*number) : std::nullopt);
    case KindInt32: return orFallback(number ? vb::ToInt32(*number) : std::nullopt);
    case KindSingle: return orFallback(number ? vb::ToSingle(*number) : std::nullopt);
    case KindDouble: return orFallback(number);
    case KindByte: return orFallback(number ? vb::ToByte(*number) : std::nullopt);
    default: return {};
    }
}

double ParseDouble(const QString& text)
{
    QString t = text;
    const qsizetype comma = t.indexOf(u',');
    const qsizetype point = t.indexOf(u'.');
    // With both marks present, the first one found is dropped as grouping: "1,234.5" becomes
    // "1234.5", and "1.234,5" becomes "1234,5".
    if (comma >= 0 && point >= 0)
        t.remove(comma < point ? QChar(u',') : QChar(u'.'));
    // Any remaining "," becomes a decimal point, so "2,5" reads as 2.5 and "1234,5" as 1234.5.
    t.replace(u',', u'.');
    const TaggedValue v = ConvertText(t, KindDouble);
    // An unreadable text yields the empty fallback, not a double, and so reads as 0.
    if (const double* d = std::get_if<double>(&v))
        return *d;
    return 0;
}

}  // namespace StringOp
