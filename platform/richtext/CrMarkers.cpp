#include "platform/richtext/CrMarkers.h"

#include "platform/richtext/DisplayLines.h"

#include <QTextCharFormat>
#include <QTextCursor>

namespace CrMarkers {

void insertText(QTextCursor& cursor, const QString& text, const QTextCharFormat& format)
{
    // The markers become visible as the text goes in, not by searching the
    // box afterwards: a display break may fall inside a marker, and a
    // search per marker through a long entry costs its length each time.
    QTextCharFormat markerFormat = format;  // keeps the entry's bold and colour
    markerFormat.setFontItalic(true);
    qsizetype from = 0;
    for (;;) {
        const qsizetype marker = text.indexOf(kMarker, from);
        const QString piece = text.mid(from, marker < 0 ? -1 : marker - from);
        if (!piece.isEmpty())
            DisplayLines::insertText(cursor, piece, format);
        if (marker < 0)
            return;
        DisplayLines::insertText(cursor, kShown, markerFormat);
        from = marker + kMarker.size();
    }
}

}  // namespace CrMarkers
