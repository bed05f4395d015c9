// The dialogue log of the main window: appending entries, visible carriage
// returns, and saving, loading and clearing the log as rich text.
#include "echobench/EchobenchMain.h"

#include "echobench/FileOps.h"
#include "platform/richtext/DisplayLines.h"
#include "platform/richtext/RtfText.h"
#include "platform/runtime/ColorValue.h"

#include <QFont>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace echobench {
namespace {

const QString kMarker = QStringLiteral("-CR-");
const QString kVisibleCr = QStringLiteral("<CR> ");

void scrollToEnd(QTextEdit* box)
{
    QTextCursor end(box->document());
    end.movePosition(QTextCursor::End);
    box->setTextCursor(end);
    box->ensureCursorVisible();
}

}  // namespace

void EchobenchMain::AddText(const QString& Text, bool isBold, qint32 Color, bool addCr)
{
    QTextCursor cursor(listReceive->document());
    cursor.movePosition(QTextCursor::End);
    if (Text.isEmpty()) {
        cursor.insertBlock();
        scrollToEnd(listReceive);
        return;
    }
    // An explicit format, so nothing is inherited from the entry before.
    QTextCharFormat format;
    format.setFontWeight(isBold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(false);
    format.setForeground(ColorValue::ToQColor(Color));
    if (Text.contains(kMarker))
        MarkCRInLog(cursor, Text, format);
    else
        DisplayLines::insertText(cursor, Text, format);
    if (addCr)
        cursor.insertBlock();
    scrollToEnd(listReceive);
}

void EchobenchMain::MarkCRInLog(QTextCursor& cursor, const QString& Text, const QTextCharFormat& format)
{
    // The markers become visible as the text goes in, not by searching the
    // box afterwards: a display break may fall inside a marker, and a
    // search per marker through a long entry costs its length each time.
    QTextCharFormat markerFormat = format;  // keeps the entry's bold and colour
    markerFormat.setFontItalic(true);
    qsizetype from = 0;
    for (;;) {
        const qsizetype marker = Text.indexOf(kMarker, from);
        const QString piece = Text.mid(from, marker < 0 ? -1 : marker - from);
        if (!piece.isEmpty())
            DisplayLines::insertText(cursor, piece, format);
        if (marker < 0)
            return;
        DisplayLines::insertText(cursor, kVisibleCr, markerFormat);
        from = marker + kMarker.size();
    }
}

void EchobenchMain::cmdClear_Click() { listReceive->clear(); }

void EchobenchMain::SaveLog()
{
    const QString path = FileOps::ShowSaveLogDialog(this);
    if (path.isEmpty())
        return;
    // A file that cannot be written leaves nothing behind and no message.
    RtfText::SaveDocument(*listReceive->document(), path);
}

void EchobenchMain::LoadLog()
{
    const QString path = FileOps::ShowOpenLogDialog(this);
    if (path.isEmpty())
        return;
    if (RtfText::LoadDocument(*listReceive->document(), path))
        scrollToEnd(listReceive);
}

}  // namespace echobench
