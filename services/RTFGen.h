#pragma once
// Builds the rich text of the about dialog's information boxes one formatted
// group at a time and shows it in a read-only text box. The text has no
// document header: a colour table, then groups such as
//   {\i\cf1\ql   Installed         }{\cf1\ql 01.01.1970 00:00:00\par}
// Colours are 24-bit RGB values with red in the low byte. GUI thread only.
#include <QByteArray>
#include <QString>

class QTextEdit;

namespace RTFGen {

inline constexpr char kColorTable[] =
    "{\\colortbl ;\\red0\\green0\\blue0;\\red255\\green0\\blue0;\\red0\\green255\\blue0;\\red0\\green0\\blue255;"
    "\\red127\\green127\\blue127;\\red0\\green127\\blue0;\\red255\\green128\\blue0;\\red255\\green255\\blue255;}";

// A highlight outside the colour table: no highlight code.
inline constexpr qint32 NoHighlight = -1;

// Font size of the last redraw, in half-points (20: 10 pt).
qint16 RTFFontSize();

// Starts the text with the colour table and empties the box; the box takes
// the font family.
void InitRTFBox(QTextEdit* box, QByteArray& rtf, const QString& fontName, qint16 fontSize);

// One group; alignment 0 left, 1 right, 2 centre. The text is escaped.
void AddRTFText(QTextEdit* box, QByteArray& rtf, const QString& text, bool paragraphEnd, bool bold, bool italic,
                bool underline, qint32 colour, qint32 alignment, qint32 highlight, bool show);

// The group codes AddRTFText writes, exposed for checking.
QByteArray GroupOf(const QString& text, bool paragraphEnd, bool bold, bool italic, bool underline, qint32 colour,
                   qint32 alignment, qint32 highlight);

// Shows "{\plain\fs<size>" + rtf + "}" in the box and puts the caret at the
// end.
void UpdateRTFBox(QTextEdit* box, const QByteArray& rtf, qint16 fontSize);

}  // namespace RTFGen
