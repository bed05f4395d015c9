/*
 * Gives the program folder, preferring a path set by setProgramFolder over the executable's
 * folder. Chooses where a rewritten file goes: beside the program when writable, otherwise in the
 * settings folder, which it creates.
 */
#include "platform/programfolder.h"

#include "platform/settingsstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace platform {
namespace {
QString& overrideSlot()
{
    static QString folder;
    return folder;
}
}  // namespace

QString programFolder()
{
    if (!overrideSlot().isEmpty())
        return overrideSlot();
    return QCoreApplication::applicationDirPath();
}

void setProgramFolder(const QString& path) { overrideSlot() = path; }

QString writableProgramFilePath(const QString& name)
{
    const QString folder = programFolder();
    const QFileInfo file(QDir(folder).filePath(name));
    const QFileInfo dir(folder);
    // An existing file must itself be writable; a missing one needs a writable folder to be
    // created in.
    const bool writable = file.exists() ? file.isWritable() : dir.isDir() && dir.isWritable();
    if (writable)
        return file.filePath();
    QDir().mkpath(settingsFolder());
    return QDir(settingsFolder()).filePath(name);
}

}  // namespace platform
