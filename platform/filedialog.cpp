/*
 * Shows a Qt file dialog for a request, or passes the request to a replaceable handler instead.
 * showFileDialog reads the handler slot on every call, and an empty handler falls through to
 * realDialog. realDialog turns the pipe-separated filter into Qt name filters through
 * qtNameFilters and selects the 1-based entry.
 */
#include "platform/filedialog.h"

#include <QFileDialog>
#include <QStringList>

namespace platform {
namespace {

FileDialogHandler& handlerSlot()
{
    static FileDialogHandler handler;
    return handler;
}

QString realDialog(const FileDialogRequest& r)
{
    QFileDialog dialog(r.parent);
    dialog.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(r.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDirectory(r.startFolder);
    const QStringList filters = qtNameFilters(r.filter);
    dialog.setNameFilters(filters);
    // filterIndex is 1-based, so index 2 of three filters selects filters.at(1); an index of 0 or
    // past the end leaves Qt's default selection.
    if (r.filterIndex >= 1 && r.filterIndex <= filters.size())
        dialog.selectNameFilter(filters.at(r.filterIndex - 1));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

}  // namespace

QStringList qtNameFilters(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList result;
    // Entries are read as name and pattern pairs, and a trailing name without a pattern is
    // dropped, so "A|*.a|B" yields one filter.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts.at(i);
        QString pattern = parts.at(i + 1);
        if (pattern == QLatin1String("*.*"))
            pattern = QStringLiteral("*");
        // Qt takes the patterns from the last parentheses of the entry, so
        // the display name's own pattern text is replaced by the real one.
        const qsizetype open = name.lastIndexOf(QLatin1Char('('));
        // For example, "Text (*.txt)" with "*.txt" becomes "Text (*.txt)", and "All" with "*.*"
        // becomes "All(*)", with no space added.
        if (open >= 0)
            name.truncate(open);
        result.append(name + QLatin1Char('(') + pattern + QLatin1Char(')'));
    }
    return result;
}

QString showFileDialog(const FileDialogRequest& request)
{
    return handlerSlot() ? handlerSlot()(request) : realDialog(request);
}

void setFileDialogHandler(FileDialogHandler handler) { handlerSlot() = std::move(handler); }

}  // namespace platform
