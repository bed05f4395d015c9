/*
 * Wraps the axes, cursors and annotations of a QCustomPlot as objects with settable properties.
 * Each setter stores its value and then rebuilds the plot items from the stored state. CWAxis
 * keeps the set minimum and maximum apart from the range it draws, and takes back range changes
 * made on the plot. CWCursor draws a vertical line, a horizontal line and a point marker.
 * CWAnnotation draws a caption together with either a level line or a segment. Redraws are queued,
 * so a burst of setters ends in one replot.
 */
#include "platform/graph/CWGraphItems.h"

#include "platform/bgrcolor.h"
#include "platform/graph/CWAxisTicker.h"

#include <qcustomplot.h>

#include <algorithm>
#include <cmath>

CWAxis::CWAxis(QCPAxis* axis) : m_axis(axis), m_ticker(QSharedPointer<CWAxisTicker>::create(axis))
{
    m_axis->setTicker(m_ticker);
    // Range changes from anywhere but apply, such as a zoom rectangle, become the new minimum and
    // maximum; m_applying keeps apply's own setRange from being copied back.
    QObject::connect(m_axis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), m_axis, [this](const QCPRange& r) {
        if (!m_applying)
            takeUserRange(r.lower, r.upper);
    });
    apply();
}

void CWAxis::setMinimum(double v)
{
    m_min = v;
    apply();
}

void CWAxis::setMaximum(double v)
{
    m_max = v;
    apply();
}

void CWAxis::SetMinMax(double min, double max)
{
    m_min = min;
    m_max = max;
    apply();
}

void CWAxis::setAutoTicks(bool on)
{
    m_autoTicks = on;
    // Auto ticks ask for about 5 readable steps, and manual ticks for 10 divisions.
    m_axis->ticker()->setTickCount(on ? 5 : 10);
    m_axis->ticker()->setTickStepStrategy(on ? QCPAxisTicker::tssReadability : QCPAxisTicker::tssMeetTickCount);
}

QString CWAxis::FormatString() const { return m_ticker->format(); }

void CWAxis::setFormatString(const QString& format)
{
    // Set with every trace: only a change is worth a redraw.
    if (format == m_ticker->format())
        return;
    m_ticker->setFormat(format);
    m_axis->parentPlot()->replot(QCustomPlot::rpQueuedReplot);
}

// These are the labels at the ends of the range being drawn, not of the stored minimum and
// maximum.
QStringList CWAxis::endLabels() const { return m_ticker->endLabels(m_axis->range()); }

void CWAxis::takeUserRange(double lower, double upper)
{
    m_min = lower;
    m_max = upper;
}

void CWAxis::apply()
{
    // The plot refuses empty or non-finite ranges and swaps inverted ones;
    // the values set stay as they are, only the drawing uses a neighbour.
    double lo = std::isfinite(m_min) ? m_min : 0.0;
    double hi = std::isfinite(m_max) ? m_max : lo + 1.0;
    if (lo > hi)
        std::swap(lo, hi);
    // For example, min 5 with max NaN draws 5 to 6; min = max = 1e9 draws 1e9 - 1000 to 1e9 +
    // 1000; min = max = 0 draws -1 to 1.
    if (!QCPRange::validRange(lo, hi) || hi - lo <= std::abs(lo) * 1e-12) {
        const double d = std::max(1.0, std::abs(lo) * 1e-6);
        lo -= d;
        hi += d;
    }
    // The flag stops the rangeChanged handler from copying the widened range back over m_min and
    // m_max.
    m_applying = true;
    m_axis->setRange(lo, hi);
    m_applying = false;
}

CWCursor::CWCursor(QCustomPlot* plot)
    : m_plot(plot), m_vertical(new QCPItemStraightLine(plot)), m_horizontal(new QCPItemStraightLine(plot)),
      m_point(new QCPItemTracer(plot))
{
    for (QCPAbstractItem* item : {static_cast<QCPAbstractItem*>(m_vertical),
                                  static_cast<QCPAbstractItem*>(m_horizontal), static_cast<QCPAbstractItem*>(m_point)})
        item->setSelectable(false);
    m_point->setStyle(QCPItemTracer::tsCircle);
    m_point->setSize(9);
    update();
}

CWCursor::~CWCursor()
{
    // The items belong to the plot, and removeItem deletes them; the cursor holds only pointers.
    m_plot->removeItem(m_vertical);
    m_plot->removeItem(m_horizontal);
    m_plot->removeItem(m_point);
}

void CWCursor::setColor(qint32 bgr)
{
    m_color = bgr;
    update();
}

void CWCursor::setVisible(bool on)
{
    m_visible = on;
    update();
}

// Enabled is not drawn: it only decides whether the graph lets the user grab the cursor.
void CWCursor::setEnabled(bool on) { m_enabled = on; }

void CWCursor::setXPosition(double x)
{
    m_x = x;
    update();
}

void CWCursor::setYPosition(double y)
{
    m_y = y;
    update();
}

void CWCursor::setPointStyle(int style)
{
    m_pointStyle = style;
    update();
}

void CWCursor::update()
{
    const QPen pen(platform::colorFromBgr(m_color));
    m_vertical->setPen(pen);
    m_horizontal->setPen(pen);
    m_point->setPen(pen);
    // A straight line through (m_x, 0) and (m_x, 1) is vertical at m_x and spans any y range.
    m_vertical->point1->setCoords(m_x, 0);
    m_vertical->point2->setCoords(m_x, 1);
    m_horizontal->point1->setCoords(0, m_y);
    m_horizontal->point2->setCoords(1, m_y);
    m_point->position->setCoords(m_x, m_y);
    m_vertical->setVisible(m_visible);
    m_horizontal->setVisible(m_visible);
    // Point style 0 hides the marker but keeps both lines.
    m_point->setVisible(m_visible && m_pointStyle != 0);
    m_plot->replot(QCustomPlot::rpQueuedReplot);
}

CWAnnotation::CWAnnotation(QCustomPlot* plot, const QString& name)
    : m_plot(plot), m_name(name), m_text(new QCPItemText(plot)), m_level(new QCPItemStraightLine(plot)),
      m_segment(new QCPItemLine(plot))
{
    const QPen pen(QColor(255, 80, 80), 1, Qt::DashLine);
    m_level->setPen(pen);
    m_segment->setPen(pen);
    m_text->setColor(QColor(255, 80, 80));
    // Over a level line the caption hides the dashes behind it.
    m_text->setBrush(QBrush(Qt::black));
    m_text->setPadding(QMargins(2, 0, 2, 0));
    m_text->position->setAxisRect(plot->axisRect());
    // Captions stand above every line and trace of the plot.
    const QString captions = QStringLiteral("captions");
    // The layer is shared, so only the first annotation of a plot adds it, just above main.
    if (!plot->layer(captions))
        plot->addLayer(captions, plot->layer(QStringLiteral("main")), QCustomPlot::limAbove);
    m_text->setLayer(captions);
    for (QCPAbstractItem* item : {static_cast<QCPAbstractItem*>(m_text), static_cast<QCPAbstractItem*>(m_level),
                                  static_cast<QCPAbstractItem*>(m_segment)})
        item->setSelectable(false);
    update();
}

void CWAnnotation::setCaptionText(const QString& text)
{
    m_caption = text;
    update();
}

void CWAnnotation::setCaptionPosition(double x, double y)
{
    m_captionX = x;
    m_captionY = y;
    update();
}

void CWAnnotation::setLinePoints(const QList<double>& x, const QList<double>& y)
{
    m_lineX = x;
    m_lineY = y;
    update();
}

void CWAnnotation::setVisible(qint32 show)
{
    m_visible = show;
    update();
}

void CWAnnotation::update()
{
    const bool shown = m_visible != 0;
    m_text->setText(m_caption);
    m_text->setVisible(shown);
    bool level = false;
    bool segment = false;
    // If either list has fewer than two points, neither line is drawn, only the caption.
    if (m_lineX.size() >= 2 && m_lineY.size() >= 2) {
        // Two identical points make no segment: they mark a level.
        if (m_lineX[0] == m_lineX[1] && m_lineY[0] == m_lineY[1]) {
            level = true;
            m_level->point1->setCoords(0, m_lineY[0]);
            m_level->point2->setCoords(1, m_lineY[0]);
        } else {
            segment = true;
            m_segment->start->setCoords(m_lineX[0], m_lineY[0]);
            m_segment->end->setCoords(m_lineX[1], m_lineY[1]);
        }
    }
    // The caption is placed after the line kind is known, because a level moves the caption onto
    // the line.
    placeCaption(level);
    m_level->setVisible(shown && level);
    m_segment->setVisible(shown && segment);
    m_plot->replot(QCustomPlot::rpQueuedReplot);
}

void CWAnnotation::placeCaption(bool besideLevel)
{
    QCPItemPosition* at = m_text->position;
    if (besideLevel) {
        // Callers give the caption an x in sweep times, which lies outside
        // every x range, and a y in percent of the display; it is drawn at
        // the level line's right end inside the plot, whatever the range,
        // and on the line's height. The position read back stays as set.
        at->setTypeX(QCPItemPosition::ptAxisRectRatio);
        at->setTypeY(QCPItemPosition::ptPlotCoords);
        // An x of 1.0 is the axis rect's right edge, and right alignment keeps the text inside it.
        at->setCoords(1.0, m_lineY[0]);
        m_text->setPositionAlignment(Qt::AlignRight | Qt::AlignVCenter);
    } else {
        at->setType(QCPItemPosition::ptPlotCoords);
        at->setCoords(m_captionX, m_captionY);
        // Otherwise the caption's lower left corner sits at the given plot point.
        m_text->setPositionAlignment(Qt::AlignLeft | Qt::AlignBottom);
    }
}
