// The reading half of the RTF converter (see RtfText.h).
#include "platform/richtext/RtfText.h"

#include "platform/richtext/DisplayLines.h"
#include "platform/runtime/TextCodec1252.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QSet>
#include <QTextCursor>

namespace RtfText {
namespace {

struct GroupState {
    bool bold = false;
    bool italic = false;
    int colorIndex = 0;
    int halfPoints = 0;
    int unicodeSkip = 1;
    bool skip = false;  // inside a destination whose text is not shown
    bool colorTable = false;  // inside \colortbl
};

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

int clampParam(qint64 p, qint64 lo, qint64 hi) { return int(p < lo ? lo : (p > hi ? hi : p)); }

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Destinations whose content is not document text.
const QSet<QByteArray>& skippedDestinations()
{
    static const QSet<QByteArray> names = {
        "fonttbl",
        "filetbl",
        "stylesheet",
        "info",
        "pict",
        "header",
        "headerl",
        "headerr",
        "headerf",
        "footer",
        "footerl",
        "footerr",
        "footerf",
        "footnote",
        "annotation",
        "object",
        "objdata",
        "fldinst",
        "xe",
        "tc",
        "txe",
        "rxe",
        "atnid",
        "atnauthor",
        "listtable",
        "listoverridetable",
        "revtbl",
        "rsidtbl",
        "generator",
        "themedata",
        "colorschememapping",
        "latentstyles",
        "datastore",
        "xmlnstbl",
        "nonshppict",
        "bkmkstart",
        "bkmkend",
        "template",
        "private",
    };
    return names;
}

// Reads the RTF in one pass, with m_pos as the position in m_in. Plain characters collect in
// m_text. flush inserts them with the current format before any format change, group end or
// paragraph, so each stretch of text keeps the format that was in force while it was read.
class Reader {
public:
    Reader(QTextCursor& cursor, const QByteArray& rtf) : m_cursor(cursor), m_in(rtf) {}

    void run()
    {
        while (m_pos < m_in.size()) {
            const char c = m_in.at(m_pos++);
            if (c == '{') {
                // The copy is pushed before colorTable is cleared. A nested group inside the
                // colour table is therefore not read as colour entries, and the table resumes when
                // that group closes.
                m_stack.append(m_state);
                m_state.colorTable = false;
            } else if (c == '}') {
                endGroup();
            } else if (c == '\\') {
                controlSymbol();
            } else if (c == '\r' || c == '\n') {
                // Raw line ends are formatting in RTF, not text; only a backslash before one makes
                // a paragraph.
                continue;
            } else if (m_state.colorTable) {
                if (c == ';')
                    finishColor();
            } else {
                appendByte(static_cast<unsigned char>(c));
            }
        }
        flush();
    }

private:
    void endGroup()
    {
        // A closing brace with no open group is dropped.
        if (m_stack.isEmpty())
            return;
        // Text read inside the group is inserted before the group's format is popped.
        flush();
        m_state = m_stack.takeLast();
    }

    void controlSymbol()
    {
        if (m_pos >= m_in.size())
            return;
        const char c = m_in.at(m_pos);
        if (isLetter(c)) {
            controlWord();
            return;
        }
        ++m_pos;
        switch (c) {
        case '\\':
        case '{':
        case '}': appendText(QString(QLatin1Char(c))); break;
        case '\'': hexEscape(); break;
        // \* marks an ignorable destination: the rest of this group is skipped, whatever control
        // word follows.
        case '*': m_state.skip = true; break;
        case '~': appendText(QString(QChar(0x00A0))); break;
        case '_': appendText(QStringLiteral("-")); break;
        case '\r':
        case '\n': paragraph(); break;
        default: break;  // other symbols (\- optional hyphen, \: index) show nothing
        }
    }

    void hexEscape()
    {
        // A broken escape (file cut short, no hex digits) shows nothing.
        const int hi = m_pos < m_in.size() ? hexValue(m_in.at(m_pos)) : -1;
        // With a valid high digit and an invalid low one, only the high digit is consumed; with no
        // valid high digit, nothing is consumed. For \'e9, the byte 0xe9 goes through appendByte.
        const int lo = m_pos + 1 < m_in.size() ? hexValue(m_in.at(m_pos + 1)) : -1;
        if (hi < 0)
            return;
        ++m_pos;
        if (lo < 0)
            return;
        ++m_pos;
        appendByte(static_cast<unsigned char>(hi * 16 + lo));
    }

    void controlWord()
    {
        const qsizetype start = m_pos;
        // The word is cut at 32 letters; any letters after that are read on as ordinary text.
        while (m_pos < m_in.size() && isLetter(m_in.at(m_pos)) && m_pos - start < 32)
            ++m_pos;
        const QByteArray word = m_in.mid(start, m_pos - start);
        bool hasParam = false;
        bool negative = false;
        qint64 param = 0;
        if (m_pos < m_in.size() && m_in.at(m_pos) == '-' && m_pos + 1 < m_in.size() && isDigit(m_in.at(m_pos + 1))) {
            negative = true;
            ++m_pos;
        }
        int digits = 0;
        while (m_pos < m_in.size() && isDigit(m_in.at(m_pos))) {
            // Only the first 10 digits enter the value, so it stays at most 9999999999, well
            // inside qint64. Further digits are consumed but ignored.
            if (digits < 10)
                param = param * 10 + (m_in.at(m_pos) - '0');
            ++digits;
            ++m_pos;
            hasParam = true;
        }
        if (negative)
            param = -param;
        // One space after a control word is its delimiter, not text.
        if (m_pos < m_in.size() && m_in.at(m_pos) == ' ')
            ++m_pos;
        apply(word, hasParam, param);
    }

    void apply(const QByteArray& w, bool hasParam, qint64 p)
    {
        if (w == "bin") {
            // Binary data is never text; a length past the end (or below
            // zero) skips what is there and no more.
            const qint64 n = qBound<qint64>(0, hasParam ? p : 0, m_in.size() - m_pos);
            m_pos += n;
            return;
        }
        // A known destination word marks the current group as skipped. The closing brace restores
        // the outer state, so only that group's text is lost.
        if (skippedDestinations().contains(w)) {
            m_state.skip = true;
            return;
        }
        if (w == "colortbl") {
            // The colour table is both skipped and parsed. run() hands each ';' to finishColor,
            // and \red, \green and \blue fill m_pending, clamped to 0..255.
            m_state.colorTable = true;
            m_state.skip = true;
            m_pending = {};
            return;
        }
        if (m_state.colorTable) {
            const int v = clampParam(p, 0, 255);
            if (w == "red")
                m_pending.red = v;
            else if (w == "green")
                m_pending.green = v;
            else if (w == "blue")
                m_pending.blue = v;
            else
                return;
            m_pending.set = true;
            return;
        }
        if (w == "u") {
            appendText(QString(QChar(char16_t(p < 0 ? p + 65536 : p))));
            skipFallback();
        } else if (w == "uc") {
            // Clamped to 0..16. It is part of the group state, so it ends with the group.
            m_state.unicodeSkip = clampParam(p, 0, 16);
        } else if (w == "par" || w == "page" || w == "sect") {
            paragraph();
        } else if (w == "line") {
            appendText(QString(QChar::LineSeparator));
        } else if (w == "tab") {
            appendText(QStringLiteral("\t"));
        } else if (w == "b") {
            // \b and \b1 turn bold on; \b0 turns it off.
            setFormat([&] { m_state.bold = !hasParam || p != 0; });
        } else if (w == "i") {
            setFormat([&] { m_state.italic = !hasParam || p != 0; });
        } else if (w == "cf") {
            // The index is clamped here, but it is checked against the table only in flush.
            setFormat([&] { m_state.colorIndex = clampParam(p, 0, 1 << 20); });
        } else if (w == "fs") {
            setFormat([&] { m_state.halfPoints = clampParam(p, 0, 3276); });
        } else if (w == "plain") {
            setFormat([&] {
                m_state.bold = m_state.italic = false;
                m_state.colorIndex = m_state.halfPoints = 0;
            });
        } else if (w == "emdash") {
            appendText(QString(QChar(0x2014)));
        } else if (w == "endash") {
            appendText(QString(QChar(0x2013)));
        } else if (w == "bullet") {
            appendText(QString(QChar(0x2022)));
        } else if (w == "lquote" || w == "rquote") {
            appendText(QString(QChar(w == "lquote" ? 0x2018 : 0x2019)));
        } else if (w == "ldblquote" || w == "rdblquote") {
            appendText(QString(QChar(w == "ldblquote" ? 0x201C : 0x201D)));
        }
        // Every other control word is skipped.
    }

    // The characters a reader without Unicode would show instead of \u.
    void skipFallback()
    {
        for (int n = m_state.unicodeSkip; n > 0 && m_pos < m_in.size(); --n) {
            const char c = m_in.at(m_pos);
            if (c == '\\' && m_pos + 3 < m_in.size() && m_in.at(m_pos + 1) == '\'') {
                m_pos += 4;
            } else if (c == '{' || c == '}' || c == '\\') {
                return;
            } else {
                ++m_pos;
            }
        }
    }

    template <typename Change>
    void setFormat(Change change)
    {
        flush();
        change();
    }

    void appendByte(unsigned char b)
    {
        if (m_state.skip)
            return;
        // Each byte goes through Windows-1252, so \'hh escapes and raw 8-bit text map the same
        // way.
        appendText(TextCodec1252::decode(QByteArray(1, char(b))));
    }

    void appendText(const QString& text)
    {
        if (m_state.skip)
            return;
        m_text += text;
    }

    void paragraph()
    {
        // A paragraph inside a skipped destination, such as a header, starts no block.
        if (m_state.skip)
            return;
        flush();
        m_cursor.insertBlock();
    }

    void finishColor()
    {
        // An entry without colour words, such as the leading auto entry, stays an invalid QColor,
        // which flush never applies. So \cf1 maps to the first written colour.
        m_colors.append(m_pending.set ? QColor(m_pending.red, m_pending.green, m_pending.blue) : QColor());
        m_pending = {};
    }

    void flush()
    {
        if (m_text.isEmpty())
            return;
        QTextCharFormat f;
        f.setFontWeight(m_state.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(m_state.italic);
        // Index 0, and any index past the table, gives no foreground, so the document's default
        // colour shows.
        if (m_state.colorIndex > 0 && m_state.colorIndex < m_colors.size() && m_colors.at(m_state.colorIndex).isValid())
            f.setForeground(m_colors.at(m_state.colorIndex));
        if (m_state.halfPoints > 0)
            f.setFontPointSize(m_state.halfPoints / 2.0);
        DisplayLines::insertText(m_cursor, m_text, f);
        m_text.clear();
    }

    struct PendingColor {
        int red = 0, green = 0, blue = 0;
        bool set = false;
    };

    QTextCursor& m_cursor;
    const QByteArray& m_in;
    qsizetype m_pos = 0;
    GroupState m_state;
    QList<GroupState> m_stack;
    QList<QColor> m_colors;
    PendingColor m_pending;
    QString m_text;
};

}  // namespace

void InsertRtf(QTextCursor& cursor, const QByteArray& rtf) { Reader(cursor, rtf).run(); }

}  // namespace RtfText
