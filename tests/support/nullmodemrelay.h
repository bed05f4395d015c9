#pragma once
// A null-modem cable between two pseudo-terminal pairs: one program opens
// the slave of the first pair, the other program the slave of the second,
// and a thread copies bytes master to master, unchanged and unsplit (each
// read goes out in one write). Touches no Qt object. Destroy it before the
// pairs.
#include <atomic>
#include <thread>

namespace testsupport {

class PtyPair;

class NullModemRelay {
public:
    NullModemRelay(PtyPair& a, PtyPair& b);
    ~NullModemRelay();
    NullModemRelay(const NullModemRelay&) = delete;
    NullModemRelay& operator=(const NullModemRelay&) = delete;

private:
    void run();

    int m_a;
    int m_b;
    int m_wakeFd = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

}  // namespace testsupport
