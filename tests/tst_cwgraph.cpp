// The 2-D trace graph: axes that read back what was set, the one plot,
// cursors dragged by the user only, the zoom rectangle and the annotation.
#include "platform/graph/CWGraph.h"
#include "platform/keycodes.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QtEndian>

#include <cmath>

namespace {
// Delivers a mouse event at a widget-local position, with its global position mapped from it.
// sendEvent runs the graph's handlers before this returns. button is the button that changed, and
// buttons is what is held after the event, so a release passes NoButton.
void sendMouse(QWidget* w, QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QMouseEvent e(type, pos, w->mapToGlobal(pos), button, buttons, mods);
    QApplication::sendEvent(w, &e);
}

// Shown, x 0..100, y -100..0.
bool showWithAxes(CWGraph& g)
{
    // Returns false when the window is never exposed, so callers can QVERIFY it. replot after
    // setting the ranges lays the plot out, so coordToPixel in pixelOf agrees with what is drawn.
    g.resize(600, 400);
    g.show();
    if (!QTest::qWaitForWindowExposed(&g))
        return false;
    g.Axes(1).SetMinMax(0, 100);
    g.Axes(2).SetMinMax(-100, 0);
    g.replot();
    return true;
}

// Maps plot coordinates to widget pixels through the QCustomPlot axes. For example, pixelOf(g, 30,
// -50) is where a cursor at x 30, y -50 is drawn.
QPointF pixelOf(CWGraph& g, double x, double y) { return QPointF(g.xAxis->coordToPixel(x), g.yAxis->coordToPixel(y)); }

// One text record: where its baseline begins, in metafile units, and the string it writes.
struct WmfText {
    QPoint baselineStart;
    QString text;
};

// The text records (META_TEXTOUT) of a placeable metafile, in order.
QList<WmfText> wmfTexts(const QByteArray& wmf)
{
    // The walk skips the 22-byte placeable header and the 18-byte standard header. Each record
    // then starts with a 32-bit size counted in 16-bit words, followed by a 16-bit function
    // number.
    constexpr int kPlaceableHeader = 22;
    constexpr int kStandardHeader = 18;
    constexpr quint16 kTextOut = 0x0521;
    QList<WmfText> texts;
    const auto* bytes = reinterpret_cast<const uchar*>(wmf.constData());
    qsizetype at = kPlaceableHeader + kStandardHeader;
    while (at + 6 <= wmf.size()) {
        // The size in words is doubled to bytes. A size under 6, or one running past the end of
        // the data, stops the walk.
        const qsizetype size = qsizetype(qFromLittleEndian<quint32>(bytes + at)) * 2;
        const quint16 function = qFromLittleEndian<quint16>(bytes + at + 4);
        if (size < 6 || at + size > wmf.size())
            break;
        if (function == kTextOut) {
            // After the count comes the string, padded to an even byte count, then y before x. A
            // count of 1 pads to 2 bytes, so y sits at at + 10.
            const int count = qFromLittleEndian<quint16>(bytes + at + 6);
            const qsizetype after = at + 8 + ((count + 1) / 2) * 2;
            const auto y = qFromLittleEndian<qint16>(bytes + after);
            const auto x = qFromLittleEndian<qint16>(bytes + after + 2);
            // The characters are read as Latin-1, which covers the ASCII labels compared by these
            // tests.
            texts.append({QPoint(x, y), QString::fromLatin1(wmf.mid(at + 8, count))});
        }
        at += size;
    }
    return texts;
}

// A pixel matches when each of red, green and blue differs by less than 40. Alpha is not compared.
bool nearColour(QRgb pixel, const QColor& c)
{
    return std::abs(qRed(pixel) - c.red()) < 40 && std::abs(qGreen(pixel) - c.green()) < 40
           && std::abs(qBlue(pixel) - c.blue()) < 40;
}
}  // namespace

class TstCWGraph : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A minimum set above the current maximum is neither refused nor swapped. Minimum and Maximum
    // echo what was set while the drawn range stays ordered, and once the maximum follows, the
    // drawn range equals the set one.
    void axisKeepsMinimumThenMaximum()
    {
        CWGraph g;
        CWAxis& x = g.Axes(1);
        x.SetMinMax(0, 1);
        x.setMinimum(998.5e6);
        // Inverted for a moment: read back as set, drawn as something valid.
        QCOMPARE(x.Minimum(), 998.5e6);
        QCOMPARE(x.Maximum(), 1.0);
        QVERIFY(g.xAxis->range().lower < g.xAxis->range().upper);
        x.setMaximum(1001.5e6);
        QCOMPARE(x.Minimum(), 998.5e6);
        QCOMPARE(x.Maximum(), 1001.5e6);
        QCOMPARE(g.xAxis->range().lower, 998.5e6);
        QCOMPARE(g.xAxis->range().upper, 1001.5e6);
    }

    // The rows cover zero, a large value and a negative one, and the drawn range must open around
    // each of them.
    void emptyRangeIsEchoedAndDrawable_data()
    {
        QTest::addColumn<double>("v");
        QTest::newRow("zero") << 0.0;
        QTest::newRow("1 GHz") << 1.0e9;
        QTest::newRow("negative") << -86.9897;
    }
    void emptyRangeIsEchoedAndDrawable()
    {
        QFETCH(double, v);
        CWGraph g;
        g.Axes(2).SetMinMax(v, v);
        QCOMPARE(g.Axes(2).Minimum(), v);
        QCOMPARE(g.Axes(2).Maximum(), v);
        // The axis reports min equal to max, yet the QCustomPlot range strictly encloses v, and
        // Refresh then runs on that range.
        QVERIFY(g.yAxis->range().lower < v && v < g.yAxis->range().upper);
        g.Refresh();
    }

    // PlotY places value i at key start + i * step, so the fourth value with start 100 and step
    // 2.5 lands at 107.5. A second call replaces the data in the single graph instead of adding a
    // graph.
    void plotKeysAndReplacement()
    {
        CWGraph g;
        g.PlotY({1, 2, 3, 4}, 100.0, 2.5);
        QCOMPARE(g.graph(0)->data()->size(), 4);
        QCOMPARE(g.graph(0)->data()->at(3)->key, 107.5);
        QCOMPARE(g.graph(0)->data()->at(3)->value, 4.0);
        g.PlotY({9, 8}, 0.0, 1.0);
        QCOMPARE(g.graph(0)->data()->size(), 2);
        QCOMPARE(g.graph(0)->data()->at(1)->value, 8.0);
        QCOMPARE(g.graphCount(), 1);
    }

    // Fifty traces are plotted with event processing between them. Redraws may be merged, so their
    // count is only bounded by the number of traces. After FlushReplot the drawn data must be the
    // newest trace, 50 and -50.
    void burstOfTracesEndsDrawnWithTheNewest()
    {
        CWGraph g;
        g.resize(400, 300);
        QList<double> drawn;
        int redraws = 0;
        connect(&g, &QCustomPlot::afterReplot, this, [&] {
            ++redraws;
            drawn.clear();
            for (auto it = g.graph(0)->data()->constBegin(); it != g.graph(0)->data()->constEnd(); ++it)
                drawn.append(it->value);
        });
        const int traces = 50;
        for (int i = 1; i <= traces; ++i) {
            g.PlotY({double(i), double(-i)}, 0.0, 1.0);
            QCoreApplication::processEvents();
        }
        // Every trace is the graph's data at once, drawn or not.
        QCOMPARE(g.graph(0)->data()->at(0)->value, double(traces));
        // FlushReplot draws any waiting redraw at once and clears the pending flag. A second flush
        // with nothing pending must not redraw.
        g.FlushReplot();
        QVERIFY(!g.ReplotPending());
        QCOMPARE(drawn, (QList<double>{double(traces), double(-traces)}));
        QVERIFY(redraws <= traces);
        // Nothing is left waiting to draw again.
        const int after = redraws;
        g.FlushReplot();
        QCOMPARE(redraws, after);
    }

    // Three traces arrive with no event processing between them. The waiting redraw must still
    // fire by itself within two seconds and show only the last value, 3.
    void waitingRedrawComesWithoutFurtherTraces()
    {
        CWGraph g;
        g.resize(400, 300);
        QList<double> drawn;
        connect(&g, &QCustomPlot::afterReplot, this, [&] { drawn = {g.graph(0)->data()->at(0)->value}; });
        g.PlotY({1}, 0.0, 1.0);
        g.PlotY({2}, 0.0, 1.0);
        g.PlotY({3}, 0.0, 1.0);
        QTRY_VERIFY_WITH_TIMEOUT(!g.ReplotPending(), 2000);
        QCOMPARE(drawn, QList<double>{3});
    }

    // Moving a cursor from code emits no CursorChange. Only a mouse drag emits it, and only on a
    // visible cursor.
    void cursorDragRaisesEventsCodeDoesNot()
    {
        CWGraph g;
        QVERIFY(showWithAxes(g));
        g.CursorsAdd().setVisible(false);
        CWCursor& marker = g.Cursors(1);
        QSignalSpy spy(&g, &CWGraph::CursorChange);
        marker.setXPosition(30);
        marker.setYPosition(-50);
        QCOMPARE(spy.count(), 0);

        // A hidden cursor takes no drags.
        const QPointF from = pixelOf(g, 30, -50);
        const QPointF to = pixelOf(g, 60, -20);
        sendMouse(&g, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        sendMouse(&g, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        sendMouse(&g, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        QCOMPARE(spy.count(), 0);
        QCOMPARE(marker.XPosition(), 30.0);

        marker.setVisible(true);
        // Track modes 1 and 2 both drag the cursor. The signal carries cursor number 1, x and y
        // within half a unit of 60 and -20, and true as its fourth argument. The cursor's x then
        // equals the reported x.
        for (int mode : {1, 2}) {
            spy.clear();
            marker.setXPosition(30);
            marker.setYPosition(-50);
            g.setTrackMode(mode);
            sendMouse(&g, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
            sendMouse(&g, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
            sendMouse(&g, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
            QCOMPARE(spy.count(), 1);
            QCOMPARE(spy[0][0].toInt(), 1);
            QVERIFY(qAbs(spy[0][1].toDouble() - 60.0) < 0.5);
            QVERIFY(qAbs(spy[0][2].toDouble() + 20.0) < 0.5);
            QCOMPARE(spy[0][3].toBool(), true);
            QCOMPARE(marker.XPosition(), spy[0][1].toDouble());
        }
    }

    // The MouseUp handler switches back to cursor tracking. The zoom from the dragged rectangle
    // must therefore already be applied when MouseUp is emitted; otherwise x would stay 0..100
    // instead of about 20..40.
    void zoomRectangleZoomsBeforeMouseUp()
    {
        CWGraph g;
        QVERIFY(showWithAxes(g));
        g.setTrackMode(CWGraph::TrackZoomRect);
        int mouseUps = 0;
        // The front panel's handler leaves zoom mode on every release.
        connect(&g, &CWGraph::MouseUp, &g, [&] {
            ++mouseUps;
            g.setTrackMode(CWGraph::TrackCursors);
        });
        const QPointF a = pixelOf(g, 20, -20);
        const QPointF b = pixelOf(g, 40, -80);
        sendMouse(&g, QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
        sendMouse(&g, QEvent::MouseMove, (a + b) / 2, Qt::NoButton, Qt::LeftButton);
        sendMouse(&g, QEvent::MouseMove, b, Qt::NoButton, Qt::LeftButton);
        sendMouse(&g, QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton);
        QCOMPARE(mouseUps, 1);
        QVERIFY(qAbs(g.Axes(1).Minimum() - 20) < 1.0);
        QVERIFY(qAbs(g.Axes(1).Maximum() - 40) < 1.0);
        // The handler set TrackCursors, which TrackMode reads back as 1.
        QCOMPARE(g.TrackMode(), 1);
    }

    // PlotMouseMove carries x and y as its third and fourth arguments. A move at pixel 2,2 lies in
    // the margin outside the axis rectangle and emits nothing.
    void plotMouseMoveOnlyInsidePlotArea()
    {
        CWGraph g;
        QVERIFY(showWithAxes(g));
        QSignalSpy spy(&g, &CWGraph::PlotMouseMove);
        sendMouse(&g, QEvent::MouseMove, pixelOf(g, 25, -75), Qt::NoButton, Qt::NoButton);
        QCOMPARE(spy.count(), 1);
        QVERIFY(qAbs(spy[0][2].toDouble() - 25) < 0.5);
        QVERIFY(qAbs(spy[0][3].toDouble() + 75) < 0.5);
        sendMouse(&g, QEvent::MouseMove, QPointF(2, 2), Qt::NoButton, Qt::NoButton);
        QCOMPARE(spy.count(), 1);
    }

    // KeyDown passes a runtime key code and a shift state: 0 without Shift and 1 with it.
    // StrongFocus lets the graph take focus by tab and by click.
    void keyDownGivesRuntimeKeyCodes()
    {
        CWGraph g;
        QSignalSpy spy(&g, &CWGraph::KeyDown);
        QTest::keyClick(&g, Qt::Key_F1);
        QTest::keyClick(&g, Qt::Key_F1, Qt::ShiftModifier);
        // The Shift key has its own key-down (16) before the second F1.
        QList<QPair<int, int>> keys;
        for (const auto& args : spy)
            keys.append({args[0].toInt(), args[1].toInt()});
        QCOMPARE(keys, (QList<QPair<int, int>>{{platform::KeyF1, 0}, {16, 1}, {platform::KeyF1, 1}}));
        QCOMPARE(g.focusPolicy(), Qt::StrongFocus);
    }

    // AnnotationsAdd registers the annotation under its name, and a lookup by a name never added
    // gives nullptr. The level line is the item second from the end, and its y follows the points
    // given to setLinePoints.
    void triggerAnnotationDrawsALevelLine()
    {
        CWGraph g;
        CWAnnotation& t = g.AnnotationsAdd(QStringLiteral("Trigger"));
        QCOMPARE(g.Annotations(QStringLiteral("Trigger")), &t);
        QCOMPARE(g.Annotations(QStringLiteral("Other")), nullptr);
        t.setVisible(1);
        t.setCaptionText(QStringLiteral("T"));
        t.setCaptionPosition(20.0, 50.0);
        t.setLinePoints({0, 0}, {-42.5, -42.5});
        QCOMPARE(t.LineY(), QList<double>({-42.5, -42.5}));
        QCOMPARE(t.CaptionText(), QStringLiteral("T"));
        auto* level = qobject_cast<QCPItemStraightLine*>(g.item(g.itemCount() - 2));
        QVERIFY(level);
        QVERIFY(level->visible());
        QCOMPARE(level->point1->coords().y(), -42.5);
        t.setVisible(0);
        QVERIFY(!level->visible());
    }

    // The trigger caption's x counts in sweep times (20 x 0.1 s) and its y
    // in percent, so at those coordinates it would lie outside the plot.
    void triggerCaptionStandsOnItsLineInsideThePlot_data()
    {
        // In both rows, x = 2 (20 x 0.1) and y = 50 fall outside the plotted ranges.
        QTest::addColumn<double>("xMin");
        QTest::addColumn<double>("xMax");
        QTest::newRow("zero span") << 0.0 << 0.1;
        QTest::newRow("frequency span") << 87.6e6 << 97.6e6;
    }

    void triggerCaptionStandsOnItsLineInsideThePlot()
    {
        QFETCH(double, xMin);
        QFETCH(double, xMax);
        CWGraph g;
        g.resize(640, 400);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        g.Axes(1).SetMinMax(xMin, xMax);
        g.Axes(2).SetMinMax(-150, -50);
        CWAnnotation& t = g.AnnotationsAdd(QStringLiteral("Trigger"));
        t.setVisible(1);
        t.setCaptionText(QStringLiteral("T"));
        t.setCaptionPosition(20 * 0.1, 50);
        t.setLinePoints({0, 0}, {-100, -100});
        g.replot();
        // CaptionX and CaptionY echo the values as given, even though the caption is drawn
        // elsewhere.
        QCOMPARE(t.CaptionX(), 2.0);
        QCOMPARE(t.CaptionY(), 50.0);

        // The caption is the item third from the end. Its box must lie inside the axis rectangle
        // and span the pixel row of the level line at -100.
        auto* caption = qobject_cast<QCPItemText*>(g.item(g.itemCount() - 3));
        QVERIFY(caption);
        QVERIFY(caption->visible());
        const QRect plotArea = g.axisRect()->rect();
        const QRectF box(caption->topLeft->pixelPosition(), caption->bottomRight->pixelPosition());
        const double lineY = g.yAxis->coordToPixel(-100);
        QVERIFY2(
            plotArea.contains(box.toAlignedRect()),
            qPrintable(
                QStringLiteral("caption at %1,%2 %3x%4").arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())));
        QVERIFY(box.top() <= lineY && lineY <= box.bottom());

        // On screen: the caption's colour inside its box, off the line's row.
        const QImage screen = g.grab().toImage();
        // Rows within one pixel of the line are skipped so the line cannot count as caption
        // colour. At least three matching pixels must remain.
        int captionPixels = 0;
        for (int y = int(box.top()); y <= int(box.bottom()); ++y)
            for (int x = int(box.left()); x <= int(box.right()); ++x)
                if (std::abs(y - lineY) > 1 && nearColour(screen.pixel(x, y), caption->color()))
                    ++captionPixels;
        QVERIFY2(captionPixels >= 3, qPrintable(QString::number(captionPixels)));

        // In the picture: one "T" written inside the plot, its baseline
        // within the caption's box.
        QList<WmfText> found;
        // g.Image() yields the placeable metafile that wmfTexts parses. Exactly one "T" must be
        // written, with its baseline within a pixel of the caption box.
        for (const WmfText& text : wmfTexts(g.Image()))
            if (text.text == QLatin1String("T"))
                found.append(text);
        QCOMPARE(found.size(), 1);
        const QPoint at = found.first().baselineStart;
        QVERIFY2(plotArea.contains(at), qPrintable(QStringLiteral("T at %1,%2").arg(at.x()).arg(at.y())));
        QVERIFY2(at.y() >= box.top() - 1 && at.y() <= box.bottom() + 1,
                 qPrintable(QStringLiteral("T at y %1, box %2..%3").arg(at.y()).arg(box.top()).arg(box.bottom())));
    }

    // A formatted x axis labels equal divisions of its range in engineering
    // form, both ends included, with as many digits as tell neighbours apart.
    void formattedAxisLabelsItsEnds_data()
    {
        // Each row lists labels at eleven equal points of the range. From 998.5e6 to 1001.5e6 the
        // step is 0.3 MHz, and the labels from 1 GHz upward need four decimals to tell neighbours
        // apart.
        QTest::addColumn<QString>("format");
        QTest::addColumn<double>("xMin");
        QTest::addColumn<double>("xMax");
        QTest::addColumn<QStringList>("tenths");  // the labels of ten divisions
        QTest::newRow("3 GHz span") << "k\"Hz\"" << 0.0 << 3e9
                                    << QStringList{"0 Hz",    "300 MHz", "600 MHz", "900 MHz", "1.2 GHz", "1.5 GHz",
                                                   "1.8 GHz", "2.1 GHz", "2.4 GHz", "2.7 GHz", "3 GHz"};
        QTest::newRow("FM band") << "k\"Hz\"" << 87.6e6 << 97.6e6
                                 << QStringList{"87.6 MHz", "88.6 MHz", "89.6 MHz", "90.6 MHz", "91.6 MHz", "92.6 MHz",
                                                "93.6 MHz", "94.6 MHz", "95.6 MHz", "96.6 MHz", "97.6 MHz"};
        QTest::newRow("3 MHz at 1 GHz") << "k\"Hz\"" << 998.5e6 << 1001.5e6
                                        << QStringList{"998.5 MHz",  "998.8 MHz",  "999.1 MHz",  "999.4 MHz",
                                                       "999.7 MHz",  "1 GHz",      "1.0003 GHz", "1.0006 GHz",
                                                       "1.0009 GHz", "1.0012 GHz", "1.0015 GHz"};
        QTest::newRow("zero span") << "k\"s\"" << 0.0 << 0.1
                                   << QStringList{"0 s",   "10 ms", "20 ms", "30 ms", "40 ms", "50 ms",
                                                  "60 ms", "70 ms", "80 ms", "90 ms", "100 ms"};
    }

    void formattedAxisLabelsItsEnds()
    {
        QFETCH(QString, format);
        QFETCH(double, xMin);
        QFETCH(double, xMax);
        QFETCH(QStringList, tenths);
        CWGraph g;
        QVERIFY(showWithAxes(g));
        g.Axes(1).setFormatString(format);
        QCOMPARE(g.Axes(1).FormatString(), format);
        // The check runs at 600 and at 300 pixels wide. A narrower plot may show fewer labels, but
        // the first and last must always be the ends of the range.
        for (int width : {600, 300}) {
            g.resize(width, 400);
            g.Axes(1).SetMinMax(xMin, xMax);
            g.replot();
            g.replot();
            const QStringList labels = g.xAxis->tickVectorLabels().toList();
            QVERIFY2(labels.size() >= 3, qPrintable(labels.join(QLatin1Char('|'))));
            QCOMPARE(labels.first(), tenths.first());
            QCOMPARE(labels.last(), tenths.last());
            // Every few tenths, evenly.
            const int stride = int(tenths.size() - 1) / int(labels.size() - 1);
            for (qsizetype i = 0; i < labels.size(); ++i)
                QCOMPARE(labels[i], tenths[i * stride]);
            // Each label drawn whole inside the picture, none overlapping.
            QStringList drawn;
            int lastRight = -1;
            const QFontMetrics metrics(g.xAxis->tickLabelFont());
            // Each label found in the metafile must fit within the widget width and start after
            // the previous label ends, measured with the tick font. All labels must appear, in
            // order.
            for (const WmfText& t : wmfTexts(g.Image())) {
                if (!labels.contains(t.text))
                    continue;
                drawn.append(t.text);
                const int left = t.baselineStart.x();
                const int right = left + metrics.horizontalAdvance(t.text);
                QVERIFY2(left >= 0 && right <= width && left > lastRight,
                         qPrintable(QStringLiteral("%1 at %2..%3").arg(t.text).arg(left).arg(right)));
                lastRight = right;
            }
            QCOMPARE(drawn, labels);
        }
        // Without a format the plot's plain numbers are back.
        g.Axes(1).setFormatString(QString());
        g.replot();
        QVERIFY(!g.xAxis->tickVectorLabels().isEmpty());
        for (const QString& label : g.xAxis->tickVectorLabels())
            QVERIFY2(!label.contains(QLatin1String("Hz")) && !label.endsWith(QLatin1Char('s')), qPrintable(label));
    }
};

QTEST_MAIN(TstCWGraph)
#include "tst_cwgraph.moc"
