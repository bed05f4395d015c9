/*
 * Reads a whole file with every ";" turned into CR, and runs the log save and open dialogs through
 * one replaceable handler, falling back to QFileDialog when none is set. Save and open share one
 * remembered name: each non-empty chosen path becomes the start name of the next dialog of either
 * kind.
 */
#include "echobench/FileOps.h"

#include <QFile>
#include <QFileDialog>
#include <QStringList>

namespace echobench::FileOps {
namespace {

// A function-local static exists from its first use, so setting the handler never depends on
// static initialisation order.
LogDialogHandler& handlerSlot()
{
    static LogDialogHandler handler;
    return handler;
}

QString& lastNameSlot()
{
    static QString name;
    return name;
}

QString realDialog(const LogDialogRequest& r)
{
    // A local copy receives the user's filter choice, which is then dropped; the request stays
    // unchanged.
    QString selected = r.selectedFilter;
    // QFileDialog asks before overwriting unless told otherwise.
    if (r.save)
        return QFileDialog::getSaveFileName(r.parent, QString(), r.lastName, r.filter, &selected);
    return QFileDialog::getOpenFileName(r.parent, QString(), r.lastName, r.filter, &selected);
}

QString showDialog(bool save, QWidget* parent)
{
    LogDialogRequest request;
    request.save = save;
    request.filter = LogFileFilter();
    request.selectedFilter = LogFileSelectedFilter();
    request.lastName = lastNameSlot();
    request.parent = parent;
    // An unset or reset handler is empty and tests false, so the real dialog runs.
    const QString chosen = handlerSlot() ? handlerSlot()(request) : realDialog(request);
    // Cancel gives "" and keeps the previous name for the next dialog.
    if (!chosen.isEmpty())
        lastNameSlot() = chosen;
    return chosen;
}

}  // namespace

QByteArray ReadFileToString(const QString& Path)
{
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    // A read error after a successful open also gives empty bytes, so an empty file and a failed
    // read look the same to callers.
    if (file.error() != QFileDevice::NoError)
        return {};
    // For example, "ATZ;ATI;" becomes "ATZ\rATI\r".
    return bytes.replace(';', '\r');
}

void setLogDialogHandler(LogDialogHandler handler) { handlerSlot() = std::move(handler); }

QString ShowSaveLogDialog(QWidget* parent) { return showDialog(true, parent); }

QString ShowOpenLogDialog(QWidget* parent) { return showDialog(false, parent); }

QString LogFileFilter()
{
    // On Linux "*.*" would hide names without a dot, so "all files" is "*".
    return QStringList{QStringLiteral("All Files (*)"), QStringLiteral("Text Files(*.txt)"), LogFileSelectedFilter()}
        .join(QStringLiteral(";;"));
}

QString LogFileSelectedFilter() { return QStringLiteral("log Files (*.rtf)"); }

}  // namespace echobench::FileOps
