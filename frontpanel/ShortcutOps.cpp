/*
 * Writes a startup entry in the desktop entry format. GetStartupFolder locates the autostart
 * folder under the user's config location. desktopExecLine quotes the program and its
 * blank-separated arguments, then escapes the result as a string value, and CreateShortcut writes
 * the entry through QSaveFile.
 */
#include "frontpanel/ShortcutOps.h"

#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>

namespace ShortcutOps {
namespace {
// Characters that force an argument into double quotes.
bool needsQuotes(const QString& arg)
{
    // An empty argument is quoted too, or it would vanish from the line.
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    if (arg.isEmpty())
        return true;
    for (QChar c : arg)
        if (reserved.contains(c))
            return true;
    return false;
}

QString quoteArgument(const QString& arg)
{
    QString out;
    if (needsQuotes(arg)) {
        out += QLatin1Char('"');
        for (QChar c : arg) {
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
                out += QLatin1Char('\\');
            out += c;
        }
        out += QLatin1Char('"');
    } else {
        out = arg;
    }
    // Percent signs are doubled in every argument, quoted or not, because a single % starts a
    // field code in Exec; for example, 50% becomes 50%%.
    return out.replace(QLatin1Char('%'), QStringLiteral("%%"));
}

// The escapes of a string value, applied after the quoting rules.
QString escapeValue(const QString& v)
{
    QString out;
    // This runs over the whole quoted line, so each quoting backslash is doubled again: "a\"b"
    // ends up as "a\\"b".
    for (QChar c : v) {
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}
}  // namespace

QString GetSpecialFolderPath(int folderNumber)
{
    // Only the startup folder number is handled; any other number gives "".
    if (folderNumber != CSIDL_STARTUP)
        return QString();
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty())
        return QString();
    return QDir(config).filePath(QStringLiteral("autostart"));
}

QString GetStartupFolder()
{
    QString path = GetSpecialFolderPath(CSIDL_STARTUP);
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

QString desktopExecLine(const QString& program, const QString& arguments)
{
    // The desktop entry format forbids "=" in the program part.
    if (program.isEmpty() || program.contains(QLatin1Char('=')))
        return QString();
    QString line = quoteArgument(program);
    // Arguments are split on single blanks with empty parts skipped, so no argument can itself
    // contain a blank.
    const QStringList args = arguments.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& a : args)
        line += QLatin1Char(' ') + quoteArgument(a);
    return escapeValue(line);
}

bool CreateShortcut(const QString& targetPath, const QString& linkPath, const QString& arguments)
{
    const QString exec = desktopExecLine(targetPath, arguments);
    if (exec.isEmpty() || linkPath.isEmpty())
        return false;
    const QString folder = QFileInfo(linkPath).absolutePath();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        return false;
    QSaveFile file(linkPath);
    // QSaveFile writes to a temporary file and replaces linkPath only on commit, so a failed write
    // leaves any earlier entry intact.
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QString text =
        QStringLiteral("[Desktop Entry]\nType=Application\nName=Panelcast\nExec=") + exec + QLatin1Char('\n');
    file.write(text.toUtf8());
    // commit also reports a failed write, which is why the result of write goes unchecked.
    return file.commit();
}

}  // namespace ShortcutOps
