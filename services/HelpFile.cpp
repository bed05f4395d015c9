/*
 * Both paths start from the running program's folder. The Echobench one goes up a level and
 * cleanPath folds the "..", so a program folder "/opt/pc/eb" gives "/opt/pc/PanelcastHelp.chm".
 */
#include "services/HelpFile.h"

#include "platform/programfolder.h"

#include <QDir>

namespace HelpFile {

QString PanelcastHelpFile() { return QDir(platform::programFolder()).filePath(QString::fromUtf16(FileName)); }

QString EchobenchHelpFile()
{
    return QDir::cleanPath(
        QDir(platform::programFolder()).filePath(QStringLiteral("../") + QString::fromUtf16(FileName)));
}

}  // namespace HelpFile
