#pragma once
// Echobench's file helpers: the whole-file reader of the trace answer and
// the save/open dialogs of the dialogue log. The dialogs pass through one
// replaceable function, so tests script a file name or a cancel.
#include <QByteArray>
#include <QString>
#include <functional>

class QWidget;

namespace echobench::FileOps {

// The whole file with every ";" turned into CR; empty on any failure.
QByteArray ReadFileToString(const QString& Path);

struct LogDialogRequest {
    bool save = false;  // save dialog (asks before overwriting) or open dialog
    QString filter;  // Qt filter text, entries separated by ";;"
    QString selectedFilter;  // the entry shown first
    QString lastName;  // the name chosen last time, "" at first
    QWidget* parent = nullptr;
};
// Returns the chosen path, or "" for Cancel.
using LogDialogHandler = std::function<QString(const LogDialogRequest&)>;

// An empty handler restores the real dialog.
void setLogDialogHandler(LogDialogHandler handler);

// Each returns the chosen file name and keeps it as the last chosen name;
// "" when the user cancels.
QString ShowSaveLogDialog(QWidget* parent);
QString ShowOpenLogDialog(QWidget* parent);

// The log dialogs' filter: all files, text files, rich-text logs (shown first).
QString LogFileFilter();
QString LogFileSelectedFilter();

}  // namespace echobench::FileOps
