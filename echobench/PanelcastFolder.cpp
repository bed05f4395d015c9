#include "echobench/PanelcastFolder.h"

#include "platform/programfolder.h"

#include <QDir>
#include <QFileInfo>

namespace echobench {

QString PanelcastFolderFile(const QString& fileName)
{
    // cleanPath drops a trailing separator, so the parent is the folder above.
    const QFileInfo own(QDir::cleanPath(platform::programFolder()));
    return QDir(own.absolutePath()).filePath(fileName);
}

}  // namespace echobench
