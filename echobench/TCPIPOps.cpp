#include "echobench/TCPIPOps.h"

#include "platform/socketcontrol.h"

namespace echobench::TCPIPOps {

QByteArray TCPReceiveString(platform::SocketControl& socket) { return socket.GetData(); }

void TCPSendString(platform::SocketControl& socket, const QByteArray& text)
{
    if (text.isEmpty())
        return;
    // One write per answer: the peer reads a status line and its value line
    // from the same receive.
    socket.SendData(text);
}

}  // namespace echobench::TCPIPOps
