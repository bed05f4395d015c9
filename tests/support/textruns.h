#pragma once
// Reads a QTextDocument back as runs of (text, bold, italic, colour), with
// each paragraph break as a run of its own holding "\n". Neighbouring
// fragments of one format merge, so the runs compare independently of how
// the text was inserted.
#include <QColor>
#include <QList>
#include <QString>

class QTextDocument;

namespace testsupport {

struct TextRun {
    QString text;
    bool bold = false;
    bool italic = false;
    QColor color;  // invalid: no colour of its own

    bool operator==(const TextRun& o) const
    {
        return text == o.text && bold == o.bold && italic == o.italic && color == o.color;
    }
};

QList<TextRun> textRuns(const QTextDocument& doc);
// Runs as one readable line each, for failure messages.
QString describeRuns(const QList<TextRun>& runs);

}  // namespace testsupport
