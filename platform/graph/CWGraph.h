#pragma once
// The 2-D trace graph: one data plot, an x axis (item 1) and a y axis
// (item 2), cursors and named annotations, with the events the front panel
// handles. Collections are indexed from 1. Axis values are in the trace's
// units (Hz or s across, the display unit up). GUI thread only.
//
// Track modes: 1 and 2 let the user drag visible, enabled cursors; 7 lets
// the user drag a zoom rectangle. Events are raised for user actions only:
// nothing set from code raises CursorChange.
#include "platform/graph/CWGraphItems.h"

#include <qcustomplot.h>

#include <QElapsedTimer>
#include <QTimer>

#include <array>
#include <memory>
#include <vector>

class CWGraph : public QCustomPlot {
    Q_OBJECT
public:
    static constexpr qint32 TrackCursors = 1;
    static constexpr qint32 TrackCursorsMarker = 2;
    static constexpr qint32 TrackZoomRect = 7;

    explicit CWGraph(QWidget* parent = nullptr);
    ~CWGraph() override;

    qint32 TrackMode() const { return m_trackMode; }
    void setTrackMode(qint32 mode);

    // 1: x axis, 2: y axis.
    CWAxis& Axes(int index);

    int CursorsCount() const { return int(m_cursors.size()); }
    CWCursor& Cursors(int index);
    CWCursor& CursorsAdd();
    void CursorsRemoveAll();

    // The annotation of that name; nullptr when the graph has none.
    CWAnnotation* Annotations(const QString& name);
    CWAnnotation& AnnotationsAdd(const QString& name);

    // Sets the one trace, point i at firstX + i * stepX, replacing the
    // previous trace. The data is the graph's at once; the picture follows
    // at most once per display frame (a trace source faster than the screen
    // is not slowed down by drawing each trace), always with the newest data.
    void PlotY(const QList<double>& values, double firstX, double stepX);
    // Redraws at once.
    void Refresh();
    // True while data set by PlotY is not drawn yet.
    bool ReplotPending() const { return m_dataUndrawn; }
    // Draws a waiting redraw now (the last trace of a run is shown at its end).
    void FlushReplot();
    // A picture of the graph as a Windows metafile (the bytes of the file).
    QByteArray Image();

Q_SIGNALS:
    // A mouse button was released over the graph (after any zoom is done).
    void MouseUp(int button, int shift, double x, double y);
    // A key went down while the graph had the focus (F1 is 112).
    void KeyDown(int keyCode, int shift);
    // The user moved cursor cursorIndex to (x, y); tracking while dragging.
    void CursorChange(int cursorIndex, double x, double y, bool tracking);
    // The mouse moved over the plot area while no cursor is dragged; xData,
    // yData in axis units.
    void PlotMouseMove(int button, int shift, double xData, double yData, int plotIndex, int pointIndex);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int cursorAt(const QPointF& pos) const;
    // A redraw at the next pump, or at the end of the current display frame
    // when the graph was drawn less than one frame ago.
    void requestReplot();
    // Room beside the plot for half of each end label, which the plot
    // would otherwise leave out or cut at the picture's edge.
    void keepEndLabelsInside();

    std::array<std::unique_ptr<CWAxis>, 2> m_axes;
    std::vector<std::unique_ptr<CWCursor>> m_cursors;
    std::vector<std::unique_ptr<CWAnnotation>> m_annotations;
    qint32 m_trackMode = TrackCursors;
    int m_dragCursor = 0;  // 1-based; 0 when no drag runs
    QTimer m_frameTimer;            // a redraw waiting for its frame
    QElapsedTimer m_sinceReplot;    // since the last redraw, whoever asked
    bool m_dataUndrawn = false;
};
