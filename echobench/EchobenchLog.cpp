// The dialogue log of the main window: appending entries, visible carriage
// returns, and saving, loading and clearing the log as rich text.
#include "echobench/EchobenchMain.h"

#include "echobench/FileOps.h"
#include "platform/richtext/BoundedLog.h"
#include "platform/richtext/CrMarkers.h"
#include "platform/richtext/DisplayLines.h"
#include "platform/richtext/RtfText.h"
#include "platform/runtime/ColorValue.h"

#include <QFont>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace echobench {
namespace {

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
        BoundedLog::trim(*listReceive->document(), m_logLimit);
        scrollToEnd(listReceive);
        return;
    }
    // An explicit format, so nothing is inherited from the entry before.
    QTextCharFormat format;
    format.setFontWeight(isBold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(false);
    format.setForeground(ColorValue::ToQColor(Color));
    if (Text.contains(CrMarkers::kMarker))
        MarkCRInLog(cursor, Text, format);
    else
        DisplayLines::insertText(cursor, Text, format);
    if (addCr)
        cursor.insertBlock();
    BoundedLog::trim(*listReceive->document(), m_logLimit);
    scrollToEnd(listReceive);
}

void EchobenchMain::MarkCRInLog(QTextCursor& cursor, const QString& Text, const QTextCharFormat& format)
{
    CrMarkers::insertText(cursor, Text, format);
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
    if (!RtfText::LoadDocument(*listReceive->document(), path))
        return;
    BoundedLog::trim(*listReceive->document(), m_logLimit);
    scrollToEnd(listReceive);
}

}  // namespace echobench
