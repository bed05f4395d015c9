#pragma once
// Axis labels of the 3-D graph: values drawn relative to an offset (float
// positions lose detail at GHz) shown with the axis's number format at
// evenly spaced ticks, or, where the axis has value pairs, the pairs'
// labels at the pairs' own positions, thinned so that neighbours keep at
// least a tenth of the axis apart. The graph renders with copies of the
// formatter, so every setting travels with a copy. GUI thread only.
#include "platform/graph/Graph3DModel.h"

#include <QtDataVisualization/QValue3DAxisFormatter>

class Graph3DAxisFormatter : public QValue3DAxisFormatter {
    Q_OBJECT
public:
    explicit Graph3DAxisFormatter(QObject* parent = nullptr);

    void setLabelling(const QString& format, double offset, const QList<ValuePair3D>& pairs);
    // The label for an axis position (relative to the offset).
    QString labelFor(double position) const;

    // The labelled pairs drawn on an axis from min to max (axis values):
    // the pairs with a label inside the range, oldest first, each at least
    // minGap after the last one kept.
    static QList<ValuePair3D> drawnPairs(const QList<ValuePair3D>& pairs, double min, double max, double minGap);

protected:
    void recalculate() override;
    QValue3DAxisFormatter* createNewInstance() const override;
    void populateCopy(QValue3DAxisFormatter& copy) const override;
    QString stringForValue(qreal value, const QString& format) const override;

private:
    QString m_format;
    double m_offset = 0;
    QList<ValuePair3D> m_pairs;
};
