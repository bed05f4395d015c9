#pragma once
// The one way Panelcast's windows show a file dialog. Filters come in the
// original form "Name (pattern)|pattern|Name (pattern)|pattern" with a
// 1-based index of the entry shown first. Tests replace the dialog to script
// a path or a cancel and to record what was asked. GUI thread only.
#include <QString>
#include <functional>

class QWidget;

namespace platform {

struct FileDialogRequest {
    QString owner;  // which window's dialog asks ("ControllerForm", ...)
    bool save = false;  // save dialog (asks before overwriting) or open dialog
    QString filter;  // "Name|pattern|Name|pattern..."
    int filterIndex = 1;  // 1-based entry shown first
    QString startFolder;
    QWidget* parent = nullptr;
};

// Returns the chosen path, or "" for Cancel.
using FileDialogHandler = std::function<QString(const FileDialogRequest&)>;

// Shows the dialog (or the test's replacement). No default extension is
// added; a save dialog asks before overwriting an existing file.
QString showFileDialog(const FileDialogRequest& request);

// An empty handler restores the real dialog.
void setFileDialogHandler(FileDialogHandler handler);

// The Qt name filters of an original filter string, in order: "Name (*)"
// entries keep their display names, and the pattern "*.*" becomes "*" so
// that names without a dot stay visible.
QStringList qtNameFilters(const QString& filter);

}  // namespace platform
