// Graph pictures as Windows metafiles: the file's own structure, and an
// independent reader (libwmf's wmf2svg) opening what the writer and the
// trace graph produce.
#include "platform/graph/CWGraph.h"
#include "platform/graph/WmfPaintDevice.h"
#include "platform/graph/WmfWriter.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cmath>

namespace {
// Little-endian reads at a byte offset; records checks the file's length before each read of a
// record prefix.
quint16 word(const QByteArray& b, int at) { return qFromLittleEndian<quint16>(b.constData() + at); }
quint32 dword(const QByteArray& b, int at) { return qFromLittleEndian<quint32>(b.constData() + at); }

// The SVG that wmf2svg makes of the file, or an empty text when it fails.
QString readBack(const QByteArray& wmf, const QTemporaryDir& dir)
{
    // Both files live in the caller's temporary directory and go away with it.
    const QString in = dir.filePath(QStringLiteral("picture.wmf"));
    const QString out = dir.filePath(QStringLiteral("picture.svg"));
    QFile f(in);
    // A short write returns an empty text, just as a reader failure does.
    if (!f.open(QIODevice::WriteOnly) || f.write(wmf) != wmf.size())
        return QString();
    f.close();
    QProcess p;
    // wmf2svg runs as "-o output input" for up to 30 seconds, and a timeout, crash or nonzero exit
    // code counts as failure.
    p.start(QStringLiteral("wmf2svg"), {QStringLiteral("-o"), out, in});
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString();
    QFile svg(out);
    // Text bytes reach the SVG as they stand in the file.
    return svg.open(QIODevice::ReadOnly) ? QString::fromLatin1(svg.readAll()) : QString();
}

// A text of the SVG with the box its font gives it, in the SVG's units.
struct SvgText {
    QString text;
    QRectF box;
};

// The unturned texts of wmf2svg's SVG and the picture's bounds.
QList<SvgText> svgTexts(const QString& svg, QRectF* bounds)
{
    // The svg element's width and height give the picture's bounds; without them the bounds are an
    // empty rectangle, which callers check for.
    static const QRegularExpression size(QStringLiteral("<svg width=\"([0-9.]+)\" height=\"([0-9.]+)\""));
    const QRegularExpressionMatch m = size.match(svg);
    *bounds = m.hasMatch() ? QRectF(0, 0, m.captured(1).toDouble(), m.captured(2).toDouble()) : QRectF();
    // Only texts whose matrix is the identity rotation (1,0,0,1, zeros with either sign) match, so
    // turned texts are skipped; the captures are the font family, the font size, the translation
    // and the text.
    static const QRegularExpression text(
        QStringLiteral("<text [^>]*font-family:([^;]+);[^>]*font-size:([0-9.]+);[^>]*matrix\\(1\\.000000 "
                       "-?0\\.000000 -?0\\.000000 1\\.000000 ([-0-9.]+) ([-0-9.]+)\\)\"\\s*>([^<]*)</text>"));
    QList<SvgText> out;
    for (auto it = text.globalMatch(svg); it.hasNext();) {
        const QRegularExpressionMatch t = it.next();
        QFont font(t.captured(1));
        // The size is rounded up to whole pixels, at least 1, because setPixelSize takes an int.
        font.setPixelSize(std::max(1, int(std::ceil(t.captured(2).toDouble()))));
        const QFontMetricsF metrics(font);
        const QPointF baseline(t.captured(3).toDouble(), t.captured(4).toDouble());
        // The box starts one ascent above the baseline and is as wide as the text's advance and
        // one line high, measured with a local font of the named family, so it estimates the
        // reader's box.
        out.append({t.captured(5), QRectF(baseline.x(), baseline.y() - metrics.ascent(),
                                          metrics.horizontalAdvance(t.captured(5)), metrics.height())});
    }
    return out;
}

// One metafile record: its function number and the parameter bytes after the six-byte size and
// function prefix; param(i) reads the i-th 16-bit word.
struct Record {
    quint16 function;
    QByteArray params;
    quint16 param(int i) const { return word(params, 2 * i); }
};

// The records after both headers.
QList<Record> records(const QByteArray& file)
{
    QList<Record> out;
    // Skips the 22-byte placeable header and the 18-byte standard header of 9 words, as
    // headersDescribeTheFile checks.
    int at = 22 + 18;
    while (at + 6 <= file.size()) {
        // The size is in 16-bit words, prefix included. Example: a two-point polyline has a count
        // and four coordinates, 5 words, plus 3 for the prefix, giving 8 words or 16 bytes.
        const quint32 words = dword(file, at);
        // A size below 3 cannot hold the prefix, and a size running past the end means a cut file;
        // either stops the walk. The 3-word end record is kept with empty params.
        if (words < 3 || at + int(words) * 2 > file.size())
            break;
        out.append({word(file, at + 4), file.mid(at + 6, int(words) * 2 - 6)});
        at += int(words) * 2;
    }
    return out;
}

// Keeps file order, so index 0 is the first such record.
QList<Record> recordsOf(const QList<Record>& all, quint16 function)
{
    QList<Record> out;
    for (const Record& r : all)
        if (r.function == function)
            out.append(r);
    return out;
}

// The points of a POLYLINE or POLYGON record.
QList<QPoint> points(const Record& r)
{
    QList<QPoint> out;
    // param(0) is the point count, then x and y alternate; the qint16 casts keep negative
    // coordinates negative.
    for (int i = 0; i < r.param(0); ++i)
        out.append(QPoint(qint16(r.param(1 + 2 * i)), qint16(r.param(2 + 2 * i))));
    return out;
}

// For TEXTOUT the first word is the byte length and the text follows at byte 2; Latin-1 matches
// how readBack reads the SVG.
QString textOf(const Record& r) { return QString::fromLatin1(r.params.mid(2, r.param(0))); }

// Function numbers of the record kinds the tests look for.
constexpr quint16 kPolyline = 0x0325;
constexpr quint16 kPolygon = 0x0324;
constexpr quint16 kCreateFont = 0x02FB;
constexpr quint16 kTextOut = 0x0521;
}  // namespace

class TstWmfWriter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Fails rather than skips, so a machine without wmf2svg cannot pass these tests silently.
        if (QStandardPaths::findExecutable(QStringLiteral("wmf2svg")).isEmpty())
            QFAIL("wmf2svg (libwmf-bin) is needed to check the metafiles");
    }

    void headersDescribeTheFile()
    {
        WmfWriter w(QSize(640, 400));
        w.setPen(Qt::red, 1);
        w.polyline({{0, 0}, {639, 399}});
        const QByteArray file = w.finish();
        QCOMPARE(dword(file, 0), 0x9AC6CDD7u);
        QCOMPARE(word(file, 10), quint16(640));  // right
        QCOMPARE(word(file, 12), quint16(400));  // bottom
        QCOMPARE(word(file, 14), quint16(96));  // units per inch
        // The header checksum is the XOR of its first ten words, offsets 0 to 18, stored in the
        // word at offset 20.
        quint16 sum = 0;
        for (int i = 0; i < 20; i += 2)
            sum ^= word(file, i);
        QCOMPARE(word(file, 20), sum);
        QCOMPARE(word(file, 22), quint16(1));  // memory metafile
        QCOMPARE(word(file, 24), quint16(9));  // header words
        QCOMPARE(word(file, 26), quint16(0x0300));  // version
        // The size at offset 28 counts 16-bit words from the standard header on, so the 22
        // placeable bytes are left out.
        QCOMPARE(qsizetype(dword(file, 28)) * 2, file.size() - 22);
        QCOMPARE(file.right(6), QByteArray("\x03\x00\x00\x00\x00\x00", 6));  // end record
    }

    void independentReaderOpensShapesAndText()
    {
        QTemporaryDir dir;
        WmfWriter w(QSize(300, 200));
        // Pen, brush, rectangle, font and text calls each add records, so the reader must parse
        // every kind.
        w.setPen(QColor(255, 255, 0), 2, Qt::DashLine);
        w.polyline({{10, 10}, {100, 50}, {200, 20}});
        w.setBrush(Qt::blue);
        w.polygon({{20, 150}, {60, 120}, {90, 180}});
        w.setBrush(Qt::black, Qt::NoBrush);
        w.rectangle(QRect(5, 5, 290, 190));
        w.setFont(QStringLiteral("Sans"), 12, true, false);
        w.setTextColor(Qt::white);
        // Only the part before the µ is checked in the SVG.
        w.text({40, 100}, QStringLiteral("Level -50 dBm \u00b5"));
        const QString svg = readBack(w.finish(), dir);
        QVERIFY2(!svg.isEmpty(), "wmf2svg could not read the file");
        QVERIFY(svg.contains(QLatin1String("Level -50 dBm")));
        // The reader may render the polyline as either element.
        QVERIFY(svg.contains(QLatin1String("<polyline")) || svg.contains(QLatin1String("<path")));
    }

    void turnedTextCarriesItsAngle()
    {
        QTemporaryDir dir;
        // WmfPaintDevice lets a QPainter write the metafile, so the turn comes from the painter's
        // transform.
        WmfPaintDevice device(QSize(300, 200));
        QPainter p(&device);
        p.setPen(Qt::black);
        p.drawText(QPointF(40, 40), QStringLiteral("Across"));
        // A y-axis title reads upwards.
        p.translate(20, 180);
        p.rotate(-90);
        // The -90 degree rotation must produce a second font whose escapement and orientation are
        // 900, in tenths of a degree, which is why two CreateFont records appear.
        p.drawText(QPointF(0, 0), QStringLiteral("Upwards"));
        p.end();
        const QByteArray wmf = device.finish();
        const QList<Record> all = records(wmf);
        const QList<Record> fonts = recordsOf(all, kCreateFont);
        QCOMPARE(fonts.size(), 2);
        QCOMPARE(fonts[0].param(2), quint16(0));  // escapement
        QCOMPARE(fonts[1].param(2), quint16(900));
        QCOMPARE(fonts[1].param(3), quint16(900));  // orientation
        const QList<Record> texts = recordsOf(all, kTextOut);
        QCOMPARE(texts.size(), 2);
        QCOMPARE(textOf(texts[1]), QStringLiteral("Upwards"));
        const QString svg = readBack(wmf, dir);
        QVERIFY2(!svg.isEmpty(), "wmf2svg could not read the file");
        QVERIFY(svg.contains(QLatin1String("Across")));
        // The reader turns it a quarter turn, reading upwards.
        const qsizetype upwards = svg.indexOf(QLatin1String(">Upwards<"));
        QVERIFY(upwards > 0);
        // Searches back from the text to its own <text element, so the matrix checked belongs to
        // "Upwards".
        const qsizetype element = svg.lastIndexOf(QLatin1String("<text"), upwards);
        QVERIFY(svg.mid(element, upwards - element)
                    .contains(QLatin1String("transform=\"matrix(0.000000 -1.000000 1.000000 0.000000")));
    }

    void clipCutsTheGeometry()
    {
        QTemporaryDir dir;
        WmfPaintDevice device(QSize(300, 200));
        QPainter p(&device);
        p.setPen(Qt::red);
        // The clip covers x and y from 10 to 110; the device must cut the geometry itself, since
        // the record coordinates are checked.
        p.setClipRect(QRectF(10, 10, 100, 100));
        // Crosses the clip: only the part inside is kept.
        p.drawLine(QPointF(0, 50), QPointF(200, 50));
        // Leaves and comes back: two pieces.
        p.drawPolyline(QPolygonF({{20, 20}, {150, 20}, {150, 40}, {20, 40}}));
        // Wholly outside: nothing.
        p.drawLine(QPointF(150, 150), QPointF(250, 150));
        p.setBrush(Qt::blue);
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(50, 50, 200, 200));
        p.setPen(Qt::black);
        p.drawText(QPointF(30, 30), QStringLiteral("inside"));
        p.drawText(QPointF(200, 100), QStringLiteral("outside"));
        p.setClipping(false);
        p.drawText(QPointF(200, 120), QStringLiteral("unclipped"));
        p.end();
        const QByteArray wmf = device.finish();
        const QList<Record> all = records(wmf);
        const QList<Record> lines = recordsOf(all, kPolyline);
        QCOMPARE(lines.size(), 3);
        // The line at y 50 from 0 to 200 is cut to 10..110; the polyline's first leg becomes
        // 20..110 at y 20, its leg at x 150 is dropped, and its last leg becomes a second piece
        // from 110 back to 20; the outside line adds nothing, so there are three records.
        QCOMPARE(points(lines[0]), (QList<QPoint>{{10, 50}, {110, 50}}));
        QCOMPARE(points(lines[1]), (QList<QPoint>{{20, 20}, {110, 20}}));
        QCOMPARE(points(lines[2]), (QList<QPoint>{{110, 40}, {20, 40}}));
        const QList<Record> polygons = recordsOf(all, kPolygon);
        QCOMPARE(polygons.size(), 1);
        // With the pen off the rectangle is only a filled polygon, cut from 50..250 to 50..110 on
        // both axes.
        const QRect filled = QPolygon(points(polygons[0])).boundingRect();
        QCOMPARE(filled, QRect(QPoint(50, 50), QPoint(110, 110)));
        QStringList texts;
        for (const Record& r : recordsOf(all, kTextOut))
            texts.append(textOf(r));
        // Texts are kept or dropped whole: "outside", beyond the clip, is dropped, and once
        // clipping is off "unclipped" is written.
        QCOMPARE(texts, (QStringList{"inside", "unclipped"}));
        QVERIFY2(!readBack(wmf, dir).isEmpty(), "wmf2svg could not read the file");
    }

    void traceGraphPictureOpens()
    {
        QTemporaryDir dir;
        CWGraph g;
        g.resize(640, 400);
        g.Axes(1).SetMinMax(0, 300);
        g.Axes(2).SetMinMax(-100, 0);
        QList<double> trace;
        for (int i = 0; i < 301; ++i)
            trace.append(-80 + (i % 40));
        g.PlotY(trace, 0, 1);
        g.CursorsAdd().setXPosition(150);
        const QByteArray wmf = g.Image();
        QVERIFY(wmf.size() > 1000);
        const QString svg = readBack(wmf, dir);
        QVERIFY2(!svg.isEmpty(), "wmf2svg could not read the graph's picture");
        QVERIFY(svg.contains(QLatin1String("-40")));  // a y tick label

        // A trace far above the level axis stays inside the graph's frame.
        for (int i = 100; i < 120; ++i)
            trace[i] = 500;
        // Twenty points at 500 lie far above the axis top of 0; every polyline and polygon point
        // must still fall within the picture.
        g.PlotY(trace, 0, 1);
        // A QRect built from two corners includes both, so x 640 and y 400 are allowed.
        const QRect picture(QPoint(0, 0), QPoint(640, 400));  // edges included
        for (const Record& r : records(g.Image())) {
            if (r.function != kPolyline && r.function != kPolygon)
                continue;
            for (const QPoint& pt : points(r))
                QVERIFY2(picture.contains(pt), qPrintable(QStringLiteral("%1,%2").arg(pt.x()).arg(pt.y())));
        }
    }

    // Every tick label of both axes is in the picture, whole: the end labels
    // of the level axis stand half above and below the plot, those of the x
    // axis half beside it, also with a large font.
    void traceGraphLabelsInsideThePicture_data()
    {
        QTest::addColumn<int>("fontPixels");
        QTest::newRow("screen font") << 0;
        QTest::newRow("large font") << 30;
    }

    void traceGraphLabelsInsideThePicture()
    {
        QFETCH(int, fontPixels);
        QTemporaryDir dir;
        CWGraph g;
        g.resize(758, 638);
        if (fontPixels > 0) {
            // The same enlarged font for both axes' tick labels pushes the end labels farther out.
            QFont big = g.font();
            big.setPixelSize(fontPixels);
            g.xAxis->setTickLabelFont(big);
            g.yAxis->setTickLabelFont(big);
        }
        // With this format and range the checks below expect labels such as "87.6 MHz" and "97.6
        // MHz".
        g.Axes(1).setFormatString(QStringLiteral("k\"Hz\""));
        g.Axes(1).SetMinMax(87.6e6, 97.6e6);
        g.Axes(2).SetMinMax(-100, -50);
        g.replot();
        QRectF picture;
        const QList<SvgText> texts = svgTexts(readBack(g.Image(), dir), &picture);
        QVERIFY2(!picture.isEmpty(), "wmf2svg could not read the graph's picture");
        // The labels the axes computed; each must turn up as an unturned SVG text.
        QStringList labels = g.xAxis->tickVectorLabels().toList() + g.yAxis->tickVectorLabels().toList();
        QVERIFY(labels.contains(QStringLiteral("-50")) && labels.contains(QStringLiteral("-100")));
        QVERIFY(labels.contains(QStringLiteral("87.6 MHz")) && labels.contains(QStringLiteral("97.6 MHz")));
        for (const SvgText& t : texts) {
            const QRectF& b = t.box;
            // Each text's estimated box must lie inside the picture bounds; the message gives the
            // text, the box and the picture size.
            QVERIFY2(picture.contains(b), qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 in %6x%7")
                                                         .arg(t.text)
                                                         .arg(b.x())
                                                         .arg(b.y())
                                                         .arg(b.width())
                                                         .arg(b.height())
                                                         .arg(picture.width())
                                                         .arg(picture.height())));
            // removeOne takes out one copy per drawn text, so a label computed twice must be drawn
            // twice; texts that are not labels change nothing.
            labels.removeOne(t.text);
        }
        // Anything left was never drawn, or was drawn turned and so skipped by svgTexts.
        QVERIFY2(labels.isEmpty(), qPrintable(QStringLiteral("not drawn: ") + labels.join(QLatin1Char('|'))));
    }
};

QTEST_MAIN(TstWmfWriter)
#include "tst_wmfwriter.moc"
