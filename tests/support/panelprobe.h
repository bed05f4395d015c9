#pragma once
// Probes of the front panel's traffic and marker group for the menu tests:
// the exchanges the fake instrument saw, standing answers and refusals,
// and the marker group put back to its start state. GUI thread.
#include "tests/support/fakeinstrument.h"

#include <QStringList>

class ControllerForm;

namespace testsupport {

// Every exchange as "<mode word> <line>" in order: "set MARK1,1500000000",
// "GET MARK1", "cmd MARKPK".
QStringList exchanges(const FakeInstrument& inst);
// The keywords queried, in order.
QStringList queried(const FakeInstrument& inst);
// When (ms since the instrument was made) the line first arrived; -1: never.
qint64 arrivalOf(const FakeInstrument& inst, const QByteArray& line);

// The query `keyword` answers `answer` from now on, whatever a set stored.
void answerQuery(FakeInstrument& inst, const QByteArray& keyword, const QByteArray& answer);
// The line, arriving in `mode`, gets status 1 in place of its answer.
void refuseLine(FakeInstrument& inst, FakeInstrument::Mode mode, const QByteArray& line);

// The graph's two marker cursors as start-up makes them (hidden, cyan and
// green), both check boxes unticked without running their handlers, the
// marker labels empty and marker level 0.
void resetMarkerGroup(ControllerForm& f);

}  // namespace testsupport
