#pragma once
// What the about dialog learns about files and the machine: the version
// resource and dates of a program file, the operating system's name, the
// Windows and system folders (settings "WindowsDir" and "SystemDir" of the
// section "System"; empty when unset), and opening a web or mail address in
// the desktop's handler. GUI thread only.
#include "services/SystemHelpLayer.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

namespace VersionInfo {

struct FileVersionRecord {
    QString Comments;
    QString CompanyName;
    QString FileDescription;
    QString FileVersion;
    QString InternalName;
    QString LegalCopyright;
    QString LegalTrademarks;
    QString OriginalFileName;
    QString ProductName;
    QString ProductVersion;
    QString PrivateBuild;
    QString SpecialBuild;
    QString FlagsText;
    QString OSText;
    QString TypeText;
    QString SubtypeText;
    QString VersionSummary;
    QString Label;
    QDateTime DateCreated;
    QDateTime DateLastAccessed;
    QDateTime DateLastModified;
};

// A path that is no file gives only the summary "File <path> not found!"; a
// file without a readable version resource gives the all-empty record.
FileVersionRecord ReadFileVersionInfo(const QString& path);

// The upper and lower 16 bits, 0 to 65535.
qint32 HiWordOf(quint32 value);
qint32 LoWordOf(quint32 value);

// The Windows version record the name is built from.
struct OSVersionRecord {
    quint32 platformId = 0;
    quint32 major = 0;
    quint32 minor = 0;
    quint32 build = 0;
    QString csdVersion;
};

// The name of a Windows version, as "name, service pack, build n".
QString OSVersionTextOf(const OSVersionRecord& record);
// The running system: a Windows record when one is injected, else the
// system's own name and kernel ("Debian GNU/Linux 12 (bookworm), linux 6.1.0").
QString GetOSVersionText();
// Replaces the running system's record; an empty function goes back to it.
void setOSVersionRecordProvider(std::function<std::optional<OSVersionRecord>()> provider);

QString GetWindowsDir();
QString GetSystemDir();

// Opens a web or mail address (any URL text, passed as one argument to
// xdg-open, never through a shell). Above 32 when the opener started, else 2.
qint32 OpenWithShell(const QString& target, const ProcessStarter& starter = ProcessStarter::system());

}  // namespace VersionInfo
