/*
 * Simulates an AT modem between the transport and a core behind it, with all state guarded by one
 * mutex shared with the test thread's setters. onInput logs each chunk, then in command mode
 * collects CR-ended lines for commandLine, which tries rules before built-in answers and queues
 * timed results with post. The transport polls nextTimerMs and calls onTimer, which sends due
 * results and applies their mode changes. In data mode bytes pass to the core behind, except up to
 * three held '+' that the guard timer turns into an escape or releases.
 */
#include "tests/support/scriptedmodem.h"

#include "platform/waits.h"

#include <QMutexLocker>

namespace testsupport {

ScriptedModem::ScriptedModem(PeerCore& behind) : m_behind(behind), m_start(peerNowMs()) {}

void ScriptedModem::addRule(const Rule& rule)
{
    QMutexLocker l(&m_lock);
    m_rules.append(rule);
}

void ScriptedModem::clearRules()
{
    QMutexLocker l(&m_lock);
    m_rules.clear();
}

void ScriptedModem::setEcho(bool on)
{
    QMutexLocker l(&m_lock);
    m_echo = on;
}

void ScriptedModem::setDialDelayMs(int ms)
{
    QMutexLocker l(&m_lock);
    m_dialDelay = ms;
}

void ScriptedModem::setDialResult(const QByteArray& word)
{
    QMutexLocker l(&m_lock);
    m_dialResult = word;
}

void ScriptedModem::setGuardTimeMs(int ms)
{
    QMutexLocker l(&m_lock);
    m_guard = ms;
}

void ScriptedModem::setSilent(bool silent)
{
    QMutexLocker l(&m_lock);
    m_silent = silent;
}

void ScriptedModem::injectResult(const QByteArray& word)
{
    {
        QMutexLocker l(&m_lock);
        post(0, verbose(word));
    }
    wake();
}

void ScriptedModem::injectIncomingCall(int ringToConnectMs)
{
    {
        QMutexLocker l(&m_lock);
        post(0, verbose("RING"));
        // The CONNECT is clamped behind the RING, so with the default 200 it comes 200 ms later
        // and switches to data mode when sent.
        post(ringToConnectMs, verbose("CONNECT 19200"), Mode::Data);
    }
    wake();
}

void ScriptedModem::inject(const QByteArray& bytes)
{
    {
        QMutexLocker l(&m_lock);
        post(0, bytes);
    }
    wake();
}

QList<ScriptedModem::Received> ScriptedModem::receivedChunks() const
{
    QMutexLocker l(&m_lock);
    return m_received;
}

QByteArray ScriptedModem::received() const
{
    QMutexLocker l(&m_lock);
    QByteArray all;
    for (const auto& r : m_received)
        all += r.bytes;
    return all;
}

bool ScriptedModem::waitForBytes(const QByteArray& expected, int timeoutMs)
{
    return platform::waitUntil([&] { return received().contains(expected); }, timeoutMs);
}

qint64 ScriptedModem::receivedAt(const QByteArray& bytes, qint64 afterMs) const
{
    for (const Received& c : receivedChunks())
        if (c.ms > afterMs && c.bytes.startsWith(bytes))
            return c.ms;
    return -1;
}

bool ScriptedModem::quietFor(int ms)
{
    const qsizetype before = receivedChunks().size();
    platform::waitMs(ms);
    return receivedChunks().size() == before;
}

ScriptedModem::Mode ScriptedModem::mode() const
{
    QMutexLocker l(&m_lock);
    return m_mode;
}

QList<ScriptedModem::TranscriptLine> ScriptedModem::transcript() const
{
    QMutexLocker l(&m_lock);
    return m_transcript;
}

QList<QByteArray> ScriptedModem::commandLines() const
{
    QMutexLocker l(&m_lock);
    QList<QByteArray> out;
    for (const auto& t : m_transcript)
        out.append(t.line);
    return out;
}

void ScriptedModem::clearTranscript()
{
    QMutexLocker l(&m_lock);
    m_transcript.clear();
    m_received.clear();
}

void ScriptedModem::post(int delayMs, const QByteArray& bytes, std::optional<Mode> next)
{
    // Results keep their order even when a later one has a shorter delay.
    qint64 at = peerNowMs() + delayMs;
    // Clamping keeps m_events sorted by time, which nextTimerMs and onTimer rely on by looking
    // only at the first entry. Example: a dial result queued for now+1500 followed by post(0, ...)
    // gives the second event now+1500 too, placed after the first.
    if (!m_events.isEmpty() && m_events.last().at > at)
        at = m_events.last().at;
    m_events.append({at, bytes, next});
}

void ScriptedModem::onConnectionEnd()
{
    QMutexLocker l(&m_lock);
    m_mode = Mode::Command;
    m_line.clear();
    m_events.clear();
    m_plus = 0;
    m_escapeAt = -1;
    // Rules, transcript and received bytes stay; only the call state is reset before the core
    // behind hears of the end.
    m_behind.onConnectionEnd();
}

Reply ScriptedModem::onInput(const QByteArray& bytes, qint32 lineBaud)
{
    QMutexLocker l(&m_lock);
    m_received.append({peerNowMs() - m_start, bytes});
    m_baud = lineBaud;
    if (m_silent)
        return {};
    Reply out;
    QByteArray forward;
    for (char c : bytes) {
        if (m_mode == Mode::Data) {
            // Up to three '+' are held; any other byte, or a fourth '+', releases the held ones
            // ahead of it into forward. Example: "a++b" forwards "a++b", while a trailing "+++"
            // stays held.
            if (c == '+' && m_plus < 3) {
                ++m_plus;
                continue;
            }
            forward += QByteArray(m_plus, '+');
            m_plus = 0;
            forward += c;
            continue;
        }
        // An LF right after a CR is dropped so CR LF ends one line; a lone LF becomes part of the
        // line.
        if (c == '\n' && m_lastWasCR) {
            m_lastWasCR = false;
            continue;
        }
        m_lastWasCR = (c == '\r');
        if (c != '\r') {
            m_line += c;
            continue;
        }
        const QByteArray line = m_line;
        m_line.clear();
        if (m_echo)
            post(0, line + '\r');
        // A mode change queued here takes effect only in onTimer, so the rest of this chunk is
        // still read as command lines.
        commandLine(line.trimmed().toUpper());
    }
    if (m_mode == Mode::Data) {
        // Each chunk ending with held '+' restarts the guard time; otherwise a pending escape is
        // dropped.
        m_escapeAt = m_plus > 0 ? peerNowMs() + m_guard : -1;
        if (!forward.isEmpty())
            out += m_behind.onInput(forward, lineBaud);
    }
    return out;
}

void ScriptedModem::commandLine(const QByteArray& line)
{
    m_transcript.append({peerNowMs() - m_start, line});
    for (int i = 0; i < m_rules.size(); ++i) {
        // Copied because removeAt may drop it from the list. The first matching rule wins, and it
        // replaces the built-in answers even when it queues nothing.
        const Rule r = m_rules[i];
        if (r.prefix ? !line.startsWith(r.match) : line != r.match)
            continue;
        if (!r.standing)
            m_rules.removeAt(i);
        if (!r.parts.isEmpty()) {
            int after = 0;  // each part's delay counts from the part before
            for (int p = 0; p < r.parts.size(); ++p) {
                // Example: parts with delays 100 and 50 are queued at 100 and 150 ms; only the
                // last carries the mode change.
                after += r.parts[p].delayMs;
                post(after, r.parts[p].bytes, p + 1 == r.parts.size() ? r.next : std::nullopt);
            }
        } else if (!r.result.isEmpty())
            post(r.delayMs, verbose(r.result), r.next);
        else if (r.next)
            post(r.delayMs, QByteArray(), r.next);
        return;
    }
    if (line.startsWith("ATD")) {
        // Only a result beginning with CONNECT enters data mode; any other word leaves the modem
        // in command mode.
        const bool connects = m_dialResult.startsWith("CONNECT");
        post(m_dialDelay, verbose(m_dialResult), connects ? std::optional<Mode>(Mode::Data) : std::nullopt);
    } else if (line == "ATI6") {
        post(0, verbose("KVX test modem, firmware 1.0") + verbose("OK"));
    } else if (line.startsWith("AT")) {
        // Lines not starting with AT, an empty one included, are logged in the transcript but get
        // no answer.
        post(0, verbose("OK"));
    }
}

qint64 ScriptedModem::nextTimerMs() const
{
    QMutexLocker l(&m_lock);
    qint64 next = m_events.isEmpty() ? -1 : m_events.first().at;
    if (m_escapeAt >= 0 && (next < 0 || m_escapeAt < next))
        next = m_escapeAt;
    // The core behind has timers of its own only while data passes through.
    if (m_mode == Mode::Data) {
        const qint64 behind = m_behind.nextTimerMs();
        if (behind >= 0 && (next < 0 || behind < next))
            next = behind;
    }
    return next;
}

Reply ScriptedModem::onTimer()
{
    QMutexLocker l(&m_lock);
    Reply out;
    const qint64 now = peerNowMs();
    if (m_escapeAt >= 0 && m_escapeAt <= now) {
        m_escapeAt = -1;
        // Fewer than three held '+', or the mode having left data meanwhile, means no escape: any
        // held '+' goes on to the core behind.
        if (m_mode == Mode::Data && m_plus == 3) {
            m_transcript.append({now - m_start, QByteArrayLiteral("+++")});
            m_mode = Mode::Command;
            out.append({0, verbose("OK")});
        } else if (m_plus > 0) {
            out += m_behind.onInput(QByteArray(m_plus, '+'), m_baud);
        }
        m_plus = 0;
    }
    while (!m_events.isEmpty() && m_events.first().at <= now) {
        const Event e = m_events.takeFirst();
        if (!e.bytes.isEmpty())
            out.append({0, e.bytes});
        if (e.next)
            m_mode = *e.next;
    }
    // Uses the mode after the due events, so a CONNECT sent in this call already lets the core
    // behind's due timer run.
    if (m_mode == Mode::Data) {
        const qint64 behind = m_behind.nextTimerMs();
        if (behind >= 0 && behind <= now)
            out += m_behind.onTimer();
    }
    return out;
}

}  // namespace testsupport
