#pragma once
// Echobench's own socket procedures: receive and send without a state test
// (a failure of the control is raised as platform::AppError to the caller).
// Bytes, one per character on the wire. GUI thread only.
#include <QByteArray>

namespace platform {
class SocketControl;
}

namespace echobench::TCPIPOps {

// Everything that has arrived (GetData).
QByteArray TCPReceiveString(platform::SocketControl& socket);
// Sends the bytes as they are; an empty text sends nothing.
void TCPSendString(platform::SocketControl& socket, const QByteArray& text);

}  // namespace echobench::TCPIPOps
