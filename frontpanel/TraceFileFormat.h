#pragma once
// The lines of the trace file (the trace viewer's ";"-separated format), the
// power log and the older log format, as text lines without their line ends.
// Writing them to disk (CR LF, Windows-1252) is the caller's part.
//
// Header example (analyzer, de_DE):
//     Trace Name;Analyzer
//     Date;14.12.2026
//     Instrument Model Number; 3
//     ...
//     Trace Write Pointer;301
//     (empty line)
// then one data line per point: '150.000;-45.123; ' ("#.000" x text, the
// level in the general number form), or for the auto-peak detector
// '150.000;-45.123;-47.5' (two levels per x).
//
// Frequencies in Hz, times in s, levels in the record's unit. The date and
// time texts follow QLocale(). GUI thread only (the bandwidth rule may query
// the instrument and show message boxes).
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

struct InstrumentSettings;

namespace TraceFile {

// What the trace writer takes of the last trace read: the levels divided
// by the trace divisor and rounded (602 values as pairs for auto peak), the
// x of the first and last point, the span (0 in zero span) and the number
// of steps between first and last point (300 for an instrument trace).
struct TraceForFile {
    QList<double> valuesRounded;
    double start = 0;
    double stop = 0;
    double span = 0;
    double pointCount = 300;
};

// The queries of the header's bandwidth rule: whether the instrument is
// connected and a GET exchange that returns the answer text ("" on failure).
struct BandwidthQuery {
    bool connected = false;
    std::function<QString(const QString& keyword)> get;
};

// The date, time and date-time texts of the files: the locale's short date
// with a four-digit year and its long time without the time zone
// ('14.12.2026', '10:15:02'; en_US '12/14/2026', '10:15:02 AM').
QString dateText(const QDateTime& when);
QString timeText(const QDateTime& when);
QString dateTimeText(const QDateTime& when);
// The date of a date-time text, whole: everything before its time of day,
// in the locale's long time or as '10:15:02' ('15 Dec 2026 10:15:02' gives
// '15 Dec 2026', '1/5/2026 10:15:02 AM' gives '1/5/2026'). A text without
// a time of day is returned as it is.
QString datePart(const QString& dateTimeText);

// Header lines 1 to 32, the empty line included. `settings` receives an
// Auto bandwidth index read from the instrument.
QStringList headerLines(InstrumentSettings& settings, qint16 instrumentMode, const QDateTime& now,
                        const BandwidthQuery& bandwidth);

// The data lines of one trace; none for an empty trace. The auto-peak layout
// stops at the last complete pair.
QStringList dataLines(const TraceForFile& trace, quint8 detector, double sweepTime);

// The x text ("#.000") and the level text of a data line.
QString xText(double x);
QString levelText(double level);

// One power-log entry: "Power at: ..." and, with the reflection, "VSWR: ...".
QStringList powerLogLines(const QDateTime& now, const QString& powerText, bool withReflection, const QString& reflText);

// The older format's block header and footer (three lines each).
QStringList olderBlockHeaderLines(double span, quint8 detector, double rangeIndex, const QDateTime& now);
QStringList olderFooterLines(const QDateTime& now);
// "- - -" for 1, else the standard decimal text.
QString FormatValueOrDashes(double value);

// Whether the command line (words as given, upper-cased) asks for no header.
bool isNoHeaderCommandLine(const QString& commandLineUpper);

}  // namespace TraceFile
