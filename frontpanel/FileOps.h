#pragma once
// The file dialogs that all of Panelcast's data files go through, the
// whole-file reader and the file date of the trace loaders, and the one
// writer of text files (CR LF, Windows-1252, opened and closed per write).
// The dialogs keep the last chosen name (LastFileName) and the folder of
// the last opened file (LastOpenFolder). GUI thread only.
#include <QString>
#include <QStringList>

struct CommonDialog;
class QWidget;

namespace FileOps {

// The last name chosen in a dialog that was not cancelled; "" at start.
QString LastFileName();
// The start folder of the next open dialog; "" means the program folder's
// "specialMeas".
QString LastOpenFolder();
// Both back to "" (for tests).
void resetState();

// The filter strings, exactly as the dialogs get them.
QString saveDataFilter();
QString saveFilterForExtension(const QString& extension);
QString openDataFilter();

// Save dialog for data files, starting in the program folder; the chosen
// path or "" for Cancel. `owner` names the asking window.
QString ShowSaveDataFileDialog(CommonDialog& dialog, int filterIndex, const QString& owner, QWidget* parent = nullptr);
// Save dialog with "Text Files(*.ext)" as the second entry, shown first.
QString ShowSaveFileDialogForExtension(CommonDialog& dialog, const QString& extension, const QString& owner,
                                       QWidget* parent = nullptr);
// Open dialog for data files, starting in LastOpenFolder; a chosen file's
// folder becomes LastOpenFolder (the process's current folder stays).
QString ShowOpenDataFileDialog(CommonDialog& dialog, int filterIndex, const QString& owner, QWidget* parent = nullptr);

// The whole file decoded from Windows-1252, a UTF-8 byte-order mark
// dropped; "" for an empty path, a missing, unreadable or empty file, and
// for anything that is not a regular file (a device, a pipe, a folder).
QString ReadFileToString(const QString& path);
// The date-time text of LastFileName's modification time, or " ".
QString GetLastFileDateTime();

// Whether a file's text is in the older log format (a block title "Data" at
// its start, or a footer's "END OF LOG"); the content decides, never the name.
bool isOlderLogFormat(const QString& text);

// Writes the lines, each ended by CR LF, in Windows-1252, to path (appended
// or replacing the file), flushed and closed before it returns. Returns ""
// or the file error's text.
QString writeTextLines(const QString& path, const QStringList& lines, bool append);

}  // namespace FileOps
