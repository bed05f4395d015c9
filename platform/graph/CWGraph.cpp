#include "platform/graph/CWGraph.h"

#include "platform/graph/WmfPaintDevice.h"
#include "platform/keycodes.h"

#include "platform/apperror.h"
#include "platform/framepace.h"

#include <QFontMetrics>

#include <algorithm>

namespace {
constexpr double kGrabPixels = 6.0;
// The plot's least margin on each side (pixels), as it has by default.
constexpr int kLeastMargin = 15;

int buttonCode(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}
}  // namespace

CWGraph::CWGraph(QWidget* parent) : QCustomPlot(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setBackground(Qt::black);
    axisRect()->setBackground(Qt::black);
    for (QCPAxis* a : {xAxis, yAxis}) {
        a->setBasePen(QPen(Qt::gray));
        a->setTickPen(QPen(Qt::gray));
        a->setSubTickPen(QPen(Qt::darkGray));
        a->setTickLabelColor(Qt::lightGray);
        a->grid()->setPen(QPen(QColor(70, 70, 70), 1, Qt::DotLine));
    }
    addGraph();
    graph(0)->setPen(QPen(QColor(255, 230, 0)));
    m_axes[0] = std::make_unique<CWAxis>(xAxis);
    m_axes[1] = std::make_unique<CWAxis>(yAxis);
    selectionRect()->setPen(QPen(Qt::white, 1, Qt::DashLine));
    setTrackMode(TrackCursors);
    m_frameTimer.setSingleShot(true);
    m_frameTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_frameTimer, &QTimer::timeout, this, [this] { replot(rpRefreshHint); });
    // Any redraw, whatever asked for it, shows the newest data: a waiting
    // one is then done.
    connect(this, &QCustomPlot::beforeReplot, this, [this] {
        m_frameTimer.stop();
        m_dataUndrawn = false;
        keepEndLabelsInside();
    });
    connect(this, &QCustomPlot::afterReplot, this, [this] { m_sinceReplot.start(); });
}

CWGraph::~CWGraph() = default;

void CWGraph::setTrackMode(qint32 mode)
{
    m_trackMode = mode;
    setSelectionRectMode(mode == TrackZoomRect ? QCP::srmZoom : QCP::srmNone);
}

CWAxis& CWGraph::Axes(int index)
{
    if (index < 1 || index > 2)
        throw platform::AppError(9, QStringLiteral("CWGraph"), QStringLiteral("Subscript out of range"));
    return *m_axes[std::size_t(index - 1)];
}

CWCursor& CWGraph::Cursors(int index)
{
    if (index < 1 || index > CursorsCount())
        throw platform::AppError(9, QStringLiteral("CWGraph"), QStringLiteral("Subscript out of range"));
    return *m_cursors[std::size_t(index - 1)];
}

CWCursor& CWGraph::CursorsAdd()
{
    m_cursors.push_back(std::make_unique<CWCursor>(this));
    return *m_cursors.back();
}

void CWGraph::CursorsRemoveAll()
{
    m_dragCursor = 0;
    m_cursors.clear();
    replot(rpQueuedReplot);
}

CWAnnotation* CWGraph::Annotations(const QString& name)
{
    for (auto& a : m_annotations)
        if (a->Name().compare(name, Qt::CaseInsensitive) == 0)
            return a.get();
    return nullptr;
}

CWAnnotation& CWGraph::AnnotationsAdd(const QString& name)
{
    m_annotations.push_back(std::make_unique<CWAnnotation>(this, name));
    return *m_annotations.back();
}

void CWGraph::PlotY(const QList<double>& values, double firstX, double stepX)
{
    QList<double> keys;
    keys.reserve(values.size());
    for (qsizetype i = 0; i < values.size(); ++i)
        keys.append(firstX + double(i) * stepX);
    graph(0)->setData(keys, values, true);
    requestReplot();
}

void CWGraph::Refresh() { replot(rpImmediateRefresh); }

void CWGraph::requestReplot()
{
    m_dataUndrawn = true;
    if (m_frameTimer.isActive())
        return;
    const qint64 frame = platform::displayFrameMs(*this);
    const qint64 since = m_sinceReplot.isValid() ? m_sinceReplot.elapsed() : frame;
    if (since >= frame)
        replot(rpQueuedReplot);
    else
        m_frameTimer.start(int(frame - since));
}

void CWGraph::FlushReplot()
{
    if (m_dataUndrawn)
        replot(rpRefreshHint);
}

void CWGraph::keepEndLabelsInside()
{
    const QFontMetrics x(xAxis->tickLabelFont());
    const QFontMetrics y(yAxis->tickLabelFont());
    // The top label stands half above the plot; a whole line leaves room for
    // a picture viewer whose font runs taller than the screen's.
    QMargins room(kLeastMargin, std::max(kLeastMargin, y.height()), kLeastMargin, kLeastMargin);
    // The end labels of the x axis stand half beside the plot; half a line
    // more leaves room for such a viewer too. The bottom label has the room
    // of the x axis's labels below the plot.
    const QStringList ends = m_axes[0]->endLabels();
    if (ends.size() == 2) {
        const int slack = x.height() / 2;
        room.setLeft(std::max(room.left(), x.horizontalAdvance(ends[0]) / 2 + slack));
        room.setRight(std::max(room.right(), x.horizontalAdvance(ends[1]) / 2 + slack));
    }
    if (room != axisRect()->minimumMargins())
        axisRect()->setMinimumMargins(room);
}

QByteArray CWGraph::Image()
{
    const QSize size = this->size().isEmpty() ? QSize(640, 400) : this->size();
    keepEndLabelsInside();
    WmfPaintDevice device(size);
    {
        QCPPainter painter(&device);
        toPainter(&painter, size.width(), size.height());
    }
    return device.finish();
}

int CWGraph::cursorAt(const QPointF& pos) const
{
    for (int i = 0; i < int(m_cursors.size()); ++i) {
        const CWCursor& c = *m_cursors[std::size_t(i)];
        if (!c.Visible() || !c.Enabled())
            continue;
        const double px = xAxis->coordToPixel(c.XPosition());
        const double py = yAxis->coordToPixel(c.YPosition());
        if (std::abs(pos.x() - px) <= kGrabPixels || std::abs(pos.y() - py) <= kGrabPixels)
            return i + 1;
    }
    return 0;
}

void CWGraph::mousePressEvent(QMouseEvent* event)
{
    m_dragCursor = 0;
    if ((m_trackMode == TrackCursors || m_trackMode == TrackCursorsMarker) && event->button() == Qt::LeftButton
        && axisRect()->rect().contains(event->pos()))
        m_dragCursor = cursorAt(event->position());
    QCustomPlot::mousePressEvent(event);
}

void CWGraph::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF p = event->position();
    const double x = xAxis->pixelToCoord(p.x());
    const double y = yAxis->pixelToCoord(p.y());
    if (m_dragCursor > 0 && m_dragCursor <= CursorsCount()) {
        CWCursor& c = Cursors(m_dragCursor);
        c.setXPosition(x);
        c.setYPosition(y);
        Q_EMIT CursorChange(m_dragCursor, x, y, true);
    } else if (axisRect()->rect().contains(event->pos())) {
        // Not while a cursor is dragged: the readout under the mouse would
        // overwrite the cursor's readout that the same move has just shown.
        Q_EMIT PlotMouseMove(int(event->buttons() & Qt::LeftButton ? 1 : 0), platform::shiftStateOf(event->modifiers()),
                             x, y, 1, 0);
    }
    QCustomPlot::mouseMoveEvent(event);
}

void CWGraph::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragCursor = 0;
    // The base class finishes a zoom rectangle here; the handler of MouseUp
    // may leave zoom mode, which would cancel a rectangle still open.
    QCustomPlot::mouseReleaseEvent(event);
    if (rect().contains(event->pos())) {
        const QPointF p = event->position();
        Q_EMIT MouseUp(buttonCode(event->button()), platform::shiftStateOf(event->modifiers()),
                       xAxis->pixelToCoord(p.x()), yAxis->pixelToCoord(p.y()));
    }
}

void CWGraph::keyPressEvent(QKeyEvent* event)
{
    Q_EMIT KeyDown(platform::keyCodeOf(*event), platform::shiftStateOf(event->modifiers()));
    QCustomPlot::keyPressEvent(event);
}
