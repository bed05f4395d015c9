#include "tests/support/panelprobe.h"

#include "frontpanel/ControllerForm.h"
#include "platform/graph/CWGraph.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalBlocker>

namespace testsupport {

QStringList exchanges(const FakeInstrument& inst)
{
    QStringList out;
    const QList<QByteArray> lines = inst.lines();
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
    for (const QString& e : exchanges(inst))
        if (e.startsWith(QLatin1String("GET ")))
            out << e.mid(4);
    return out;
}

qint64 arrivalOf(const FakeInstrument& inst, const QByteArray& line)
{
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
    r.reply = {{0, "1\r"}};
    r.nextMode = FakeInstrument::Mode::None;
    return r;
}

void refuseLine(FakeInstrument& inst, FakeInstrument::Mode mode, const QByteArray& line)
{
    inst.addRule(refusal(mode, line));
}

void resetMarkerGroup(ControllerForm& f)
{
    CWGraph* g = f.CWGraph1;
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
