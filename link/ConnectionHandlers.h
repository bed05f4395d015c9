#pragma once
// The front panel's connection handlers: Connection > Disconnect and the
// remote/local toggle of the link bar. They belong to the link, which may not
// include the window, so the window hands them what they need through
// KVXBasLinkBar and connects its controls to them. GUI thread only.
#include <QString>

// What the connection handlers use of the front panel's link bar.
class KVXBasLinkBar {
public:
    virtual ~KVXBasLinkBar() = default;
    // The remote/local toggle's caption names the command its next press
    // sends: "R" for "REMOTE", anything else for "LOCAL".
    virtual QString remoteLocalCaption() const = 0;
    virtual void setRemoteLocalCaption(const QString& caption) = 0;
};

namespace ConnectionHandlers {

// Runs the connection window's disconnect handler when the window exists
// and the link is not busy with another operation.
void Disconnect_Click();
// Sends "LOCAL" or "REMOTE" as the caption says, under the hourglass, and
// flips the caption whatever the exchange's result.
void OnOffButton_Click(KVXBasLinkBar& bar);

}  // namespace ConnectionHandlers
