#pragma once
// Ticks and labels of a 2-D graph axis. Without a number format the plot's
// own readable steps and plain numbers. With a format such as k"Hz" (the
// 3-D graph's formats) the range is cut into 10, 5, 2 or 1 equal divisions,
// as many as leave room for the labels, with a tick at both ends; each label
// is the value with an engineering prefix and the unit ("88 MHz"), with as
// many digits as the tenth of the range needs, so neighbours never read
// alike. GUI thread only.
#include <qcustomplot.h>

#include <QString>

class CWAxisTicker : public QCPAxisTicker {
public:
    explicit CWAxisTicker(const QCPAxis* axis);

    QString format() const { return m_format; }
    void setFormat(const QString& format) { m_format = format; }

    // The labels drawn at the range's ends under the format (empty without
    // one), whatever the number of divisions: the room they need beside the
    // plot.
    QStringList endLabels(const QCPRange& range) const;

    void generate(const QCPRange& range, const QLocale& locale, QChar formatChar, int precision,
                  QVector<double>& ticks, QVector<double>* subTicks, QVector<QString>* tickLabels) override;

private:
    const QCPAxis* m_axis;
    QString m_format;
};
