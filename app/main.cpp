// Panelcast: registers the measurement windows with the front panel, starts
// the front panel and runs until its shutdown ends the program.
#include "automation/AutomationWindows.h"
#include "frontpanel/ControllerForm.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Only the front panel's shutdown ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    registerAutomationWindows();
    ControllerForm& panel = controllerForm();
    panel.Form_Load();
    // Server mode may end the program before the front panel is shown.
    if (panel.endRequested())
        return 0;
    panel.show();
    return QApplication::exec();
}
