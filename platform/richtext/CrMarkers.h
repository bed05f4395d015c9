#pragma once
// Logged text carries each carriage return as the marker "-CR-"; the text
// boxes that show such text show every marker as an italic "<CR> ". GUI
// thread only (QTextDocument).
#include <QString>

class QTextCharFormat;
class QTextCursor;

namespace CrMarkers {

inline const QString kMarker = QStringLiteral("-CR-");
inline const QString kShown = QStringLiteral("<CR> ");

// Inserts text at the cursor in the format (as DisplayLines::insertText
// does), each marker shown as kShown in the same format made italic.
void insertText(QTextCursor& cursor, const QString& text, const QTextCharFormat& format);

}  // namespace CrMarkers
