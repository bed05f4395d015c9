/*
 * Fills the shared about dialog's profile with the program's texts, version and an end-program
 * action, then loads the dialog and shows it modeless.
 */
#include "frontpanel/PanelcastAbout.h"

#include "frontpanel/ControllerForm.h"
#include "frontpanel/ProgramInfo.h"
#include "platform/formregistry.h"
#include "services/AboutForm.h"

namespace PanelcastAbout {

void showAbout()
{
    {
        const ProgramInfo::Version v = ProgramInfo::programVersion();
        AboutProfile p;
        p.productName = QStringLiteral("Panelcast");
        p.comments = QStringLiteral("Remote control for the KVX3 handheld spectrum analyzer");
        p.legalCopyright = QStringLiteral("Valdane");
        p.legalTrademarks = QStringLiteral("AN0031");
        p.major = v.major;
        p.minor = v.minor;
        p.revision = v.revision;
        p.versionStyle = VDStandard::AboutVersionStyle::Panelcast;
        p.commandLine = ProgramInfo::commandLine();
        // Stand-alone OK ends the program at once, without the windows'
        // unload handlers; a running wait returns first.
        p.endProgram = [] {
            // The quitting flag is set and STOPFlag cleared before endProgram(0) is called.
            platform::setQuitting(true);
            controllerForm().STOPFlag = false;
            controllerForm().endProgram(0);
        };
        // The profile is replaced on every showing, before the form is fetched and loaded.
        AboutForm::setProfile(p);
    }
    AboutForm& form = aboutForm();
    // ensureLoaded runs before show on every call, not only the first.
    form.ensureLoaded();
    form.show();
    form.raise();
}

}  // namespace PanelcastAbout
