#include "platform/richtext/DisplayLines.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace DisplayLines {
namespace {

// Kept in the block format, so it goes with the block through edits.
constexpr int kDisplayBreak = QTextFormat::UserProperty + 0x4442;

bool isLineEnd(QChar c)
{
    // The characters QTextCursor::insertText turns into a block separator.
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::ParagraphSeparator || c == QChar(0xFDD0)
           || c == QChar(0xFDD1);
}

}  // namespace

void insertText(QTextCursor& cursor, const QString& text, const QTextCharFormat& format)
{
    // Characters already in the block before the cursor count towards it;
    // a cursor inside a block is left to insert as it is.
    int inBlock = cursor.positionInBlock();
    // One edit for the document: its views lay the change out once, not
    // once per piece.
    cursor.beginEditBlock();
    qsizetype from = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        if (isLineEnd(text.at(i))) {
            inBlock = 0;
            ++i;
            continue;
        }
        if (inBlock < kMaxChars) {
            ++inBlock;
            ++i;
            continue;
        }
        // Full: never cut between the halves of a surrogate pair.
        qsizetype cut = i;
        if (cut > from && text.at(cut - 1).isHighSurrogate() && text.at(cut).isLowSurrogate())
            --cut;
        if (cut > from)
            cursor.insertText(text.mid(from, cut - from), format);
        QTextBlockFormat broken = cursor.blockFormat();
        broken.setProperty(kDisplayBreak, true);
        cursor.setBlockFormat(broken);
        broken.clearProperty(kDisplayBreak);
        cursor.insertBlock(broken, format);
        from = cut;
        i = cut;
        inBlock = 0;
    }
    if (from < text.size())
        cursor.insertText(from == 0 ? text : text.mid(from), format);
    cursor.endEditBlock();
}

bool endsInDisplayBreak(const QTextBlock& block)
{
    return block.blockFormat().boolProperty(kDisplayBreak) && block.next().isValid();
}

QString plainText(const QTextDocument& doc)
{
    QString out;
    out.reserve(doc.characterCount());
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        out += block.text();
        if (block.next().isValid() && !endsInDisplayBreak(block))
            out += QLatin1Char('\n');
    }
    return out;
}

}  // namespace DisplayLines
