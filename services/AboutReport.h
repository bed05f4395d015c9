#pragma once
// The rows of the about dialog's system and driver boxes, collected from the
// registry, the Windows folders and the version resources of the files in
// them, and their lines of the plain support text. Lines end in CR LF. GUI
// thread only.
#include <QList>
#include <QString>

namespace AboutReport {

struct InfoRow {
    enum Kind { Row, Header, Blank };
    Kind kind = Row;
    QString label;
    QString value;
};

// A folder of the Windows tree: a base from the registry or the settings and
// a fixed part below it ("bin", "IVI/Bin"). With an empty base the folder is
// unknown: nothing is looked up there, and its text is still composed
// ("/bin/"). Fixed names below the base match without regard to case.
struct Place {
    QString base;
    QString relative;

    bool known() const { return !base.isEmpty(); }
    // The folder as shown, ending in "/".
    QString text() const;
    // The existing folder, or empty.
    QString folder() const;
    // The existing file at name (a relative path) below the folder, or empty.
    QString find(const QString& name) const;
};

struct Places {
    Place system;
    Place vxi;
    Place ivi;
    Place windows;
    QString internetExplorer;  // full path, as the registry gives it
};

Places ReadPlaces();

// Installed date to the secondary rows of the system box (after the
// operating system).
QList<InfoRow> SystemRows(const Places& places, bool admin);
// The VXI plug&play, IVI and USB driver lists; a list without files adds
// nothing.
QList<InfoRow> DriverRows(const Places& places);

// The row's line of the support text, CR LF included.
QString SupportLine(const InfoRow& row);
// A row's label padded to 22 columns, then the value, CR LF.
QString SupportRow(const QString& label, const QString& value);

// The install date as the support text shows it (seconds since 1970, no
// time-zone conversion).
QString InstallDateText(qint64 secondsSince1970);

}  // namespace AboutReport
