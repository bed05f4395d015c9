#pragma once
// A scripted AT-command modem for dial-up tests. It sits on the transport in
// front of another peer (normally the fake instrument): in command mode it
// answers AT lines with verbose results (CR LF, the word, CR LF); after a
// dial that connects it passes bytes both ways (data mode) until "+++" and
// the guard time bring it back. Public members may be called from the test's
// thread while it runs.
//
// Defaults: any "AT..." line gives "OK"; "ATI6" an information line and
// "OK"; "ATDT..." gives the dial result after the dial delay (1500 ms,
// "CONNECT 19200", which enters data mode); "ATH0" ends the call. Echo off.
// Rules (checked first) turn any line into another result, silence or a mode
// change.
#include "tests/support/peercore.h"

#include <QMutex>
#include <optional>

namespace testsupport {

class ScriptedModem : public PeerCore {
public:
    enum class Mode { Command, Data };

    struct Rule {
        QByteArray match;  // the command line, upper case, without CR
        bool prefix = false;
        bool standing = true;  // false: used once
        int delayMs = 0;
        QByteArray result;  // the result word; empty: no answer at all
        std::optional<Mode> next;  // mode after the result
        // Raw reply writes in place of the result word (for example an
        // answer split over two writes); used when not empty.
        Reply parts = {};
    };

    struct TranscriptLine {
        qint64 ms;  // since the modem was made
        QByteArray line;
    };

    explicit ScriptedModem(PeerCore& behind);

    void addRule(const Rule& rule);
    void clearRules();
    void setEcho(bool on);
    void setDialDelayMs(int ms);
    void setDialResult(const QByteArray& word);
    void setGuardTimeMs(int ms);
    // No answer to anything (no modem at this port).
    void setSilent(bool silent);
    // Unsolicited results (for the answering side): one word, or an incoming
    // call ("RING", then "CONNECT 19200" and data mode).
    void injectResult(const QByteArray& word);
    void injectIncomingCall(int ringToConnectMs = 200);

    // Raw unsolicited bytes, in one write.
    void inject(const QByteArray& bytes);

    // Every byte that reached the modem, in any mode, with its arrival time.
    struct Received {
        qint64 ms;  // since the modem was made
        QByteArray bytes;
    };
    QList<Received> receivedChunks() const;
    QByteArray received() const;
    // When the first chunk received after afterMs that starts with bytes
    // came (ms since the modem was made); -1 when none did.
    qint64 receivedAt(const QByteArray& bytes, qint64 afterMs = -1) const;
    // For the test's thread: pump its events until the bytes received so far
    // contain expected (true), or the time is up.
    bool waitForBytes(const QByteArray& expected, int timeoutMs);
    // Pumps events for ms and tells whether nothing arrived meanwhile.
    bool quietFor(int ms);

    Mode mode() const;
    QList<TranscriptLine> transcript() const;
    QList<QByteArray> commandLines() const;
    // Also forgets the received bytes.
    void clearTranscript();

    static QByteArray verbose(const QByteArray& word) { return "\r\n" + word + "\r\n"; }

    Reply onInput(const QByteArray& bytes, qint32 lineBaud) override;
    Reply onTimer() override;
    qint64 nextTimerMs() const override;
    void onConnectionEnd() override;

private:
    struct Event {
        qint64 at;
        QByteArray bytes;
        std::optional<Mode> next;
    };
    void commandLine(const QByteArray& line);
    void post(int delayMs, const QByteArray& bytes, std::optional<Mode> next = std::nullopt);

    PeerCore& m_behind;
    mutable QMutex m_lock;
    qint64 m_start;
    QList<Rule> m_rules;
    QList<Event> m_events;
    QList<TranscriptLine> m_transcript;
    QList<Received> m_received;
    Mode m_mode = Mode::Command;
    QByteArray m_line;
    bool m_lastWasCR = false;
    bool m_echo = false;
    bool m_silent = false;
    int m_dialDelay = 1500;
    QByteArray m_dialResult = "CONNECT 19200";
    int m_guard = 1000;
    int m_plus = 0;  // "+" held back in data mode
    qint64 m_escapeAt = -1;  // when held "+++" becomes an escape
    qint32 m_baud = 0;
};

}  // namespace testsupport
