// The dialogue log of the main window: appending entries, visible carriage
// returns, and saving, loading and clearing the log as rich text.
#include "echobench/EchobenchMain.h"

#include "echobench/FileOps.h"
#include "platform/runtime/ColorValue.h"
#include "platform/richtext/RtfText.h"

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
    // Positions of this entry are taken from the document, not from the
    // text: a CR LF inside the text becomes a single block separator.
    const int start = cursor.position();
    cursor.insertText(Text, format);
    const int end = cursor.position();
    if (Text.contains(kMarker))
        MarkCRInLog(start, end);
    if (addCr) {
        cursor.movePosition(QTextCursor::End);
        cursor.insertBlock();
    }
    scrollToEnd(listReceive);
}

void EchobenchMain::MarkCRInLog(int start, int end)
{
    QTextDocument* doc = listReceive->document();
    int from = start;
    while (true) {
        QTextCursor found = doc->find(kMarker, from, QTextDocument::FindCaseSensitively);
        if (found.isNull() || found.selectionEnd() > end)
            return;
        // The marker keeps the bold and colour of its entry.
        QTextCharFormat format = found.charFormat();
        format.setFontItalic(true);
        found.insertText(kVisibleCr, format);
        end += kVisibleCr.size() - kMarker.size();
        from = found.position();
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
