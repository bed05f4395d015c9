#pragma once
// Context-sensitive help launcher: opens a help source at a numeric context id
// by its kind (compiled HTML help ".chm", old help ".hlp", or web help: a
// local ".htm"/".html" page or a help server URL), with an optional table of
// offline backups for sources that cannot be opened. A source may carry a
// window name after ">". Windows make one launcher per help request; the
// system side is the process-wide help layer. GUI thread only.
#include <QString>
#include <QtGlobal>
#include <array>
#include <memory>

class HelpBrowser;
class QWidget;

class RoboHelp_CSH {
public:
    static constexpr qint16 HH_DISPLAY_TOPIC = 0;
    static constexpr qint16 HH_DISPLAY_TOC = 1;
    static constexpr qint16 HH_DISPLAY_INDEX = 2;
    static constexpr qint16 HH_DISPLAY_SEARCH = 3;
    static constexpr qint16 HH_HELP_CONTEXT = 15;
    static constexpr qint16 HELP_CONTEXT = 1;
    static constexpr qint16 HELP_CONTENTS = 3;

    RoboHelp_CSH();
    ~RoboHelp_CSH();
    RoboHelp_CSH(const RoboHelp_CSH&) = delete;
    RoboHelp_CSH& operator=(const RoboHelp_CSH&) = delete;

    // Registers a backup for a primary source; false once 21 pairs are held.
    bool RH_AssociateOfflineHelp(const QString& a_pszPrimaryHelpSource, const QString& a_pszBackupHelpSource);
    // Opens the source (or its backup) with the command and context id; may
    // replace uCommand with the command that suits the backup. hParent may be
    // nullptr. True when something was shown.
    bool RH_ShowHelp(QWidget* hParent, const QString& a_pszHelpFile, qint32& uCommand, qint32 dwData);

    // Kind tests; they ignore case.
    static bool IsChmFile(const QString& path);
    static bool IsHlpFile(const QString& path);
    static bool IsHttpPath(const QString& path);
    static bool IsServerHelpPath(const QString& path);

private:
    static constexpr int kSlots = 21;

    bool ShowHelpByType(QWidget* hParent, const QString& source, qint32 uCommand, qint32 dwData);
    bool ShowWebHelp(QWidget* hParent, const QString& source, qint32 uCommand, qint32 dwData);
    bool ShowWebHelpServer(const QString& path, const QString& window, qint32 uCommand, qint32 dwData);
    bool ShowWebHelpLocal(const QString& path, const QString& window, qint32 uCommand, qint32 dwData);
    bool OpenInBrowser(const QString& url) { return OpenInBrowserWindow(url); }
    bool OpenInBrowserWindow(const QString& url);
    bool NavigateBrowser(const QString& url);
    QString WriteRedirectPage(const QString& url);
    QString GetRedirectPagePath() const;
    bool ShellOpenUrl(const QString& url);
    static qint32 SelectHelpCommand(const QString& source, qint32 dwData);
    QString backupFor(const QString& source) const;
    bool hasFailed(const QString& source) const;

    std::array<QString, kSlots> PrimarySources;
    std::array<QString, kSlots> BackupSources;
    qint16 AssociationCount = 0;
    std::array<QString, kSlots> FailedSources;
    qint16 FailedCount = 0;
    std::unique_ptr<HelpBrowser> BrowserObject;
};
