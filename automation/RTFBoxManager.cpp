/*
 * Appends one formatted run of text at the end of a rich-text box, then scrolls to its bottom
 * left. The append uses a cursor of its own on the document, so the box's visible cursor and
 * selection are left alone. A null box is ignored.
 */
#include "automation/RTFBoxManager.h"

#include "platform/richtext/CrMarkers.h"
#include "platform/runtime/ColorValue.h"

#include <QFont>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>

namespace RTFBoxManager {

void AddTextToRTFBox(QTextEdit* box, const QString& text, qint16 fontSize, bool isBold, qint32 color, bool addCr)
{
    if (!box)
        return;
    QTextCursor cursor(box->document());
    cursor.movePosition(QTextCursor::End);
    if (text.isEmpty()) {
        // An empty text returns before the scrolling, so the view does not follow this added line
        // end.
        cursor.insertBlock();
        return;
    }
    QTextCharFormat format;
    format.setFontWeight(isBold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(false);
    // A size of 0 or less sets no point size, so the text keeps the box's own font size.
    if (fontSize > 0)
        format.setFontPointSize(fontSize);
    format.setForeground(ColorValue::ToQColor(color));
    CrMarkers::insertText(cursor, text, format);
    if (addCr)
        cursor.insertBlock();
    // The newest line in view, from its start.
    box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
    box->horizontalScrollBar()->setValue(0);
}

}  // namespace RTFBoxManager
