// The front panel's Help and Utility menus.
#include "frontpanel/ControllerForm.h"
#include "frontpanel/ManualScaleForm.h"
#include "frontpanel/PanelcastAbout.h"
#include "frontpanel/ProgramInfo.h"
#include "frontpanel/ShortcutOps.h"
#include "platform/messagebox.h"
#include "platform/programfolder.h"
#include "services/HelpContextIds.h"
#include "services/HelpFile.h"
#include "services/RoboHelp_CSH.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {
// File name of the start-up entry, appended to the start-up folder.
const char kStartupEntry[] = "Panelcast.desktop";

// Opens the help file at a context id; the Help menu passes no owner window, other topics pass the
// panel.
void openHelp(QWidget* owner, qint32 contextId)
{
    RoboHelp_CSH launcher;
    qint32 command = RoboHelp_CSH::HH_HELP_CONTEXT;
    // Failures of the help viewer are not reported.
    launcher.RH_ShowHelp(owner, HelpFile::PanelcastHelpFile(), command, contextId);
}
}  // namespace

void ControllerForm::ShowHelpTopic(qint32 contextId) { openHelp(this, contextId); }

void ControllerForm::HelpHelp_Click() { openHelp(nullptr, HelpContextIds::FrontPanelHelpMenu); }

void ControllerForm::About_Click() { PanelcastAbout::showAbout(); }

void ControllerForm::UtilityGraphSettings_Click() { showManualScaleForm(CWGraph1, this); }

// Starts the echobench program in its own folder; a missing folder reads "Path not found", a
// missing, non-executable or unstartable program "File not found".
void ControllerForm::UtilityTrouble_Click()
{
    const QString folder = QDir(platform::programFolder()).filePath(QStringLiteral("Echobench"));
    const QString program = QDir(folder).filePath(QStringLiteral("echobench"));
    const QFileInfo info(program);
    QString failure;
    if (!QFileInfo(folder).isDir())
        failure = QStringLiteral("Path not found");
    else if (!info.isFile() || !info.isExecutable())
        failure = QStringLiteral("File not found");
    else if (!QProcess::startDetached(program, QStringList(), folder))
        failure = QStringLiteral("File not found");
    if (!failure.isEmpty())
        platform::showMessageBox(failure, platform::MsgIcon::None, platform::MsgButtons::OK, QString());
}

// Unchecked: creates the entry with the server argument, which start-up matches against SERVER,
// and checks the mark only on success.
void ControllerForm::UtilityStartup_Click()
{
    // Errors end the handler silently, before the mark changes.
    const QString folder = ShortcutOps::GetStartupFolder();
    if (!UtilityStartup->isChecked()) {
        // An unresolvable folder must not put the entry into the current folder.
        if (folder.isEmpty())
            return;
        if (!ShortcutOps::CreateShortcut(ProgramInfo::programFilePath(), folder + QLatin1String(kStartupEntry),
                                         QStringLiteral("server")))
            return;
        UtilityStartup->setChecked(true);
    } else {
        // The mark clears even when the folder is unknown or the removal fails.
        UtilityStartup->setChecked(false);
        if (!folder.isEmpty())
            QFile::remove(folder + QLatin1String(kStartupEntry));
    }
}
