/*
 * Listens, accepts, receives, sends and closes through a SocketControl the caller passes in. The
 * port text is converted with the same type-mismatch and overflow errors as on the serial side.
 * Data is sent only on a connected socket and is otherwise dropped without notice.
 */
#include "link/common/TCPIPOps.h"

#include "platform/apperror.h"
#include "platform/runtime/VbRuntime.h"
#include "platform/socketcontrol.h"

namespace TCPIPOps {

using platform::SocketControl;

void StartListening(SocketControl& Socket, const QString& PortText, const QHostAddress& Address)
{
    // "8080" gives 8080; a text with no number raises error 13, and one beyond 32 bits raises
    // error 6.
    const std::optional<double> v = vb::LocaleToDouble(PortText);
    if (!v)
        throw platform::AppError(13, QStringLiteral("TCPIPOps"), QStringLiteral("Type mismatch"));
    const std::optional<qint32> port = vb::ToInt32(*v);
    if (!port)
        throw platform::AppError(6, QStringLiteral("TCPIPOps"), QStringLiteral("Overflow"));
    // The control refuses anything outside 0-65535 rather than wrap into
    // another port.
    Socket.setLocalPort(*port);
    Socket.Listen(Address);
}

void CloseSocketIfOpen(SocketControl& Socket)
{
    if (Socket.State() == SocketControl::sckOpen)
        Socket.Close();
}

void CloseSocket(SocketControl& Socket)
{
    if (Socket.State() != SocketControl::sckClosed)
        Socket.Close();
}

void AcceptConnection(SocketControl& Socket, qint32 RequestID)
{
    // A socket in any state but closed is closed first, so that it can take the new request.
    if (Socket.State() != SocketControl::sckClosed)
        Socket.Close();
    Socket.Accept(RequestID);
}

// The byte count is not used; the result is whatever GetData returns.
QVariant ReceiveData(SocketControl& Socket, qint32 /*BytesTotal*/, bool& Binary)
{
    const QByteArray bytes = Socket.GetData();
    if (Binary)
        return QVariant(bytes);
    // Latin-1 maps each byte to one character, so text mode keeps every byte value.
    return QVariant(QString::fromLatin1(bytes));
}

void SendDataIfConnected(SocketControl& Socket, const QString& Value)
{
    if (Socket.State() == SocketControl::sckConnected)
        Socket.SendData(Value);
}

void SendBytesIfConnected(SocketControl& Socket, const QByteArray& Bytes)
{
    if (Socket.State() == SocketControl::sckConnected)
        Socket.SendData(Bytes);
}

}  // namespace TCPIPOps
