#pragma once
// A strict peer for exchange tests: a script of steps, each expecting one
// whole line (bytes up to and including CR, e.g. "set\r") and replying with
// timed writes (or staying silent). Anything else is recorded as a fault:
// an unexpected line, any LF byte, steps left unused. Runs on a transport
// thread (peerthread.h); the test reads faults() and received() at the end.
// On TCP, writes that must reach the PC separately go 200 ms apart or more
// (the PC's receive window is 100 ms).
#include "tests/support/peercore.h"

#include <QMutex>
#include <QStringList>

namespace testsupport {

class ScriptedPeer : public PeerCore {
public:
    struct Step {
        QByteArray expect;  // a whole line with its CR
        Reply reply;  // empty: silence
    };

    explicit ScriptedPeer(QList<Step> steps = {});
    void append(const Step& step);

    // Everything received so far, unchanged.
    QByteArray received() const;
    // Faults so far, plus every step not reached.
    QStringList faults() const;
    int stepsUsed() const;

    Reply onInput(const QByteArray& bytes, qint32 lineBaud) override;

private:
    mutable QMutex m_lock;
    QList<Step> m_steps;
    int m_next = 0;
    QByteArray m_received;
    QByteArray m_line;
    QStringList m_faults;
};

// Block builders for trace tests: little-endian signed 32-bit words.
QByteArray le32Words(const QList<qint32>& words);
// 301 words whose bytes run through every value 0-255 (CR and LF too), the
// word FF FF FF FF at index 7, and junk at the unused byte.
QByteArray allByteValuesHalf(char junk);
// Reads word k of a half as the instrument sent it.
qint32 wordAt(const QByteArray& block, int offset);

}  // namespace testsupport
