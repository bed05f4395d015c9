#include "platform/graph/Graph3DAxisFormatter.h"

#include <QtDataVisualization/QValue3DAxis>
#include <cmath>

namespace {
// Labels closer than this part of the axis run into each other.
constexpr double kMinLabelGap = 0.1;
}  // namespace

Graph3DAxisFormatter::Graph3DAxisFormatter(QObject* parent) : QValue3DAxisFormatter(parent) {}

void Graph3DAxisFormatter::setLabelling(const QString& format, double offset, const QList<ValuePair3D>& pairs)
{
    m_format = format;
    m_offset = offset;
    m_pairs = pairs;
    markDirty(true);
}

QString Graph3DAxisFormatter::labelFor(double position) const
{
    const double value = position + m_offset;
    if (!m_pairs.isEmpty()) {
        for (const ValuePair3D& p : m_pairs)
            if (std::abs(p.Value - value) < 0.5)
                return p.Name.trimmed();
        return QString();
    }
    // A hyphen is a short, thin stroke that the scaled-down label texture
    // loses; the minus sign is as wide as a digit and stays readable.
    QString text = formatAxisValue(m_format, value);
    if (text.startsWith(QLatin1Char('-')))
        text[0] = QChar(0x2212);
    return text;
}

QList<ValuePair3D> Graph3DAxisFormatter::drawnPairs(const QList<ValuePair3D>& pairs, double min, double max,
                                                    double minGap)
{
    QList<ValuePair3D> kept;
    for (const ValuePair3D& p : pairs) {
        const QString label = p.Name.trimmed();
        if (label.isEmpty() || p.Value < min || p.Value > max)
            continue;
        if (!kept.isEmpty() && p.Value - kept.last().Value < minGap)
            continue;
        kept.append(ValuePair3D{label, p.Value});
    }
    return kept;
}

void Graph3DAxisFormatter::recalculate()
{
    QValue3DAxisFormatter::recalculate();
    if (m_pairs.isEmpty())
        return;
    // The grid keeps its even ticks; the labels go where the rows are.
    const double min = axis()->min() + m_offset;
    const double max = axis()->max() + m_offset;
    const double span = max - min;
    QList<float>& positions = labelPositions();
    QStringList& strings = labelStrings();
    positions.clear();
    strings.clear();
    if (!(span > 0))
        return;
    for (const ValuePair3D& p : drawnPairs(m_pairs, min, max, kMinLabelGap * span)) {
        positions.append(float((p.Value - min) / span));
        strings.append(p.Name);
    }
}

QValue3DAxisFormatter* Graph3DAxisFormatter::createNewInstance() const { return new Graph3DAxisFormatter; }

void Graph3DAxisFormatter::populateCopy(QValue3DAxisFormatter& copy) const
{
    QValue3DAxisFormatter::populateCopy(copy);
    auto& mine = static_cast<Graph3DAxisFormatter&>(copy);
    mine.m_format = m_format;
    mine.m_offset = m_offset;
    mine.m_pairs = m_pairs;
}

QString Graph3DAxisFormatter::stringForValue(qreal value, const QString& /*format*/) const { return labelFor(value); }
