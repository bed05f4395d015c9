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
    }

    void drawLines(const QLineF* lines, int count) override
    {
        if (!applyPen())
            return;
        for (int i = 0; i < count; ++i)
            m_writer.polyline({map(lines[i].p1()), map(lines[i].p2())});
    }

    void drawRects(const QRectF* rects, int count) override
    {
        for (int i = 0; i < count; ++i) {
            const QRectF& r = rects[i];
            drawPolygon(QPolygonF(r).constData(), 4, ConvexMode);
        }
    }

    void drawPoints(const QPointF* points, int count) override
    {
        if (!applyPen())
            return;
        for (int i = 0; i < count; ++i) {
            const QPoint p = map(points[i]);
            m_writer.polyline({p, p + QPoint(1, 0)});
        }
    }

    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        QList<QPoint> mapped;
        mapped.reserve(count);
        for (int i = 0; i < count; ++i)
            mapped.append(map(points[i]));
        if (mode == PolylineMode) {
            if (applyPen())
                m_writer.polyline(mapped);
            return;
        }
        const bool filled = m_brush.style() != Qt::NoBrush;
        const bool outlined = m_pen.style() != Qt::NoPen;
        if (!filled && !outlined)
            return;
        m_writer.setPen(m_pen.color(), penWidth(), outlined ? m_pen.style() : Qt::NoPen);
        m_writer.setBrush(m_brush.color(), filled ? Qt::SolidPattern : Qt::NoBrush);
        m_writer.polygon(mapped);
    }

    void drawPath(const QPainterPath& path) override
    {
        const QList<QPolygonF> parts = path.toSubpathPolygons();
        for (const QPolygonF& part : parts) {
            const bool closed = part.size() > 2 && part.isClosed();
            drawPolygon(part.constData(), int(part.size()),
                        closed && m_brush.style() != Qt::NoBrush ? OddEvenMode : PolylineMode);
        }
    }

    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        const QFont f = item.font();
        const int height = f.pixelSize() > 0 ? f.pixelSize() : int(std::lround(f.pointSizeF() * 96.0 / 72.0));
        // A font object per change, not per text.
        const QString key = f.family() + QLatin1Char('/') + QString::number(height) + QLatin1Char('/')
                            + QString::number(int(f.bold())) + QString::number(int(f.italic()));
        if (key != m_fontKey) {
            m_writer.setFont(f.family(), height, f.bold(), f.italic());
            m_fontKey = key;
        }
        if (m_pen.color() != m_textColor || !m_textColorSet) {
            m_writer.setTextColor(m_pen.color());
            m_textColor = m_pen.color();
            m_textColorSet = true;
        }
        m_writer.text(map(p), item.text());
    }

    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}

private:
    QPoint map(const QPointF& p) const
    {
        const QPointF m = m_transform.map(p);
        return QPoint(int(std::lround(m.x())), int(std::lround(m.y())));
    }
    int penWidth() const { return std::max(1, int(std::lround(m_pen.widthF()))); }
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
};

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
