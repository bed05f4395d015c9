/*
 * Gathers what the about dialog shows about files and the machine. ReadFileVersionInfo reads a
 * whole file, has platform::versionresource find its version block, and turns the fixed part and
 * the string table into texts plus the file's dates. The system name comes from an injected
 * OSVersionRecord through OSVersionTextOf, or from QSysInfo when no provider is set or the
 * provider yields nothing. Folder paths come from the settings store, and OpenWithShell starts
 * xdg-open through the given ProcessStarter.
 */
#include "services/VersionInfo.h"

#include "platform/settingsstore.h"
#include "platform/versionresource.h"
#include "services/SupportInfo.h"

#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

namespace VersionInfo {
namespace {

namespace vr = platform::versionresource;

// Empty until setOSVersionRecordProvider is called; GetOSVersionText tests it before calling it.
std::function<std::optional<OSVersionRecord>()>& osProvider()
{
    static std::function<std::optional<OSVersionRecord>()> provider;
    return provider;
}

// Strips spaces, CR, LF and NUL from both ends but keeps tabs and inner characters; a path made
// only of these gives an empty string.
QString trimmedPath(const QString& path)
{
    auto strip = [](QChar c) { return c == u' ' || c == u'\r' || c == u'\n' || c == QChar(0); };
    qsizetype b = 0;
    qsizetype e = path.size();
    while (b < e && strip(path[b]))
        ++b;
    while (e > b && strip(path[e - 1]))
        --e;
    return path.mid(b, e - b);
}

QString versionText(quint32 ms, quint32 ls)
{
    return QStringLiteral("%1.%2.%3.%4").arg(HiWordOf(ms)).arg(LoWordOf(ms)).arg(HiWordOf(ls)).arg(LoWordOf(ls));
}

QString flagsText(quint32 flags)
{
    // Each of the six low flag bits adds its word and a space, in bit order, so bits 0 and 2 give
    // "Debug Patched ". Higher bits are ignored, and no flags give an empty string.
    static const char* const kWords[] = {"Debug ", "PreRel ", "Patched ", "Private ", "Info ", "Special "};
    QString out;
    for (int bit = 0; bit < 6; ++bit) {
        if (flags & (1u << bit))
            out += QLatin1String(kWords[bit]);
    }
    return out;
}

// Only exact matches of the listed values are named; any other value reads "Unknown".
QString osText(quint32 os)
{
    switch (os) {
    case 0x00010001: return QStringLiteral("DOS-Win16");
    case 0x00010004: return QStringLiteral("DOS-Win32");
    case 0x00020002: return QStringLiteral("OS/2-16 PM-16");
    case 0x00030003: return QStringLiteral("OS/2-16 PM-32");
    case 0x00040004: return QStringLiteral("NT-Win32");
    default: return QStringLiteral("Unknown");
    }
}

// Value 6 and anything above 7 have no name.
QString typeText(quint32 type)
{
    switch (type) {
    case 1: return QStringLiteral("Application");
    case 2: return QStringLiteral("DLL");
    case 3: return QStringLiteral("Device Driver");
    case 4: return QStringLiteral("Font");
    case 5: return QStringLiteral("Virtual Device Driver");
    case 7: return QStringLiteral("Static-Link Library");
    default: return QStringLiteral("Unknown");
    }
}

QString subtypeText(quint32 type, quint32 subtype)
{
    static const char* const kDrivers[] = {"Unknown",     "Printer drv", "Keyboard drv", "Language drv",
                                           "Display drv", "Mouse drv",   "Network drv",  "System drv",
                                           "Installable", "Sound drv",   "Comm drv",     "Versioned Printer drv"};
    static const char* const kFonts[] = {"", "Raster Font", "Vector Font", "TrueType Font"};
    // Subtypes are named only for type 3 (0 to 11) and type 4 (1 to 3). Every other pair gives an
    // empty text, so neither array is indexed out of range.
    if (type == 3 && subtype <= 11)
        return QLatin1String(kDrivers[subtype]);
    if (type == 4 && subtype >= 1 && subtype <= 3)
        return QLatin1String(kFonts[subtype]);
    return QString();
}

// Reads little-endian UTF-16 units two bytes at a time. An odd last byte is dropped, and every
// pair, NUL included, becomes one character.
QString utf16Text(const QByteArray& bytes)
{
    QString out;
    for (qsizetype p = 0; p + 2 <= bytes.size(); p += 2)
        out += QChar(char16_t(quint8(bytes[p]) | quint8(bytes[p + 1]) << 8));
    return out;
}

QString QueryVersionString(const QByteArray& block, const QString& key, const QString& name)
{
    // Queries the path \StringFileInfo\<key>\<name>; a missing entry gives an empty string.
    const auto value = vr::query(block, QStringLiteral("\\StringFileInfo\\") + key + u'\\' + name);
    return value ? utf16Text(*value) : QString();
}

QString folderSetting(const char* key)
{
    return platform::GetSetting(SupportInfo::SettingsApplication(), QStringLiteral("System"), QLatin1String(key));
}

}  // namespace

// After the shift or the mask at most 16 bits are left, so both results fit a qint32 without a
// sign change.
qint32 HiWordOf(quint32 value) { return qint32(value >> 16); }
qint32 LoWordOf(quint32 value) { return qint32(value & 0xFFFFu); }

FileVersionRecord ReadFileVersionInfo(const QString& path)
{
    FileVersionRecord r;
    // An exact test: wildcard characters are part of the name, and an empty
    // path names no file.
    const QFileInfo info(path);
    // The summary shows the trimmed path, so " a.exe\n" reads "File a.exe not found!". The file
    // test itself uses the path untouched.
    if (path.isEmpty() || !info.isFile()) {
        r.VersionSummary = QStringLiteral("File ") + trimmedPath(path) + QStringLiteral(" not found!");
        return r;
    }
    QFile file(path);
    // A file that exists but cannot be opened, or has no version block or no fixed part, gives the
    // all-empty record, summary included.
    if (!file.open(QIODevice::ReadOnly))
        return r;
    const auto block = vr::versionBlockOfImage(file.readAll());
    if (!block)
        return r;
    const auto fixed = vr::fixedInfo(*block);
    if (!fixed)
        return r;
    r.FileVersion = versionText(fixed->fileVersionMS, fixed->fileVersionLS);
    r.ProductVersion = versionText(fixed->productVersionMS, fixed->productVersionLS);
    r.FlagsText = flagsText(fixed->fileFlags);
    r.OSText = osText(fixed->fileOS);
    r.TypeText = typeText(fixed->fileType);
    r.SubtypeText = subtypeText(fixed->fileType, fixed->fileSubtype);

    const auto translation = vr::query(*block, QStringLiteral("\\VarFileInfo\\Translation"));
    // Without a translation of at least four bytes, the strings, dates and summary stay empty,
    // while the fixed-part texts are already filled.
    if (!translation || translation->size() < 4)
        return r;
    // Only the first language/code-page pair is used; each half is a little-endian 16-bit value.
    const quint32 language = quint8((*translation)[0]) | quint8((*translation)[1]) << 8;
    const quint32 codePage = quint8((*translation)[2]) | quint8((*translation)[3]) << 8;
    // The language goes in the upper half and the code page in the lower, as eight upper-case hex
    // digits: 0x0012 and 0x0034 give "00120034".
    const QString key = QStringLiteral("%1").arg(language << 16 | codePage, 8, 16, QLatin1Char('0')).toUpper();
    // The two arrays pair up by index, so a field and its resource name must be added or moved
    // together, and the loop count of 11 must match both.
    QString* const fields[] = {
        &r.Comments,         &r.CompanyName, &r.FileDescription, &r.InternalName, &r.LegalCopyright, &r.LegalTrademarks,
        &r.OriginalFileName, &r.ProductName, &r.PrivateBuild,    &r.SpecialBuild, &r.Label};
    static const char* const kNames[] = {
        "Comments",         "CompanyName", "FileDescription", "InternalName", "LegalCopyright", "LegalTrademarks",
        "OriginalFileName", "ProductName", "PrivateBuild",    "SpecialBuild", "Label"};
    for (int i = 0; i < 11; ++i)
        *fields[i] = QueryVersionString(*block, key, QLatin1String(kNames[i]));
    // An unknown birth time leaves the field empty.
    r.DateCreated = info.birthTime();
    r.DateLastAccessed = info.lastRead();
    r.DateLastModified = info.lastModified();
    r.VersionSummary = r.FileVersion + QStringLiteral(" (type: ") + r.TypeText + u')';
    return r;
}

// platformId 0 returns a fixed text with no build, 1 and 2 pick a name by version, and any other
// id gives an empty string.
QString OSVersionTextOf(const OSVersionRecord& rec)
{
    QString name;
    if (rec.platformId == 0)
        return QStringLiteral("Win32s on Windows 3.1");
    if (rec.platformId == 1) {
        if (rec.minor == 0)
            name = QStringLiteral("Windows 95");
        else if (rec.minor == 10)
            name = QStringLiteral("Windows 98");
        else if (rec.minor == 90)
            name = QStringLiteral("Windows Me");
    } else if (rec.platformId == 2) {
        // Keyed on the minor version alone for 1 and 51, as the table has it.
        if (rec.minor == 0 && rec.major == 4)
            name = QStringLiteral("Windows NT 4.0");
        else if (rec.minor == 0 && rec.major == 5)
            name = QStringLiteral("Windows 2000");
        else if (rec.minor == 1)
            name = QStringLiteral("Windows XP / .NET Server");
        else if (rec.minor == 51)
            name = QStringLiteral("Windows NT 3.51");
    } else {
        return QString();
    }
    // Only the text before the first NUL is used. An unmatched version leaves the name empty, so
    // the line then starts with ", ".
    const QString csd = rec.csdVersion.section(QChar(0), 0, 0);
    return name + QStringLiteral(", ") + csd + QStringLiteral(", build ") + QString::number(rec.build);
}

QString GetOSVersionText()
{
    if (osProvider()) {
        // A provider that returns no record falls back to the QSysInfo line, just as an empty
        // provider does.
        if (const auto rec = osProvider()())
            return OSVersionTextOf(*rec);
    }
    return QSysInfo::prettyProductName() + QStringLiteral(", ") + QSysInfo::kernelType() + u' '
           + QSysInfo::kernelVersion();
}

void setOSVersionRecordProvider(std::function<std::optional<OSVersionRecord>()> provider)
{
    osProvider() = std::move(provider);
}

QString GetWindowsDir() { return folderSetting("WindowsDir"); }
QString GetSystemDir() { return folderSetting("SystemDir"); }

qint32 OpenWithShell(const QString& target, const ProcessStarter& starter)
{
    const QString opener = starter.findExecutable(QStringLiteral("xdg-open"));
    // 33 only says that the opener started, not that it handled the address. 2 means xdg-open was
    // not found or did not start.
    if (opener.isEmpty())
        return 2;
    return starter.start(opener, {target}, nullptr) ? 33 : 2;
}

}  // namespace VersionInfo
