/*
 * Carries out the steps that runExchange strings together. openExchange clears the line buffer,
 * flushes the link if the kind asks, sends the mode word and reads the first status.
 * reportRefusal, sendCommand and the debug lines then act on the ExchangeKind flags. The pauses
 * depend on the front panel's ConnectionState at the moment of the call. Hourglass holds the busy
 * pointer for as long as it lives.
 */
#include "link/KVXBasExchangeFrame.h"

#include "link/KVX3Variables.h"
#include "platform/runtime/VbRuntime.h"

namespace KVXBas::detail {

namespace {

qint16 linkKind() { return panel().ConnectionState; }

// Only MODEMCON takes modemMs, and only GSMCON or GSMMODEMCON take gsmMs; every other kind,
// MODEMGSMCON included, never pauses, and a value of 0 or less skips the pause.
void pauseFor(int modemMs, int gsmMs)
{
    const qint16 k = linkKind();
    if (k == KVXBasPanelState::MODEMCON) {
        if (modemMs > 0)
            pause(modemMs);
    } else if (k == KVXBasPanelState::GSMCON || k == KVXBasPanelState::GSMMODEMCON) {
        if (gsmMs > 0)
            pause(gsmMs);
    }
}

}  // namespace

Opening openExchange(const ExchangeKind& kind, int timeoutSeconds)
{
    InputBuffer.clear();
    if (kind.flushFirst)
        flushLink();
    SendString(kind.modeWord + QLatin1Char('\r'));
    // After the mode word only a dial-up link pauses, because the GSM pause passed here is 0.
    pauseFor(kind.modeWordModemPauseMs, 0);
    Line first;
    if (kind.skipEmptyStatus) {
        InputBuffer.clear();
        KVX3Variables::Settings.StopWatch.Reset();
        // Only the first read drops what the buffer holds on TCP: a status
        // behind a bare CR in the same segment must survive.
        bool emptyFirst = true;
        // Empty lines are skipped until a non-empty line comes, a read fails, NoAnswer is set, or
        // the stopwatch passes 5000 ms.
        do {
            first = readLine(timeoutSeconds, emptyFirst);
            emptyFirst = false;
        } while (first.arrived && first.text.isEmpty() && !NoAnswer
                 && KVX3Variables::Settings.StopWatch.Elapsed() <= 5000);
    } else {
        first = readLine(timeoutSeconds, true);
    }
    Opening out;
    // With no first line, answered stays false and runExchange returns false without sending the
    // command.
    if (NoAnswer || !first.arrived)
        return out;
    out.answered = true;
    // An empty status under emptyStatusFails becomes -1, so runExchange reports a refusal instead
    // of sending the command.
    out.status = kind.emptyStatusFails && first.text.isEmpty() ? -1 : statusOf(first.text);
    out.text = std::move(first.text);
    return out;
}

void reportRefusal(const ExchangeKind& kind, int status, const QString& subject)
{
    if (kind.refusalBox)
        showBox(QStringLiteral("GET error") + vb::Str(status) + QStringLiteral(" for command <") + subject
                    + QStringLiteral("> (while starting)"),
                platform::MsgIcon::Information);
    if (kind.refusalStatusMessage)
        ShowInstrumentError(status, subject);
}

void sendCommand(const ExchangeKind& kind, const QString& command)
{
    // Draining uses 1001 raw reads that do not wait, and it runs only on a serial link.
    if (kind.drainBeforeCommand && !isTcp()) {
        for (int i = 0; i < 1001; ++i)
            ReadLinkInput(false);
    }
    // The flag is set before the command goes out, and nothing here clears it.
    if (kind.binaryAnswer)
        panel().BinaryModeActive = true;
    SendString(command + QLatin1Char('\r'));
    pauseFor(kind.commandModemPauseMs, kind.commandGsmPauseMs);
}

void showStarting(const ExchangeKind& kind, const QString& subject)
{
    if (kind.namesSubject)
        ShowDebugText(kind.name + QStringLiteral(" <") + subject + QStringLiteral("> starting"));
    else
        ShowDebugText(kind.name + QStringLiteral(" starting"));
}

void showFinished(const ExchangeKind& kind, const QString& subject, const QElapsedTimer& start)
{
    if (kind.namesSubject)
        ShowDebugText(kind.name + QStringLiteral(" <") + subject + QStringLiteral("> finished (") + elapsedText(start)
                      + QStringLiteral(" s)"));
    else
        ShowDebugText(kind.name + QStringLiteral(" finished (") + elapsedText(start) + QStringLiteral(" s)"));
}

Hourglass::Hourglass()
{
    // With no front panel registered, the pointer is left alone, both here and in the destructor.
    if (KVXBasFrontPanel* p = frontPanel())
        p->setBusyPointer(true);
}

Hourglass::~Hourglass()
{
    if (KVXBasFrontPanel* p = frontPanel())
        p->setBusyPointer(false);
}

}  // namespace KVXBas::detail
