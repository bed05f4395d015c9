/*
 * Rich text is kept as a byte string that callers own and extend group by group. The last font
 * size is stored process-wide so that AddRTFText can redraw with it. Each redraw wraps the whole
 * string in a plain group with that size and converts it into the box's document. InitRTFBox must
 * run first, because it puts the colour table at the start of the string.
 */
#include "services/RTFGen.h"

#include "platform/richtext/RtfText.h"

#include <QTextCursor>
#include <QTextEdit>

namespace RTFGen {
namespace {

qint16& fontSizeSlot()
{
    static qint16 size = 0;
    return size;
}

// Index 2 to 8 of the colour table; 0 when the colour is not in it.
int tableIndex(qint32 colour)
{
    // An entry at position i maps to colour table index i + 2, so the first entry gives 2 and the
    // last gives 8.
    static const qint32 kColours[] = {255, 65280, 16711680, 12632256, 49152, 33023, 16777215};
    for (int i = 0; i < 7; ++i) {
        if (kColours[i] == colour)
            return i + 2;
    }
    return 0;
}

}  // namespace

qint16 RTFFontSize() { return fontSizeSlot(); }

void InitRTFBox(QTextEdit* box, QByteArray& rtf, const QString& fontName, qint16 fontSize)
{
    // InitRTFBox stores the size before drawing, so RTFFontSize is right even if no group is ever
    // added.
    fontSizeSlot() = fontSize;
    rtf = kColorTable;
    QFont font = box->font();
    font.setFamily(fontName);
    box->setFont(font);
    box->clear();
    UpdateRTFBox(box, rtf, fontSize);
}

QByteArray GroupOf(const QString& text, bool paragraphEnd, bool bold, bool italic, bool underline, qint32 colour,
                   qint32 alignment, qint32 highlight)
{
    QByteArray codes;
    if (bold)
        codes += "\\b";
    if (italic)
        codes += "\\i";
    if (underline)
        codes += "\\ul";
    const int colourIndex = tableIndex(colour);
    // A colour outside the table falls back to index 1 rather than writing \cf0.
    codes += "\\cf" + QByteArray::number(colourIndex == 0 ? 1 : colourIndex);
    // Highlight 0 selects table index 1. NoHighlight, or any other value outside the table, writes
    // no highlight code at all.
    if (highlight == 0)
        codes += "\\highlight1";
    else if (const int h = tableIndex(highlight))
        codes += "\\highlight" + QByteArray::number(h);
    if (alignment == 0)
        codes += "\\ql";
    else if (alignment == 1)
        codes += "\\qr";
    else if (alignment == 2)
        codes += "\\qc";
    // Worked through: text "Hi", bold, a colour outside the table, highlight 0, alignment 0 and a
    // paragraph end give "{\b\cf1\highlight1\ql Hi\par}". An alignment other than 0, 1 or 2 adds
    // no alignment code.
    QByteArray group = '{' + codes + ' ';
    // Braces in a folder or registry text would break the group structure.
    RtfText::AppendEscaped(group, text);
    if (paragraphEnd)
        group += "\\par";
    return group + '}';
}

void AddRTFText(QTextEdit* box, QByteArray& rtf, const QString& text, bool paragraphEnd, bool bold, bool italic,
                bool underline, qint32 colour, qint32 alignment, qint32 highlight, bool show)
{
    rtf += GroupOf(text, paragraphEnd, bold, italic, underline, colour, alignment, highlight);
    if (show)
        UpdateRTFBox(box, rtf, RTFFontSize());
}

void UpdateRTFBox(QTextEdit* box, const QByteArray& rtf, qint16 fontSize)
{
    fontSizeSlot() = fontSize;
    // The wrapping group sets the font size for the whole text. Without it, the sizes inside the
    // groups would have no base to start from.
    RtfText::ToDocument("{\\plain\\fs" + QByteArray::number(fontSize) + rtf + '}', *box->document());
    QTextCursor cursor(box->document());
    cursor.movePosition(QTextCursor::End);
    box->setTextCursor(cursor);
}

}  // namespace RTFGen
