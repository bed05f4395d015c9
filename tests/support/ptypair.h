#pragma once
// A pseudo-terminal pair for serial-link tests. The program under test opens
// the slave like a serial port (through the port map, see PortMapFixture);
// the test, or a peer thread, works the master. The pair keeps its own slave
// descriptor open for its whole life, so the master never sees a hang-up
// when the program closes and reopens the port between steps.
#include <QByteArray>
#include <QString>

namespace testsupport {

class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool isValid() const { return m_master >= 0 && m_slave >= 0; }
    QString errorText() const { return m_error; }
    int masterFd() const { return m_master; }
    QString slavePath() const { return m_slavePath; }

    // The rate the program set on its end (the line settings are shared by
    // both ends of a pseudo-terminal); 0 when it cannot be read.
    qint32 lineBaud() const { return lineBaudOf(m_master); }
    static qint32 lineBaudOf(int fd);

    // Raw peer mode: the test itself writes and reads the master.
    // Loops over partial writes; false on failure or time-out.
    bool write(const QByteArray& bytes, int timeoutMs = 2000);
    // Waits up to timeoutMs until at least atLeast bytes came, then returns
    // everything read so far.
    QByteArray read(int timeoutMs, int atLeast = 1);
    // Whatever waits now, without waiting.
    QByteArray readAvailable();
    // The far end goes away: closes the master (stop any peer thread that
    // serves it first). The program's end then meets a hang-up.
    void closeMaster();

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
    QString m_error;
};

// Points the port map's COM<number> at the slave of its own pair. Needs a
// TestEnvironment (the settings store in a temporary folder) alive first.
class PortMapFixture {
public:
    explicit PortMapFixture(int comNumber = 3);
    ~PortMapFixture();
    PortMapFixture(const PortMapFixture&) = delete;
    PortMapFixture& operator=(const PortMapFixture&) = delete;

    bool isValid() const { return m_pty.isValid(); }
    int number() const { return m_number; }
    PtyPair& pty() { return m_pty; }

private:
    PtyPair m_pty;
    int m_number;
};

}  // namespace testsupport
