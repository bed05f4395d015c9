/*
 * Opens help from a primary source and falls back to its associated backup. Primary sources that
 * failed are remembered and skipped, so later calls go straight to the backup. Each source is sent
 * by type: .hlp and .chm go to the help layer's viewers. Everything else is treated as web help
 * and turned into a URL. Pages on a server get a query parameter, while local pages get a "#<"
 * suffix and go through a generated redirect page. The browser object is made on first use and
 * quit on destruction.
 */
#include "services/RoboHelp_CSH.h"

#include "platform/runtime/TextCodec1252.h"
#include "services/HelpLayer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <cstdio>

namespace {

const QString kRedirectPageName = QStringLiteral("robohelp_csh.htm");

// True when the text has a "." with at least three characters after its last
// one and the four characters from that "." equal the extension.
bool hasExtension(const QString& path, QStringView extension)
{
    // Worked through: for "help.chm>main" the last "." is at 4 and eight characters follow it, so
    // ".chm" is compared and the window suffix is accepted.
    const qsizetype dot = path.lastIndexOf(u'.');
    if (path.isEmpty() || dot < 0 || path.size() - dot - 1 < 3)
        return false;
    return QStringView(path).mid(dot, 4).compare(extension, Qt::CaseInsensitive) == 0;
}

// The URL as the contents of a double-quoted script string: quotes, line
// breaks and a closing tag in a folder name must not end the string or the
// script. Ordinary URLs stay as they are.
QString scriptString(const QString& url)
{
    QString out;
    out.reserve(url.size());
    for (qsizetype i = 0; i < url.size(); ++i) {
        const QChar c = url.at(i);
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'"')
            out += QStringLiteral("\\\"");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'<' && i + 1 < url.size() && url.at(i + 1) == u'/') {
            // Only "</" is changed, which is enough to keep a "</script>" inside the URL from
            // closing the script block.
            out += QStringLiteral("<\\/");
            ++i;
        } else
            out += c;
    }
    return out;
}

}  // namespace

RoboHelp_CSH::RoboHelp_CSH() = default;

RoboHelp_CSH::~RoboHelp_CSH()
{
    // The destructor closes the browser this object drove, if one was created.
    if (BrowserObject)
        BrowserObject->Quit();
}

bool RoboHelp_CSH::RH_AssociateOfflineHelp(const QString& a_pszPrimaryHelpSource, const QString& a_pszBackupHelpSource)
{
    // At most kSlots pairs are kept and a call past that returns false. Duplicate primaries are
    // stored too, but backupFor returns the first match.
    if (AssociationCount >= kSlots)
        return false;
    PrimarySources[AssociationCount] = a_pszPrimaryHelpSource;
    BackupSources[AssociationCount] = a_pszBackupHelpSource;
    ++AssociationCount;
    return true;
}

bool RoboHelp_CSH::RH_ShowHelp(QWidget* hParent, const QString& a_pszHelpFile, qint32& uCommand, qint32 dwData)
{
    QString backup = backupFor(a_pszHelpFile);
    const qsizetype gt = a_pszHelpFile.indexOf(u'>');
    // When the full source has no backup, the lookup is retried without its ">window" suffix, and
    // that suffix is carried over to the backup. For example, "a.chm>w" with "a.chm" paired to
    // "b.chm" gives "b.chm>w".
    if (backup.isEmpty() && gt >= 0) {
        backup = backupFor(a_pszHelpFile.left(gt));
        if (!backup.isEmpty() && !backup.contains(u'>'))
            backup += u'>' + a_pszHelpFile.mid(gt + 1);
    }

    bool result = false;
    bool tried = false;
    // A primary that already failed is not tried again, and control goes straight to the backup.
    if (!hasFailed(a_pszHelpFile)) {
        tried = true;
        result = ShowHelpByType(hParent, a_pszHelpFile, uCommand, dwData);
        // A failure beyond the list's end is not kept; that source is simply
        // tried again next time.
        if (!result && FailedCount < kSlots)
            FailedSources[FailedCount++] = a_pszHelpFile;
    }
    if (!tried || !result) {
        if (backup.isEmpty())
            return false;
        // uCommand is a reference, so a command chosen for the backup also goes back to the
        // caller. A zero keeps the caller's command.
        const qint32 command = SelectHelpCommand(backup, dwData);
        if (command != 0)
            uCommand = command;
        result = ShowHelpByType(hParent, backup, uCommand, dwData);
    }
    return result;
}

bool RoboHelp_CSH::IsChmFile(const QString& path) { return hasExtension(path, u".chm"); }

bool RoboHelp_CSH::IsHlpFile(const QString& path) { return hasExtension(path, u".hlp"); }

bool RoboHelp_CSH::IsHttpPath(const QString& path)
{
    return path.size() > 7 && path.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive);
}

bool RoboHelp_CSH::IsServerHelpPath(const QString& path) { return !hasExtension(path, u".htm"); }

bool RoboHelp_CSH::ShowHelpByType(QWidget* hParent, const QString& source, qint32 uCommand, qint32 dwData)
{
    HelpLayer& layer = currentHelpLayer();
    if (IsHlpFile(source))
        return layer.winHelp(hParent, source, uCommand, dwData) == 1;
    if (IsChmFile(source))
        return layer.htmlHelp(hParent, source, uCommand, dwData) > 0;
    if (IsHttpPath(source)) {
        qint32 modemFlag = 0;
        // Web help over http is tried only when the machine is online, not through a modem, and
        // the server answers. Otherwise it fails without opening a browser.
        if (!layer.connectedState(modemFlag) || modemFlag == 1 || !layer.checkConnection(source))
            return false;
    }
    return ShowWebHelp(hParent, source, uCommand, dwData);
}

bool RoboHelp_CSH::ShowWebHelp(QWidget*, const QString& source, qint32 uCommand, qint32 dwData)
{
    // The window name is everything after the first ">", and the path is everything before it.
    const QString path = source.section(u'>', 0, 0);
    const qsizetype gt = source.indexOf(u'>');
    const QString window = gt >= 0 ? source.mid(gt + 1) : QString();
    if (IsServerHelpPath(path))
        return ShowWebHelpServer(path, window, uCommand, dwData);
    return ShowWebHelpLocal(path, window, uCommand, dwData);
}

bool RoboHelp_CSH::ShowWebHelpServer(const QString& path, const QString& window, qint32 uCommand, qint32 dwData)
{
    // A path that already has a query takes "&", for example "h/idx.asp?x=1&ctxid=42". A path
    // without one takes "?", giving "h/idx.asp?ctxid=42".
    const QString separator = path.contains(u'?') ? QStringLiteral("&") : QStringLiteral("?");
    QString parameter;
    if (uCommand == HH_HELP_CONTEXT)
        parameter = separator + QStringLiteral("ctxid=") + QString::number(dwData);
    else if (uCommand == HH_DISPLAY_INDEX || uCommand == HH_DISPLAY_SEARCH || uCommand == HH_DISPLAY_TOC
             || uCommand == HH_DISPLAY_TOPIC)
        parameter = separator + QStringLiteral("ctxid=0");
    else
        return false;
    QString url = path + parameter;
    if (!window.isEmpty())
        url += u'>' + window;
    return OpenInBrowser(url);
}

bool RoboHelp_CSH::ShowWebHelpLocal(const QString& path, const QString& window, qint32 uCommand, qint32 dwData)
{
    QString suffix;
    switch (uCommand) {
    case HH_DISPLAY_TOPIC: suffix = QStringLiteral("#<id=0"); break;
    case HH_HELP_CONTEXT: suffix = QStringLiteral("#<id=") + QString::number(dwData); break;
    case HH_DISPLAY_INDEX: suffix = QStringLiteral("#<cmd=idx"); break;
    case HH_DISPLAY_SEARCH: suffix = QStringLiteral("#<cmd=fts"); break;
    case HH_DISPLAY_TOC: suffix = QStringLiteral("#<cmd=toc"); break;
    default: return false;
    }
    QString url = path + suffix;
    // Worked through: "h/start.htm" with HH_HELP_CONTEXT 42 and window "main" gives
    // "h/start.htm#<id=42>>wnd=main".
    if (!window.isEmpty())
        url += QStringLiteral(">>wnd=") + window;
    return OpenInBrowser(url);
}

bool RoboHelp_CSH::OpenInBrowserWindow(const QString& url)
{
    // The browser is created on first use. When the layer offers none, the page goes to the user's
    // default browser instead.
    if (!BrowserObject)
        BrowserObject = currentHelpLayer().createBrowser();
    if (!BrowserObject)
        return ShellOpenUrl(url);
    return NavigateBrowser(url);
}

bool RoboHelp_CSH::NavigateBrowser(const QString& url)
{
    if (url.isEmpty())
        return false;
    QString target;
    // Only URLs that do not end in ".htm" get the new-window parameters. A local page is reached
    // through a generated redirect page instead, which carries the "#<" suffix within its script.
    if (IsServerHelpPath(url)) {
        target = url
                 + (url.contains(u'?') ? QStringLiteral("&cmd=newwnd&rtype=iefrm")
                                       : QStringLiteral("?cmd=newwnd&rtype=iefrm"));
    } else {
        target = WriteRedirectPage(url);
        if (target.isEmpty())
            return false;
    }
    if (!BrowserObject || !BrowserObject->Navigate(target)) {
        // The user may have closed the browser: one more try on a new one.
        BrowserObject = currentHelpLayer().createBrowser();
        if (!BrowserObject || !BrowserObject->Navigate(target))
            return false;
    }
    BrowserObject->BringToTop();
    return true;
}

QString RoboHelp_CSH::WriteRedirectPage(const QString& url)
{
    QString target = url;
    if (!target.contains(QStringLiteral("://")))
        target = QStringLiteral("file://") + QString(target).replace(u'\\', u'/');
    const QString page =
        QStringList{QStringLiteral("<html>"),
                    QStringLiteral("<script language=\"Javascript\">"),
                    QStringLiteral("<!--"),
                    QStringLiteral("document.location=\"") + scriptString(target) + QStringLiteral("\";"),
                    QStringLiteral("//-->"),
                    QStringLiteral("</script>"),
                    QStringLiteral("</html>")}
            .join(QStringLiteral("\r\n"));
    // Written beside, then renamed into place: a link planted under the
    // page's name is replaced, never followed (a save file would follow it).
    const QString path = GetRedirectPagePath();
    if (path.isEmpty())
        return QString();
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    // Auto-removal is off so the file survives close() and can be renamed. On any failure it is
    // removed by hand.
    file.setAutoRemove(false);
    if (!file.open())
        return QString();
    const QByteArray bytes = TextCodec1252::encode(page);
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    if (!written
        || std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(file.fileName());
        return QString();
    }
    return path;
}

QString RoboHelp_CSH::GetRedirectPagePath() const
{
    const QString folder = currentHelpLayer().privateFolder();
    // Without a private folder, no page is written and callers get the empty text.
    if (folder.isEmpty())
        return QString();
    return QDir(folder).filePath(kRedirectPageName);
}

bool RoboHelp_CSH::ShellOpenUrl(const QString& url)
{
    const QString page = WriteRedirectPage(url);
    if (!page.isEmpty())
        currentHelpLayer().shellOpen(page);
    // Reported as not shown even when the page opened; callers ignore it.
    return false;
}

qint32 RoboHelp_CSH::SelectHelpCommand(const QString& source, qint32 dwData)
{
    // A .hlp backup always uses HELP_CONTEXT. Other backups use HH_DISPLAY_TOPIC for data below 1
    // and HH_HELP_CONTEXT otherwise.
    if (IsHlpFile(source))
        return HELP_CONTEXT;
    return dwData < 1 ? HH_DISPLAY_TOPIC : HH_HELP_CONTEXT;
}

QString RoboHelp_CSH::backupFor(const QString& source) const
{
    // Matching is exact and case-sensitive, and the first matching pair wins.
    for (int i = 0; i < AssociationCount; ++i)
        if (PrimarySources[i] == source)
            return BackupSources[i];
    return QString();
}

bool RoboHelp_CSH::hasFailed(const QString& source) const
{
    // Matching is exact and case-sensitive. Only the first kSlots failures are ever kept here.
    for (int i = 0; i < FailedCount; ++i)
        if (FailedSources[i] == source)
            return true;
    return false;
}
