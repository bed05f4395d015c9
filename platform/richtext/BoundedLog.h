#pragma once
// A log box that holds a bounded amount: once a document holds more blocks
// than its limit, its oldest lines go, and one notice line at its top says
// so, which a saved copy keeps. Lines go whole (a line that display breaks
// cut into several blocks goes with all of them), except a line longer than
// half the limit, of which the end may be kept.
// The oldest lines go a fifth of the limit at a time: removing them moves
// every line after them, so doing it seldom keeps the cost per appended
// entry the same whatever the log holds.
// GUI thread only (QTextDocument).
#include <QString>

class QTextDocument;

namespace BoundedLog {

inline const QString kNotice = QStringLiteral("earlier entries removed");

// True when the document's first line is the notice.
bool hasNotice(const QTextDocument& doc);

// When the document holds more than maxBlocks blocks: removes its oldest
// lines down to at most four fifths of maxBlocks, the notice line included,
// and puts the notice at its top unless it is there already. Returns true
// when anything was removed.
bool trim(QTextDocument& doc, int maxBlocks);

}  // namespace BoundedLog
