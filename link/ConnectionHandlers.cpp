/*
 * Routes the front panel's disconnect entry to the connection window and turns the remote/local
 * toggle into a KVXBas command.
 */
#include "link/ConnectionHandlers.h"

#include "link/ConnectionMenu.h"
#include "link/KVXBas.h"
#include "platform/waitcursor.h"
#include "platform/waits.h"

namespace ConnectionHandlers {

void Disconnect_Click()
{
    if (ConnectionMenu::disconnectIgnored())
        return;
    if (KVXBasConnectionWindow* window = KVXBas::connectionWindow())
        window->DisconnectButton_Click();
}

void OnOffButton_Click(KVXBasLinkBar& bar)
{
    platform::WaitCursor hourglass;
    // Pumps events once so the hourglass cursor is drawn before the exchange starts.
    platform::pumpEvents();
    // The caption names the command the next press sends; it changes
    // whatever the exchange's result.
    if (bar.remoteLocalCaption() != QLatin1String("R")) {
        KVXBas::SendCmdCommand(QStringLiteral("LOCAL"));
        bar.setRemoteLocalCaption(QStringLiteral("R"));
    } else {
        KVXBas::SendCmdCommand(QStringLiteral("REMOTE"));
        bar.setRemoteLocalCaption(QStringLiteral("L"));
    }
    platform::pumpEvents();
}

}  // namespace ConnectionHandlers
