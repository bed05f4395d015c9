// The command, set and query exchanges. Each is a two-step dialogue with a
// status line after each step; the front panel's DebugTextBox shows where it
// stands. A time-out or a failed read ends an exchange with false, whatever
// the line would have read as.
#include "link/KVX3Variables.h"
#include "link/KVXBasInternal.h"
#include "platform/runtime/VbRuntime.h"
#include "platform/apperror.h"

namespace KVXBas {

using namespace detail;

namespace {

bool modem() { return panel().ConnectionState == KVXBasPanelState::MODEMCON; }

QString cr(const QString& line) { return line + QLatin1Char('\r'); }

// The front panel's hourglass while a triggered wait runs; always restored.
class Hourglass {
public:
    Hourglass() { setBusy(true); }
    ~Hourglass() { setBusy(false); }

private:
    static void setBusy(bool busy)
    {
        if (KVXBasFrontPanel* p = frontPanel())
            p->setBusyPointer(busy);
    }
};

}  // namespace

bool SendCmdCommand(const QString& Command)
{
    if (refused())
        return false;
    ShowDebugText(QStringLiteral("CMD <") + Command + QStringLiteral("> starting"));
    QElapsedTimer start;
    start.start();
    InputBuffer.clear();
    bool result = false;
    try {
        flushLink();
        SendString(cr(QStringLiteral("cmd")));
        if (modem())
            pause(100);
        InputBuffer.clear();
        KVX3Variables::Settings.StopWatch.Reset();
        // Empty lines (a bare CR) are skipped. Only the first read drops what
        // the buffer holds on TCP: a status behind a CR in the same segment
        // must survive.
        Line first;
        bool emptyFirst = true;
        do {
            first = readLine(-1, emptyFirst);
            emptyFirst = false;
        } while (first.arrived && first.text.isEmpty() && !NoAnswer
                 && KVX3Variables::Settings.StopWatch.Elapsed() <= 5000);
        if (NoAnswer || !first.arrived)
            return false;
        const int status = statusOf(first.text);
        if (status != 0) {
            ShowInstrumentError(status, Command);
        } else {
            SendString(cr(Command));
            KVX3Variables::Settings.WaitCommandActive = (Command == QLatin1String("WAIT"));
            if (modem())
                pause(200);
            const Line second = readLine(-1, true);
            ShowDebugText(QLatin1Char('<') + Command + QStringLiteral("> response: ") + first.text);
            const int status2 = statusOf(second.text);
            if (!second.arrived) {
                // No status is no success.
            } else if (status2 == 0) {
                result = true;
            } else if (status2 == 2) {
                ShowInstrumentError(2, Command);
            } else {
                ShowDebugText(QStringLiteral("CMD error") + vb::Str(status2) + QStringLiteral(" for command <")
                              + Command + QStringLiteral("> (while executing)"));
            }
        }
        ShowDebugText(QStringLiteral("CMD <") + Command + QStringLiteral("> finished (") + elapsedText(start)
                      + QStringLiteral(" s)"));
    } catch (const platform::AppError&) {
    }
    return result;
}

bool SendCmdCommandWaitTrigger(const QString& Command, qint32 Seconds)
{
    if (refused())
        return false;
    ShowDebugText(QStringLiteral("CMD <") + Command + QStringLiteral("> starting"));
    Hourglass hourglass;
    pump();
    QElapsedTimer start;
    start.start();
    InputBuffer.clear();
    bool result = false;
    try {
        SendString(cr(QStringLiteral("cmd")));
        if (modem())
            pause(100);
        const Line first = readLine(std::max(0, Seconds), true);
        if (NoAnswer || !first.arrived)
            return false;
        const int status = first.text.isEmpty() ? -1 : statusOf(first.text);
        if (status != 0) {
            ShowInstrumentError(status, Command);
        } else {
            SendString(cr(Command));
            if (modem())
                pause(200);
            const Line second = readLine(std::max(0, Seconds), true);
            ShowDebugText(QLatin1Char('<') + Command + QStringLiteral("> response: ") + first.text);
            const int status2 = statusOf(second.text);
            if (!second.arrived) {
            } else if (status2 == 0) {
                result = !NoAnswer;
            } else if (status2 == 2) {
                ShowInstrumentError(2, Command);
            } else {
                ShowDebugText(QStringLiteral("CMD error") + vb::Str(status2) + QStringLiteral(" for command <")
                              + Command + QStringLiteral("> (while executing)"));
            }
        }
        ShowDebugText(QStringLiteral("CMD <") + Command + QStringLiteral("> finished (") + elapsedText(start)
                      + QStringLiteral(" s)"));
    } catch (const platform::AppError&) {
    }
    pump();
    return result;
}

bool SendSetCommand(const QString& Setting)
{
    if (refused())
        return false;
    ShowDebugText(QStringLiteral("SET <") + Setting + QStringLiteral("> starting"));
    InputBuffer.clear();
    bool result = false;
    QElapsedTimer start;
    start.start();
    try {
        flushLink();
        SendString(cr(QStringLiteral("set")));
        if (modem())
            pause(100);
        const Line first = readLine(-1, true);
        if (NoAnswer || !first.arrived)
            return false;
        const int status = statusOf(first.text);
        if (status != 0) {
            ShowInstrumentError(status, Setting);
        } else {
            SendString(cr(Setting));
            if (modem())
                pause(200);
            const Line second = readLine(-1, true);
            const int status2 = statusOf(second.text);
            const QString response = QLatin1Char('<') + Setting + QStringLiteral("> response: ") + vb::Str(status2);
            ShowDebugText(response);
            if (!second.arrived) {
            } else if (status2 == 0) {
                result = true;
                ShowDebugText(response);
            } else {
                ShowInstrumentError(status2, Setting);
            }
        }
        ShowDebugText(QStringLiteral("SET <") + Setting + QStringLiteral("> finished (") + elapsedText(start)
                      + QStringLiteral(" s)"));
    } catch (const platform::AppError&) {
    }
    return result;
}

bool SendGetCommand(const QString& Query, QString& Value)
{
    if (refused())
        return false;
    ShowDebugText(QStringLiteral("GET <") + Query + QStringLiteral("> starting"));
    QElapsedTimer start;
    start.start();
    InputBuffer.clear();
    bool result = false;
    try {
        flushLink();
        SendString(cr(QStringLiteral("GET")));
        if (modem())
            pause(100);
        const Line first = readLine(-1, true);
        if (NoAnswer || !first.arrived)
            return false;
        const int status = statusOf(first.text);
        if (status != 0) {
            showBox(QStringLiteral("GET error") + vb::Str(status) + QStringLiteral(" for command <") + Query
                        + QStringLiteral("> (while starting)"),
                    platform::MsgIcon::Information);
            ShowInstrumentError(status, Query);
        } else {
            if (!isTcp()) {
                for (int i = 0; i < 1001; ++i)
                    ReadLinkInput(false);
            }
            SendString(cr(Query));
            if (modem())
                pause(300);
            const Line second = readLine(-1, true);
            // The status is the first character alone.
            const int status2 = statusOf(second.text.left(1));
            if (!second.arrived) {
                // A late status must not be taken as the value: no second wait.
            } else if (status2 == 0) {
                if (modem())
                    pause(100);
                // On TCP the value may sit behind the status in the same
                // segment or come in a later one; keep what the buffer holds.
                const Line value = readLine(-1, !isTcp());
                if (value.arrived) {
                    Value = value.text;
                    result = true;
                }
                ShowDebugText(QLatin1Char('<') + Query + QStringLiteral("> response: ") + value.text);
            } else {
                ShowInstrumentError(status2, Query);
            }
        }
        ShowDebugText(QStringLiteral("GET <") + Query + QStringLiteral("> finished (") + elapsedText(start)
                      + QStringLiteral(" s)"));
    } catch (const platform::AppError&) {
    }
    return result;
}

}  // namespace KVXBas
