#pragma once
// Reading the trace file and the older log format back: the loaders' tokens
// (every ";" and line end a CR, split at CR with empty tokens kept, so a
// line's first token carries its LF: '\nReference Unit'), the header keys,
// the start of each trace's data, the points of one trace and the level
// conversions for the display. No window, no instrument. Levels in the
// file's unit; the range as read from a file is dB per division (10, 5, 2,
// 1) or 4 for the linear range. Stateless.
#include <QList>
#include <QString>
#include <QStringList>

namespace TraceFileReader {

// The file's text as the loaders take it: line ends made CR LF (files with
// LF or CR ends read alike), then ";" turned into CR.
QString loaderText(const QString& fileText);
// The tokens of a loader text (split at CR, empty tokens kept).
QStringList tokens(const QString& loaderText);

// The record fields that a file's header sets, read while it plays.
struct LevelSettings {
    double referenceLevel = 0;
    double rangeIndex = 10;  // dB per division, or 4 (linear)
    double levelUnit = 0;
};

// Reads the keys "Reference Level", "Reference Range" and "Reference Unit"
// into `settings`; a key that is missing leaves its field alone, except the
// range: without a range key the record's range code `recordRangeCode` is
// converted to dB per division, and any unusable range counts as 10.
void readHeaderKeys(const QStringList& tokens, double recordRangeCode, LevelSettings& settings);

// The token where the data of the next trace begin, searched from `from`:
// three after "Trace Write Pointer", or after a "Measured Value" that comes
// before that block's empty line. -1 when there is no such key.
qsizetype dataStart(const QStringList& tokens, qsizetype from);

// The waterfall row label of a played file: the value after the first
// token containing "Time" (the header's time), a blank and the whole date
// of `fileDateText` (the file's date and time as the program writes them);
// empty without such a token.
QString rowLabel(const QStringList& tokens, const QString& fileDateText);

// Range code to dB per division (toCode 0) or back (any other toCode).
int ConvertRangeCode(int value, int toCode);

// A file's level as the graph shows it: clipped at the reference, in dBm for
// V and W files on a dB range, in percent of the reference on the linear
// range, raised to the graph bottom on a dB range.
double ConvertLevelForDisplay(double level, const LevelSettings& settings);

// One trace read from `start`: x values (at most 301) and levels (301, or
// 602 for auto peak) written from index 0 on. `next` is -1 when the text is
// used up, else the token after the trace. ok is false when the tokens end
// inside the trace or a level does not convert to a finite number.
struct ParsedTrace {
    qsizetype next = -1;
    bool ok = false;
};
ParsedTrace ParseTracePoints(const QStringList& tokens, bool autoPeak, qsizetype start, const LevelSettings& settings,
                             QList<double>& xValues, QList<double>& levels);

// The older log format's points: three leading and four trailing tokens
// skipped, Val numbers, no conversion. ok is false when no point was read.
struct OlderLog {
    bool minMax = false;
    bool lin = false;
    bool zeroSpan = false;
    QList<double> x;
    QList<double> levels;
    bool ok = false;
};
OlderLog readOlderLog(const QString& loaderText);

// Val of the text after every "," became ".".
double GetNumeric(const QString& text);

}  // namespace TraceFileReader
