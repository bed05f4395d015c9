/*
 * Plays the instrument's side of the line protocol. onInput splits incoming bytes into CR-ended
 * lines, records each line and fires matching hooks. It answers from the scripted rules first and
 * from the built-in cmd/set/get exchange otherwise. That exchange is a state machine in m_mode:
 * "cmd", "set" or "get" opens a mode for the next line, after which it returns to None. Every
 * public member takes m_lock, because the peer thread and the test thread both call in; the
 * private helpers run with the lock already held.
 */
#include "tests/support/fakeinstrument.h"

#include "link/common/WireContract.h"

#include <QMutexLocker>

namespace testsupport {
namespace {

// The status of every accepted line; "1\r" marks a refused one.
const QByteArray kOk("0\r");

// Four little-endian bytes in two's complement: -20000 gives E0 B1 FF FF.
QByteArray le32(qint32 v)
{
    const auto u = static_cast<quint32>(v);
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<char>((u >> (8 * i)) & 0xff);
    return b;
}

}  // namespace

QByteArray FakeInstrument::defaultIdentity()
{
    // The maker's name first: the identification looks for it in the first
    // 13 characters. Model 1, serial 1.
    return WireContract::makerName() + " PanelcastEcho Program, 1,1";
}

FakeInstrument::FakeInstrument() : m_start(peerNowMs()), m_identity(defaultIdentity())
{
    // These values answer get queries. Keys are upper case because setValue, value and the set
    // mode all upper-case them.
    const std::pair<const char*, const char*> defaults[] = {
        {"FREQ", "92.6e6"}, {"SPAN", "10e6"},      {"TRACEDET", "3"}, {"UNIT", "0"},     {"REFLVL", "-50"},
        {"RANGE", "1"},     {"SWPTIME", "100e-3"}, {"SWPCONT", "1"},  {"FREQOFFS", "0"}, {"MEAS", "1"},
        {"DYNRANGE", "0"},  {"RBW", "8"},          {"VBW", "8"},
    };
    for (const auto& [k, v] : defaults)
        m_values.insert(QByteArray(k), QByteArray(v));
    // The main trace is in thousandths of a dB: -100000 at point 0, rising to -70000 at point 300,
    // with one peak at point 150.
    m_trace.resize(301);
    m_trace2.resize(301);
    m_phases.resize(301);
    for (int k = 0; k < 301; ++k) {
        m_trace[k] = -100000 + 100 * k;  // -100 dBm rising by 0.1 dB a point
        m_trace2[k] = -110000 + 50 * k;
        m_phases[k] = -150000 + 1000 * k;
    }
    m_trace[150] = -20000;  // one carrier in the middle
}

void FakeInstrument::setValue(const QByteArray& key, const QByteArray& value)
{
    QMutexLocker l(&m_lock);
    // Stored upper case, so "freq" and "FREQ" name the same value.
    m_values.insert(key.toUpper(), value);
}

QByteArray FakeInstrument::value(const QByteArray& key) const
{
    QMutexLocker l(&m_lock);
    return m_values.value(key.toUpper());
}

void FakeInstrument::setIdentity(const QByteArray& identity)
{
    QMutexLocker l(&m_lock);
    m_identity = identity;
}

void FakeInstrument::setTrace(const QVector<qint32>& levels)
{
    QMutexLocker l(&m_lock);
    m_trace = levels;
}

void FakeInstrument::setTraceSecondHalf(const QVector<qint32>& levels)
{
    QMutexLocker l(&m_lock);
    m_trace2 = levels;
}

void FakeInstrument::setPhases(const QVector<qint32>& phases)
{
    QMutexLocker l(&m_lock);
    m_phases = phases;
}

void FakeInstrument::setPadByte(char pad)
{
    QMutexLocker l(&m_lock);
    m_pad = pad;
}

void FakeInstrument::setTraceBlockLength(int bytes)
{
    QMutexLocker l(&m_lock);
    m_blockLength = bytes;
}

void FakeInstrument::setSplitAnswers(bool split, int delayMs)
{
    QMutexLocker l(&m_lock);
    m_split = split;
    m_splitDelay = delayMs;
}

void FakeInstrument::setSilent(bool silent)
{
    QMutexLocker l(&m_lock);
    m_silent = silent;
}

void FakeInstrument::setInstrumentRate(qint32 baud, bool garbage)
{
    QMutexLocker l(&m_lock);
    m_rate = baud;
    m_garbage = garbage;
}

void FakeInstrument::setRateAfterBaudCommand(qint32 baud)
{
    QMutexLocker l(&m_lock);
    m_rateAfterBaud = baud;
}

void FakeInstrument::addRule(const Rule& rule)
{
    QMutexLocker l(&m_lock);
    m_rules.append(rule);
}

void FakeInstrument::clearRules()
{
    QMutexLocker l(&m_lock);
    m_rules.clear();
}

QVector<qint32> FakeInstrument::trace() const
{
    QMutexLocker l(&m_lock);
    return m_trace;
}

QVector<qint32> FakeInstrument::traceSecondHalf() const
{
    QMutexLocker l(&m_lock);
    return m_trace2;
}

QVector<qint32> FakeInstrument::phases() const
{
    QMutexLocker l(&m_lock);
    return m_phases;
}

// Lays out each value of a as le32 and one pad byte, then the same for b if given. A non-negative
// block length shorter than that cuts the result. 301 points give 1205 bytes; two vectors give
// 2410.
QByteArray FakeInstrument::block(const QVector<qint32>& a, const QVector<qint32>* b) const
{
    QByteArray out;
    for (qint32 v : a)
        out += le32(v);
    out += m_pad;
    if (b) {
        for (qint32 v : *b)
            out += le32(v);
        out += m_pad;
    }
    if (m_blockLength >= 0 && m_blockLength < out.size())
        out.truncate(m_blockLength);
    return out;
}

QByteArray FakeInstrument::traceBlock(bool autoPeak) const
{
    QMutexLocker l(&m_lock);
    return block(m_trace, autoPeak ? &m_trace2 : nullptr);
}

QByteArray FakeInstrument::complexTraceBlock() const
{
    QMutexLocker l(&m_lock);
    return block(m_trace, &m_phases);
}

QList<FakeInstrument::TranscriptLine> FakeInstrument::transcript() const
{
    QMutexLocker l(&m_lock);
    return m_transcript;
}

QList<QByteArray> FakeInstrument::lines() const
{
    QMutexLocker l(&m_lock);
    QList<QByteArray> out;
    for (const auto& t : m_transcript)
        out.append(t.line);
    return out;
}

void FakeInstrument::clearTranscript()
{
    QMutexLocker l(&m_lock);
    m_transcript.clear();
}

void FakeInstrument::setTransportName(const QString& name)
{
    QMutexLocker l(&m_lock);
    m_transport = name;
}

// Drops a half-received line, the open mode and the CR memory so the next connection starts fresh;
// rules, values and transcript stay.
void FakeInstrument::onConnectionEnd()
{
    QMutexLocker l(&m_lock);
    m_mode = Mode::None;
    m_pending.clear();
    m_lastWasCR = false;
}

Reply FakeInstrument::onInput(const QByteArray& bytes, qint32 lineBaud)
{
    QMutexLocker l(&m_lock);
    Reply out;
    for (char c : bytes) {
        // A LF right after a CR is swallowed, so CR LF ends one line. A lone LF is kept as an
        // ordinary character of the line.
        if (c == '\n' && m_lastWasCR) {
            m_lastWasCR = false;
            continue;
        }
        m_lastWasCR = (c == '\r');
        if (c != '\r') {
            m_pending += c;
            continue;
        }
        const QByteArray line = m_pending;
        m_pending.clear();
        // Each line is logged with its milliseconds since construction, its transport and its rate
        // before it is answered, so unanswered lines appear too.
        m_transcript.append({peerNowMs() - m_start, m_transport, line, lineBaud});
        const int hold = runHooks(line);
        Reply answer = answerLine(line);
        // The longest hook delay is added to the first write only, which holds back the whole
        // answer; an empty answer takes no delay.
        if (hold > 0 && !answer.isEmpty())
            answer.first().delayMs += hold;
        out += answer;
    }
    // Silence drops only the replies. Lines are still logged, hooks fired, rules used up and modes
    // changed.
    if (m_silent)
        return {};
    // The rate in force when these bytes arrived decides. A BAUD set in this call switches m_rate
    // only for the next call, so its own "0\r" still goes out at the old rate.
    const qint32 rate = m_rate;
    if (m_pendingRate > 0) {
        m_rate = m_pendingRate;
        m_pendingRate = 0;
    }
    // A rate of 0 on either side turns the check off. On a mismatch the reply is lost, or, with
    // garbage set, each byte gets its top bit set: '0' (0x30) becomes 0xB0.
    if (rate > 0 && lineBaud > 0 && lineBaud != rate) {
        if (!m_garbage)
            return {};
        for (TimedWrite& w : out)
            for (char& c : w.bytes)
                c = static_cast<char>(static_cast<unsigned char>(c) | 0x80);
    }
    return out;
}

void FakeInstrument::onLine(const QByteArray& line, int n, QObject* context, std::function<void()> action, int delayMs)
{
    QMutexLocker l(&m_lock);
    // The hook's seen count starts at 0.
    m_hooks.append(LineHook{line, n, 0, context, std::move(action), delayMs});
}

int FakeInstrument::runHooks(const QByteArray& line)
{
    int hold = 0;
    for (LineHook& h : m_hooks) {
        // A hook fires once, when its count reaches n exactly; later matches pass it by. The
        // action is queued to the context's thread, so it runs there, outside m_lock.
        if (h.line != line || ++h.seen != h.n)
            continue;
        QMetaObject::invokeMethod(h.context, h.action, Qt::QueuedConnection);
        hold = std::max(hold, h.delayMs);
    }
    return hold;
}

Reply FakeInstrument::answerLine(const QByteArray& line)
{
    // Rules are tried in the order they were added; the first one that matches both mode and line
    // wins.
    for (int i = 0; i < m_rules.size(); ++i) {
        // A copy, because removeAt below destroys the element.
        const Rule r = m_rules[i];
        if (r.mode != Mode::Any && r.mode != m_mode)
            continue;
        if (r.prefix ? !line.startsWith(r.line) : line != r.line)
            continue;
        if (!r.standing)
            m_rules.removeAt(i);
        // After a rule the mode goes back to None, unless the line is empty (the mode is kept) or
        // the rule names a next mode. In None, a reply starting with '0' to "cmd", "set" or "get"
        // opens that mode, as the built-in exchange would.
        Mode next = line.isEmpty() ? m_mode : Mode::None;
        if (r.nextMode) {
            next = *r.nextMode;
        } else if (m_mode == Mode::None && !r.reply.isEmpty() && r.reply.first().bytes.startsWith('0')) {
            const QByteArray word = line.toLower();
            next = word == "cmd" ? Mode::Cmd : word == "set" ? Mode::Set : word == "get" ? Mode::Get : Mode::None;
        }
        m_mode = next;
        return r.reply;
    }
    Mode next = Mode::None;
    Reply reply = normalAnswer(line, next);
    m_mode = next;
    return reply;
}

Reply FakeInstrument::split(const QByteArray& status, const QByteArray& rest) const
{
    // When splitting, the status goes at once and the rest follows after m_splitDelay ms; a status
    // alone is never split.
    if (m_split && !rest.isEmpty())
        return {{0, status}, {m_splitDelay, rest}};
    return {{0, status + rest}};
}

Reply FakeInstrument::normalAnswer(const QByteArray& line, Mode& next)
{
    next = Mode::None;
    if (line.isEmpty()) {
        next = m_mode;  // a bare CR leaves the exchange where it was
        return {{0, kOk}};
    }
    const QByteArray word = line.toLower();
    switch (m_mode) {
    case Mode::None:
    case Mode::Any:
        // In None an unknown word gets no answer at all, and the mode stays None.
        if (word == "cmd")
            next = Mode::Cmd;
        else if (word == "set")
            next = Mode::Set;
        else if (word == "get")
            next = Mode::Get;
        else
            return {};
        return {{0, kOk}};
    case Mode::Cmd: return {{0, kOk}};
    case Mode::Set: {
        const int comma = line.indexOf(',');
        // A key must come before the comma: "FREQ,1e6" stores "1e6" under FREQ, while ",5" or
        // "FREQ" gets "1\r".
        if (comma <= 0)
            return {{0, QByteArrayLiteral("1\r")}};
        const QByteArray key = line.left(comma).trimmed().toUpper();
        m_values.insert(key, line.mid(comma + 1).trimmed());
        // Only schedules the new rate; onInput applies it after this call's answer.
        if (key == "BAUD" && m_rateAfterBaud > 0)
            m_pendingRate = m_rateAfterBaud;
        return {{0, kOk}};
    }
    case Mode::Get: {
        const QByteArray key = line.trimmed().toUpper();
        if (key == "IDN?")
            return split(kOk, m_identity + '\r');
        if (key == "TRACEBIN") {
            // Auto peak is on when TRACEDET reads as 0, e.g. "0" or "0.0"; an empty value does not
            // count.
            const bool autoPeak = m_values.value("TRACEDET").trimmed().toDouble() == 0.0
                                  && !m_values.value("TRACEDET").trimmed().isEmpty();
            return split(kOk, block(m_trace, autoPeak ? &m_trace2 : nullptr));
        }
        if (key == "CTRACEBIN")
            return split(kOk, block(m_trace, &m_phases));
        // Any other key answers with its stored value: after "get", "span" gives "0\r" then
        // "10e6\r". An unknown key gives "1\r".
        const auto it = m_values.constFind(key);
        if (it == m_values.constEnd())
            return {{0, QByteArrayLiteral("1\r")}};
        return split(kOk, it.value() + '\r');
    }
    }
    return {};
}

}  // namespace testsupport
