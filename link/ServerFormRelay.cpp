// The relay itself: the client's bytes to the instrument's port and the
// instrument's bytes back, one client at a time, and the socket watchdog.
// Every handler traps the control's failures: the chunk is dropped, the
// failure goes to the diagnostic log and relaying goes on.
#include "link/ServerForm.h"

#include "link/KVX3Variables.h"
#include "link/RelayServerPanel.h"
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
#include <QMetaObject>
#include <QPushButton>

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
        // A late answer to the last client, already in the port's buffer, is
        // not the new client's.
        m_clientSpoke = false;
        if (SystemCommPort->PortOpen())
            SystemCommPort->Input();
    } catch (const platform::AppError& e) {
        logRelayFailure(QStringLiteral("TCPSocket_ConnectionRequest"), e.description());
    }
}

void ServerForm::TCPSocket_DataArrival(qint32 bytesTotal)
{
    try {
        bool binary = false;
        const QString text = TCPIPOps::ReceiveData(*TCPSocket, bytesTotal, binary).toString();
        if (m_serverConnected && !SystemCommPort->PortOpen()) {
            checkInstrumentPort();
            return;
        }
        m_clientSpoke = true;
        SendToInstrument(text);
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
    if (m_probing)
        return;
    const int event = SystemCommPort->CommEvent();
    if (event != platform::SerialControl::comEvReceive) {
        // A device that went away raises its error event just before the
        // control closes the port.
        if (event != platform::SerialControl::comEvSend)
            QMetaObject::invokeMethod(this, &ServerForm::checkInstrumentPort, Qt::QueuedConnection);
        return;
    }
    try {
        // Several receive events queue up during one gather; the later ones
        // find nothing, and nothing empty is sent.
        bool binary = doBinaryData;
        const QVariant data = RS232Ops::ReadComPort(*SystemCommPort, binary);
        if (!m_clientSpoke) {
            // Read and dropped: it answers a client that has left.
        } else if (binary) {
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
    // A read can find the device gone and close the port.
    checkInstrumentPort();
}

void ServerForm::checkInstrumentPort()
{
    if (!m_serverConnected || m_starting || SystemCommPort->PortOpen())
        return;
    logRelayFailure(QStringLiteral("checkInstrumentPort"), QStringLiteral("instrument port lost: ") + m_instrumentPort);
    m_serverConnected = false;
    try {
        // The client's end of stream tells it at once; no new client is
        // taken without an instrument behind the relay.
        TCPIPOps::CloseSocket(*TCPSocket);
    } catch (const platform::AppError& e) {
        logRelayFailure(QStringLiteral("checkInstrumentPort"), e.description());
    }
    setCancelPicture(QStringLiteral("cancel"));
    relayServerPanel().setCaption(m_mainCaption);
    showStopped();
    picConnected->setText(QStringLiteral("KVX: ") + m_instrumentPort + QStringLiteral(" port lost"));
    picConnected->show();
    lblClient->show();
    txtClientIP->show();
    txtClientIP->setText(QStringLiteral("Instrument port lost"));
    cmdConnect->setEnabled(true);
}

void ServerForm::TCPSocket_Close()
{
    try {
        TCPIPOps::CloseSocket(*TCPSocket);
        hideClient();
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
