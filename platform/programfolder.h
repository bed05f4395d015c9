#pragma once
// The folder of the running program: settings.ini and the help file are read
// there. Tests point it at a temporary folder.
#include <QString>

namespace platform {

QString programFolder();
// An empty path goes back to the executable's folder.
void setProgramFolder(const QString& path);

// The full path of a file the program keeps beside itself and rewrites
// ("3dgraph.ini"): in the program folder, or in the per-user settings folder
// when the program folder (or the file in it) cannot be written. Readers of
// the file take the same path, so they see what was written.
QString writableProgramFilePath(const QString& name);

}  // namespace platform
