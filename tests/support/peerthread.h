#pragma once
// Transports that run a peer core (fake instrument, scripted modem) on their
// own std::thread, so the peer answers also while the code under test waits
// without pumping events. They touch no Qt object of the test's thread.
//   PtyPeer: serves the master of a pseudo-terminal pair.
//   TcpPeer: listens on 127.0.0.1, port 0 (see port()), one client at a time.
#include "tests/support/peercore.h"

#include <QByteArray>
#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

struct pollfd;

namespace testsupport {

class PtyPair;

class PeerThread {
public:
    virtual ~PeerThread();
    PeerThread(const PeerThread&) = delete;
    PeerThread& operator=(const PeerThread&) = delete;
    // Ends the thread; called by the destructor.
    void stop();

    // For the test clock, from any thread: true when the peer is waiting
    // with nothing to read and no write or timer due; due gets the time of
    // its next write or timer (peerNowMs(), -1: none).
    bool idle(qint64& due) const;
    // Makes the thread look at the clock again (after it jumped).
    void wakeUp();

protected:
    explicit PeerThread(PeerCore& core);
    void startThread();
    virtual void run() = 0;

    struct Pending {
        qint64 due;
        QByteArray bytes;
    };
    void schedule(const Reply& reply);
    // Writes every due write; false when the descriptor failed.
    bool flushDue(int fd);
    // The next write or timer due (peerNowMs(), -1: none).
    qint64 nextDueMs() const;
    int pollTimeoutMs() const;
    // poll() on fds, watching fds[0] for idle(); the time-out comes from the
    // writes and timer due.
    int pollFor(pollfd* fds, int count, bool timed);
    void drainWake();
    void runTimer();

    PeerCore& m_core;
    int m_wakeFd = -1;
    std::atomic<bool> m_stop{false};
    std::deque<Pending> m_out;

private:
    std::thread m_thread;
    std::atomic<bool> m_busy{true};
    std::atomic<qint64> m_nextDue{-1};
    std::atomic<int> m_watched{-1};
};

// Every running transport is idle (see PeerThread::idle); due gets the
// earliest next write or timer of them all (-1: none).
bool allPeersIdle(qint64& due);
// Wakes every running transport.
void wakeAllPeers();

class PtyPeer : public PeerThread {
public:
    PtyPeer(PtyPair& pty, PeerCore& core);
    ~PtyPeer() override;

private:
    void run() override;
    int m_master;
};

class TcpPeer : public PeerThread {
public:
    explicit TcpPeer(PeerCore& core);
    ~TcpPeer() override;

    bool isValid() const { return m_listen >= 0; }
    quint16 port() const { return m_port; }
    // Closes the client right after answering this line (without CR).
    void setCloseAfterLine(const QByteArray& line);
    // Closes the current client now, whatever it is doing, as a relay that
    // lost its instrument does; returns once it is closed. Later clients are
    // accepted as before.
    void dropClient();
    int connectionsAccepted() const { return m_accepted.load(); }

private:
    void run() override;
    void closeClient();

    int m_listen = -1;
    int m_client = -1;
    quint16 m_port = 0;
    std::atomic<int> m_accepted{0};
    std::mutex m_lock;
    QByteArray m_closeAfter;
    QByteArray m_lineBuf;
    bool m_closePending = false;
    std::atomic<bool> m_dropRequested{false};
};

}  // namespace testsupport
