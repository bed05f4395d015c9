// The relay itself: the client's bytes to the instrument's port and the
// instrument's bytes back, one client at a time, and the socket watchdog.
// Every handler traps the control's failures: the chunk is dropped, the
// failure goes to the diagnostic log and relaying goes on.
#include "link/ServerForm.h"

#include "link/KVX3Variables.h"
#include "link/common/RS232Ops.h"
#include "link/common/TCPIPOps.h"
#include "platform/apperror.h"
#include "platform/runtime/VbRuntime.h"
#include "platform/serialcontrol.h"
#include "platform/socketcontrol.h"
#include "services/RootDebug.h"

#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcRelay, "panelcast.relay")
constexpr qint32 kLogLevel = 2;
}  // namespace

void ServerForm::logRelayFailure(const QString& where, const QString& description)
{
    qCWarning(lcRelay) << where << description;
    KVX3Variables::UseRootDebugger().LogMessage(kLogLevel, QStringLiteral("ServerForm.") + where, description);
}

void ServerForm::TCPSocket_ConnectionRequest(qint32 requestID)
{
    try {
        const QString address = TCPSocket->RemoteHostIP();
        lblClient->show();
        txtClientIP->show();
        // Not accepted: the socket control drops the requester and goes on
        // listening.
        if (!clientAllowed(address)) {
            txtClientIP->setText(QStringLiteral("Refused: ") + address);
            return;
        }
        TCPIPOps::AcceptConnection(*TCPSocket, requestID);
        txtClientIP->setText(TCPSocket->RemoteHostIP());
    } catch (const platform::AppError& e) {
        logRelayFailure(QStringLiteral("TCPSocket_ConnectionRequest"), e.description());
    }
}

void ServerForm::TCPSocket_DataArrival(qint32 bytesTotal)
{
    try {
        bool binary = false;
        SendToInstrument(TCPIPOps::ReceiveData(*TCPSocket, bytesTotal, binary).toString());
    } catch (const platform::AppError& e) {
        logRelayFailure(QStringLiteral("TCPSocket_DataArrival"), e.description());
    }
}

void ServerForm::SendToInstrument(const QString& text)
{
    doBinaryData = text.toUpper().contains(QLatin1String("TRACEBIN"));
    RS232Ops::WriteComPort(*SystemCommPort, text);
}

void ServerForm::SystemCommPort_OnComm()
{
    // The probe does all reading while a start runs.
    if (m_probing || SystemCommPort->CommEvent() != platform::SerialControl::comEvReceive)
        return;
    try {
        // Several receive events queue up during one gather; the later ones
        // find nothing, and nothing empty is sent.
        bool binary = doBinaryData;
        const QVariant data = RS232Ops::ReadComPort(*SystemCommPort, binary);
        if (binary) {
            const QByteArray bytes = data.toByteArray();
            if (!bytes.isEmpty())
                TCPIPOps::SendBytesIfConnected(*TCPSocket, bytes);
        } else {
            const QString text = data.toString();
            if (!text.isEmpty())
                TCPIPOps::SendDataIfConnected(*TCPSocket, text);
        }
    } catch (const platform::AppError& e) {
        logRelayFailure(QStringLiteral("SystemCommPort_OnComm"), e.description());
    }
}

void ServerForm::TCPSocket_Close()
{
    try {
        TCPIPOps::CloseSocket(*TCPSocket);
        lblClient->hide();
        txtClientIP->hide();
        txtClientIP->clear();
        StartTCPServer();
    } catch (const platform::AppError& e) {
        logRelayFailure(QStringLiteral("TCPSocket_Close"), e.description());
    }
}

void ServerForm::watchdogTick()
{
    if (TCPSocket->State() != platform::SocketControl::sckError)
        return;
    try {
        TCPSocket->Close();
        // Only a whole port number listens again; anything else leaves the
        // socket closed.
        const QString text = vb::Trim(localPortTextBox->text());
        bool ok = false;
        const int port = text.toInt(&ok);
        if (ok && port >= 1 && port <= 65535)
            listenForClients();
    } catch (const platform::AppError& e) {
        logRelayFailure(QStringLiteral("watchdogTick"), e.description());
    }
    txtClientIP->setText(QStringLiteral("Connection broken"));
}
