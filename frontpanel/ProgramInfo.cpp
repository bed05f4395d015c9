/*
 * Reports the build's version and the process's arguments and file path; a test can override each
 * through a function-local static until it is restored. windowTitle formats a version into the
 * title text.
 */
#include "frontpanel/ProgramInfo.h"

#include <QCoreApplication>
#include <optional>

#ifndef PANELCAST_VERSION_MAJOR
// A build that defines no version macros gets version 0.0.0.
#define PANELCAST_VERSION_MAJOR 0
#define PANELCAST_VERSION_MINOR 0
#define PANELCAST_VERSION_PATCH 0
#endif

namespace ProgramInfo {
namespace {
std::optional<Version>& versionOverride()
{
    // Empty until setProgramVersion is called; reset() goes back to the build's numbers.
    static std::optional<Version> v;
    return v;
}
std::optional<QStringList>& argsOverride()
{
    static std::optional<QStringList> a;
    return a;
}
QString& filePathOverride()
{
    static QString p;
    return p;
}
const char kMaker[] = "Valdane";
}  // namespace

Version programVersion()
{
    if (versionOverride())
        return *versionOverride();
    return Version{PANELCAST_VERSION_MAJOR, PANELCAST_VERSION_MINOR, PANELCAST_VERSION_PATCH};
}

void setProgramVersion(const Version& v) { versionOverride() = v; }
void restoreProgramVersion() { versionOverride().reset(); }

QString commandLineUpper()
{
    // An override holds no program path, so all its words are joined; the process arguments go
    // through commandWordsOf, which drops the first entry.
    if (argsOverride())
        return argsOverride()->join(QLatin1Char(' ')).toUpper();
    return commandWordsOf(QCoreApplication::arguments());
}

QString commandLine()
{
    if (argsOverride())
        return argsOverride()->join(QLatin1Char(' '));
    return QCoreApplication::arguments().mid(1).join(QLatin1Char(' '));
}

QString commandWordsOf(const QStringList& argv)
{
    // The program's own path stays out: an install folder named "...server..."
    // must not switch server mode on.
    return argv.mid(1).join(QLatin1Char(' ')).toUpper();
}

void setCommandLineArguments(const QStringList& args) { argsOverride() = args; }
void restoreCommandLine() { argsOverride().reset(); }

QString programFilePath()
{
    // An empty override means none, so setProgramFilePath("") goes back to the application's own
    // path.
    return filePathOverride().isEmpty() ? QCoreApplication::applicationFilePath() : filePathOverride();
}

void setProgramFilePath(const QString& path) { filePathOverride() = path; }

QString windowTitle(const Version& v)
{
    QString t = QLatin1String(kMaker) + QStringLiteral(" Panelcast v") + QString::number(v.major) + QLatin1Char('.')
                + QString::number(v.minor);
    // Example: version 1.2.0 gives a title ending in "v1.2", and 1.2.3 gives one ending in
    // "v1.2.3".
    if (v.revision != 0)
        t += QLatin1Char('.') + QString::number(v.revision);
    return t;
}

}  // namespace ProgramInfo
