/*
 * Builds the text lines of the trace file, the power log and the older log format; writing them to
 * disk is left to the caller. headerLines assembles the header in a fixed key order from
 * InstrumentSettings, using the table lookups below (sub-mode names, bandwidth tables, pick). Its
 * add helper drops empty texts, so a key without a listed value is simply left out. The bandwidth
 * rule may query the instrument and store an Auto index's answer back into the settings. dataLines
 * writes one line per point, and the date and time helpers give the files the locale texts that
 * datePart splits again.
 */
#include "frontpanel/TraceFileFormat.h"

#include "frontpanel/ControllerFormState.h"
#include "link/KVX3Variables.h"
#include "link/common/Numeric.h"
#include "platform/messagebox.h"
#include "platform/runtime/VbRuntime.h"

#include <QLocale>
#include <QRegularExpression>
#include <array>

namespace TraceFile {
namespace {

using S = ControllerFormState;

// The standard decimal text of vb::Str, used for most numeric header values; withoutBlanks strips
// the blanks it can carry (the header example's ' 3').
QString std_(double v) { return vb::Str(v); }

// The locale's long time without its time zone.
QString timePattern()
{
    // Example: a long time format 'HH:mm:ss t' loses ' t' and becomes 'HH:mm:ss'. Any run of t's
    // standing as a word is removed together with the blanks before it, and trimmed() drops what
    // is left at either end.
    QString pattern = QLocale().timeFormat(QLocale::LongFormat);
    static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b"));
    pattern.remove(zone);
    return pattern.trimmed();
}

// Takes the text by value, so the caller's string is unchanged; used where a number is joined to a
// unit, as in the cable length's 'm'.
QString withoutBlanks(QString text) { return text.remove(QLatin1Char(' ')); }

// Table A's and C's name of the mode's standard or sub-mode; "" when the
// mode has a sub-mode and its value is not listed.
QString subModeName(const InstrumentSettings& s, qint16 mode)
{
    // The four standard names serve channel power (codes 0 to 3) and occupied bandwidth (codes 1
    // to 3); OBW code 0 has its own user name. TDMA knows only 0 and TDMAStandardCode. Any other
    // code gives an empty name, which headerLines leaves out.
    static const std::array<const char*, 4> kStandards{"CHAN PWR USER", "3GPP WCDMA", "cdmaOne", "cdma2000 1x"};
    switch (mode) {
    case S::CHANNELPOWER:
        if (s.ChannelPowerStandard >= 0 && s.ChannelPowerStandard <= 3)
            return QString::fromLatin1(kStandards[s.ChannelPowerStandard]);
        return {};
    case S::OCCBANDWIDTH:
        if (s.OBWStandard == 0)
            return QStringLiteral("OBW USER");
        if (s.OBWStandard >= 1 && s.OBWStandard <= 3)
            return QString::fromLatin1(kStandards[s.OBWStandard]);
        return {};
    case S::TDMAPOWERMODE:
        if (s.TDMAStandard == 0)
            return QStringLiteral("TDMA PWR USER");
        if (s.TDMAStandard == InstrumentSettings::TDMAStandardCode)
            return QStringLiteral("GSM EDGE");
        return {};
    case S::DISTTOFAULTMEASURE: {
        static const std::array<const char*, 3> kDtf{"DTF", "DTF Reflection", "DTF Spectrum"};
        if (s.DTFMode >= 0 && s.DTFMode <= 2)
            return QString::fromLatin1(kDtf[s.DTFMode]);
        return {};
    }
    default: return {};
    }
}

// Four modes have fixed trace names; the others are named after their sub-mode, and with no
// sub-mode name the line is empty so that add drops it.
QString traceNameLine(const InstrumentSettings& s, qint16 mode)
{
    switch (mode) {
    case S::ANALYZER: return QStringLiteral("Trace Name;Analyzer");
    case S::TRACKINGGENERATOR: return QStringLiteral("Trace Name;Tracking Gen");
    case S::POWERSENSOR: return QStringLiteral("Trace Name;Power Sensor");
    case S::RECEIVER: return QStringLiteral("Trace Name;Receiver");
    default: {
        const QString name = subModeName(s, mode);
        return name.isEmpty() ? QString() : QStringLiteral("Trace Name;") + name;
    }
    }
}

QString measurementTypeLine(const InstrumentSettings& s, qint16 mode)
{
    const auto line = [](const char* type) -> QString {
        return QStringLiteral("Measurement Type;") + QLatin1String(type);
    };
    switch (mode) {
    case S::ANALYZER: return line("Analyzer");
    case S::TRACKINGGENERATOR: return line("Tracking Gen");
    case S::POWERSENSOR: return line("Power Sensor");
    // Channel power and occupied bandwidth get a type line only for a standard code 0 to 3, while
    // TDMA and fault location get theirs whatever the sub-mode.
    case S::CHANNELPOWER:
        return s.ChannelPowerStandard >= 0 && s.ChannelPowerStandard <= 3 ? line("Channel Power") : QString();
    case S::OCCBANDWIDTH: return s.OBWStandard >= 0 && s.OBWStandard <= 3 ? line("Occupied Bandwidth") : QString();
    case S::TDMAPOWERMODE: return line("TDMA Power");
    case S::DISTTOFAULTMEASURE: return line("Fault Location");
    case S::RECEIVER: return line("Receiver");
    default: return {};
    }
}

// Table D: the bandwidth in Hz of an index, compared exactly; 0 when none.
double bandwidthHz(double index, bool resolution)
{
    // Indexes are 1-based: resolution index 3 finds kRbw[2], 1000 Hz, and video index 1 finds 10
    // Hz. An index of 0, a fraction such as 2.5, or one past the table matches no i and gives 0.
    static const std::array<double, 10> kRbw{100, 300, 1000, 3000, 10000, 30000, 100000, 300000, 1000000, 200000};
    static const std::array<double, 12> kVbw{10,    30,    100,    300,    1000,    3000,
                                             10000, 30000, 100000, 300000, 1000000, 3000000};
    const qsizetype count = resolution ? qsizetype(kRbw.size()) : qsizetype(kVbw.size());
    for (qsizetype i = 0; i < count; ++i) {
        if (index == double(i + 1))
            return resolution ? kRbw[size_t(i)] : kVbw[size_t(i)];
    }
    return 0;
}

void appendBandwidthLine(QStringList& lines, double& index, bool resolution, const BandwidthQuery& q)
{
    const QString name = resolution ? QStringLiteral("Resolution") : QStringLiteral("Video");
    // Index 0 is the Auto setting. Without a connection the user is told to enter the value and no
    // line is written.
    if (index == 0) {
        if (!q.connected) {
            platform::showMessageBox(
                QStringLiteral("No value for the ") + name
                    + QStringLiteral(" Bandwidth was saved. Please enter it manually in the .csv file."),
                platform::MsgIcon::Information, platform::MsgButtons::OK);
            return;
        }
        // With a connection the RBW or VBW answer is parsed and stored through the reference into
        // the settings, replacing the Auto index; an unset get gives an empty answer.
        const QString answer = q.get ? q.get(resolution ? QStringLiteral("RBW") : QStringLiteral("VBW")) : QString();
        index = vb::Val(answer);
    }
    // A value that maps to no table entry, such as a failed query, leaves the line out instead of
    // writing 0.
    const double hz = bandwidthHz(index, resolution);
    if (hz != 0)
        lines.append(name + QStringLiteral(" Bandwidth;") + std_(hz));
}

// Matches code exactly against 0..N-1: pick(2.0, kTrigger) gives 'Ext Rise', while -1, 1.5 or N
// give an empty text, and the callers then skip the line.
template <size_t N>
QString pick(double code, const std::array<const char*, N>& texts)
{
    for (size_t i = 0; i < N; ++i) {
        if (code == double(i))
            return QString::fromLatin1(texts[i]);
    }
    return {};
}

}  // namespace

QString dateText(const QDateTime& when)
{
    QString pattern = QLocale().dateFormat(QLocale::ShortFormat);
    // Two-digit years would make a recording's dates ambiguous.
    static const QRegularExpression twoDigitYear(QStringLiteral("(?<!y)yy(?!y)"));
    // Example: 'dd.MM.yy' becomes 'dd.MM.yyyy'; the look-arounds keep an existing 'yyyy' from
    // matching inside itself and growing longer.
    pattern.replace(twoDigitYear, QStringLiteral("yyyy"));
    return when.date().toString(pattern);
}

QString timeText(const QDateTime& when) { return when.time().toString(timePattern()); }

// The single space joining the two parts is where datePart looks for the split.
QString dateTimeText(const QDateTime& when) { return dateText(when) + QLatin1Char(' ') + timeText(when); }

QString datePart(const QString& dateTimeText)
{
    // Dates may hold blanks themselves ('15 Dec 2026'), so the date ends
    // where the rest of the text reads as a time of day.
    const QStringList words = dateTimeText.split(QLatin1Char(' '));
    const QString pattern = timePattern();
    // Example '15 Dec 2026 10:15:02': k = 1 leaves 'Dec 2026 10:15:02' and k = 2 leaves '2026
    // 10:15:02', which do not parse; k = 3 leaves '10:15:02' and returns '15 Dec 2026'. Starting
    // at 1 keeps at least one word for the date, and the 'H:mm:ss' retry accepts that form even
    // when the locale's long time differs.
    for (qsizetype k = 1; k < words.size(); ++k) {
        const QString rest = words.mid(k).join(QLatin1Char(' '));
        if (QTime::fromString(rest, pattern).isValid() || QTime::fromString(rest, QStringLiteral("H:mm:ss")).isValid())
            return words.first(k).join(QLatin1Char(' '));
    }
    return dateTimeText;
}

QStringList headerLines(InstrumentSettings& s, qint16 mode, const QDateTime& now, const BandwidthQuery& bandwidth)
{
    QStringList lines;
    // All lines except the bandwidth lines and the closing empty line go through add. This is how
    // a mode without a name, a type or a listed code loses just that key.
    const auto add = [&lines](const QString& line) {
        if (!line.isEmpty())
            lines.append(line);
    };
    // Distance to fault has no frequency offset or trigger lines and lists a cable instead of a
    // transducer.
    const bool dtf = mode == S::DISTTOFAULTMEASURE;
    const QString subName = subModeName(s, mode);

    add(traceNameLine(s, mode));
    add(QStringLiteral("Date;") + dateText(now));
    add(QStringLiteral("Time;") + timeText(now));
    add(QStringLiteral("Instrument Model Number;") + vb::Str(s.InstrumentModelNumber));
    add(QStringLiteral("Instrument Serial Number;") + std_(s.InstrumentSerialNumber));
    add(measurementTypeLine(s, mode));
    add(s.DynamicRange == 0 ? QStringLiteral("Dynamic Range;Low Distortion")
                            : QStringLiteral("Dynamic Range;Low Noise"));
    if (!subName.isEmpty())
        add(QStringLiteral("Measurement;") + subName);
    add(QStringLiteral("Center Frequency;") + std_(s.CenterFrequency));
    add(s.Span == 0 ? QStringLiteral("Span;ZERO SPAN") : QStringLiteral("Span;") + std_(s.Span));
    if (!dtf)
        add(QStringLiteral("Frequency Offset;") + std_(s.FrequencyOffset));
    add(QStringLiteral("Sweeptime;") + std_(s.SweepTime));
    if (!dtf) {
        static const std::array<const char*, 4> kTrigger{"Free Run", "Video", "Ext Rise", "Ext Fall"};
        const QString trigger = pick(s.TriggerSource, kTrigger);
        if (!trigger.isEmpty())
            add(QStringLiteral("Trigger Mode;") + trigger);
        add(QStringLiteral("Trigger Delay;") + std_(s.TriggerDelay));
        add(QStringLiteral("Trigger Level;") + std_(s.TriggerLevel));
    }
    // The indexes are passed by reference, so an Auto index receives the instrument's answer.
    // Resolution comes before video, so without a connection two message boxes appear in that
    // order.
    appendBandwidthLine(lines, s.RBWIndex, true, bandwidth);
    appendBandwidthLine(lines, s.VBWIndex, false, bandwidth);
    // The position in this list is the level-unit code. The reader maps a 'Reference Unit' value
    // back to its index in the same order, where 6 (V) and 7 (W) select its volt and watt
    // conversions.
    static const std::array<const char*, 8> kUnits{"dBm", "dBmV", "dBuV", "dBuV/m", "dBuA/m", "dB", "V", "W"};
    const QString unit = pick(s.LevelUnit, kUnits);
    if (!unit.isEmpty())
        add(QStringLiteral("Reference Unit;") + unit);
    // Index 4 is the linear range. The reader turns any range value containing 'lin' into 4 and
    // counts a range it cannot use as 10 dB per division.
    static const std::array<const char*, 9> kRanges{"10 dB/div", "5 dB/div", "2 dB/div", "1 dB/div", "lin 0 - 100%",
                                                    "TODO",      "TODO",     "TODO",     "TODO"};
    const QString range = pick(s.RangeIndex, kRanges);
    if (!range.isEmpty())
        add(QStringLiteral("Reference Range;") + range);
    add(QStringLiteral("Reference Level;") + std_(s.ReferenceLevel));
    add(QStringLiteral("Reference Offset;") + std_(s.ReferenceLevelOffset));
    add(QStringLiteral("Input Value (Ohm);50"));
    static const std::array<const char*, 5> kModes{"Clear / Write", "Average", "Min Hold", "Max Hold", "View"};
    const QString traceMode = pick(s.TraceMode, kModes);
    if (!traceMode.isEmpty())
        add(QStringLiteral("Trace Mode;") + traceMode);
    static const std::array<const char*, 5> kDetectors{"Auto Peak (Auto)", "Min Peak", "Max Peak", "Sample", "RMS"};
    const QString detector = pick(s.TraceDetector, kDetectors);
    if (!detector.isEmpty())
        add(QStringLiteral("Trace Detector;") + detector);
    add(QStringLiteral("RF Attenuator Setting;0"));
    if (mode == S::CHANNELPOWER)
        add(QStringLiteral("Channel Bandwidth;") + std_(s.ChannelPowerBandwidth));
    else if (mode == S::OCCBANDWIDTH)
        add(QStringLiteral("Channel Bandwidth;") + std_(s.OBWChannelBandwidth));
    else if (mode == S::TDMAPOWERMODE)
        add(QStringLiteral("TDMA Time;") + std_(s.TDMAMeasTime));
    if (dtf) {
        add(QStringLiteral("Cable;<none>"));
        add(QStringLiteral("Cable Length;") + withoutBlanks(std_(s.CableLength)) + QStringLiteral(" m"));
    } else {
        add(QStringLiteral("Transducer;- - -"));
        add(QStringLiteral("Transducer (dB);- - -"));
        add(QStringLiteral("Transducer Offset;0"));
    }
    add(QStringLiteral("Trace Unit Offset;2147483647"));
    // The reader's dataStart searches for this key. The data start three tokens after it (past its
    // value and the empty line), or after a Measured Value line placed before that empty line.
    add(QStringLiteral("Trace Write Pointer;301"));
    // Start and stop positions are written only for the three modes that also carry a measured
    // value.
    if (mode == S::CHANNELPOWER) {
        add(QStringLiteral("Start Position;25"));
        add(QStringLiteral("Stop Position;275"));
    } else if (mode == S::OCCBANDWIDTH || mode == S::TDMAPOWERMODE) {
        add(QStringLiteral("Start Position;1"));
        add(QStringLiteral("Stop Position;299"));
    }
    // Example: an OBW result of 12.5 gives 'Measured Value;12.5 Hz', with any blank removed from
    // the number text first.
    const auto measured = [&add](double value, const QString& unitText) {
        add(QStringLiteral("Measured Value;") + withoutBlanks(std_(value)) + QLatin1Char(' ') + unitText);
    };
    if (mode == S::CHANNELPOWER)
        measured(s.ChannelPowerResult,
                 KVX3Variables::GetChannelPowerUnitText(s.ChannelPowerUnit, QStringLiteral("CHNPWR")));
    else if (mode == S::OCCBANDWIDTH)
        measured(s.OBWSavedResult, QStringLiteral("Hz"));
    else if (mode == S::TDMAPOWERMODE)
        measured(s.TDMAPowerResult, QStringLiteral("dBm"));
    // Appended directly because add would drop it. The reader finds the header's end by this empty
    // line, which becomes a token holding only its line end.
    lines.append(QString());
    return lines;
}

// '#.000' keeps three decimals: 150 gives '150.000', as in the data-line example.
QString xText(double x) { return vb::Format(x, QStringLiteral("#.000")); }

QString levelText(double level)
{
    return Numeric::FormatValueWithUnit(vb::Str(level), QString(), QString(), false, false, 0);
}

QStringList dataLines(const TraceForFile& trace, quint8 detector, double sweepTime)
{
    QStringList lines;
    const QList<double>& v = trace.valuesRounded;
    // Auto peak is recognised by the first detector code; its list holds two levels per point.
    const bool autoPeak = detector == quint8(InstrumentSettings::DetectorCodes[0]);
    double x = trace.start;
    for (qsizetype i = 0; i < v.size(); ++i) {
        // The first point sits at trace.start and each later point one step further. Example:
        // start 100e6, stop 130e6 and pointCount 300 give steps of 100000 Hz; in zero span a sweep
        // time of 0.3 s gives 0.001 s steps.
        if (i > 0) {
            const double step =
                trace.span == 0 ? sweepTime / trace.pointCount : (trace.stop - trace.start) / trace.pointCount;
            x += step;
        }
        // Other detectors write one level per line, ending in '; ', which gives the reader a blank
        // token after each level.
        if (!autoPeak) {
            lines.append(xText(x) + QLatin1Char(';') + levelText(v.at(i)) + QStringLiteral("; "));
            continue;
        }
        // The detector and the array can disagree (a trace read before a
        // detector change): write whole pairs only.
        if (2 * i > 600 || 2 * i + 1 >= v.size())
            break;
        // Point i takes levels 2i and 2i+1. The check above ends the lines at 301 points (2i up to
        // 600) or at the last whole pair, so 602 values give 301 lines and 601 values give 300.
        lines.append(xText(x) + QLatin1Char(';') + levelText(v.at(2 * i)) + QLatin1Char(';')
                     + levelText(v.at(2 * i + 1)));
    }
    return lines;
}

QStringList powerLogLines(const QDateTime& now, const QString& powerText, bool withReflection, const QString& reflText)
{
    // The power text follows the date-time after ': '. With the reflection, a second line puts the
    // reflection text after 'VSWR:' and 26 blanks.
    QStringList lines{QStringLiteral("Power at: ") + dateTimeText(now) + QStringLiteral(": ") + powerText};
    if (withReflection)
        lines.append(QStringLiteral("VSWR:") + QString(26, QLatin1Char(' ')) + reflText);
    return lines;
}

QStringList olderBlockHeaderLines(double span, quint8 detector, double rangeIndex, const QDateTime& now)
{
    const bool autoPeak = detector == quint8(InstrumentSettings::DetectorCodes[0]);
    // Range codes from 4 upward count as linear; 4 is the code of 'lin 0 - 100%' in the header's
    // table.
    const bool lin = rangeIndex >= 4;
    QString suffix;
    if (!autoPeak)
        suffix = lin ? QStringLiteral("(LIN) at;") : QStringLiteral(" at;");
    else
        suffix = lin ? QStringLiteral("(LIN/MinMax) at;") : QStringLiteral("(MinMax) at;");
    // Example: zero span, auto peak and a linear range give 'Data(ZeroSpan)(LIN/MinMax) at;'
    // followed by the date-time and ';'. readOlderLog sets its flags from these words.
    const QString title = span == 0 ? QStringLiteral("Data(ZeroSpan)") : QStringLiteral("Data");
    return {title + suffix + dateTimeText(now) + QLatin1Char(';'), QString(30, QLatin1Char('_')), QStringLiteral(" ")};
}

QStringList olderFooterLines(const QDateTime& now)
{
    // The footer repeats the date-time and closes with 43 underscores and a one-blank line.
    return {QStringLiteral(" ........END OF LOG FOR ") + dateTimeText(now), QString(43, QLatin1Char('_')),
            QStringLiteral(" ")};
}

// Only exactly 1 prints as dashes; any other value, 0 included, goes through vb::Str.
QString FormatValueOrDashes(double value) { return value == 1 ? QStringLiteral("- - -") : vb::Str(value); }

bool isNoHeaderCommandLine(const QString& commandLineUpper)
{
    // The whole trimmed line must be NOHEADER, so 'NOHEADER X' gives false; the caller passes the
    // text upper-cased.
    return vb::Trim(commandLineUpper) == QLatin1String("NOHEADER");
}

}  // namespace TraceFile
