#pragma once
// Appending text of any length to a document that a text box shows. Laying
// out one paragraph costs time that grows with the square of its length (a
// megabyte without a line end takes minutes), so a run longer than
// kMaxChars without a line end is shown as several blocks, each ended by a
// display break, which only the screen sees: plainText() and the rich-text
// writer join the pieces again, so the content is what was appended.
// Every box that shows a peer's text appends through insertText.
// GUI thread only (QTextDocument).
#include <QString>

class QTextBlock;
class QTextCharFormat;
class QTextCursor;
class QTextDocument;

namespace DisplayLines {

// Characters (UTF-16 units) a block holds at most before a display break.
constexpr int kMaxChars = 256;

// Inserts text at the cursor in the format, as QTextCursor::insertText does
// (CR, LF, CR LF and U+2029 start a new block), cutting runs longer than
// kMaxChars with display breaks. The cursor ends after the text, in a block
// that is not display-broken, so a plain insertBlock() after it starts a
// real new line.
void insertText(QTextCursor& cursor, const QString& text, const QTextCharFormat& format);

// True when the block's end is a display break, not a line end.
bool endsInDisplayBreak(const QTextBlock& block);

// The document's text with "\n" between lines, display breaks left out.
QString plainText(const QTextDocument& doc);

}  // namespace DisplayLines
