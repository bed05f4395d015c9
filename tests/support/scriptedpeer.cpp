/*
 * Checks a byte stream against expected CR-ended lines, answering each line with its step's reply
 * and collecting mismatches as fault texts rather than stopping; helpers build little-endian word
 * blocks and a fixed byte pattern.
 */
#include "tests/support/scriptedpeer.h"

#include <QMutexLocker>
#include <QtEndian>

namespace testsupport {

namespace {
QString show(const QByteArray& b)
{
    QString s;
    for (char c : b) {
        const auto u = static_cast<unsigned char>(c);
        if (u == '\r')
            s += QStringLiteral("\\r");
        else if (u == '\n')
            s += QStringLiteral("\\n");
        else if (u < 32 || u > 126)
            s += QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'));
        else
            s += QLatin1Char(c);
    }
    return s;
}
}  // namespace

ScriptedPeer::ScriptedPeer(QList<Step> steps) : m_steps(std::move(steps)) {}

void ScriptedPeer::append(const Step& step)
{
    QMutexLocker l(&m_lock);
    m_steps.append(step);
}

QByteArray ScriptedPeer::received() const
{
    QMutexLocker l(&m_lock);
    return m_received;
}

int ScriptedPeer::stepsUsed() const
{
    QMutexLocker l(&m_lock);
    return m_next;
}

QStringList ScriptedPeer::faults() const
{
    QMutexLocker l(&m_lock);
    QStringList out = m_faults;
    // Unreached steps and a line still waiting for its CR are added only when asked, so they
    // reflect the moment of the call.
    for (int i = m_next; i < m_steps.size(); ++i)
        out.append(QStringLiteral("step %1 not reached: expected \"%2\"").arg(i).arg(show(m_steps[i].expect)));
    if (!m_line.isEmpty())
        out.append(QStringLiteral("unfinished line \"%1\"").arg(show(m_line)));
    return out;
}

Reply ScriptedPeer::onInput(const QByteArray& bytes, qint32)
{
    QMutexLocker l(&m_lock);
    m_received += bytes;
    Reply out;
    for (char c : bytes) {
        if (c == '\n')
            m_faults.append(QStringLiteral("LF received"));
        m_line += c;
        // The CR stays part of the line, so each step's expect must end with CR; an LF is reported
        // yet still kept in the line.
        if (c != '\r')
            continue;
        const QByteArray line = m_line;
        m_line.clear();
        if (m_next >= m_steps.size()) {
            m_faults.append(QStringLiteral("unexpected line \"%1\" after the script").arg(show(line)));
            continue;
        }
        const Step& step = m_steps[m_next];
        if (line != step.expect) {
            m_faults.append(
                QStringLiteral("step %1: expected \"%2\", got \"%3\"").arg(m_next).arg(show(step.expect), show(line)));
        }
        // A mismatched line still uses up its step and sends its reply, so one fault does not
        // shift the rest of the script.
        ++m_next;
        out += step.reply;
    }
    return out;
}

QByteArray le32Words(const QList<qint32>& words)
{
    QByteArray out(words.size() * 4, '\0');
    for (qsizetype i = 0; i < words.size(); ++i)
        qToLittleEndian<qint32>(words[i], out.data() + 4 * i);
    return out;
}

QByteArray allByteValuesHalf(char junk)
{
    QByteArray out(1204, '\0');
    // Byte i is (i*7+13) mod 256, giving 13, 20, 27 and so on; bytes 28 to 31 are then forced to
    // 0xff.
    for (int i = 0; i < 1204; ++i)
        out[i] = static_cast<char>((i * 7 + 13) & 0xff);
    for (int i = 28; i < 32; ++i)
        out[i] = static_cast<char>(0xff);
    out += junk;
    return out;
}

// Reads four bytes from offset, so offset + 4 must lie within block.
qint32 wordAt(const QByteArray& block, int offset) { return qFromLittleEndian<qint32>(block.constData() + offset); }

}  // namespace testsupport
