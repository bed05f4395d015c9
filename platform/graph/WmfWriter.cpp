/*
 * Builds a Windows metafile in memory. Each drawing call appends one record: a 32-bit word count,
 * a 16-bit function and little-endian parameters. Pens, brushes and fonts are created in numbered
 * object slots and selected, and the object each one replaces is deleted. The constructor writes
 * the window and text-mode records first. finish appends the end record once, then puts a
 * placeable header and a standard header in front of the records; the standard header's counts
 * (total size, slots, largest record) come from state gathered while recording.
 */
#include "platform/graph/WmfWriter.h"

#include "platform/runtime/TextCodec1252.h"

#include <QtEndian>
#include <algorithm>

namespace {
constexpr quint16 META_SETWINDOWORG = 0x020B;
constexpr quint16 META_SETWINDOWEXT = 0x020C;
constexpr quint16 META_SETBKMODE = 0x0102;
constexpr quint16 META_SETTEXTALIGN = 0x012E;
constexpr quint16 META_SETTEXTCOLOR = 0x0209;
constexpr quint16 META_SELECTOBJECT = 0x012D;
constexpr quint16 META_DELETEOBJECT = 0x01F0;
constexpr quint16 META_CREATEPENINDIRECT = 0x02FA;
constexpr quint16 META_CREATEBRUSHINDIRECT = 0x02FC;
constexpr quint16 META_CREATEFONTINDIRECT = 0x02FB;
constexpr quint16 META_POLYLINE = 0x0325;
constexpr quint16 META_POLYGON = 0x0324;
constexpr quint16 META_RECTANGLE = 0x041B;
constexpr quint16 META_TEXTOUT = 0x0521;
constexpr quint16 META_EOF = 0x0000;
constexpr quint16 TRANSPARENT = 1;
constexpr quint16 TA_BASELINE = 24;
constexpr quint16 kUnitsPerInch = 96;

void put16(QByteArray& b, quint16 v)
{
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}

void put32(QByteArray& b, quint32 v)
{
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}

// Clamps to the signed 16-bit range and stores the result as two's complement; for example, 40000
// becomes 32767 and -1 becomes 0xFFFF.
quint16 coord(int v) { return quint16(qint16(std::clamp(v, -32768, 32767))); }

// Red goes in the low byte and alpha is dropped; for example, (255, 220, 0) gives 0x00DCFF.
quint32 colorRef(const QColor& c) { return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16); }

QByteArray pointsParams(const QList<QPoint>& points)
{
    QByteArray p;
    // The count is written in 16 bits, so points past the 32767th are dropped.
    const qsizetype n = std::min<qsizetype>(points.size(), 32767);
    put16(p, quint16(n));
    for (qsizetype i = 0; i < n; ++i) {
        put16(p, coord(points[i].x()));
        put16(p, coord(points[i].y()));
    }
    return p;
}
}  // namespace

WmfWriter::WmfWriter(const QSize& size) : m_size(size)
{
    // Parameters go in reverse order, so the extent is height, then width. Baseline alignment
    // makes a text position the start of its baseline.
    record(META_SETWINDOWORG, {0, 0});
    record(META_SETWINDOWEXT, {coord(size.height()), coord(size.width())});
    record(META_SETBKMODE, {TRANSPARENT});
    record(META_SETTEXTALIGN, {TA_BASELINE});
}

void WmfWriter::record(quint16 function, const QList<quint16>& params)
{
    QByteArray b;
    for (quint16 p : params)
        put16(b, p);
    recordBytes(function, b);
}

void WmfWriter::recordBytes(quint16 function, const QByteArray& params)
{
    // Nothing is added once finish has written the end record.
    if (m_finished)
        return;
    QByteArray p = params;
    if (p.size() % 2)
        p.append('\0');
    // A record's size counts 16-bit words: three for the size and function, plus the padded
    // parameters. For example, two parameters give 5.
    const quint32 words = 3 + quint32(p.size() / 2);
    put32(m_records, words);
    put16(m_records, function);
    m_records.append(p);
    m_maxRecordWords = std::max(m_maxRecordWords, words);
}

int WmfWriter::allocateSlot()
{
    for (int i = 0; i < m_slots.size(); ++i)
        if (!m_slots[i]) {
            m_slots[i] = true;
            return i;
        }
    m_slots.append(true);
    return int(m_slots.size() - 1);
}

void WmfWriter::replaceObject(int kind, quint16 createFunction, const QByteArray& params)
{
    // The new object takes the lowest free slot, as players number them.
    const int slot = allocateSlot();
    recordBytes(createFunction, params);
    record(META_SELECTOBJECT, {quint16(slot)});
    // The new object is selected before the old one is deleted, and the old slot is freed only
    // after the new one is taken, so the two never share a number. Example: with a pen in slot 0
    // and a brush in slot 1, the next pen takes slot 2 and frees slot 0, which the pen after that
    // reuses.
    const int old = m_current[std::size_t(kind)];
    if (old >= 0) {
        record(META_DELETEOBJECT, {quint16(old)});
        m_slots[old] = false;
    }
    m_current[std::size_t(kind)] = slot;
}

void WmfWriter::setPen(const QColor& colour, int width, Qt::PenStyle style)
{
    quint16 s = 0;  // PS_SOLID
    switch (style) {
    case Qt::NoPen: s = 5; break;
    case Qt::DashLine: s = 1; break;
    case Qt::DotLine: s = 2; break;
    case Qt::DashDotLine: s = 3; break;
    case Qt::DashDotDotLine: s = 4; break;
    default: break;
    }
    QByteArray p;
    put16(p, s);
    // The width is clamped to at least 0 and to 16 bits.
    put16(p, coord(std::max(width, 0)));
    put16(p, 0);
    put32(p, colorRef(colour));
    replaceObject(0, META_CREATEPENINDIRECT, p);
}

void WmfWriter::setBrush(const QColor& colour, Qt::BrushStyle style)
{
    QByteArray p;
    put16(p, style == Qt::NoBrush ? 1 : 0);  // BS_NULL or BS_SOLID
    put32(p, colorRef(colour));
    put16(p, 0);
    replaceObject(1, META_CREATEBRUSHINDIRECT, p);
}

void WmfWriter::setFont(const QString& family, int pixelHeight, bool bold, bool italic, int escapement)
{
    // The angle is normalised into 0..3599 even for negative input; for example, -900 becomes
    // 2700.
    const quint16 angle = quint16(((escapement % 3600) + 3600) % 3600);
    QByteArray p;
    put16(p, coord(-std::max(pixelHeight, 1)));  // negative: character height
    put16(p, 0);  // width
    put16(p, angle);  // escapement
    put16(p, angle);  // orientation
    put16(p, bold ? 700 : 400);
    p.append(char(italic ? 1 : 0));
    p.append('\0');  // underline
    p.append('\0');  // strike-out
    p.append('\0');  // ANSI character set
    p.append('\0');  // output precision
    p.append('\0');  // clip precision
    p.append('\0');  // quality
    p.append('\0');  // pitch and family
    // The face name is cut to 31 bytes, so with its terminator it fills at most 32.
    QByteArray face = TextCodec1252::encode(family).left(31);
    face.append('\0');
    p.append(face);
    replaceObject(2, META_CREATEFONTINDIRECT, p);
}

void WmfWriter::setTextColor(const QColor& colour)
{
    QByteArray p;
    put32(p, colorRef(colour));
    // Text colour is a plain record, not an object, so it uses no slot.
    recordBytes(META_SETTEXTCOLOR, p);
}

void WmfWriter::polyline(const QList<QPoint>& points)
{
    if (points.size() >= 2)
        recordBytes(META_POLYLINE, pointsParams(points));
}

void WmfWriter::polygon(const QList<QPoint>& points)
{
    if (points.size() >= 3)
        recordBytes(META_POLYGON, pointsParams(points));
}

// QRect's right() and bottom() are inclusive, so 1 is added; for example, QRect(0, 0, 10, 5) gives
// right 10 and bottom 5.
void WmfWriter::rectangle(const QRect& r)
{
    // Bottom, right, top, left; the right and bottom edges are exclusive.
    record(META_RECTANGLE, {coord(r.bottom() + 1), coord(r.right() + 1), coord(r.top()), coord(r.left())});
}

void WmfWriter::text(const QPoint& pos, const QString& text)
{
    // Text is cut to 32767 bytes, and empty text writes nothing. The bytes are padded to a whole
    // word before the y and x words.
    const QByteArray bytes = TextCodec1252::encode(text).left(32767);
    if (bytes.isEmpty())
        return;
    QByteArray p;
    put16(p, quint16(bytes.size()));
    p.append(bytes);
    if (p.size() % 2)
        p.append('\0');
    put16(p, coord(pos.y()));
    put16(p, coord(pos.x()));
    recordBytes(META_TEXTOUT, p);
}

QByteArray WmfWriter::finish()
{
    // finish can be called again. The end record is added only once, and the headers are rebuilt
    // from the same records each time.
    if (!m_finished) {
        recordBytes(META_EOF, QByteArray());
        m_finished = true;
    }
    QByteArray header;
    // Placeable header: key, handle, bounding box, units per inch, reserved,
    // checksum of the ten words before it.
    put32(header, 0x9AC6CDD7u);
    put16(header, 0);
    put16(header, 0);
    put16(header, 0);
    put16(header, coord(m_size.width()));
    put16(header, coord(m_size.height()));
    put16(header, kUnitsPerInch);
    put32(header, 0);
    quint16 sum = 0;
    // XORs the ten 16-bit words (20 bytes) written so far.
    for (int i = 0; i < 20; i += 2)
        sum ^= qFromLittleEndian<quint16>(header.constData() + i);
    put16(header, sum);
    // Standard header: memory metafile, 9-word header, version 3.0.
    const quint32 totalWords = 9 + quint32(m_records.size() / 2);
    put16(header, 1);
    put16(header, 9);
    put16(header, 0x0300);
    put32(header, totalWords);
    // The object count is at least 1, even when no object was created.
    put16(header, quint16(std::max<qsizetype>(m_slots.size(), 1)));
    put32(header, m_maxRecordWords);
    put16(header, 0);
    return header + m_records;
}
