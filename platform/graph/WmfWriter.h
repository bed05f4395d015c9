#pragma once
// A small Windows metafile writer for graph pictures: a placeable header,
// pens, solid or hollow brushes, fonts (also rotated), polylines, polygons,
// rectangles and text. Coordinates are logical units of 1/96 inch (screen pixels), clamped
// to the 16-bit range the format holds; text is written in Windows-1252.
// Example: WmfWriter w(QSize(640, 400)); w.setPen(Qt::yellow, 1);
//          w.polyline({{0, 0}, {10, 20}}); QByteArray file = w.finish();
// GUI thread only.
#include <QByteArray>
#include <QColor>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>

class WmfWriter {
public:
    explicit WmfWriter(const QSize& size);

    // A solid, dashed or dotted pen (Qt::NoPen draws no lines); width in units.
    void setPen(const QColor& colour, int width, Qt::PenStyle style = Qt::SolidLine);
    // A solid brush, or none (Qt::NoBrush) for hollow shapes.
    void setBrush(const QColor& colour, Qt::BrushStyle style = Qt::SolidPattern);
    // Height of the characters in units; the face name as given; the
    // baseline's angle in tenths of a degree, counter-clockwise (900: the
    // text reads upwards).
    void setFont(const QString& family, int pixelHeight, bool bold, bool italic, int escapement = 0);
    void setTextColor(const QColor& colour);

    void polyline(const QList<QPoint>& points);
    void polygon(const QList<QPoint>& points);
    void rectangle(const QRect& rect);
    // Text with its baseline starting at pos.
    void text(const QPoint& pos, const QString& text);

    // The whole file; the writer takes no more drawing afterwards.
    QByteArray finish();

private:
    void record(quint16 function, const QList<quint16>& params);
    void recordBytes(quint16 function, const QByteArray& params);
    int allocateSlot();
    // Creates an object of the kind (0 pen, 1 brush, 2 font), selects it and
    // deletes the one it replaces.
    void replaceObject(int kind, quint16 createFunction, const QByteArray& params);

    QSize m_size;
    QByteArray m_records;
    quint32 m_maxRecordWords = 0;
    std::array<int, 3> m_current{-1, -1, -1};
    QList<bool> m_slots;
    bool m_finished = false;
};
