// The direct connection, the clock and the disconnection of every kind.
#include "link/ConnectionPanel.h"
#include "link/KVX3Variables.h"
#include "link/MainForm.h"
#include "link/TCPConnectionForm.h"
#include "link/common/StringOp.h"
#include "platform/apperror.h"
#include "platform/messagebox.h"
#include "platform/runtime/VbRuntime.h"
#include "platform/serialcontrol.h"
#include "platform/socketcontrol.h"
#include "platform/waits.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>

namespace {
// The limit for each of HangUpModem's two line waits. Together with the 500 ms pause, a hang-up
// can block for about 10.5 s.
constexpr int kHangUpWaitMs = 5000;

void showBox(const QString& text, platform::MsgIcon icon = platform::MsgIcon::None)
{
    platform::showMessageBox(text, icon);
}

// The link state shared with the connection panel: the kind, the connected flag and the error
// flag.
KVXBasPanelState& link() { return connectionPanel().linkState(); }
}  // namespace

bool MainForm::OpenSelectedComPort()
{
    // The pump lets the wait cursor appear before the checks and the blocking open.
    setCursor(Qt::WaitCursor);
    platform::pumpEvents();
    try {
        // Case and every "COM" are removed: "com12" becomes "12", which IsNumberText must accept.
        QString p = COMList->currentText().toUpper();
        p.remove(QStringLiteral("COM"));
        if (!StringOp::IsNumberText(p)) {
            unsetCursor();
            showBox(QStringLiteral("Please enter a valid COM port!"));
            return false;
        }
        if (!StringOp::IsNumberText(BaudList->currentText())) {
            unsetCursor();
            showBox(QStringLiteral("Please enter a valid baud rate!"));
            return false;
        }
        // An open port is refused, so a second connect never reopens it.
        if (m_comm->PortOpen()) {
            unsetCursor();
            showBox(QStringLiteral("Port is already open!"));
            return false;
        }
        // Numbers that do not fit end the attempt without a message.
        const std::optional<qint16> port = vb::ToInt16(vb::LocaleToDouble(p).value_or(1e300));
        const std::optional<qint32> baud = vb::ToInt32(vb::LocaleToDouble(BaudList->currentText()).value_or(1e300));
        if (!port || !baud) {
            unsetCursor();
            return false;
        }
        const bool opened = KVXBas::OpenInstrumentComPort(*port, *baud);
        if (opened)
            OnPic->show();
        else
            showBox(QStringLiteral("Could not connect to the specified port!"), platform::MsgIcon::Exclamation);
        unsetCursor();
        return opened;
    } catch (const platform::AppError&) {
        unsetCursor();
        return false;
    }
}

// m_connecting stays true for the whole call and is restored on every exit. The result of
// OpenSelectedComPort is not used; the identification depends on m_connectedToPort, which the
// protocol layer sets through setIsConnectedToPort. Only a direct link is identified here.
// DialButton_Click calls this method just to open the port.
void MainForm::KVXButton_Click()
{
    const QScopedValueRollback<bool> connecting(m_connecting, true);
    // A dial cancelled earlier must not silence this attempt's messages.
    KVX3Variables::Settings.CancelPressed = false;
    OpenSelectedComPort();
    ConnectionPanel& panel = connectionPanel();
    if (link().ConnectionState == KVXBasPanelState::DIRECTCON && m_connectedToPort) {
        InitTimer(QStringLiteral("start"));
        InitConnection();
        // The settings are saved after the identification, whether or not it succeeded.
        SaveSettings_Click();
        panel.setOpenMenu(PanelIds::Freq);
        // A trace is read only when the identification left the link connected and the instrument
        // is not a power sensor.
        if (link().isConnected && panel.instrumentMode() != PanelIds::POWERSENSOR)
            panel.readFirstTrace();
    }
    // The panel's buttons are refreshed on every path, including a failed open.
    panel.setButtonsStatus(PanelIds::Freq);
}

// Any word except "stop" starts the clock, for example "start".
void MainForm::InitTimer(const QString& command)
{
    if (command == QLatin1String("stop"))
        connectionPanel().stopClock();
    else
        connectionPanel().startClock();
}

void MainForm::CloseTCPSocket()
{
    if (platform::SocketControl* socket = KVXBas::tcpSocket())
        socket->Close();
}

// Only the port and OnPic change. The connected flags stay as they are; CloseSerialConnection
// clears them.
void MainForm::CloseComPort()
{
    m_comm->setPortOpen(false);
    OnPic->hide();
}

void MainForm::CloseSerialConnection()
{
    CloseComPort();
    IDText->clear();
    m_connectedToPort = false;
    link().isConnected = false;
}

void MainForm::HangUpModem()
{
    // Each wait ends on a read holding a CR or after 5 s; the answers are
    // not looked at. No events are handled meanwhile.
    auto awaitLine = [this] {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() <= kHangUpWaitMs) {
            if (KVXBas::ReadLinkInput(true).contains(QLatin1Char('\r')))
                return;
            // A failed wait on the device sleeps for 10 ms instead of spinning.
            if (m_comm->waitForInput(10) < 0)
                platform::sleepMs(10);
        }
    };
    KVXBas::SendString(QStringLiteral("+++"));
    awaitLine();
    platform::sleepMs(500);
    KVXBas::SendString(QStringLiteral("ATH0\r"));
    awaitLine();
}

// The TCP socket and the TCP form's ID are cleared only for TCPCON. Hiding the window ends
// showModal's exec. The buttons, menus and clock return to disconnected, and an open port is
// closed last.
void MainForm::endConnection()
{
    ConnectionPanel& panel = connectionPanel();
    if (link().ConnectionState == KVXBasPanelState::TCPCON) {
        CloseTCPSocket();
        tcpConnectionForm().IDTextBox->clear();
    }
    AirBaudRateText->clear();
    hide();
    KVXButton->show();
    DialButton->show();
    DisconnectButton2->hide();
    CancelButton->hide();
    panel.setConnectedMenus(false);
    InitTimer(QStringLiteral("stop"));
    link().isConnected = false;
    if (m_comm->PortOpen())
        CloseComPort();
    OnPic->hide();
    panel.showDisconnected();
    // Lets the panel repaint its disconnected state before returning.
    platform::pumpEvents();
}

// A peer that closed the link gets neither LOCAL nor the confirmation; the link closes at once.
void MainForm::tcpLinkClosedByPeer() { endConnection(); }

void MainForm::DisconnectButton_Click()
{
    // Its exchange pumps events while it waits: a second disconnect started
    // from there would close the port or socket under the first one.
    if (m_disconnecting)
        return;
    const QScopedValueRollback<bool> disconnecting(m_disconnecting, true);
    ConnectionPanel& panel = connectionPanel();
    KVXBasFrontPanel* front = KVXBas::frontPanel();
    // The front panel may be absent, so the busy pointer is set only when it exists.
    auto busy = [front](bool on) {
        if (front)
            front->setBusyPointer(on);
    };
    try {
        if (panel.continuousViewRunning()) {
            showBox(QStringLiteral("Please exit the Continunous View Mode first\r\n"
                                   "Use the red stop button in the upper right corner."),
                    platform::MsgIcon::Exclamation);
            return;
        }
        const bool tcp = link().ConnectionState == KVXBasPanelState::TCPCON;
        if (!link().isConnected) {
            // "Not Connected" appears once: ErrorFlag then blocks it until a close button clears
            // the flag. The port and socket are closed either way.
            if (!link().ErrorFlag && !m_comm->PortOpen()) {
                showBox(QStringLiteral("Not Connected"), platform::MsgIcon::Information);
                link().ErrorFlag = true;
            }
            busy(false);
            platform::pumpEvents();
            if (m_comm->PortOpen())
                CloseComPort();
            // A socket left up by a failed probe or identification would keep
            // a relay server busy for every other client.
            if (tcp)
                CloseTCPSocket();
            KVXBas::ShowDebugText(QStringLiteral(" "));
            return;
        }
        if (platform::showMessageBox(QStringLiteral("Are you sure you want to close the connection?"),
                                     platform::MsgIcon::None, platform::MsgButtons::OKCancel,
                                     QStringLiteral("Disconnect"))
            != platform::MsgAnswer::OK) {
            setCursor(Qt::WaitCursor);
            platform::pumpEvents();
            KVXBas::SendCmdCommand(QStringLiteral("REMOTE"));
            unsetCursor();
            platform::pumpEvents();
            return;
        }
        // Every kind that is neither direct nor TCP is treated as dial-up.
        const bool dialUp = link().ConnectionState != KVXBasPanelState::DIRECTCON && !tcp;
        // Nothing reaches a far end that has closed the link: telling it
        // LOCAL would only report the broken connection and wait.
        const bool closedByPeer = tcp && KVXBas::linkClosedByPeer();
        // LOCAL goes out over an open port or a live socket, and the socket is closed right after
        // it.
        if ((m_comm->PortOpen() || tcp) && !closedByPeer) {
            busy(true);
            platform::pumpEvents();
            KVXBas::SendCmdCommand(QStringLiteral("LOCAL"));
            CloseTCPSocket();
            busy(false);
            platform::pumpEvents();
        }
        // The hang-up needs the open port, so it runs before CloseSerialConnection.
        if (m_comm->PortOpen() && dialUp)
            HangUpModem();
        if (m_comm->PortOpen())
            CloseSerialConnection();
        endConnection();
    } catch (const platform::AppError& e) {
        showBox(e.description());
        if (m_comm->PortOpen())
            CloseComPort();
        unsetCursor();
        platform::pumpEvents();
    }
}
