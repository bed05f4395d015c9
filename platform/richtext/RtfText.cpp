/*
 * Writes a QTextDocument, or a character range of it, as RTF, and loads files back either as RTF
 * through InsertRtf or as plain Windows-1252 text. FromDocument walks the blocks and their
 * fragments and turns each clipped fragment into a self-contained group through Writer and
 * appendRun. It builds the header last, because the colour table that Writer collects is complete
 * only after every run has been seen.
 */
#include "platform/richtext/RtfText.h"

#include "platform/richtext/DisplayLines.h"
#include "platform/runtime/TextCodec1252.h"

#include <QColor>
#include <QFile>
#include <QFont>
#include <QList>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <cmath>

namespace RtfText {

void AppendEscaped(QByteArray& out, const QString& text)
{
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += '\\';
            out += char(c);
        } else if (c == u'\t') {
            out += "\\tab ";
        } else if (c == QChar::LineSeparator) {
            out += "\\line ";
        } else if (c < 0x20 || c == 0x7F) {
            // Control bytes (a logged trace carries NUL and the like) go
            // out as hex escapes, which Windows-1252 maps to themselves.
            static const char hex[] = "0123456789abcdef";
            out += "\\'";
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        } else if (c < 0x80) {
            out += char(c);
        } else {
            // RTF's \u takes a signed 16-bit number; "?" is the fallback
            // character that readers without Unicode show.
            out += "\\u" + QByteArray::number(qint16(c)) + '?';
        }
    }
}

namespace {

const QByteArray kLineEnd = QByteArrayLiteral("\r\n");

QByteArray number(qint64 n) { return QByteArray::number(n); }

struct RunFormat {
    bool bold = false;
    bool italic = false;
    int colorIndex = 0;  // 0: no colour of its own
    int halfPoints = 0;  // 0: no size of its own
};

class Writer {
public:
    // Bold is any weight above Medium, so DemiBold counts as bold. Colour and size are taken only
    // when the format sets them itself; otherwise they stay 0, and no \cf or \fs is written. For
    // example, 10.5 pt becomes 21 half-points.
    RunFormat formatOf(const QTextCharFormat& f)
    {
        RunFormat r;
        r.bold = f.fontWeight() > QFont::Medium;
        r.italic = f.fontItalic();
        if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
            r.colorIndex = colorIndex(f.foreground().color());
        if (f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0)
            r.halfPoints = int(std::lround(f.fontPointSize() * 2.0));
        return r;
    }

    // Returns a 1-based index, because entry 0 is the empty auto colour that colorTable writes as
    // the leading ';'. Alpha is dropped, so colours that differ only in alpha share one entry; a
    // repeated colour gets its old index.
    int colorIndex(const QColor& c)
    {
        const QRgb rgb = c.rgb() & 0xFFFFFF;
        const qsizetype at = m_colors.indexOf(rgb);
        if (at >= 0)
            return int(at) + 1;
        m_colors.append(rgb);
        return int(m_colors.size());
    }

    QByteArray colorTable() const
    {
        QByteArray t = "{\\colortbl ;";
        for (QRgb rgb : m_colors)
            t += "\\red" + number(qRed(rgb)) + "\\green" + number(qGreen(rgb)) + "\\blue" + number(qBlue(rgb)) + ';';
        return t + '}';
    }

private:
    QList<QRgb> m_colors;
};

// Every run is its own group with an explicit \b or \b0 and \i or \i0, so no format leaks into the
// next run. The space ends the last control word, so text that starts with a letter or digit is
// not read as part of it.
void appendRun(QByteArray& body, const RunFormat& f, const QString& text)
{
    body += "{\\b";
    if (!f.bold)
        body += '0';
    body += "\\i";
    if (!f.italic)
        body += '0';
    if (f.colorIndex > 0)
        body += "\\cf" + number(f.colorIndex);
    if (f.halfPoints > 0)
        body += "\\fs" + number(f.halfPoints);
    body += ' ';
    AppendEscaped(body, text);
    body += '}';
}

}  // namespace

QByteArray FromDocument(const QTextDocument& doc, int from, int to)
{
    // characterCount() includes the final paragraph separator that every document has, so the
    // default end stops before it.
    const int end = to < 0 ? doc.characterCount() - 1 : to;
    Writer writer;
    QByteArray body;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        // Blocks wholly before from are skipped, and the loop stops at the first block past end;
        // each fragment is then clipped to [from, end).
        if (block.position() + block.length() <= from)
            continue;
        if (block.position() > end)
            break;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const int start = qMax(frag.position(), from);
            const int stop = qMin(frag.position() + frag.length(), end);
            if (stop <= start)
                continue;
            const QString text = frag.text().mid(start - frag.position(), stop - start);
            appendRun(body, writer.formatOf(frag.charFormat()), text);
        }
        // The separator becomes \par only when it lies inside the range and another block follows,
        // so a range that ends mid-line gets no trailing \par.
        const int separator = block.position() + block.length() - 1;
        // A display break is no line end: the line goes on in the next block.
        if (separator >= from && separator < end && block.next().isValid() && !DisplayLines::endsInDisplayBreak(block))
            body += "\\par" + kLineEnd;
    }
    const QString family = doc.defaultFont().family();
    QByteArray fontName;
    AppendEscaped(fontName, family.isEmpty() ? QStringLiteral("Sans") : family);
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil " + fontName + ";}}" + kLineEnd;
    out += writer.colorTable() + kLineEnd;
    out += "\\uc1\\pard\\f0 " + body + '}' + kLineEnd;
    return out;
}

bool IsRtf(const QByteArray& bytes) { return bytes.startsWith("{\\rtf"); }

void ToDocument(const QByteArray& rtf, QTextDocument& doc)
{
    doc.clear();
    QTextCursor cursor(&doc);
    InsertRtf(cursor, rtf);
}

void PlainTextToDocument(const QByteArray& text, QTextDocument& doc)
{
    QString plain = TextCodec1252::decode(text);
    // CR LF is folded before lone CR; the other order would turn each CR LF into two line ends.
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    doc.clear();
    QTextCursor cursor(&doc);
    DisplayLines::insertText(cursor, plain, QTextCharFormat());
}

bool SaveDocument(const QTextDocument& doc, const QString& path)
{
    // QSaveFile replaces the target only on commit, so a failed write leaves the old file in
    // place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(FromDocument(doc));
    return file.commit();
}

bool LoadDocument(QTextDocument& doc, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // A read error returns false before the document is cleared, so the document keeps its
    // content.
    if (file.error() != QFileDevice::NoError)
        return false;
    if (IsRtf(bytes))
        ToDocument(bytes, doc);
    else
        PlainTextToDocument(bytes, doc);
    return true;
}

}  // namespace RtfText
