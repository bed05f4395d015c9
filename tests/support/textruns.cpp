/*
 * Reads a text document block by block and fragment by fragment, and turns each fragment's
 * character format into a run. Neighbouring runs of the same look are merged, so the result does
 * not depend on how the text was split into fragments. describeRuns renders the runs one per line
 * for failure messages.
 */
#include "tests/support/textruns.h"

#include <QFont>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

namespace testsupport {

QList<TextRun> textRuns(const QTextDocument& doc)
{
    QList<TextRun> runs;
    auto add = [&runs](const TextRun& run) {
        // Merging needs a previous run, and neither side may be a paragraph break, so breaks stay
        // single runs and never absorb text. For example, bold "He" followed by bold "ad", both
        // uncoloured, become one run "Head".
        if (!runs.isEmpty() && run.text != QLatin1String("\n") && runs.last().text != QLatin1String("\n")
            && runs.last().bold == run.bold && runs.last().italic == run.italic && runs.last().color == run.color) {
            runs.last().text += run.text;
            return;
        }
        runs.append(run);
    };
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        // A break run goes before every block except the first. A two-paragraph document therefore
        // gives text, "\n", text, with no trailing break.
        if (block != doc.begin())
            add({QStringLiteral("\n"), false, false, QColor()});
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const QTextCharFormat f = frag.charFormat();
            TextRun run;
            run.text = frag.text();
            // Only weights above Medium count as bold, so DemiBold and heavier match and Medium
            // itself does not.
            run.bold = f.fontWeight() > QFont::Medium;
            run.italic = f.fontItalic();
            // Colour is set only when the format carries its own foreground brush with a style.
            // Otherwise it stays invalid and compares equal to other runs that inherit their
            // colour.
            if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
                run.color = f.foreground().color();
            add(run);
        }
    }
    return runs;
}

QString describeRuns(const QList<TextRun>& runs)
{
    QStringList lines;
    for (const TextRun& r : runs) {
        QString text = r.text;
        // Line breaks in the text are shown as \n so each run stays on one line. For example, an
        // uncoloured plain run "x" reads "[x] -".
        text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
        lines << QStringLiteral("[%1]%2%3 %4")
                     .arg(text, r.bold ? QStringLiteral(" bold") : QString(),
                          r.italic ? QStringLiteral(" italic") : QString(),
                          r.color.isValid() ? r.color.name() : QStringLiteral("-"));
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace testsupport
