/*
 * Fills an about profile with the product texts, version numbers taken from build macros (with
 * defaults when the build defines none), and the process arguments after the program name joined
 * by spaces. It installs that profile on the shared about dialog and shows the dialog modally.
 */
#include "echobench/EchobenchAbout.h"

#include "services/AboutForm.h"

#include <QCoreApplication>

#ifndef ECHOBENCH_VERSION_MAJOR
#define ECHOBENCH_VERSION_MAJOR 1
#define ECHOBENCH_VERSION_MINOR 1
#define ECHOBENCH_VERSION_PATCH 1
#endif

namespace echobench {

void showEchobenchAbout()
{
    AboutProfile p;
    p.productName = QStringLiteral("Echobench");
    p.comments = QStringLiteral("KVX3 remote-control simulator for testing Panelcast");
    p.legalCopyright = QStringLiteral("Valdane");
    p.major = ECHOBENCH_VERSION_MAJOR;
    p.minor = ECHOBENCH_VERSION_MINOR;
    p.revision = ECHOBENCH_VERSION_PATCH;
    p.versionStyle = VDStandard::AboutVersionStyle::Echobench;
    p.ownVersionInCvi = true;
    p.pasteLine = QStringLiteral("Use <CTRL-V> to paste the informations in your mail program or a text editor.");
    p.commandLine = QCoreApplication::arguments().mid(1).join(QLatin1Char(' '));
    // The dialog's end-program action leaves the event loop with exit code 0.
    p.endProgram = [] { QCoreApplication::exit(0); };
    AboutForm::setProfile(p);
    AboutForm& form = aboutForm();
    form.ensureLoaded();
    form.exec();
}

}  // namespace echobench
