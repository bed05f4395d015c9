#include "platform/graph/CWAxisTicker.h"

#include "platform/graph/Graph3DModel.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>

namespace {
constexpr int kFinestDivisions = 10;
constexpr int kDivisionChoices[] = {10, 5, 2, 1};

// Tick i of n equal divisions. The last is the upper end itself, and a tick
// that only rounding keeps off zero is zero (it would read "1 fHz").
double tickAt(const QCPRange& range, int i, int n)
{
    if (i == n)
        return range.upper;
    const double step = range.size() / n;
    const double value = range.lower + i * step;
    return std::abs(value) < step * 1e-9 ? 0.0 : value;
}

// The fewest significant digits, 4 at least, at which every tick of the
// finest division reads within a hundredth of a division of its value:
// 998.5 MHz to 1.0015 GHz needs five ("1.0003 GHz"), or neighbours would
// both read "1 GHz".
int digitsFor(const QCPRange& range)
{
    const double step = range.size() / kFinestDivisions;
    for (int digits = 4; digits < 15; ++digits) {
        bool close = true;
        for (int i = 0; i <= kFinestDivisions && close; ++i) {
            const double value = tickAt(range, i, kFinestDivisions);
            close = std::abs(QString::number(value, 'g', digits).toDouble() - value) <= step * 0.01;
        }
        if (close)
            return digits;
    }
    return 15;
}
}  // namespace

CWAxisTicker::CWAxisTicker(const QCPAxis* axis) : m_axis(axis) {}

QStringList CWAxisTicker::endLabels(const QCPRange& range) const
{
    if (m_format.isEmpty())
        return {};
    const int digits = digitsFor(range);
    return {formatAxisValue(m_format, tickAt(range, 0, 1), digits),
            formatAxisValue(m_format, tickAt(range, 1, 1), digits)};
}

void CWAxisTicker::generate(const QCPRange& range, const QLocale& locale, QChar formatChar, int precision,
                            QVector<double>& ticks, QVector<double>* subTicks, QVector<QString>* tickLabels)
{
    if (m_format.isEmpty()) {
        QCPAxisTicker::generate(range, locale, formatChar, precision, ticks, subTicks, tickLabels);
        return;
    }
    const int digits = digitsFor(range);
    const bool across = m_axis->orientation() == Qt::Horizontal;
    const QRect plot = m_axis->axisRect()->rect();
    // Before the first layout the plot has no size yet; the whole graph is
    // the nearest guess.
    const QRect room = plot.isEmpty() ? m_axis->parentPlot()->viewport() : plot;
    const int length = across ? room.width() : room.height();
    const QFontMetrics metrics(m_axis->tickLabelFont());
    const int gap = metrics.horizontalAdvance(QStringLiteral("  "));
    QVector<QString> labels;
    int divisions = 1;
    for (int choice : kDivisionChoices) {
        divisions = choice;
        labels.clear();
        int widest = 0;
        for (int i = 0; i <= choice; ++i) {
            labels.append(formatAxisValue(m_format, tickAt(range, i, choice), digits));
            widest = std::max(widest, across ? metrics.horizontalAdvance(labels.last()) : metrics.height());
        }
        if (widest + gap <= length / choice)
            break;
    }
    ticks.clear();
    for (int i = 0; i <= divisions; ++i)
        ticks.append(tickAt(range, i, divisions));
    // Sub-ticks keep the finest division visible when fewer are labelled.
    if (subTicks)
        *subTicks = createSubTickVector(std::max(1, kFinestDivisions / divisions - 1), ticks);
    if (tickLabels)
        *tickLabels = labels;
}
