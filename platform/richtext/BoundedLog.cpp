/*
 * Keeps a log document bounded. trim removes the oldest blocks within one edit block and makes
 * sure a plain notice line heads what remains. Whole lines go where possible: DisplayLines tells
 * which blocks continue into the next one.
 */
#include "platform/richtext/BoundedLog.h"

#include "platform/richtext/DisplayLines.h"

#include <QColor>
#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace BoundedLog {

bool hasNotice(const QTextDocument& doc)
{
    const QTextBlock first = doc.begin();
    // The notice counts only as a whole line with more text after it; a first block that runs on
    // into a display break is ordinary text.
    return first.text() == kNotice && first.next().isValid() && !DisplayLines::endsInDisplayBreak(first);
}

bool trim(QTextDocument& doc, int maxBlocks)
{
    if (maxBlocks < 2 || doc.blockCount() <= maxBlocks)
        return false;
    const bool noticed = hasNotice(doc);
    // With maxBlocks 100 this keeps 100 - 20 - 1 = 79 blocks, plus the notice line, 80 in all.
    const int keepBlocks = std::max(1, maxBlocks - maxBlocks / 5 - 1);
    // The first block kept starts a line, unless the line is so long that
    // keeping none of it would keep less than half: then its end is kept.
    const QTextBlock cut = doc.findBlockByNumber(doc.blockCount() - keepBlocks);
    QTextBlock keep = cut;
    for (int steps = 0; keep.isValid() && DisplayLines::endsInDisplayBreak(keep.previous()); ++steps)
        keep = steps < keepBlocks / 2 ? keep.next() : QTextBlock();
    if (!keep.isValid())
        keep = cut;
    const QTextBlockFormat keepFormat = keep.blockFormat();

    QTextCursor cursor(&doc);
    cursor.beginEditBlock();
    cursor.setPosition(noticed ? doc.begin().next().position() : 0);
    cursor.setPosition(keep.position(), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    if (noticed) {
        cursor.setBlockFormat(keepFormat);
    } else {
        QTextCharFormat plain;
        plain.setFontWeight(QFont::Normal);
        plain.setFontItalic(false);
        plain.setForeground(QColor(Qt::black));
        cursor.setPosition(0);
        cursor.insertText(kNotice, plain);
        cursor.insertBlock(keepFormat);
        cursor.setPosition(0);
        cursor.setBlockFormat(QTextBlockFormat());
    }
    cursor.endEditBlock();
    return true;
}

}  // namespace BoundedLog
