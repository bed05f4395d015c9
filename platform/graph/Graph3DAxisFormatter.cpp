#include "platform/graph/Graph3DAxisFormatter.h"

#include <cmath>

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
