// The front panel's side of the relay server: opening its window, the
// watchdog of its socket in the one-second clock, and what the relay window
// uses of the panel.
#include "frontpanel/ControllerForm.h"
#include "frontpanel/ProgramInfo.h"
#include "link/RelayServerPanel.h"
#include "link/ServerForm.h"
#include "platform/formsdate.h"
#include "platform/timerlib.h"

#include <QAction>
#include <QLabel>

namespace {

class PanelForRelay final : public RelayServerPanel {
public:
    QString caption() const override { return controllerForm().windowTitle(); }
    void setCaption(const QString& caption) override { controllerForm().setWindowTitle(caption); }
    bool runOnStartup() const override { return controllerForm().UtilityStartup->isChecked(); }
    bool serverMode() const override { return ProgramInfo::commandLineUpper().contains(QLatin1String("SERVER")); }
    void endProgram() override
    {
        ControllerForm& panel = controllerForm();
        // Before the panel is first shown main() has not entered the event
        // loop yet and checks the flag instead.
        if (panel.isVisible())
            panel.endProgram(0);
        else
            panel.requestEnd();
    }
};

// The relay window reaches the panel only through the registered interface;
// every way into the relay goes through here first.
ServerForm& relayWindow()
{
    static PanelForRelay panel;
    setRelayServerPanel(&panel);
    return serverForm();
}

}  // namespace

void ControllerForm::StartAsServer() { UtilityServer_Click(); }

void ControllerForm::UtilityServer_Click()
{
    StartT = 0;
    UpNow->setEnabled(true);
    ServerForm& relay = relayWindow();
    if (!relay.isVisible())
        relay.exec();
}

void ControllerForm::UpNow_Timer()
{
    // Referring to the relay loads it, hidden, on the first tick and on the
    // tick after it was closed.
    relayWindow().watchdogTick();
    TimeLabel->setText(platform::formatTimeHhNnSs(platform::formsNow() - StartT));
}
