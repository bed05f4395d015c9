/*
 * Turns a trace file or older log back into numbers for playback. loaderText and tokens build the
 * token list the other functions take. readHeaderKeys fills a LevelSettings from it, and dataStart
 * finds where a trace's points begin. ParseTracePoints then reads one trace, passing each level
 * through ConvertLevelForDisplay with those settings, and returns in next the token after the
 * trace. readOlderLog handles the older format by itself, without level conversion.
 */
#include "frontpanel/TraceFileReader.h"

#include "frontpanel/TraceFileFormat.h"
#include "link/KVXBasLevels.h"
#include "link/common/StringOp.h"
#include "platform/runtime/VbRuntime.h"

#include <cmath>

namespace TraceFileReader {
namespace {

// Matches by substring, from `from` (a negative value counts as 0) up to but not including `end`.
qsizetype findToken(const QStringList& t, const QString& key, qsizetype from, qsizetype end)
{
    for (qsizetype i = qMax<qsizetype>(from, 0); i < end; ++i) {
        if (t.at(i).contains(key))
            return i;
    }
    return -1;
}

bool usableRange(double r) { return r == 10 || r == 5 || r == 2 || r == 1 || r == 4; }

// The graph bottom of a dB range: ten divisions below the reference (the
// reference in dBm for V and W files).
double clipAtGraphBottom(double value, const LevelSettings& s)
{
    // For V and W files the reference is turned into dBm, V for 50 ohms: 1 V gives 0 - 16.99 + 30
    // = 13.01 dBm, and 1 W gives 30 dBm.
    double top = s.referenceLevel;
    if (s.levelUnit == 6)
        top = 20 * KVXBas::Log10(top) - 10 * std::log10(50.0) + 30;
    else if (s.levelUnit == 7)
        top = 10 * KVXBas::Log10(top) + 30;
    const double bottom = top - 10 * s.rangeIndex;
    return value < bottom ? bottom : value;
}

}  // namespace

QString loaderText(const QString& fileText)
{
    QString text = fileText;
    // CR LF goes to LF first so that the LF to CR LF step does not double it. Example: 'a;b\n'
    // becomes 'a\rb\r\n' and splits into 'a', 'b', '\n'.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    text.replace(QLatin1Char(';'), QLatin1Char('\r'));
    return text;
}

QStringList tokens(const QString& loaderText) { return loaderText.split(QLatin1Char('\r')); }

void readHeaderKeys(const QStringList& t, double recordRangeCode, LevelSettings& s)
{
    const qsizetype last = t.size() - 1;
    // The value is the next token; a key that is the last token has none.
    for (qsizetype i = 0; i < last; ++i) {
        if (t.at(i).contains(QLatin1String("Reference Level")) || t.at(i).contains(QLatin1String("RefLvl"))) {
            s.referenceLevel = StringOp::ParseDouble(t.at(i + 1));
            break;
        }
    }
    bool rangeFound = false;
    for (qsizetype i = 0; i < last; ++i) {
        const QString& key = t.at(i);
        // 'Dynamic Range' is excluded because the header writes it before the reference range and
        // it contains 'Range'.
        const bool reference = key.contains(QLatin1String("Reference Range"));
        if (!reference && !(key.contains(QLatin1String("Range")) && !key.contains(QLatin1String("Dynamic Range"))))
            continue;
        const QString& value = t.at(i + 1);
        s.rangeIndex = reference && value.contains(QLatin1String("lin")) ? 4 : StringOp::ParseDouble(value);
        rangeFound = true;
        break;
    }
    if (!rangeFound) {
        // A record code that does not convert to a 16-bit integer counts as 0, which becomes 10 dB
        // per division; code 1 gives 5.
        const auto code = vb::ToInt16(recordRangeCode);
        s.rangeIndex = ConvertRangeCode(code ? *code : 0, 0);
    }
    // "TODO" and other unusable ranges would give an empty level axis.
    if (!usableRange(s.rangeIndex))
        s.rangeIndex = 10;
    // Same order as the writer's unit table, so the position is the unit code. An exact match is
    // needed, and an unknown unit ends the search without changing levelUnit.
    static const QStringList kUnits{"dBm", "dBmV", "dBuV", "dBuV/m", "dBuA/m", "dB", "V", "W"};
    for (qsizetype i = 0; i < last; ++i) {
        if (!t.at(i).contains(QLatin1String("Reference Unit")))
            continue;
        const qsizetype unit = kUnits.indexOf(t.at(i + 1));
        if (unit >= 0)
            s.levelUnit = double(unit);
        break;
    }
}

qsizetype dataStart(const QStringList& t, qsizetype from)
{
    const qsizetype pointer = findToken(t, QStringLiteral("Trace Write Pointer"), from, t.size());
    if (pointer < 0)
        return -1;
    // The measured value belongs to this block only when it comes before
    // the block's empty line.
    qsizetype blockEnd = t.size();
    for (qsizetype i = pointer; i < t.size(); ++i) {
        if (t.at(i) == QLatin1String("\n")) {
            blockEnd = i;
            break;
        }
    }
    const qsizetype measured = findToken(t, QStringLiteral("Measured Value"), pointer, blockEnd);
    // The +3 passes the key, its value and the empty line's '\n' token, landing on the first x
    // token.
    return (measured >= 0 ? measured : pointer) + 3;
}

QString rowLabel(const QStringList& tokens, const QString& fileDateText)
{
    // The search ends one token early so that time + 1 exists. Example: '10:15:02' and '14.12.2026
    // 10:15:02' give '10:15:02 14.12.2026'.
    const qsizetype time = findToken(tokens, QStringLiteral("Time"), 0, tokens.size() - 1);
    if (time < 0)
        return {};
    return tokens.at(time + 1) + QLatin1Char(' ') + TraceFile::datePart(fileDateText);
}

int ConvertRangeCode(int value, int toCode)
{
    // Codes outside 0 to 3 give 10; the way back passes any unlisted value, such as 4, through
    // unchanged.
    if (toCode == 0) {
        static const int kDb[] = {10, 5, 2, 1};
        return value >= 0 && value <= 3 ? kDb[value] : 10;
    }
    switch (value) {
    case 10: return 0;
    case 5: return 1;
    case 2: return 2;
    case 1: return 3;
    default: return value;
    }
}

double ConvertLevelForDisplay(double level, const LevelSettings& s)
{
    // Example in dBm with reference -10 and 10 dB per division: 0 is clipped to -10 and -150 is
    // raised to -110. The V and W conversions take the unclipped level.
    const double l1 = level > s.referenceLevel ? s.referenceLevel : level;
    const int c = ConvertRangeCode(int(std::lround(s.rangeIndex)), 1);
    double l2 = l1;
    if (c <= 3 || s.levelUnit >= 6) {
        if (s.levelUnit == 6)
            l2 = KVXBas::VoltToDbm(level);
        else if (s.levelUnit == 7)
            l2 = KVXBas::WattToDbm(level);
    } else if (s.rangeIndex >= 4 && s.rangeIndex <= 8 && s.rangeIndex == std::floor(s.rangeIndex)) {
        // Percent values have no dB bottom.
        return KVXBas::VoltageRatioPercent(l1, s.referenceLevel);
    }
    return clipAtGraphBottom(l2, s);
}

ParsedTrace ParseTracePoints(const QStringList& t, bool autoPeak, qsizetype start, const LevelSettings& s,
                             QList<double>& xValues, QList<double>& levels)
{
    ParsedTrace result;
    const qsizetype last = t.size() - 1;
    // limit is the last level index; levels grows to 301 or 602 entries when smaller and is never
    // shrunk.
    const qsizetype limit = autoPeak ? 601 : 300;
    if (levels.size() <= limit)
        levels.resize(limit + 1);
    qsizetype j = 0;
    qsizetype k = 0;
    qsizetype i = start;
    const auto level = [&](qsizetype index, double& out) {
        if (index > last)
            return false;
        out = ConvertLevelForDisplay(StringOp::ParseDouble(t.at(index)), s);
        return std::isfinite(out);
    };
    while (i <= last - 1 && i >= 0) {
        if (j > limit)
            break;
        // Steps over the blank token that a non-auto-peak line leaves after its level.
        if (t.at(i) == QLatin1String(" "))
            ++i;
        if (i > last)
            return result;
        const double x = StringOp::ParseDouble(t.at(i));
        if (k < xValues.size())
            xValues[k] = x;
        else if (xValues.size() < 301)
            xValues.append(x);
        ++k;
        ++i;
        if (!level(i, levels[j]))
            return result;
        ++j;
        if (autoPeak) {
            ++i;
            if (!level(i, levels[j]))
                return result;
            ++j;
        }
        ++i;
    }
    // A trace that ends before its point count is not a whole trace.
    if (j <= limit)
        return result;
    result.ok = true;
    // next is -1 once i has reached the last token (auto peak) or the one before it.
    result.next = i >= (autoPeak ? last : last - 1) ? -1 : i;
    return result;
}

OlderLog readOlderLog(const QString& text)
{
    OlderLog log;
    log.minMax = text.contains(QLatin1String("MinMax"));
    log.lin = text.contains(QLatin1String("LIN"));
    log.zeroSpan = text.contains(QLatin1String("ZeroSpan"));
    const QStringList t = tokens(text);
    const qsizetype limit = log.minMax ? 601 : 300;
    log.levels.resize(limit + 1);
    qsizetype j = 0;
    // Each point is an x and one level, or two levels for MinMax.
    const qsizetype end = t.size() - 1 - 4;
    for (qsizetype i = 3; i <= end; ++i) {
        if (j > limit)
            break;
        const qsizetype needed = i + (log.minMax ? 2 : 1);
        if (needed >= t.size())
            return log;
        log.x.append(vb::Val(t.at(i)));
        ++i;
        log.levels[j++] = vb::Val(t.at(i));
        if (log.minMax) {
            ++i;
            log.levels[j++] = vb::Val(t.at(i));
        }
    }
    // ok needs at least two points, and levels keeps its full size whatever was read.
    log.ok = log.x.size() >= 2;
    return log;
}

double GetNumeric(const QString& text)
{
    QString t = text;
    // Example: '1,5' reads as 1.5.
    return vb::Val(t.replace(QLatin1Char(','), QLatin1Char('.')));
}

}  // namespace TraceFileReader
