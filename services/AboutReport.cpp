/*
 * Builds the rows of the about dialog's system and driver boxes and their support-text lines.
 * ReadPlaces takes folder bases from the registry and the system and Windows folders into a Places
 * record. SystemRows and DriverRows look up files below those places, matching path parts without
 * regard to case, and read their version resources into lists of Header, Row and Blank rows.
 * SupportLine renders each row as one CR LF line with the label padded to 22 columns. A missing
 * folder or file shows as a "not found" or "NOT INSTALLED" text, or leaves its row or section out.
 */
#include "services/AboutReport.h"

#include "link/common/StringOp.h"
#include "platform/registrystore.h"
#include "platform/runtime/VbRuntime.h"
#include "services/RegAccess.h"
#include "services/VersionInfo.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace AboutReport {
namespace {

using platform::registry::HKEY_CURRENT_USER;
using platform::registry::HKEY_LOCAL_MACHINE;
using VersionInfo::FileVersionRecord;

const QString kCrLf = QStringLiteral("\r\n");

QString pad(const QString& text, int width) { return StringOp::PadString(text, width, 0, QStringLiteral(" ")); }

// A value that does not convert to text gives an empty string, which callers treat as "unknown".
QString regText(quint32 root, const QString& key, const QString& name)
{
    return RegAccess::RegReadValue(root, key, name).toString();
}

// Each component of relative, below an existing folder, matched exactly or
// else without regard to case (the Windows tree keeps no case).
QString resolveNoCase(const QString& base, const QString& relative)
{
    QString path = base;
    if (!QFileInfo(path).isDir())
        return QString();
    // Only "/" separates parts. SkipEmptyParts makes doubled or trailing slashes harmless.
    const QStringList parts = relative.split(u'/', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const QDir dir(path);
        if (QFileInfo::exists(dir.filePath(part))) {
            path = dir.filePath(part);
            continue;
        }
        // Hidden entries are listed so they can match too. Sorting by name makes the first
        // case-insensitive match the same on every call when several names differ only in case.
        const QStringList entries = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
        QString match;
        for (const QString& e : entries) {
            if (e.compare(part, Qt::CaseInsensitive) == 0) {
                match = e;
                break;
            }
        }
        if (match.isEmpty())
            return QString();
        path = dir.filePath(match);
    }
    return path;
}

// A missing file yields a record whose only filled field is the summary. For example, base "/sys"
// and name "msi.dll" give "File /sys/msi.dll not found!".
FileVersionRecord versionOf(const Place& place, const QString& name)
{
    const QString found = place.find(name);
    if (found.isEmpty()) {
        FileVersionRecord missing;
        missing.VersionSummary = QStringLiteral("File ") + place.text() + name + QStringLiteral(" not found!");
        return missing;
    }
    return VersionInfo::ReadFileVersionInfo(found);
}

// An empty company name still shows as "()".
QString companyText(const FileVersionRecord& r) { return u'(' + r.CompanyName + u')'; }

void row(QList<InfoRow>& rows, const QString& label, const QString& value)
{
    rows.append({InfoRow::Row, label, value});
}
void header(QList<InfoRow>& rows, const QString& label) { rows.append({InfoRow::Header, label, QString()}); }
void blank(QList<InfoRow>& rows) { rows.append({InfoRow::Blank, QString(), QString()}); }

// An empty folder returns nothing; QDir("") would otherwise list the current folder.
QStringList filesLike(const QString& folder, const QString& pattern)
{
    if (folder.isEmpty())
        return {};
    return QDir(folder).entryList({pattern}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

// An unknown place or a folder without matching files adds nothing, not even the header. The label
// is the OriginalFileName from the version resource, padded and cut to 20 columns, not the name on
// disk.
void dllList(QList<InfoRow>& rows, const Place& place, const QString& title)
{
    if (!place.known())
        return;
    const QString folder = place.folder();
    const QStringList files = filesLike(folder, QStringLiteral("vd*.dll"));
    if (files.isEmpty())
        return;
    header(rows, title);
    row(rows, QStringLiteral("(PATH)"), place.text());
    for (const QString& file : files) {
        const FileVersionRecord r = VersionInfo::ReadFileVersionInfo(QDir(folder).filePath(file));
        row(rows, pad(r.OriginalFileName, 20).left(20), r.FileVersion);
    }
    blank(rows);
}

// For each matching INF file the driver is the same base name with ".SYS" under SYSTEM32/Drivers.
// For example, "vdusb.inf" gives the label "vdusb" and looks for "VDUSB.SYS", which resolveNoCase
// also finds as "vdusb.sys". An INF without a driver file gets no row, but the header stays once
// any INF exists.
void usbList(QList<InfoRow>& rows, const Place& windows)
{
    if (!windows.known())
        return;
    const QStringList infs = filesLike(resolveNoCase(windows.base, QStringLiteral("INF")), QStringLiteral("vd*.inf"));
    if (infs.isEmpty())
        return;
    header(rows, QStringLiteral("Installed V&D USB drivers"));
    row(rows, QStringLiteral("(PATH)"), windows.text());
    for (const QString& inf : infs) {
        QString label = inf;
        label.replace(QStringLiteral(".inf"), QString());
        const QString driver = inf.toUpper().replace(QStringLiteral(".INF"), QStringLiteral(".SYS"));
        const QString path = resolveNoCase(windows.base, QStringLiteral("SYSTEM32/Drivers/") + driver);
        if (path.isEmpty())
            continue;
        row(rows, pad(label, 20).left(20), VersionInfo::ReadFileVersionInfo(path).FileVersion);
    }
    blank(rows);
}

}  // namespace

// Base "C:/VXI" with relative "bin" gives "C:/VXI/bin/". A base already ending in "/" gets no
// second slash.
QString Place::text() const
{
    QString t = base.endsWith(u'/') ? base : base + u'/';
    if (!relative.isEmpty())
        t += relative + u'/';
    return t;
}

QString Place::folder() const { return known() ? resolveNoCase(base, relative) : QString(); }

// The path must be a file; a folder of that name counts as not found. The name may itself hold
// "/"-separated parts.
QString Place::find(const QString& name) const
{
    if (!known())
        return QString();
    const QString path = resolveNoCase(base, relative.isEmpty() ? name : relative + u'/' + name);
    return QFileInfo(path).isFile() ? path : QString();
}

// The framework path falls back to a second value name only when the first gives nothing. The
// browser path is the default value of its App Paths key, read with an empty value name.
Places ReadPlaces()
{
    const QString vxiKey = QStringLiteral("SOFTWARE\\VXIPNP_Alliance\\VXIPNP\\CurrentVersion");
    QString framework = regText(HKEY_LOCAL_MACHINE, vxiKey, QStringLiteral("FRAMEWORK_PATH"));
    if (framework.isEmpty())
        framework = regText(HKEY_LOCAL_MACHINE, vxiKey, QStringLiteral("FrameworkPath"));
    Places p;
    p.system = {VersionInfo::GetSystemDir(), QString()};
    p.vxi = {framework, QStringLiteral("bin")};
    p.ivi = {regText(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion"),
                     QStringLiteral("ProgramFilesDir")),
             QStringLiteral("IVI/Bin")};
    p.windows = {VersionInfo::GetWindowsDir(), QString()};
    p.internetExplorer =
        regText(HKEY_LOCAL_MACHINE,
                QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\IEXPLORE.EXE"), QString());
    return p;
}

// Seconds 0 give "01.01.1970 00:00:00". A missing registry value converts to 0, so it shows this
// date.
QString InstallDateText(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

QList<InfoRow> SystemRows(const Places& places, bool admin)
{
    QList<InfoRow> rows;
    const QVariant installed =
        RegAccess::RegReadValue(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion"),
                                QStringLiteral("InstallDate"));
    // A DWORD holds the seconds unsigned; a date after 2038 must not go negative.
    const qint64 seconds =
        installed.typeId() == QMetaType::Int ? qint64(quint32(installed.toInt())) : installed.toLongLong();
    row(rows, QStringLiteral("Installed"), InstallDateText(seconds));
    row(rows, QStringLiteral("Admin rights"), admin ? QStringLiteral("YES") : QStringLiteral("NO"));
    blank(rows);

    // These values come from the current user's settings. A missing one shows as a row with an
    // empty value.
    const QString intl = QStringLiteral("Control Panel\\International");
    header(rows, QStringLiteral("Language settings"));
    row(rows, QStringLiteral("Country"), regText(HKEY_CURRENT_USER, intl, QStringLiteral("sCountry")));
    row(rows, QStringLiteral("Language"), regText(HKEY_CURRENT_USER, intl, QStringLiteral("sLanguage")));
    row(rows, QStringLiteral("Local ID"), regText(HKEY_CURRENT_USER, intl, QStringLiteral("Locale")));
    blank(rows);

    const Place& sys = places.system;
    header(rows, QStringLiteral("DLL and EXE versions"));
    // No Linux library carries a version resource: the toolkit names its own.
    row(rows, QStringLiteral("Qt runtime"), QString::fromLatin1(qVersion()));
    row(rows, QStringLiteral("CVI runtime"), versionOf(sys, QStringLiteral("cvirte.dll")).VersionSummary);
    row(rows, QStringLiteral("MSI service"), versionOf(sys, QStringLiteral("msi.dll")).VersionSummary);
    row(rows, QStringLiteral("Internet Explorer"),
        VersionInfo::ReadFileVersionInfo(places.internetExplorer).VersionSummary);
    blank(rows);

    header(rows, QStringLiteral("NI ActiveX versions"));
    row(rows, QStringLiteral("NI Analysis"), versionOf(sys, QStringLiteral("cwanalysis.ocx")).VersionSummary);
    row(rows, QStringLiteral("NI UI"), versionOf(sys, QStringLiteral("cwui.ocx")).VersionSummary);
    row(rows, QStringLiteral("NI 3D graph"), versionOf(sys, QStringLiteral("cw3dgrph.ocx")).VersionSummary);
    blank(rows);

    header(rows, QStringLiteral("Remote Control"));
    // The second driver file is tried only when the first is absent. Either way two rows are
    // added, the second empty when nothing is found, so the block keeps its height.
    QString ieee = sys.find(QStringLiteral("GPIB-32.dll"));
    if (ieee.isEmpty())
        ieee = sys.find(QStringLiteral("sicl32.dll"));
    if (!ieee.isEmpty()) {
        const FileVersionRecord r = VersionInfo::ReadFileVersionInfo(ieee);
        row(rows, QStringLiteral("IEEE driver"), r.ProductVersion);
        row(rows, QString(), companyText(r));
    } else {
        row(rows, QStringLiteral("IEEE driver"), QStringLiteral("IEEE BUS IS NOT INSTALLED"));
        row(rows, QString(), QString());
    }
    // The lookup comes before versionOf so that this row shows its own message instead of the "not
    // found" text.
    if (!sys.find(QStringLiteral("visa32.dll")).isEmpty()) {
        const FileVersionRecord r = versionOf(sys, QStringLiteral("visa32.dll"));
        row(rows, QStringLiteral("VISA"), r.VersionSummary);
        row(rows, QString(), companyText(r));
    } else {
        row(rows, QStringLiteral("VISA"), QStringLiteral("VISA IS NOT INSTALLED"));
        row(rows, QString(), QString());
    }
    // This file is optional. It adds no row when absent or when its summary is empty.
    if (!sys.find(QStringLiteral("agvisa32.dll")).isEmpty()) {
        const FileVersionRecord r = versionOf(sys, QStringLiteral("agvisa32.dll"));
        if (!r.VersionSummary.isEmpty()) {
            row(rows, QStringLiteral("Secondary VISA"), r.VersionSummary);
            row(rows, QString(), companyText(r));
        }
    }
    const bool qlnk = !places.vxi.find(QStringLiteral("VdViQlnk.dll")).isEmpty();
    row(rows, QStringLiteral("QLNK"),
        qlnk ? versionOf(places.vxi, QStringLiteral("VdViQlnk.dll")).VersionSummary
             : QStringLiteral("QLNK NOT INSTALLED"));
    blank(rows);

    header(rows, QStringLiteral("VD USB Drivers"));
    // The lookup comes first, so a missing file shows the given message instead of versionOf's
    // "not found" text.
    const auto usbRow = [&](const QString& label, const QString& file, const QString& missing) {
        const bool found = !sys.find(file).isEmpty();
        row(rows, label, found ? versionOf(sys, file).VersionSummary : missing);
    };
    usbRow(QStringLiteral("VT Control"), QStringLiteral("vtcontrol.dll"),
           QStringLiteral("V&D Vantric USB NOT INSTALLED"));
    usbRow(QStringLiteral("PWX Control2"), QStringLiteral("pwxcontrol2.dll"),
           QStringLiteral("V&D PWX USB NOT INSTALLED"));
    // Like the secondary VISA entry, this row appears only when the file exists and has a summary.
    if (!sys.find(QStringLiteral("pwxcontrol.dll")).isEmpty()) {
        const QString summary = versionOf(sys, QStringLiteral("pwxcontrol.dll")).VersionSummary;
        if (!summary.isEmpty())
            row(rows, QStringLiteral("PWX Control"), summary);
    }
    blank(rows);
    return rows;
}

// Sections come in the order VXI, IVI, USB. Each one may be left out, so the list can be empty.
QList<InfoRow> DriverRows(const Places& places)
{
    QList<InfoRow> rows;
    dllList(rows, places.vxi, QStringLiteral("Installed V&D VXI PnP drivers"));
    dllList(rows, places.ivi, QStringLiteral("Installed V&D IVI drivers"));
    usbList(rows, places.windows);
    return rows;
}

QString SupportRow(const QString& label, const QString& value) { return pad(label, 22) + value + kCrLf; }

// Header rows are trimmed, upper-cased and framed, so "Language settings" becomes "***LANGUAGE
// SETTINGS***". A blank row is 22 blanks before its CR LF, not an empty line.
QString SupportLine(const InfoRow& r)
{
    switch (r.kind) {
    case InfoRow::Header:
        return QStringLiteral("***") + vb::Trim(pad(r.label, 22) + r.value).toUpper() + QStringLiteral("***") + kCrLf;
    case InfoRow::Blank: return QString(22, u' ') + kCrLf;
    case InfoRow::Row: break;
    }
    return SupportRow(r.label, r.value);
}

}  // namespace AboutReport
