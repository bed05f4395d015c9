/*
 * Test probes that read the fake instrument's recorded lines and transcript, add standing answer
 * and refusal rules to it, and describe or reset the front panel's soft-key columns, hard keys and
 * marker graph.
 */
#include "tests/support/panelprobe.h"

#include "frontpanel/ButtonImage.h"
#include "frontpanel/ControllerForm.h"
#include "platform/graph/CWGraph.h"
#include "platform/lockablecombobox.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

namespace testsupport {

QStringList exchanges(const FakeInstrument& inst)
{
    QStringList out;
    const QList<QByteArray> lines = inst.lines();
    // A mode word is matched case-insensitively but kept as received and joined to the line after
    // it; other lines are skipped, and a mode word in last place with no line after it is left
    // out. Example: "set","FREQ,1","GET","SPAN" gives "set FREQ,1" and "GET SPAN".
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QByteArray mode = lines[i].toLower();
        if (mode == "set" || mode == "get" || mode == "cmd") {
            out << QString::fromLatin1(lines[i] + ' ' + lines[i + 1]);
            ++i;
        }
    }
    return out;
}

QStringList queried(const FakeInstrument& inst)
{
    QStringList out;
    // Only exchanges that start with "GET " are taken; mid(4) leaves the keyword.
    for (const QString& e : exchanges(inst))
        if (e.startsWith(QLatin1String("GET ")))
            out << e.mid(4);
    return out;
}

qint64 arrivalOf(const FakeInstrument& inst, const QByteArray& line)
{
    // The transcript is scanned in order, so for a repeated line the first arrival wins.
    for (const FakeInstrument::TranscriptLine& l : inst.transcript())
        if (l.line == line)
            return l.ms;
    return -1;
}

void answerQuery(FakeInstrument& inst, const QByteArray& keyword, const QByteArray& answer)
{
    FakeInstrument::Rule r;
    r.mode = FakeInstrument::Mode::Get;
    r.line = keyword;
    r.standing = true;
    // One write with no delay: status 0, then the answer, each ended by CR.
    r.reply = {{0, "0\r" + answer + '\r'}};
    r.nextMode = FakeInstrument::Mode::None;
    inst.addRule(r);
}

QString wireText(const FakeInstrument& inst, QChar separator)
{
    QStringList words;
    for (const QByteArray& l : inst.lines())
        words << QString::fromLatin1(l);
    return words.join(separator);
}

FakeInstrument::Rule refusal(FakeInstrument::Mode mode, const QByteArray& line)
{
    FakeInstrument::Rule r;
    r.mode = mode;
    r.line = line;
    r.standing = true;
    // Only status 1 and its CR are sent, with no value.
    r.reply = {{0, "1\r"}};
    r.nextMode = FakeInstrument::Mode::None;
    return r;
}

void refuseLine(FakeInstrument& inst, FakeInstrument::Mode mode, const QByteArray& line)
{
    inst.addRule(refusal(mode, line));
}

QList<QToolButton*> hardKeyButtons(const ControllerForm& f)
{
    return {f.FrequencyButton, f.SpanButton,  f.AmplitudeButton, f.BWButton,
            f.SweepButton,     f.TraceButton, f.MarkerButton,    f.MeasButton};
}

QStringList panelLayout(const ControllerForm& f)
{
    const auto shown = [](const QWidget* w) { return w->isHidden() ? "hidden" : "shown"; };
    QStringList out;
    // Five columns of four lines each, then the eight hard-key pictures: 28 lines in all.
    for (std::size_t i = 0; i < 5; ++i) {
        const QPushButton* key = f.SoftKey[i];
        out << QStringLiteral("key %1: %2 %3 [%4] %5")
                   .arg(QString::number(i), shown(key), key->isEnabled() ? "enabled" : "disabled", key->text(),
                        key->styleSheet())
            << QStringLiteral("frame %1: %2 [%3]")
                   .arg(QString::number(i), shown(f.SoftFrame[i]), f.SoftFrame[i]->title())
            << QStringLiteral("box %1: %2 %3")
                   .arg(QString::number(i), shown(f.SoftTextBox[i]),
                        f.SoftTextBox[i]->isReadOnly() ? "locked" : "editable")
            << QStringLiteral("list %1: %2 %3")
                   .arg(QString::number(i), shown(f.ChoiceBox[i]), f.ChoiceBox[i]->Locked() ? "locked" : "editable");
    }
    for (const QToolButton* hardKey : hardKeyButtons(f))
        out << buttonPicture(hardKey);
    return out;
}

void resetMarkerGroup(ControllerForm& f)
{
    CWGraph* g = f.CWGraph1;
    // All cursors are cleared and then added in this order, so the marker is the first cursor and
    // the delta the second.
    g->CursorsRemoveAll();
    CWCursor& marker = g->CursorsAdd();
    marker.setColor(0xFFFF00);
    marker.setVisible(false);
    CWCursor& delta = g->CursorsAdd();
    delta.setColor(0x00FF00);
    delta.setVisible(false);
    g->setTrackMode(CWGraph::TrackCursors);
    {
        const QSignalBlocker a(f.MarkerCheckBox);
        const QSignalBlocker b(f.DeltaCheckBox);
        f.MarkerCheckBox->setChecked(false);
        f.DeltaCheckBox->setChecked(false);
    }
    f.MarkerLabel->clear();
    f.DeltaLabel->clear();
    f.MarkerLevel = 0;
}

}  // namespace testsupport
