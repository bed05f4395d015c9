// Graph pictures as Windows metafiles: the file's own structure, and an
// independent reader (libwmf's wmf2svg) opening what the writer and the
// trace graph produce.
#include "platform/graph/CWGraph.h"
#include "platform/graph/WmfWriter.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {
quint16 word(const QByteArray& b, int at) { return qFromLittleEndian<quint16>(b.constData() + at); }
quint32 dword(const QByteArray& b, int at) { return qFromLittleEndian<quint32>(b.constData() + at); }

// The SVG that wmf2svg makes of the file, or an empty text when it fails.
QString readBack(const QByteArray& wmf, const QTemporaryDir& dir)
{
    const QString in = dir.filePath(QStringLiteral("picture.wmf"));
    const QString out = dir.filePath(QStringLiteral("picture.svg"));
    QFile f(in);
    if (!f.open(QIODevice::WriteOnly) || f.write(wmf) != wmf.size())
        return QString();
    f.close();
    QProcess p;
    p.start(QStringLiteral("wmf2svg"), {QStringLiteral("-o"), out, in});
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString();
    QFile svg(out);
    return svg.open(QIODevice::ReadOnly) ? QString::fromUtf8(svg.readAll()) : QString();
}
}  // namespace

class TstWmfWriter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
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
        quint16 sum = 0;
        for (int i = 0; i < 20; i += 2)
            sum ^= word(file, i);
        QCOMPARE(word(file, 20), sum);
        QCOMPARE(word(file, 22), quint16(1));  // memory metafile
        QCOMPARE(word(file, 24), quint16(9));  // header words
        QCOMPARE(word(file, 26), quint16(0x0300));  // version
        QCOMPARE(qsizetype(dword(file, 28)) * 2, file.size() - 22);
        QCOMPARE(file.right(6), QByteArray("\x03\x00\x00\x00\x00\x00", 6));  // end record
    }

    void independentReaderOpensShapesAndText()
    {
        QTemporaryDir dir;
        WmfWriter w(QSize(300, 200));
        w.setPen(QColor(255, 255, 0), 2, Qt::DashLine);
        w.polyline({{10, 10}, {100, 50}, {200, 20}});
        w.setBrush(Qt::blue);
        w.polygon({{20, 150}, {60, 120}, {90, 180}});
        w.setBrush(Qt::black, Qt::NoBrush);
        w.rectangle(QRect(5, 5, 290, 190));
        w.setFont(QStringLiteral("Sans"), 12, true, false);
        w.setTextColor(Qt::white);
        w.text({40, 100}, QStringLiteral("Level -50 dBm \u00b5"));
        const QString svg = readBack(w.finish(), dir);
        QVERIFY2(!svg.isEmpty(), "wmf2svg could not read the file");
        QVERIFY(svg.contains(QLatin1String("Level -50 dBm")));
        QVERIFY(svg.contains(QLatin1String("<polyline")) || svg.contains(QLatin1String("<path")));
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
    }
};

QTEST_MAIN(TstWmfWriter)
#include "tst_wmfwriter.moc"
