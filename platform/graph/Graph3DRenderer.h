#pragma once
// Draws a 3-D graph's model with Qt Data Visualization: one surface series
// per plot (a two-row strip per trace), the axes (model axis 1 time = depth,
// 2 frequency = across, 3 level = up), the camera and the cursors. Made when
// the graph is first shown; everything it shows comes from the model, so
// nothing read back from the renderer is rounded to float. GUI thread only.
#include <QList>
#include <QtDataVisualization/Q3DSurface>
#include <QtDataVisualization/QSurfaceDataProxy>

class CWGraph3D;
struct Plot3D;
class Graph3DAxisFormatter;
class QWidget;

class Graph3DRenderer {
public:
    explicit Graph3DRenderer(CWGraph3D& graph);
    ~Graph3DRenderer();
    Graph3DRenderer(const Graph3DRenderer&) = delete;
    Graph3DRenderer& operator=(const Graph3DRenderer&) = delete;

    QWidget* container() const { return m_container; }
    Q3DSurface* surface() const { return m_surface; }
    int seriesCount() const { return int(m_series.size()); }

    void syncAll();

private:
    void syncAxes();
    void syncPlots();
    void syncCamera();
    void syncCursors();
    void collectPick();
    // offset and rowOffset: the frequency and time axes' minimums, subtracted
    // before the values become floats.
    void fillStrip(QSurfaceDataArray& data, const Plot3D& plot, double offset, double rowOffset) const;

    CWGraph3D& m_graph;
    Q3DSurface* m_surface;
    QWidget* m_container;
    Graph3DAxisFormatter* m_formatters[3];
    QList<QSurface3DSeries*> m_series;
    bool m_pickQueued = false;
};
