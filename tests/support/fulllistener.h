#pragma once
// A loopback listener whose accept queue is full: a plain socket listening
// with backlog 0 that never accepts, and one parked client filling the
// queue. The kernel drops the SYN of any further connect, so that connect
// stays pending (the socket layer's "connecting" state) until the system
// gives up, about two minutes later.
// Any thread; the sockets close when the object goes.
#include <QtGlobal>

namespace testsupport {

class FullListener {
public:
    FullListener();
    ~FullListener();
    FullListener(const FullListener&) = delete;
    FullListener& operator=(const FullListener&) = delete;

    // 0 when the listener could not be set up.
    quint16 port() const { return m_port; }

private:
    int m_listenFd = -1;
    int m_parkedFd = -1;
    quint16 m_port = 0;
};

}  // namespace testsupport
