// The command, set and query exchanges. Each is a two-step dialogue with a
// status line after each step; the front panel's debug line shows where it
// stands. A time-out or a failed read ends an exchange with false, whatever
// the line would have read as.
#include "link/KVX3Variables.h"
#include "link/KVXBasExchangeFrame.h"
#include "platform/runtime/VbRuntime.h"

#include <algorithm>

namespace KVXBas {

using namespace detail;

namespace {

constexpr ExchangeKind kCmd{
    .name = QLatin1StringView("CMD"), .modeWord = QLatin1StringView("cmd"), .skipEmptyStatus = true};
// Follows another exchange at once, so nothing is flushed; the caller's
// time-out, an empty status is no success.
constexpr ExchangeKind kCmdWaitTrigger{.name = QLatin1StringView("CMD"),
                                       .modeWord = QLatin1StringView("cmd"),
                                       .flushFirst = false,
                                       .emptyStatusFails = true,
                                       .hourglass = true};
constexpr ExchangeKind kSet{.name = QLatin1StringView("SET"), .modeWord = QLatin1StringView("set")};
constexpr ExchangeKind kGet{.name = QLatin1StringView("GET"),
                            .modeWord = QLatin1StringView("GET"),
                            .commandModemPauseMs = 300,
                            .drainBeforeCommand = true,
                            .refusalBox = true};

// The command's status after "cmd": 2 gets its status message, other codes
// a debug line.
bool commandStatus(const Line& second, const QString& Command)
{
    const int status2 = statusOf(second.text);
    if (!second.arrived)
        return false;  // no status is no success
    if (status2 == 0)
        return true;
    if (status2 == 2)
        ShowInstrumentError(2, Command);
    else
        ShowDebugText(QStringLiteral("CMD error") + vb::Str(status2) + QStringLiteral(" for command <") + Command
                      + QStringLiteral("> (while executing)"));
    return false;
}

}  // namespace

bool SendCmdCommand(const QString& Command)
{
    return runExchange(kCmd, Command, -1, [&](const Opening& first) {
        KVX3Variables::Settings.WaitCommandActive = (Command == QLatin1String("WAIT"));
        const Line second = readLine(-1, true);
        ShowDebugText(QLatin1Char('<') + Command + QStringLiteral("> response: ") + first.text);
        return Outcome{commandStatus(second, Command)};
    });
}

bool SendCmdCommandWaitTrigger(const QString& Command, qint32 Seconds)
{
    const int timeout = std::max(0, Seconds);
    return runExchange(kCmdWaitTrigger, Command, timeout, [&](const Opening& first) {
        const Line second = readLine(timeout, true);
        ShowDebugText(QLatin1Char('<') + Command + QStringLiteral("> response: ") + first.text);
        return Outcome{commandStatus(second, Command) && !NoAnswer};
    });
}

bool SendSetCommand(const QString& Setting)
{
    return runExchange(kSet, Setting, -1, [&](const Opening&) {
        const Line second = readLine(-1, true);
        const int status2 = statusOf(second.text);
        const QString response = QLatin1Char('<') + Setting + QStringLiteral("> response: ") + vb::Str(status2);
        ShowDebugText(response);
        if (!second.arrived)
            return Outcome{false};
        if (status2 != 0) {
            ShowInstrumentError(status2, Setting);
            return Outcome{false};
        }
        ShowDebugText(response);
        return Outcome{true};
    });
}

bool SendGetCommand(const QString& Query, QString& Value)
{
    return runExchange(kGet, Query, -1, [&](const Opening&) {
        const Line second = readLine(-1, true);
        // The status is the first character alone.
        const int status2 = statusOf(second.text.left(1));
        if (!second.arrived)
            return Outcome{false};  // a late status must not be taken as the value: no second wait
        if (status2 != 0) {
            ShowInstrumentError(status2, Query);
            return Outcome{false};
        }
        if (panel().ConnectionState == KVXBasPanelState::MODEMCON)
            pause(100);
        // On TCP the value may sit behind the status in the same segment or
        // come in a later one; keep what the buffer holds.
        const Line value = readLine(-1, !isTcp());
        bool result = false;
        if (value.arrived) {
            Value = value.text;
            result = true;
        }
        ShowDebugText(QLatin1Char('<') + Query + QStringLiteral("> response: ") + value.text);
        return Outcome{result};
    });
}

}  // namespace KVXBas
