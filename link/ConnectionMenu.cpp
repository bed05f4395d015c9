#include "link/ConnectionMenu.h"

#include "link/ConnectionPanel.h"
#include "link/KVXBas.h"
#include "link/MainForm.h"
#include "link/TCPConnectionForm.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace ConnectionMenu {

namespace {

// The dial-up layout after the window closed.
void showDialUpButtons(MainForm& w)
{
    w.ModemConnectionFrame->show();
    w.DisconnectButton2->show();
    w.CancelConnButton->show();
    w.KVXButton->hide();
    w.DisconnectButton->hide();
    w.CancelConnButton1->hide();
}

void dialUpEntry(qint16 kind, bool mobile)
{
    if (linkBusy())
        return;
    MainForm& w = mainForm();
    if (mobile)
        w.TelNumberLabel->setText(QStringLiteral("Mobile Number:"));
    SetConnectionState(kind);
    showDialUpButtons(w);
}

}  // namespace

bool linkBusy()
{
    return KVXBas::exchangeRunning() || (mainFormExists() && mainForm().connectionChanging())
           || (tcpConnectionFormExists() && tcpConnectionForm().attemptRunning());
}

bool disconnectIgnored()
{
    // A running continuous view is refused by the disconnect with its own
    // message, which starts nothing.
    return linkBusy() && !connectionPanel().continuousViewRunning();
}

void SetConnectionState(qint16 kind)
{
    MainForm& w = mainForm();
    ConnectionPanel& panel = connectionPanel();
    panel.linkState().ConnectionState = kind;
    // The lists are read when the window is first laid out, not when a TCP
    // connection first needs the window.
    if (!w.formLoaded())
        w.Form_Load();
    w.SetAllFramesInvisible();
    w.DirectConnectionFrame->show();
    const bool direct = kind == KVXBasPanelState::DIRECTCON;
    w.KVXButton->setVisible(direct);
    w.DisconnectButton->setVisible(direct);
    w.CancelConnButton1->setVisible(direct);
    w.ModemConnectionFrame->setVisible(!direct);
    w.DisconnectButton2->setVisible(!direct);
    w.CancelConnButton->setVisible(!direct);
    // No dial runs while the window opens: whatever the last one left
    // shown, Dial is offered again.
    if (!direct) {
        w.CancelButton->hide();
        if (!panel.linkState().isConnected)
            w.DialButton->show();
    }
    w.LoadSettings_Click();
    if (!panel.immediateConnect())
        w.showModal();
}

void Direct_Click()
{
    if (linkBusy())
        return;
    SetConnectionState(KVXBasPanelState::DIRECTCON);
    MainForm& w = mainForm();
    w.ModemConnectionFrame->hide();
    w.LoadSettingsButton->hide();
    w.SaveSettingsButton->hide();
    w.CancelConnButton->hide();
    w.KVXButton->setVisible(!connectionPanel().linkState().isConnected);
    w.DisconnectButton->show();
    w.CancelConnButton1->show();
}

void Modem_Click() { dialUpEntry(KVXBasPanelState::MODEMCON, false); }
void GSM_Click() { dialUpEntry(KVXBasPanelState::GSMCON, true); }
void ModemToGSM_Click() { dialUpEntry(KVXBasPanelState::MODEMGSMCON, true); }
void GSMToModem_Click() { dialUpEntry(KVXBasPanelState::GSMMODEMCON, true); }

void TCPConnection_Click()
{
    if (linkBusy())
        return;
    connectionPanel().linkState().ConnectionState = KVXBasPanelState::TCPCON;
    tcpConnectionForm().showModal();
}

void ImmConnect_Click()
{
    if (linkBusy())
        return;
    ConnectionPanel& panel = connectionPanel();
    panel.setImmediateConnect(true);
    panel.hideImmediateConnect();
    SetConnectionState(KVXBasPanelState::DIRECTCON);
    mainForm().KVXButton_Click();
    // Only this attempt skips the window: later Connection menu entries
    // show it again.
    panel.setImmediateConnect(false);
}

void Command1_Click()
{
    if (!disconnectIgnored())
        mainForm().DisconnectButton_Click();
}

}  // namespace ConnectionMenu
