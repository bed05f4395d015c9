#pragma once
// What the 3-D graph holds, without drawing it: plots (one trace each),
// three axes with ranges, number formats, tick settings and value pairs,
// the camera, cursors and the graph's place in its window. Every value set
// reads back exactly as given (doubles, never rounded through the renderer).
// Collections are indexed from 1.
//
// Axes by index: 1 the time axis (trace rows), 2 the frequency axis (the
// trace's x values, Hz or s), 3 the level axis. A curve's points are
// (row, x value, level) in that order. Camera: latitude and longitude in
// degrees (latitude 0 looks straight down), distance and translation in the
// graph's own units. top, width and height are in twips (15 per pixel).
// GUI thread only.
#include <QList>
#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

struct Plot3D {
    QList<double> rows;
    QList<double> xValues;
    QList<double> levels;
    // 1 waterfall (lines per trace), 4 spectrogram (level as colour).
    qint32 Style = 1;
    qint32 LineWidth = 1;
    bool Smoothing = true;
    qsizetype pointCount() const { return levels.size(); }
};

struct ValuePair3D {
    QString Name;
    double Value = 0;
};

struct Axis3D {
    QString Caption;
    double Minimum = 0;
    double Maximum = 10;
    // Such as k"dBm": an engineering prefix, then the unit in quotes.
    QString FormatString;
    bool TicksMajorGrid = true;
    bool TicksMinorGrid = false;
    qint32 TicksMajorDivisions = 5;
    QList<ValuePair3D> ValuePairs;
};

struct Cursor3D {
    QString Name;
    double X = 0;  // row
    double Y = 0;  // x value
    double Z = 0;  // level
    bool NameVisible = false;
    qint32 Color = 0xFFFFFF;  // blue-green-red
    qint32 PointColor = 0xFFFFFF;  // blue-green-red
    qint32 Style = 0;
    qint32 PointStyle = 0;
};

class Graph3DModel {
public:
    static constexpr qint32 TrackMarkers = 1;
    static constexpr qint32 TrackMove = 20;
    static constexpr qint32 Perspective = 1;
    static constexpr qint32 Orthographic = 0;

    Graph3DModel();
    virtual ~Graph3DModel() = default;

    qint32 TrackMode() const { return m_trackMode; }
    void setTrackMode(qint32 mode);

    double ViewLatitude() const { return m_latitude; }
    void setViewLatitude(double degrees);
    double ViewLongitude() const { return m_longitude; }
    void setViewLongitude(double degrees);
    double ViewDistance() const { return m_distance; }
    void setViewDistance(double d);
    double ViewTranslationX() const { return m_translation[0]; }
    double ViewTranslationY() const { return m_translation[1]; }
    double ViewTranslationZ() const { return m_translation[2]; }
    void setViewTranslationX(double v);
    void setViewTranslationY(double v);
    void setViewTranslationZ(double v);
    // 1 perspective, 0 orthographic; the scale goes with orthographic.
    qint32 Projection() const { return m_projection; }
    void setProjection(qint32 p);
    double ProjectionScale() const { return m_projectionScale; }
    void setProjectionScale(double s);

    int PlotsCount() const { return int(m_plots.size()); }
    Plot3D& Plots(int index);
    const Plot3D& Plots(int index) const;
    void PlotsAdd();
    void PlotsRemove(int index);
    void PlotsRemoveAll();
    // Style, line width and smoothing of one plot.
    void setPlotStyle(int index, qint32 style);
    void setPlotLineWidth(int index, qint32 width);
    void setPlotSmoothing(int index, bool on);
    // Adds the trace as the newest plot. Point i takes rows[i], xValues[i]
    // and levels[i]; points run as far as all three arrays reach. The
    // fourth array (per-point colour hints) is not needed for drawing.
    void Plot3DCurve(const QList<double>& rows, const QList<double>& xValues, const QList<double>& levels,
                     const QList<double>& colours = {});

    Axis3D& Axes(int index);
    const Axis3D& Axes(int index) const;
    void setAxisMinimum(int index, double v);
    void setAxisMaximum(int index, double v);
    void SetMinMax(int index, double min, double max);
    void setAxisFormatString(int index, const QString& format);
    void setAxisTicks(int index, bool majorGrid, bool minorGrid);
    void setAxisMajorDivisions(int index, qint32 divisions);
    void ValuePairsAdd(int axis, const QString& name, double value);
    void ValuePairsRemoveAll(int axis);
    // Removes the value pairs of an axis whose value is below `value`.
    void ValuePairsRemoveBelow(int axis, double value);
    int ValuePairsCount(int axis) const;
    // Value pair i (from 1) of an axis; none out of range.
    std::optional<ValuePair3D> ValuePairs(int axis, int index) const;

    int CursorsCount() const { return int(m_cursors.size()); }
    Cursor3D& Cursors(int index);
    void CursorsAdd();
    void CursorsRemove(int index);
    void CursorsRemoveAll();
    void setCursorValues(int index, const Cursor3D& cursor);

    double Top() const { return m_top; }
    double Width() const { return m_width; }
    double Height() const { return m_height; }
    void setTop(double twips);
    void setWidth(double twips);
    void setHeight(double twips);

protected:
    enum class Change { Camera, Projection, Plots, Axes, Cursors, Geometry, TrackMode };
    // Tells the drawing side what changed.
    virtual void modelChanged(Change) {}

private:
    void checkPlot(int index) const;
    void checkAxis(int index) const;
    void checkCursor(int index) const;

    qint32 m_trackMode = TrackMove;
    double m_latitude = 58;
    double m_longitude = -325;
    double m_distance = 2.8;
    std::array<double, 3> m_translation{6.6149042722513, 5.32275199885264, 3.29047348804768};
    qint32 m_projection = Perspective;
    double m_projectionScale = 1.0;
    QList<Plot3D> m_plots;
    std::array<Axis3D, 3> m_axes;
    QList<Cursor3D> m_cursors;
    double m_top = 0;
    double m_width = 9000;
    double m_height = 6000;
};

// The label of a value under a number format such as k"Hz": with the
// engineering form ("k") the number gets a prefix (1.5e9 reads "1.5 GHz");
// otherwise the number as it is, followed by the quoted unit. The number
// keeps `significantDigits` digits at most.
QString formatAxisValue(const QString& format, double value, int significantDigits = 4);
