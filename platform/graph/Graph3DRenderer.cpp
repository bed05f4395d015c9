#include "platform/graph/Graph3DRenderer.h"

#include "platform/graph/CWGraph3D.h"
#include "platform/graph/Graph3DAxisFormatter.h"
#include "platform/graph/Graph3DInputHandler.h"
#include "platform/graph/Graph3DLevelColours.h"

#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <QtDataVisualization/Q3DCamera>
#include <QtDataVisualization/Q3DScene>
#include <QtDataVisualization/Q3DTheme>
#include <QtDataVisualization/QCustom3DLabel>
#include <QtDataVisualization/QSurfaceDataProxy>
#include <QtDataVisualization/QValue3DAxis>
#include <algorithm>
#include <cmath>

namespace {
// The translation the graph starts with is the centre of the drawn view.
constexpr double kHomeTranslation[3] = {6.6149042722513, 5.32275199885264, 3.29047348804768};
constexpr double kTranslationSpan = 10.0;
// The distances at which each projection shows the whole graph with its
// axis labels: the waterfall's home, and the spectrogram's after a reset.
constexpr double kHomeDistance = 2.8;
constexpr double kHomeOrthoDistance = 0.92;
// The drawing's zoom (percent) at those distances.
constexpr double kHomeZoom = 80.0;
constexpr double kHomeOrthoZoom = 80.0;
// Depth of the strip that draws one trace.
constexpr double kStripDepth = 0.6;

// Keys reach the drawing window, not the widget around it.
class Graph3DSurface : public Q3DSurface {
public:
    explicit Graph3DSurface(CWGraph3D& graph) : m_graph(graph) {}

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        m_graph.keyFromRenderer(event);
        Q3DSurface::keyPressEvent(event);
    }

private:
    CWGraph3D& m_graph;
};

// A value axis turns an empty or inverted range into min..min+1 and adjusts
// itself to the data unless given a range; always give it a drawable one.
void setDrawnRange(QValue3DAxis* axis, double min, double max)
{
    if (!std::isfinite(min))
        min = 0;
    if (!std::isfinite(max) || max <= min)
        max = min + 1;
    axis->setRange(float(min), float(max));
}

double clampTarget(double v) { return std::clamp(v, -1.0, 1.0); }
}  // namespace

void Graph3DRenderer::fillStrip(QSurfaceDataArray& data, const Plot3D& plot, double offset, double rowOffset) const
{
    // The renderer fails on a series of which fewer than two rows or two
    // columns lie inside the axis ranges, so a trace is a strip whose two
    // rows both lie inside the time range, and a trace with fewer than two
    // points inside the frequency range is not drawn.
    const qsizetype n = plot.pointCount();
    if (n == 0)
        return;
    const Axis3D& time = m_graph.Axes(1);
    const Axis3D& freq = m_graph.Axes(2);
    const double row = plot.rows[0];
    if (!(row >= time.Minimum && row <= time.Maximum) || time.Maximum - time.Minimum < 2 * kStripDepth)
        return;
    double z0 = row;
    double z1 = row + kStripDepth;
    if (z1 > time.Maximum) {
        z0 = row - kStripDepth;
        z1 = row;
    }
    QList<qsizetype> inside;
    for (qsizetype i = 0; i < n; ++i)
        if (plot.xValues[i] >= freq.Minimum && plot.xValues[i] <= freq.Maximum)
            inside.append(i);
    if (inside.size() < 2)
        return;
    for (double z : {z0, z1}) {
        auto* r = new QSurfaceDataRow(inside.size());
        for (qsizetype c = 0; c < inside.size(); ++c) {
            const qsizetype k = inside[c];
            (*r)[c].setPosition(
                QVector3D(float(plot.xValues[k] - offset), float(plot.levels[k]), float(z - rowOffset)));
        }
        data.append(r);
    }
}

Graph3DRenderer::Graph3DRenderer(CWGraph3D& graph) : m_graph(graph), m_surface(new Graph3DSurface(graph))
{
    m_container = QWidget::createWindowContainer(m_surface, &graph);
    m_container->setObjectName(QStringLiteral("Graph3DView"));
    m_container->setFocusPolicy(Qt::StrongFocus);
    m_surface->activeTheme()->setType(Q3DTheme::ThemeEbony);
    m_surface->setShadowQuality(QAbstract3DGraph::ShadowQualityNone);
    m_surface->setSelectionMode(QAbstract3DGraph::SelectionItem);
    // Frequency and time spans differ by orders of magnitude; draw both
    // horizontal axes the same length.
    m_surface->setHorizontalAspectRatio(1.0);
    m_surface->setActiveInputHandler(graph.inputHandler());
    QValue3DAxis* axes[3] = {m_surface->axisZ(), m_surface->axisX(), m_surface->axisY()};
    for (int i = 0; i < 3; ++i) {
        m_formatters[i] = new Graph3DAxisFormatter;
        axes[i]->setFormatter(m_formatters[i]);
        axes[i]->setAutoAdjustRange(false);
        axes[i]->setTitleVisible(true);
    }
}

Graph3DRenderer::~Graph3DRenderer()
{
    // The input handler belongs to the graph widget, not to this window.
    if (auto* handler = m_graph.inputHandler()) {
        m_surface->releaseInputHandler(handler);
        handler->setParent(&m_graph);
    }
}

void Graph3DRenderer::syncAll()
{
    syncAxes();
    syncPlots();
    syncCamera();
    syncCursors();
}

void Graph3DRenderer::syncAxes()
{
    QValue3DAxis* axes[3] = {m_surface->axisZ(), m_surface->axisX(), m_surface->axisY()};
    for (int i = 0; i < 3; ++i) {
        const Axis3D& a = m_graph.Axes(i + 1);
        // Frequencies and rows are drawn relative to the axis start: a float
        // holds whole numbers exactly only up to 2^24, and a long view's row
        // numbers grow past that.
        const double offset = i < 2 ? a.Minimum : 0.0;
        axes[i]->setTitle(a.Caption);
        m_formatters[i]->setLabelling(a.FormatString, offset, i == 0 ? a.ValuePairs : QList<ValuePair3D>());
        setDrawnRange(axes[i], a.Minimum - offset, a.Maximum - offset);
        axes[i]->setSegmentCount(std::max(1, int(a.TicksMajorDivisions)));
        axes[i]->setSubSegmentCount(a.TicksMinorGrid ? 2 : 1);
    }
    m_surface->activeTheme()->setGridEnabled(m_graph.Axes(3).TicksMajorGrid);
}

void Graph3DRenderer::syncPlots()
{
    const double offset = m_graph.Axes(2).Minimum;
    const double rowOffset = m_graph.Axes(1).Minimum;
    const int wanted = m_graph.PlotsCount();
    while (m_series.size() > wanted) {
        QSurface3DSeries* s = m_series.takeLast();
        m_surface->removeSeries(s);
        delete s;
    }
    while (m_series.size() < wanted) {
        auto* s = new QSurface3DSeries;
        QObject::connect(s, &QSurface3DSeries::selectedPointChanged, m_container, [this] {
            // Selecting in one series clears the others; look once all spoke.
            if (m_pickQueued)
                return;
            m_pickQueued = true;
            QTimer::singleShot(0, m_container, [this] { collectPick(); });
        });
        m_surface->addSeries(s);
        m_series.append(s);
    }
    // Only the stops count: the range gradient spans the level axis.
    const QLinearGradient levels = levelColourGradient(QPointF(0, 0), QPointF(0, 1));
    for (int p = 1; p <= wanted; ++p) {
        const Plot3D& plot = m_graph.Plots(p);
        QSurface3DSeries* s = m_series[p - 1];
        auto* data = new QSurfaceDataArray;
        fillStrip(*data, plot, offset, rowOffset);
        s->dataProxy()->resetArray(data);
        s->setVisible(!data->isEmpty());
        const bool spectrogram = plot.Style == 4;
        s->setDrawMode(spectrogram ? QSurface3DSeries::DrawSurface : QSurface3DSeries::DrawWireframe);
        s->setFlatShadingEnabled(false);
        s->setColorStyle(spectrogram ? Q3DTheme::ColorStyleRangeGradient : Q3DTheme::ColorStyleUniform);
        s->setBaseGradient(levels);
        s->setBaseColor(QColor(255, 220, 0));
        s->setWireframeColor(QColor(255, 220, 0));
    }
}

void Graph3DRenderer::syncCamera()
{
    Q3DCamera* camera = m_surface->scene()->activeCamera();
    // Latitude 0 looks straight down; the camera's vertical angle is the
    // height above the floor.
    const double vertical = std::clamp(90.0 - m_graph.ViewLatitude(), -90.0, 90.0);
    double horizontal = std::fmod(m_graph.ViewLongitude(), 360.0);
    if (horizontal > 180)
        horizontal -= 360;
    if (horizontal < -180)
        horizontal += 360;
    // A distance of 0 or less is kept by the model; only the drawing clamps.
    const double distance = std::max(m_graph.ViewDistance(), 0.05);
    const bool ortho = m_graph.Projection() == Graph3DModel::Orthographic;
    const double zoom = std::clamp(ortho ? kHomeOrthoZoom * kHomeOrthoDistance / distance
                                         : kHomeZoom * kHomeDistance / distance,
                                   10.0, 500.0);
    camera->setCameraPosition(float(horizontal), float(vertical), float(zoom));
    // Model translation x, y, z go along time, frequency and level.
    const double tx = (m_graph.ViewTranslationX() - kHomeTranslation[0]) / kTranslationSpan;
    const double ty = (m_graph.ViewTranslationY() - kHomeTranslation[1]) / kTranslationSpan;
    const double tz = (m_graph.ViewTranslationZ() - kHomeTranslation[2]) / kTranslationSpan;
    camera->setTarget(QVector3D(float(clampTarget(-ty)), float(clampTarget(-tz)), float(clampTarget(-tx))));
    m_surface->setOrthoProjection(ortho);
}

void Graph3DRenderer::syncCursors()
{
    m_surface->removeCustomItems();
    const double offset = m_graph.Axes(2).Minimum;
    const double rowOffset = m_graph.Axes(1).Minimum;
    for (int i = 1; i <= m_graph.CursorsCount(); ++i) {
        const Cursor3D& c = m_graph.Cursors(i);
        auto* label = new QCustom3DLabel;
        label->setText(c.NameVisible && !c.Name.trimmed().isEmpty() ? c.Name.trimmed() : QStringLiteral("+"));
        label->setPosition(QVector3D(float(c.Y - offset), float(c.Z), float(c.X - rowOffset)));
        label->setFacingCamera(true);
        label->setScaling(QVector3D(0.6f, 0.6f, 0.6f));
        m_surface->addCustomItem(label);
    }
}

void Graph3DRenderer::collectPick()
{
    m_pickQueued = false;
    for (int p = 0; p < m_series.size(); ++p) {
        QSurface3DSeries* s = m_series[p];
        const QPoint pos = s->selectedPoint();
        if (pos == QSurface3DSeries::invalidSelectionPosition())
            continue;
        const QSurfaceDataItem* item = s->dataProxy()->itemAt(pos);
        if (!item)
            continue;
        const Plot3D& plot = m_graph.Plots(p + 1);
        // The drawn column is a float near one of the stored points.
        const double x = double(item->x()) + m_graph.Axes(2).Minimum;
        qsizetype k = -1;
        for (qsizetype i = 0; i < plot.pointCount(); ++i)
            if (k < 0 || std::abs(plot.xValues[i] - x) < std::abs(plot.xValues[k] - x))
                k = i;
        if (k < 0)
            continue;
        // Report the stored doubles, not the float the drawing holds.
        m_graph.inputHandler()->pickReported(true, plot.rows[k], plot.xValues[k], plot.levels[k], p + 1);
        return;
    }
    m_graph.inputHandler()->pickReported(false, 0, 0, 0, 0);
}
