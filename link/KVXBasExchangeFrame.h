#pragma once
// The sequence that every exchange and trace request of the protocol layer
// shares, and the policy value that says how one kind differs from another.
// The sequence: the starting debug line; unread input dropped; the mode word
// and its status line; on status 0 the command; what follows it is the
// caller's; the finish line with the seconds taken.
//   PC "set\r" -> "0\r"      PC "RBW,3\r" -> "0\r"
// GUI thread only; pauses in milliseconds, time-outs in seconds.
#include "link/KVXBasInternal.h"
#include "platform/apperror.h"

#include <QElapsedTimer>
#include <QLatin1StringView>
#include <QString>
#include <optional>

namespace KVXBas::detail {

struct ExchangeKind {
    // Opens the debug lines ("CMD" gives "CMD <REMOTE> starting").
    QLatin1StringView name;
    // The debug lines name the subject in angle brackets after name.
    bool namesSubject = true;
    // Sent first, with its CR.
    QLatin1StringView modeWord;
    // Unread input is dropped before the mode word.
    bool flushFirst = true;
    // Pauses on a dial-up link after the mode word and after the command,
    // and on the two GSM links after the command.
    int modeWordModemPauseMs = 100;
    int commandModemPauseMs = 200;
    int commandGsmPauseMs = 0;
    // Empty lines in front of the first status are skipped (for up to 5 s).
    bool skipEmptyStatus = false;
    // An empty first status line is a failure, not status 0.
    bool emptyStatusFails = false;
    // On a serial link the input is read and dropped before the command.
    bool drainBeforeCommand = false;
    // The answer to the command is a binary block.
    bool binaryAnswer = false;
    // Where a first status other than 0 is shown: a box "GET error",
    // followed by the status message of the code, or that message alone.
    bool refusalBox = false;
    bool refusalStatusMessage = true;
    // The front panel shows the hourglass throughout; events are handled
    // before and after.
    bool hourglass = false;
};

// The first status line.
struct Opening {
    // A line came; false ends the exchange with false at once.
    bool answered = false;
    QString text;
    int status = -1;
};

// Drops what the line buffer (and, as the kind says, the link) holds, sends
// the mode word and reads its status. timeoutSeconds < 0: the link's own.
Opening openExchange(const ExchangeKind& kind, int timeoutSeconds);
// Shows a first status other than 0 for the subject as the kind says.
void reportRefusal(const ExchangeKind& kind, int status, const QString& subject);
// Sends the command with its CR, then the kind's pause for the link.
void sendCommand(const ExchangeKind& kind, const QString& command);
void showStarting(const ExchangeKind& kind, const QString& subject);
void showFinished(const ExchangeKind& kind, const QString& subject, const QElapsedTimer& start);

// The front panel's hourglass for its lifetime; always restored.
class Hourglass {
public:
    Hourglass();
    ~Hourglass();
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

// What the caller's part after the command gives.
struct Outcome {
    bool result = false;
    // The finish line is shown.
    bool finishLine = true;
};

// The whole sequence; afterCommand(const Opening&) runs once the command is
// sent and returns an Outcome. Refused (another exchange runs): false.
template <typename AfterCommand>
bool runExchange(const ExchangeKind& kind, const QString& subject, int timeoutSeconds, AfterCommand&& afterCommand)
{
    if (refused())
        return false;
    showStarting(kind, subject);
    std::optional<Hourglass> hourglass;
    if (kind.hourglass) {
        hourglass.emplace();
        pump();
    }
    QElapsedTimer start;
    start.start();
    bool result = false;
    try {
        const Opening first = openExchange(kind, timeoutSeconds);
        if (!first.answered)
            return false;
        if (first.status != 0) {
            reportRefusal(kind, first.status, subject);
            showFinished(kind, subject, start);
        } else {
            sendCommand(kind, subject);
            const Outcome outcome = afterCommand(first);
            result = outcome.result;
            if (outcome.finishLine)
                showFinished(kind, subject, start);
        }
    } catch (const platform::AppError&) {
    }
    if (kind.hourglass)
        pump();
    return result;
}

}  // namespace KVXBas::detail
