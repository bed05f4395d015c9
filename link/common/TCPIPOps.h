#pragma once
// Socket procedures of the relay server, the binary trace transfer and
// Echobench. Each takes the socket control first and keeps nothing between
// calls; failures of the control propagate as platform::AppError.
// GUI thread only.
#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <QVariant>

namespace platform {
class SocketControl;
}

namespace TCPIPOps {

// Listens on the port the text gives (0: the system chooses; outside 0-65535
// or no number raises; a port in use raises). All addresses unless given.
void StartListening(platform::SocketControl& Socket, const QString& PortText,
                    const QHostAddress& Address = QHostAddress(QHostAddress::Any));

// Closes only in state 1 (open), which the control never enters.
void CloseSocketIfOpen(platform::SocketControl& Socket);
// Closes unless already closed.
void CloseSocket(platform::SocketControl& Socket);
// Closes (stops listening) unless closed, then accepts the request on the
// same socket.
void AcceptConnection(platform::SocketControl& Socket, qint32 RequestID);

// Everything received: a QByteArray when Binary is set, else Latin-1 text.
// BytesTotal is not used.
QVariant ReceiveData(platform::SocketControl& Socket, qint32 BytesTotal, bool& Binary);

// Send only while connected (state 7); otherwise the value is dropped.
void SendDataIfConnected(platform::SocketControl& Socket, const QString& Value);
void SendBytesIfConnected(platform::SocketControl& Socket, const QByteArray& Bytes);

}  // namespace TCPIPOps
