/*
 * Reads and writes single values in INI-style profile files while keeping every other byte of the
 * file as it was. splitLines records the byte range of each physical line. parse decodes one line
 * with TextCodec1252 and classifies it. locate finds the first matching section and key, ignoring
 * case. WriteString then splices bytes at those offsets instead of rebuilding the file from parsed
 * data, and saves through QSaveFile.
 */
#include "platform/store/ProfileFile.h"

#include "platform/runtime/TextCodec1252.h"

#include <QFile>
#include <QList>
#include <QSaveFile>

namespace ProfileFile {
namespace {

// One physical line of the file, as byte offsets: text [start, end),
// line end [end, next).
struct Line {
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype next = 0;
};

// Other covers comment lines, blank lines and lines without '='.
enum class Kind { Other, Section, Entry };

struct Parsed {
    Kind kind = Kind::Other;
    QString name;
    QString value;
};

QList<Line> splitLines(const QByteArray& bytes)
{
    QList<Line> lines;
    // A leading three-byte mark is skipped so that it is not part of the first line's text.
    qsizetype pos = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (pos < bytes.size()) {
        Line l;
        l.start = pos;
        while (pos < bytes.size() && bytes[pos] != '\r' && bytes[pos] != '\n')
            ++pos;
        l.end = pos;
        if (pos < bytes.size()) {
            // CR LF counts as one line end, and a lone CR or LF counts as one too, so "a\r\rb"
            // gives three lines: "a", an empty line and "b".
            if (bytes[pos] == '\r' && pos + 1 < bytes.size() && bytes[pos + 1] == '\n')
                pos += 2;
            else
                pos += 1;
        }
        // On a last line without a line end, next equals end; WriteString tests for exactly this.
        l.next = pos;
        lines.append(l);
    }
    return lines;
}

bool isBlankOrTab(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

QString trimBlanksAndTabs(const QString& s)
{
    qsizetype a = 0;
    qsizetype b = s.size();
    while (a < b && isBlankOrTab(s[a]))
        ++a;
    while (b > a && isBlankOrTab(s[b - 1]))
        --b;
    return s.mid(a, b - a);
}

Parsed parse(const QByteArray& bytes, const Line& line)
{
    const QString text = trimBlanksAndTabs(TextCodec1252::decode(bytes.mid(line.start, line.end - line.start)));
    Parsed p;
    // A line starting with ';' after trimming is a comment and stays Kind::Other.
    if (text.startsWith(QLatin1Char(';')))
        return p;
    if (text.startsWith(QLatin1Char('['))) {
        const qsizetype close = text.indexOf(QLatin1Char(']'));
        p.kind = Kind::Section;
        // A header without ']' takes the rest of the line as its name, so "[Ports" names Ports.
        // Text after ']' is ignored.
        p.name = trimBlanksAndTabs(close < 0 ? text.mid(1) : text.mid(1, close - 1));
        return p;
    }
    // The first '=' splits name from value, so "a=b=c" gives the name "a" and the value "b=c".
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    if (eq < 0)
        return p;
    p.kind = Kind::Entry;
    p.name = trimBlanksAndTabs(text.left(eq));
    p.value = trimBlanksAndTabs(text.mid(eq + 1));
    return p;
}

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Where a key stands in a file: the line of the first section of that name
// (-1 if none), the line of the key in it (-1 if none) and the last entry
// line of that section (the header when it has no entries).
struct Location {
    qsizetype section = -1;
    qsizetype key = -1;
    qsizetype lastEntry = -1;
    QString value;
};

Location locate(const QByteArray& bytes, const QList<Line>& lines, const QString& section, const QString& key)
{
    Location loc;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Parsed p = parse(bytes, lines[i]);
        // Until the section is found, each line is tested only as a header; only the first section
        // of that name is searched.
        if (loc.section < 0) {
            if (p.kind == Kind::Section && sameName(p.name, section)) {
                loc.section = i;
                loc.lastEntry = i;
            }
            continue;
        }
        // The next header ends the section, so keys under a later repeat of the same section name
        // are not seen.
        if (p.kind == Kind::Section)
            break;
        if (p.kind != Kind::Entry)
            continue;
        loc.lastEntry = i;
        // The first matching key wins, but lastEntry keeps moving, so an insert lands after the
        // section's last entry.
        if (loc.key < 0 && sameName(p.name, key)) {
            loc.key = i;
            loc.value = p.value;
        }
    }
    return loc;
}

QString stripEnclosingQuotes(const QString& v)
{
    // Quotes are removed only when the same kind opens and closes the value: "\"x\"" gives x,
    // while "\"x'" is kept as it is.
    if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) && v.back() == v.front())
        return v.mid(1, v.size() - 2);
    return v;
}

}  // namespace

std::optional<QString> ReadString(const QString& file, const QString& section, const QString& key)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = f.readAll();
    const Location loc = locate(bytes, splitLines(bytes), section, key);
    if (loc.key < 0)
        return std::nullopt;
    return stripEnclosingQuotes(loc.value);
}

bool WriteString(const QString& file, const QString& section, const QString& key, const QString& value)
{
    QByteArray bytes;
    {
        QFile f(file);
        if (f.exists()) {
            if (!f.open(QIODevice::ReadOnly))
                return false;  // never replace a file we could not read
            bytes = f.readAll();
        }
    }
    const QList<Line> lines = splitLines(bytes);
    const Location loc = locate(bytes, lines, section, key);
    const QByteArray entry = TextCodec1252::encode(key + QLatin1Char('=') + value);
    const QByteArray crlf("\r\n");

    if (loc.key >= 0) {
        const Line& l = lines[loc.key];
        // Only the line's text is replaced, so its original line end stays.
        bytes.replace(l.start, l.end - l.start, entry);
    } else if (loc.section >= 0) {
        const Line& l = lines[loc.lastEntry];
        QByteArray insert = entry + crlf;
        if (l.end == l.next)  // last line of a file that has no final line end
            insert.prepend(crlf);
        // The new entry goes right after the last entry's line end, ahead of any comments or blank
        // lines that follow it.
        bytes.insert(l.next, insert);
    } else {
        // An empty file, or one holding only the mark, gets no line end in front of the new
        // section.
        const bool onlyMark = bytes == QByteArray("\xEF\xBB\xBF");
        if (!bytes.isEmpty() && !onlyMark && !bytes.endsWith('\n') && !bytes.endsWith('\r'))
            bytes.append(crlf);
        bytes.append(TextCodec1252::encode(QLatin1Char('[') + section + QLatin1Char(']')) + crlf + entry + crlf);
    }

    // Written beside the old file and renamed over it, so a failed write
    // leaves the old file whole.
    QSaveFile out(file);
    // Where a temporary file beside the target cannot be used, QSaveFile writes the target
    // directly instead.
    out.setDirectWriteFallback(true);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (out.write(bytes) != bytes.size()) {
        // cancelWriting discards the temporary file, so the old file stays as it was.
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

}  // namespace ProfileFile
