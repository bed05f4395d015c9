/*
 * Converts between QString and Windows-1252 bytes. Bytes below 0x80 and from 0xA0 to 0xFF map to
 * the same code point, while 0x80..0x9F go through kHighTable, which decode indexes and encodeChar
 * searches. encode, canEncode and encodeLines build on encodeChar, and splitLines reads the line
 * ends that encodeLines writes.
 */
#include "platform/runtime/TextCodec1252.h"

namespace TextCodec1252 {

namespace {
// Bytes 0x80..0x9F; the rest of the code page equals Latin-1. Undefined
// bytes keep their C1 control character, as Windows maps them.
constexpr char16_t kHighTable[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Other characters are looked up in the table. Because the C1 code points kept for undefined bytes
// are in it, they round-trip.
char encodeChar(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<char>(u);
    for (int i = 0; i < 32; ++i)
        if (kHighTable[i] == u)
            return static_cast<char>(0x80 + i);
    return '?';
}
}  // namespace

bool canEncode(const QString& text)
{
    for (const QChar c : text) {
        // A '?' in the text encodes as itself, so it is not counted as a loss.
        if (c.unicode() != u'?' && encodeChar(c.unicode()) == '?')
            return false;
    }
    return true;
}

QByteArray encode(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;  // one character, one "?"
        out.append(encodeChar(c.unicode()));
    }
    return out;
}

QString decode(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        out.append(u >= 0x80 && u < 0xA0 ? QChar(kHighTable[u - 0x80]) : QChar(char16_t(u)));
    }
    return out;
}

QByteArray encodeLines(const QStringList& lines)
{
    QByteArray out;
    for (const QString& line : lines)
        out += encode(line) + "\r\n";
    return out;
}

QStringList splitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            lines.append(text.mid(start, i - start));
            // CR LF counts as one end: "a\r\nb" gives a and b, and "\n" gives one empty line.
            i += (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

}  // namespace TextCodec1252
