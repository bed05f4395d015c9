/*
 * Turns marker answers and cursor positions into readout text, all through
 * Numeric::FormatValueWithUnit, with the level always in dBm.
 */
#include "menus/MarkerReadout.h"

#include "link/common/Numeric.h"
#include "platform/runtime/VbRuntime.h"

namespace MarkerReadout {
namespace {
const QString kdBm = QStringLiteral("dBm");

// The three answer-based texts differ only in this prefix flag and their separator; the other
// formatting arguments stay fixed.
QString formatted(const QString& value, const QString& unit, bool prefix)
{
    return Numeric::FormatValueWithUnit(value, unit, QString(), prefix, false, 0);
}
}  // namespace

Answer split(const QString& answer)
{
    // Only the first comma splits: '1,2,3' gives x "1" and level "2,3", while 'ERR' gives an empty
    // x, level "ERR" and complete false.
    const qsizetype comma = answer.indexOf(QLatin1Char(','));
    if (comma < 0)
        return Answer{QString(), answer, false};
    return Answer{answer.left(comma), answer.mid(comma + 1), true};
}

QString markerText(const Answer& a, const QString& xUnit)
{
    return formatted(a.x, xUnit, true) + QStringLiteral("; ") + formatted(a.level, kdBm, true);
}

QString deltaText(const Answer& a, const QString& xUnit)
{
    return formatted(a.x, xUnit, true) + QStringLiteral("; ") + formatted(a.level, kdBm, false);
}

QString typedText(const Answer& a, const QString& xUnit)
{
    return formatted(a.x, xUnit, true) + QLatin1Char(' ') + formatted(a.level, kdBm, true);
}

QString cursorText(double x, double level, const QString& xUnit)
{
    return Numeric::FormatValueWithUnit(vb::Round(x, 3), xUnit, QString(), true, true, 2) + QStringLiteral("; ")
           + Numeric::FormatValueWithUnit(vb::Round(level, 3), kdBm, QString(), true, true, 2);
}

}  // namespace MarkerReadout
