#pragma once
// A fake KVX3 for link tests: answers the remote-control protocol from a
// table of values, at the byte level, with per-test overrides. Runs on a
// transport thread (peerthread.h); everything public may be called from the
// test's thread while it runs (one lock).
//
// Framing: input is cut at CR; an LF right after a CR is dropped. A bare CR
// is answered "0" CR. Exchange shapes:
//   "cmd" CR -> "0" CR; command CR -> "0" CR
//   "set" CR -> "0" CR; "KEY,value" CR -> "0" CR (value kept for KEY)
//   "GET" CR -> "0" CR; "FREQ" CR -> "0" CR "92.6e6" CR   (one write)
//   "GET" CR -> "0" CR; "TRACEBIN" CR -> "0" CR + 1205 bytes (2410 while
//   TRACEDET is 0); "CTRACEBIN" CR -> "0" CR + 2410 bytes
//   unknown query -> "1" CR; any other line where a mode word is due: silence
// Mode words match in any case.
#include "tests/support/peercore.h"

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QVector>
#include <functional>
#include <optional>

namespace testsupport {

class FakeInstrument : public PeerCore {
public:
    enum class Mode { None, Cmd, Set, Get, Any };

    struct Rule {
        Mode mode = Mode::Any;  // the mode the line arrives in
        QByteArray line;  // without CR; compared case-sensitively
        bool prefix = false;  // line is a prefix
        bool standing = false;  // false: used once
        Reply reply;  // empty: silence
        std::optional<Mode> nextMode;  // unset: as the normal answer would
    };

    struct TranscriptLine {
        qint64 ms;  // since the instrument was made
        QString transport;  // "pty", "tcp" or "modem"
        QByteArray line;  // without CR
        qint32 baud = 0;  // the program's line rate when it arrived (0 on TCP)
    };

    FakeInstrument();

    // Values answered to queries, by keyword (upper case). "set" changes them.
    void setValue(const QByteArray& key, const QByteArray& value);
    QByteArray value(const QByteArray& key) const;
    void setIdentity(const QByteArray& identity);
    // 301 levels in thousandths of the level unit; the second half of an
    // auto-peak block, and the phases of the complex trace.
    void setTrace(const QVector<qint32>& levels);
    void setTraceSecondHalf(const QVector<qint32>& levels);
    void setPhases(const QVector<qint32>& phases);
    void setPadByte(char pad);
    // Cuts every trace block to this many bytes (-1: whole).
    void setTraceBlockLength(int bytes);
    // Sends the status line and the rest of an answer as two writes.
    void setSplitAnswers(bool split, int delayMs = 50);
    // Answers nothing at all.
    void setSilent(bool silent);
    // The rate the instrument runs at (0: any). While the program's line rate
    // differs, answers become bytes of 0x80 and above, or silence.
    void setInstrumentRate(qint32 baud, bool garbage = true);
    // "BAUD,n" after "set" is answered "0" CR at the old rate, after which the
    // instrument runs at baud (0: the rate stays).
    void setRateAfterBaudCommand(qint32 baud);
    void addRule(const Rule& rule);
    // On the nth arrival of `line` (exact, any mode; counted from 1) the
    // action is queued to the thread of `context` (the test's thread, where
    // it runs inside the program's pumping waits), and that line's answer
    // is held back delayMs so the action runs while the program waits.
    void onLine(const QByteArray& line, int n, QObject* context, std::function<void()> action, int delayMs = 50);
    void clearRules();

    // The block the current settings produce (for comparing decoded values).
    QByteArray traceBlock(bool autoPeak) const;
    QByteArray complexTraceBlock() const;
    QVector<qint32> trace() const;
    QVector<qint32> traceSecondHalf() const;
    QVector<qint32> phases() const;

    QList<TranscriptLine> transcript() const;
    QList<QByteArray> lines() const;
    void clearTranscript();
    // The transport name recorded in the transcript.
    void setTransportName(const QString& name);

    Reply onInput(const QByteArray& bytes, qint32 lineBaud) override;
    void onConnectionEnd() override;

    static QByteArray defaultIdentity();

private:
    Reply answerLine(const QByteArray& line);
    Reply normalAnswer(const QByteArray& line, Mode& next);
    Reply split(const QByteArray& status, const QByteArray& rest) const;
    QByteArray block(const QVector<qint32>& a, const QVector<qint32>* b) const;

    mutable QMutex m_lock;
    qint64 m_start;
    QHash<QByteArray, QByteArray> m_values;
    QByteArray m_identity;
    QVector<qint32> m_trace, m_trace2, m_phases;
    char m_pad = 0;
    int m_blockLength = -1;
    bool m_split = false;
    int m_splitDelay = 50;
    bool m_silent = false;
    qint32 m_rate = 0;
    bool m_garbage = true;
    qint32 m_rateAfterBaud = 0;
    qint32 m_pendingRate = 0;
    QList<Rule> m_rules;
    struct LineHook {
        QByteArray line;
        int n = 0;
        int seen = 0;
        QObject* context = nullptr;
        std::function<void()> action;
        int delayMs = 0;
    };
    QList<LineHook> m_hooks;
    // The hold-back of a hooked line's answer (0 for others).
    int runHooks(const QByteArray& line);
    QList<TranscriptLine> m_transcript;
    QString m_transport = QStringLiteral("pty");
    Mode m_mode = Mode::None;
    QByteArray m_pending;
    bool m_lastWasCR = false;
};

}  // namespace testsupport
