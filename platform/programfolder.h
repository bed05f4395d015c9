#pragma once
// The folder of the running program: settings.ini and the help file are read
// there. Tests point it at a temporary folder.
#include <QString>

namespace platform {

QString programFolder();
// An empty path goes back to the executable's folder.
void setProgramFolder(const QString& path);

}  // namespace platform
