#pragma once
// Probes of the front panel's traffic and marker group for the menu tests:
// the exchanges the fake instrument saw, standing answers and refusals,
// and the marker group put back to its start state. GUI thread.
#include "tests/support/fakeinstrument.h"

#include <QStringList>

class ControllerForm;
class QToolButton;

namespace testsupport {

// Every exchange as "<mode word> <line>" in order: "set MARK1,1500000000",
// "GET MARK1", "cmd MARKPK".
QStringList exchanges(const FakeInstrument& inst);
// The lines the instrument received (without CR), joined by `separator`:
// "set|FREQ,1500000000|GET|SPAN".
QString wireText(const FakeInstrument& inst, QChar separator = QLatin1Char('|'));
// The keywords queried, in order.
QStringList queried(const FakeInstrument& inst);
// When (ms since the instrument was made) the line first arrived; -1: never.
qint64 arrivalOf(const FakeInstrument& inst, const QByteArray& line);

// The query `keyword` answers `answer` from now on, whatever a set stored.
void answerQuery(FakeInstrument& inst, const QByteArray& keyword, const QByteArray& answer);
// A standing rule: the line, arriving in `mode`, is answered with status 1
// (a refused setting, command or query), after which a mode word is due.
FakeInstrument::Rule refusal(FakeInstrument::Mode mode, const QByteArray& line);
// Adds that rule to the instrument.
void refuseLine(FakeInstrument& inst, FakeInstrument::Mode mode, const QByteArray& line);

// The eight hard keys: FREQ, SPAN, AMPT, BW, SWEEP, TRACE, MARKER, MEAS.
QList<QToolButton*> hardKeyButtons(const ControllerForm& f);
// What the soft-key panel and the hard keys show, one text a line: per
// column the key (shown, usable, caption, colour), the frame (shown,
// caption), the value box and the choice list (shown, locked); then each
// hard key's picture in the order above.
QStringList panelLayout(const ControllerForm& f);

// The graph's two marker cursors as start-up makes them (hidden, cyan and
// green), both check boxes unticked without running their handlers, the
// marker labels empty and marker level 0.
void resetMarkerGroup(ControllerForm& f);

}  // namespace testsupport
