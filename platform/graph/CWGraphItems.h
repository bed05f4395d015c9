#pragma once
// The parts of the 2-D trace graph that callers address one by one: an axis,
// a cursor and an annotation. Values set are the values read back; the
// drawing follows them. Colours are blue-green-red numbers. GUI thread only.
#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class CWAxisTicker;
class QCPAxis;
class QCPItemStraightLine;
class QCPItemTracer;
class QCPItemText;
class QCPItemLine;
class QCustomPlot;

// One axis. Minimum and maximum are kept here as given and applied together,
// so setting the minimum above the old maximum, or an empty range, still
// reads back exactly; the plot then shows the nearest range it can draw.
class CWAxis {
public:
    explicit CWAxis(QCPAxis* axis);

    double Minimum() const { return m_min; }
    double Maximum() const { return m_max; }
    void setMinimum(double v);
    void setMaximum(double v);
    // Both ends at once.
    void SetMinMax(double min, double max);
    // Automatic tick spacing (true) or ten equal divisions (false).
    bool AutoTicks() const { return m_autoTicks; }
    void setAutoTicks(bool on);
    // Number format of the tick labels: empty for plain numbers, or a unit
    // with an engineering prefix such as k"Hz" ("88 MHz"), which labels
    // both ends of the range.
    QString FormatString() const;
    void setFormatString(const QString& format);
    // The labels at the ends of the drawn range (none for plain numbers).
    QStringList endLabels() const;

    // The range changed by a user zoom; not for callers.
    void takeUserRange(double lower, double upper);

private:
    void apply();

    QCPAxis* m_axis;
    QSharedPointer<CWAxisTicker> m_ticker;
    double m_min = 0;
    double m_max = 10;
    bool m_autoTicks = true;
    bool m_applying = false;
};

// A crosshair cursor at (x, y) in axis units. Setting it from code raises
// no event.
class CWCursor {
public:
    explicit CWCursor(QCustomPlot* plot);
    ~CWCursor();
    CWCursor(const CWCursor&) = delete;
    CWCursor& operator=(const CWCursor&) = delete;

    qint32 Color() const { return m_color; }
    void setColor(qint32 bgr);
    bool Visible() const { return m_visible; }
    void setVisible(bool on);
    // A disabled cursor is shown but cannot be dragged.
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool on);
    double XPosition() const { return m_x; }
    void setXPosition(double x);
    double YPosition() const { return m_y; }
    void setYPosition(double y);
    // 0 no point mark; any other value marks the point with a circle.
    int PointStyle() const { return m_pointStyle; }
    void setPointStyle(int style);

private:
    void update();

    QCustomPlot* m_plot;
    QCPItemStraightLine* m_vertical;
    QCPItemStraightLine* m_horizontal;
    QCPItemTracer* m_point;
    qint32 m_color = 0xFFFFFF;
    bool m_visible = true;
    bool m_enabled = true;
    double m_x = 0;
    double m_y = 0;
    int m_pointStyle = 0;
};

// A named annotation: a caption at a point and a line through given points.
// Two equal y values with equal x values draw a horizontal line at that
// level across the plot; the caption then stands at the line's right end,
// inside the plot, whatever caption position was set.
class CWAnnotation {
public:
    CWAnnotation(QCustomPlot* plot, const QString& name);

    QString Name() const { return m_name; }
    QString CaptionText() const { return m_caption; }
    void setCaptionText(const QString& text);
    double CaptionX() const { return m_captionX; }
    double CaptionY() const { return m_captionY; }
    void setCaptionPosition(double x, double y);
    QList<double> LineX() const { return m_lineX; }
    QList<double> LineY() const { return m_lineY; }
    void setLinePoints(const QList<double>& x, const QList<double>& y);
    // 1 shows the annotation, 0 hides it.
    qint32 Visible() const { return m_visible; }
    void setVisible(qint32 show);
    // Further display settings of the annotation and of its line; stored.
    qint32 SnapMode() const { return m_snapMode; }
    void setSnapMode(qint32 v) { m_snapMode = v; }
    qint32 LineSnapMode() const { return m_lineSnapMode; }
    void setLineSnapMode(qint32 v) { m_lineSnapMode = v; }

private:
    void update();
    void placeCaption(bool besideLevel);

    QCustomPlot* m_plot;
    QString m_name;
    QCPItemText* m_text;
    QCPItemStraightLine* m_level;
    QCPItemLine* m_segment;
    QString m_caption;
    double m_captionX = 0;
    double m_captionY = 0;
    QList<double> m_lineX;
    QList<double> m_lineY;
    qint32 m_visible = 0;
    qint32 m_snapMode = 0;
    qint32 m_lineSnapMode = 0;
};
