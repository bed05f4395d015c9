/*
 * Builds a private temporary tree with program and config folders and a registry store path. It
 * points the platform's process-wide folder, serial-port and registry settings at that tree while
 * the object lives, and sets them back when the object is destroyed. The settings are global, so
 * destroying one environment resets them even if another is still alive. writeProgramFile lets a
 * test place files, with subfolders, under the program folder.
 */
#include "tests/support/testenv.h"

#include "platform/programfolder.h"
#include "platform/registrystore.h"
#include "platform/serialportmap.h"
#include "platform/settingsstore.h"

#include <QDir>
#include <QFile>
#include <clocale>

namespace testsupport {

TestEnvironment::TestEnvironment()
{
    // Both subfolders are created before their paths are handed on, so code under test finds them
    // already there.
    QDir(m_dir.path()).mkpath(QStringLiteral("program"));
    QDir(m_dir.path()).mkpath(QStringLiteral("config"));
    platform::setProgramFolder(programFolder());
    platform::setSettingsFolder(settingsFolder());
    // System serial ports stay out of the port list while the environment lives. The destructor
    // includes them again.
    platform::setSystemPortsIncluded(false);
    platform::registry::setStoreFile(registryStoreFile());
    platform::registry::setWritesRefused(false);
}

TestEnvironment::~TestEnvironment()
{
    // The destructor body runs before m_dir's own destructor removes the tree. This way no global
    // setting still points at the deleted folders afterwards.
    platform::setProgramFolder(QString());
    platform::setSettingsFolder(QString());
    platform::setSystemPortsIncluded(true);
    platform::registry::setStoreFile(QString());
    platform::registry::setWritesRefused(false);
}

QString TestEnvironment::programFolder() const { return QDir(m_dir.path()).filePath(QStringLiteral("program")); }

QString TestEnvironment::settingsFolder() const { return QDir(m_dir.path()).filePath(QStringLiteral("config")); }

QString TestEnvironment::registryStoreFile() const
{
    return QDir(m_dir.path()).filePath(QStringLiteral("registry.json"));
}

QString TestEnvironment::writeProgramFile(const QString& name, const QByteArray& bytes) const
{
    const QString path = QDir(programFolder()).filePath(name);
    // A name may contain subfolders, e.g. bin/vdx.dll, so the folders are made first. If the file
    // cannot be opened, nothing is written but the path is still returned.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

bool requiredLocaleAvailable()
{
    // With the variable unset or empty, any locale is acceptable.
    const QByteArray wanted = qgetenv("PANELCAST_REQUIRE_LOCALE");
    if (wanted.isEmpty())
        return true;
    const char* now = std::setlocale(LC_NUMERIC, nullptr);
    // The current numeric locale name must equal the requested text exactly. A null name from
    // setlocale counts as not available.
    return now && QByteArray(now) == wanted;
}

}  // namespace testsupport
