#pragma once
// Echobench runs from the sub-folder "Echobench" of Panelcast's program
// folder and reads Panelcast's files (settings.ini, the help file) from the
// folder above its own.
#include <QString>

namespace echobench {

// The path of a file in the folder above Echobench's program folder.
QString PanelcastFolderFile(const QString& fileName);

}  // namespace echobench
