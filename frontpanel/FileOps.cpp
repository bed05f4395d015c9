/*
 * Runs the program's open and save file dialogs through a platform request and keeps, in one
 * function-local State, the last chosen file name and the folder of the last opened file. Every
 * dialog goes through runDialog, which records a chosen name; only ShowOpenDataFileDialog also
 * moves the open folder. Whole text files are read as Windows-1252 with a UTF-8 byte-order mark
 * dropped, and line lists are written back in that encoding, with failures reported as error text.
 */
#include "frontpanel/FileOps.h"

#include "frontpanel/TraceFileFormat.h"
#include "platform/controls/CommonDialog.h"
#include "platform/filedialog.h"
#include "platform/programfolder.h"
#include "platform/runtime/TextCodec1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace FileOps {
namespace {

// Shared by every dialog call until resetState; both fields stay "" until a dialog returns a name.
struct State {
    QString lastFileName;
    QString lastOpenFolder;
};

State& state()
{
    static State s;
    return s;
}

QString runDialog(CommonDialog& dialog, bool save, const QString& filter, int filterIndex, const QString& startFolder,
                  const QString& owner, QWidget* parent)
{
    // Cleared first so that after a Cancel the dialog's FileName reads "" and not the previous
    // choice.
    dialog.FileName.clear();
    dialog.Filter = filter;
    dialog.InitDir = startFolder;
    platform::FileDialogRequest request;
    request.owner = owner;
    request.save = save;
    request.filter = filter;
    request.filterIndex = filterIndex;
    request.startFolder = startFolder;
    request.parent = parent;
    const QString chosen = platform::showFileDialog(request);
    // On Cancel, lastFileName keeps the earlier choice and the dialog's FileName stays cleared.
    if (chosen.isEmpty())
        return {};
    dialog.FileName = chosen;
    state().lastFileName = chosen;
    return chosen;
}

}  // namespace

QString LastFileName() { return state().lastFileName; }
QString LastOpenFolder() { return state().lastOpenFolder; }
void resetState() { state() = State{}; }

QString saveDataFilter()
{
    return QStringLiteral("All Files (*.*)|*.*|Text Files")
           + QStringLiteral("(*.txt)|*.txt|Dat Files (*.dat)|*.dat|CSV Files (*.csv)|*.csv");
}

QString saveFilterForExtension(const QString& extension)
{
    return QStringLiteral("All Files (*.*)|*.*|Text Files") + QStringLiteral("(*.") + extension + QStringLiteral(")|*.")
           + extension;
}

QString openDataFilter()
{
    return QStringLiteral("All Files (*.*)|*.*|Text Files")
           + QStringLiteral("(*.txt)|*.txt|Data Files (*.dat)|*.dat|CSV Files (*.csv)|*.csv");
}

QString ShowSaveDataFileDialog(CommonDialog& dialog, int filterIndex, const QString& owner, QWidget* parent)
{
    return runDialog(dialog, true, saveDataFilter(), filterIndex, platform::programFolder(), owner, parent);
}

QString ShowSaveFileDialogForExtension(CommonDialog& dialog, const QString& extension, const QString& owner,
                                       QWidget* parent)
{
    // The 2 selects the second filter pair, the one built from extension, rather than "All Files".
    return runDialog(dialog, true, saveFilterForExtension(extension), 2, platform::programFolder(), owner, parent);
}

QString ShowOpenDataFileDialog(CommonDialog& dialog, int filterIndex, const QString& owner, QWidget* parent)
{
    // The first use, and the first use after resetState, starts in specialMeas below the program
    // folder.
    if (state().lastOpenFolder.isEmpty())
        state().lastOpenFolder = QDir(platform::programFolder()).filePath(QStringLiteral("specialMeas"));
    const QString chosen =
        runDialog(dialog, false, openDataFilter(), filterIndex, state().lastOpenFolder, owner, parent);
    // The process's current folder stays where it is: scripts take their
    // relative names against their own folder.
    if (!chosen.isEmpty())
        state().lastOpenFolder = QFileInfo(chosen).absolutePath();
    return chosen;
}

QString ReadFileToString(const QString& path)
{
    if (path.isEmpty())
        return {};
    // Only a regular file has an end: a device reads for ever and a pipe
    // without a writer blocks the open itself, so both are refused unopened.
    if (!QFileInfo(path).isFile())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A read error is not signalled here; the error check on the next line catches it.
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {};
    // The three mark bytes are removed before decoding, or they would come through as three stray
    // characters at the start of the text.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    return TextCodec1252::decode(bytes);
}

QString GetLastFileDateTime()
{
    // Gives a single blank, not an empty string, when no dialog has chosen a file yet.
    if (state().lastFileName.isEmpty())
        return QStringLiteral(" ");
    return TraceFile::dateTimeText(QFileInfo(state().lastFileName).lastModified());
}

bool isOlderLogFormat(const QString& text)
{
    // The test is case-sensitive. "Data" must be the very first characters, with no leading blank
    // or byte-order mark, while "END OF LOG" counts anywhere in the text.
    return text.startsWith(QLatin1String("Data")) || text.contains(QLatin1String("END OF LOG"));
}

QString writeTextLines(const QString& path, const QStringList& lines, bool append)
{
    QFile file(path);
    // Without append, Truncate is used so that a shorter new text leaves no tail of the old file.
    const QIODevice::OpenMode mode = QIODevice::WriteOnly | (append ? QIODevice::Append : QIODevice::Truncate);
    if (!file.open(mode))
        return file.errorString();
    const QByteArray bytes = TextCodec1252::encodeLines(lines);
    // A short write counts as a failure and returns before the flush.
    if (file.write(bytes) != bytes.size())
        return file.errorString();
    // A full disk shows only when the buffer reaches the disk.
    if (!file.flush())
        return file.errorString();
    // close flushes again, so its error is checked separately after it.
    file.close();
    if (file.error() != QFileDevice::NoError)
        return file.errorString();
    // An empty string means success; callers test isEmpty.
    return {};
}

}  // namespace FileOps
