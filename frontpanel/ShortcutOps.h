#pragma once
// The "Run on Startup" entry: the desktop's autostart folder (the user's
// Startup folder, special folder 7) and the entry file that starts the
// program there. GUI thread only.
#include <QString>

namespace ShortcutOps {

constexpr int CSIDL_STARTUP = 7;

// The folder for a special-folder number; empty when it cannot be resolved
// (only the Startup folder is known).
QString GetSpecialFolderPath(int folderNumber);
// The Startup folder ending in "/", or empty.
QString GetStartupFolder();
// Writes an autostart entry at linkPath that starts targetPath with the
// argument text. False when nothing usable could be written.
bool CreateShortcut(const QString& targetPath, const QString& linkPath, const QString& arguments);

// The Exec= value for a program and its arguments, quoted and escaped as
// desktop entries require; empty when the program path cannot be used.
QString desktopExecLine(const QString& program, const QString& arguments);

}  // namespace ShortcutOps
