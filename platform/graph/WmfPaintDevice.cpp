/*
 * Records QPainter drawing as metafile records. The engine maps each primitive through the
 * painter's current transform, cuts it to a single clip rectangle held in device units, rounds it
 * to whole units and hands it to the WmfWriter owned by the device. Pen, brush, font and transform
 * reach the engine through updateState before the draw calls that use them. Each stroke or fill
 * writes fresh pen and brush records, while font and text colour are rewritten only when they
 * change. The device reports a fixed 96 dpi geometry, so painter pixels equal metafile units, and
 * finish returns the writer's bytes.
 */
#include "platform/graph/WmfPaintDevice.h"

#include <QPaintEngine>
#include <QPainterPath>
#include <QTextItem>
#include <QTransform>
#include <cmath>

class WmfPaintEngine : public QPaintEngine {
public:
    explicit WmfPaintEngine(WmfWriter& writer) : QPaintEngine(AllFeatures), m_writer(writer) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }

    void updateState(const QPaintEngineState& state) override
    {
        const DirtyFlags flags = state.state();
        if (flags & DirtyTransform)
            m_transform = state.transform();
        if (flags & DirtyPen)
            m_pen = state.pen();
        if (flags & DirtyBrush)
            m_brush = state.brush();
        if (flags & DirtyFont)
            m_font = state.font();
        // Players ignore clip records, so the clip is applied to the
        // geometry here; a clip is kept as its bounding rectangle in device
        // units, which is what the graphs set.
        if (flags & DirtyClipEnabled)
            m_clipEnabled = state.isClipEnabled();
        // The clip is mapped through m_transform, which the lines above have already updated when
        // the same state change also moved the transform. A clip that is already stored does not
        // move with later transform changes.
        if (flags & DirtyClipRegion)
            setClip(state.clipOperation(), m_transform.mapRect(QRectF(state.clipRegion().boundingRect())));
        if (flags & DirtyClipPath)
            setClip(state.clipOperation(), m_transform.map(state.clipPath()).boundingRect());
    }

    void drawLines(const QLineF* lines, int count) override
    {
        if (!applyPen())
            return;
        // Each line is written and clipped as its own two-point polyline.
        for (int i = 0; i < count; ++i)
            writeClippedPolyline({m_transform.map(lines[i].p1()), m_transform.map(lines[i].p2())});
    }

    void drawRects(const QRectF* rects, int count) override
    {
        for (int i = 0; i < count; ++i) {
            const QRectF& r = rects[i];
            // Rectangles go through drawPolygon, so they get its fill, outline and clipping. A
            // QPolygonF built from a rectangle repeats its first corner as a fifth point, and only
            // the first four corners are passed here.
            drawPolygon(QPolygonF(r).constData(), 4, ConvexMode);
        }
    }

    void drawPoints(const QPointF* points, int count) override
    {
        if (!applyPen())
            return;
        for (int i = 0; i < count; ++i) {
            const QPointF p = m_transform.map(points[i]);
            // A point becomes a polyline one unit long, because the writer drops polylines with
            // fewer than two points. A point outside the clip is dropped whole.
            if (!clipped() || clipRect().contains(p))
                m_writer.polyline({toPoint(p), toPoint(p) + QPoint(1, 0)});
        }
    }

    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        QPolygonF mapped;
        mapped.reserve(count);
        for (int i = 0; i < count; ++i)
            mapped.append(m_transform.map(points[i]));
        // Open outlines need only the pen and keep segment clipping; the fill mode does not matter
        // for them.
        if (mode == PolylineMode) {
            if (applyPen())
                writeClippedPolyline(mapped);
            return;
        }
        const bool filled = m_brush.style() != Qt::NoBrush;
        const bool outlined = m_pen.style() != Qt::NoPen;
        if (!filled && !outlined)
            return;
        // Filled shapes are cut by intersecting them with the clip rectangle. If fewer than three
        // points remain, as for a shape wholly outside, nothing is drawn.
        if (clipped()) {
            mapped = mapped.intersected(QPolygonF(clipRect()));
            if (mapped.size() < 3)
                return;
        }
        // Pen and brush records are both written on every filled call, with NoPen or NoBrush
        // written for a missing part, so the metafile state matches this call. Any brush becomes a
        // solid one in the brush's colour.
        m_writer.setPen(m_pen.color(), penWidth(), outlined ? m_pen.style() : Qt::NoPen);
        m_writer.setBrush(m_brush.color(), filled ? Qt::SolidPattern : Qt::NoBrush);
        m_writer.polygon(toPoints(mapped));
    }

    void drawPath(const QPainterPath& path) override
    {
        const QList<QPolygonF> parts = path.toSubpathPolygons();
        for (const QPolygonF& part : parts) {
            // A closed subpath with a brush is filled, and an open subpath, or any subpath drawn
            // with no brush, is drawn as an outline. isClosed means the last point equals the
            // first, so such an outline still comes back round to its start.
            const bool closed = part.size() > 2 && part.isClosed();
            drawPolygon(part.constData(), int(part.size()),
                        closed && m_brush.style() != Qt::NoBrush ? OddEvenMode : PolylineMode);
        }
    }

    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        const QPointF anchor = m_transform.map(p);
        // Text is kept or dropped whole, by where its baseline starts.
        if (clipped() && !clipRect().contains(anchor))
            return;
        const QFont f = item.font();
        // With no pixel size, the point size is converted at 96 dpi; for example, 9 pt gives 12
        // units.
        const int height = f.pixelSize() > 0 ? f.pixelSize() : int(std::lround(f.pointSizeF() * 96.0 / 72.0));
        // The device's y axis points down, the metafile's angles turn
        // counter-clockwise: a title turned by -90 degrees reads upwards, 900.
        const double degrees = -std::atan2(m_transform.m12(), m_transform.m11()) * 180.0 / M_PI;
        // The angle is rounded to tenths of a degree, the unit setFont takes.
        const int escapement = int(std::lround(degrees * 10.0));
        // A font object per change, not per text.
        const QString key = f.family() + QLatin1Char('/') + QString::number(height) + QLatin1Char('/')
                            + QString::number(int(f.bold())) + QString::number(int(f.italic())) + QLatin1Char('/')
                            + QString::number(escapement);
        // The key holds exactly the values passed to setFont, so an equal key means the font
        // already selected in the metafile would only be written again.
        if (key != m_fontKey) {
            m_writer.setFont(f.family(), height, f.bold(), f.italic(), escapement);
            m_fontKey = key;
        }
        // Text takes the pen's colour. m_textColorSet makes the first text write its colour even
        // when the pen colour equals the default-constructed m_textColor.
        if (m_pen.color() != m_textColor || !m_textColorSet) {
            m_writer.setTextColor(m_pen.color());
            m_textColor = m_pen.color();
            m_textColorSet = true;
        }
        m_writer.text(toPoint(anchor), item.text());
    }

    // Pixmaps are not recorded.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}

private:
    // Rounds to the nearest unit; the writer later clamps the result to 16 bits.
    static QPoint toPoint(const QPointF& p) { return QPoint(int(std::lround(p.x())), int(std::lround(p.y()))); }
    static QList<QPoint> toPoints(const QPolygonF& polygon)
    {
        QList<QPoint> points;
        points.reserve(polygon.size());
        for (const QPointF& p : polygon)
            points.append(toPoint(p));
        return points;
    }

    void setClip(Qt::ClipOperation operation, const QRectF& rect)
    {
        // NoClip turns clipping off but keeps the old rectangle.
        if (operation == Qt::NoClip) {
            m_clipEnabled = false;
            return;
        }
        // Only an intersect with an active clip narrows the rectangle. Every other operation, and
        // an intersect while clipping is off, replaces it.
        m_clip = operation == Qt::IntersectClip && m_clipEnabled ? m_clip.intersected(rect) : rect;
        m_clipEnabled = true;
    }
    bool clipped() const { return m_clipEnabled; }
    const QRectF& clipRect() const { return m_clip; }

    // Writes the parts of a polyline inside the clip, each as a polyline of
    // its own (segments cut with Liang-Barsky).
    void writeClippedPolyline(const QPolygonF& line)
    {
        if (!clipped()) {
            m_writer.polyline(toPoints(line));
            return;
        }
        QPolygonF run;
        const auto flush = [&] {
            if (run.size() >= 2)
                m_writer.polyline(toPoints(run));
            run.clear();
        };
        // Clipped segments that meet end to start join one run. For example, a line that leaves
        // the clip and comes back is written as two polylines: one up to the exit point and one
        // from the re-entry point.
        for (qsizetype i = 1; i < line.size(); ++i) {
            QPointF a = line.at(i - 1);
            QPointF b = line.at(i);
            if (!clipSegment(a, b)) {
                flush();
                continue;
            }
            // A start that was moved onto the clip edge differs from the run's last point, so it
            // begins a new run.
            if (run.isEmpty() || run.constLast() != a) {
                flush();
                run.append(a);
            }
            run.append(b);
            // A segment that leaves the clip ends its run.
            if (b != line.at(i))
                flush();
        }
        flush();
    }

    // Clips the segment against m_clip in place and returns false when none of it lies inside.
    // Each k pairs an edge (left, right, top, bottom) with p, the direction across that edge, and
    // q, the start's distance inside it; p == 0 means the segment runs parallel to that edge.
    // Example: for a clip of x 0..10 and a segment from x -5 to 5, the left edge gives t = -5 /
    // -10 = 0.5, so t0 = 0.5 and a moves to x 0. The right edge gives t = 1.5, so t1 stays 1.
    bool clipSegment(QPointF& a, QPointF& b) const
    {
        const QRectF& r = m_clip;
        const double dx = b.x() - a.x();
        const double dy = b.y() - a.y();
        double t0 = 0;
        double t1 = 1;
        const double p[4] = {-dx, dx, -dy, dy};
        const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
        for (int k = 0; k < 4; ++k) {
            if (p[k] == 0) {
                if (q[k] < 0)
                    return false;
                continue;
            }
            const double t = q[k] / p[k];
            if (p[k] < 0)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
            if (t0 > t1)
                return false;
        }
        // Both new end points are measured from the original a, and a is overwritten last, so it
        // is copied first.
        const QPointF start = a;
        if (t1 < 1)
            b = QPointF(start.x() + t1 * dx, start.y() + t1 * dy);
        if (t0 > 0)
            a = QPointF(start.x() + t0 * dx, start.y() + t0 * dy);
        return true;
    }
    // Widths round to whole units with a minimum of 1, so a zero-width pen draws one unit wide.
    int penWidth() const { return std::max(1, int(std::lround(m_pen.widthF()))); }
    // Writes a pen record on every call. A false result means nothing is stroked.
    bool applyPen()
    {
        if (m_pen.style() == Qt::NoPen)
            return false;
        m_writer.setPen(m_pen.color(), penWidth(), m_pen.style());
        return true;
    }

    WmfWriter& m_writer;
    QTransform m_transform;
    QPen m_pen;
    QBrush m_brush;
    QFont m_font;
    QString m_fontKey;
    QColor m_textColor;
    bool m_textColorSet = false;
    QRectF m_clip;
    bool m_clipEnabled = false;
};

// m_writer is declared before m_engine, so the writer is constructed first and the engine's
// reference to it is valid.
WmfPaintDevice::WmfPaintDevice(const QSize& size)
    : m_size(size), m_writer(size), m_engine(std::make_unique<WmfPaintEngine>(m_writer))
{}

WmfPaintDevice::~WmfPaintDevice() = default;

QPaintEngine* WmfPaintDevice::paintEngine() const { return m_engine.get(); }

QByteArray WmfPaintDevice::finish() { return m_writer.finish(); }

int WmfPaintDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth: return m_size.width();
    case PdmHeight: return m_size.height();
    // Millimetres follow from 96 units per inch; for example, 960 units gives 254 mm.
    case PdmWidthMM: return int(std::lround(m_size.width() * 25.4 / 96.0));
    case PdmHeightMM: return int(std::lround(m_size.height() * 25.4 / 96.0));
    case PdmNumColors: return 0x7FFFFFFF;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return 96;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
    default: return 0;
    }
}
