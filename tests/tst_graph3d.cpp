// The 3-D graph's model and input, without drawing: plots kept as the
// waterfall adds and drops them, values read back exactly, view events for
// user gestures only, and axis labels.
#include "platform/graph/CWGraph3D.h"
#include "platform/graph/Graph3DInputHandler.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

namespace {
QList<double> filled(qsizetype n, double v) { return QList<double>(n, v); }

QMouseEvent mouse(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons,
                  Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    return QMouseEvent(type, QPointF(pos), QPointF(pos), button, buttons, mods);
}

// Three steps of (10, stepY) pixels with the button held.
void drag(Graph3DInputHandler* h, Qt::KeyboardModifiers mods = Qt::NoModifier, Qt::MouseButton button = Qt::LeftButton,
          int stepY = 5)
{
    // Each drag presses at (100, 100) and then moves three times by (10, stepY), so it releases at
    // (130, 100 + 3·stepY): for example (130, 115) for the default stepY of 5, and (130, 40) for
    // stepY −20. The moves pass Qt::NoButton as the changed button while keeping the held button
    // in the buttons set.
    auto press = mouse(QEvent::MouseButtonPress, {100, 100}, button, button, mods);
    h->mousePressEvent(&press, {100, 100});
    QPoint at(100, 100);
    for (int i = 1; i <= 3; ++i) {
        at += QPoint(10, stepY);
        auto move = mouse(QEvent::MouseMove, at, Qt::NoButton, button, mods);
        h->mouseMoveEvent(&move, at);
    }
    // The release names the button that went up and passes no held buttons, which ends the gesture
    // in the handler.
    auto release = mouse(QEvent::MouseButtonRelease, at, button, Qt::NoButton, mods);
    h->mouseReleaseEvent(&release, at);
}
}  // namespace

class TstGraph3D : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Axes are numbered from 1. A new model already holds one plot and has captions and formats on
    // axes 1 to 3.
    void designSetUp()
    {
        Graph3DModel m;
        QCOMPARE(m.PlotsCount(), 1);
        QCOMPARE(m.Axes(1).Caption, QStringLiteral("Time"));
        QCOMPARE(m.Axes(2).Caption, QStringLiteral("Frequency"));
        QCOMPARE(m.Axes(2).FormatString, QStringLiteral("k\"Hz\""));
        QCOMPARE(m.Axes(3).Caption, QStringLiteral("Level"));
        QCOMPARE(m.Axes(3).FormatString, QStringLiteral("k\"dBm\""));
        QCOMPARE(m.TrackMode(), Graph3DModel::TrackMove);
    }

    void historyKeepsTheNewest101Plots()
    {
        Graph3DModel m;
        // Clearing and adding one plot leaves a single empty plot at index 1, which the first trim
        // must drop.
        m.PlotsRemoveAll();
        m.PlotsAdd();
        QCOMPARE(m.PlotsCount(), 1);
        // Before each curve is added, any count over 100 is cut back. At round 101 there are 101
        // plots, PlotsRemove(1) runs, and the new curve brings the count back to 101. The oldest
        // plot is the one that goes.
        auto round = [&m](int trace) {
            if (m.PlotsCount() > 100)
                m.PlotsRemove(m.PlotsCount() - 100);
            // Each curve's rows are filled with its round number, so rows.first() shows which
            // round a plot came from.
            m.Plot3DCurve(filled(3, trace), {1, 2, 3}, filled(3, -50.0 + trace));
        };
        for (int t = 1; t <= 101; ++t)
            round(t);
        QCOMPARE(m.PlotsCount(), 101);
        for (int i = 1; i <= 101; ++i)
            QCOMPARE(m.Plots(i).rows.first(), double(i));  // the empty plot is gone
        // At round 102 the trim drops the plot from round 1, so plot 1 now holds round 2 and plot
        // 101 holds round 102.
        round(102);
        QCOMPARE(m.PlotsCount(), 101);
        QCOMPARE(m.Plots(1).rows.first(), 2.0);
        QCOMPARE(m.Plots(101).rows.first(), 102.0);
    }

    void curveStopsAtTheShortestArray()
    {
        Graph3DModel m;
        // The first three arrays have lengths 602, 602 and 301, giving 301 points. The fourth
        // array has only 2 values and does not shorten the plot.
        m.Plot3DCurve(filled(602, 7), filled(602, 1e9), filled(301, -80), filled(2, 0));
        const Plot3D& p = m.Plots(m.PlotsCount());
        QCOMPARE(p.pointCount(), 301);
        QCOMPARE(p.rows.size(), 301);
        QCOMPARE(p.xValues.size(), 301);
        // With lengths 10, 4 and 301, the point count is 4. Plots(PlotsCount()) is always the
        // newest plot.
        m.Plot3DCurve(filled(10, 1), filled(4, 2), filled(301, -80));
        QCOMPARE(m.Plots(m.PlotsCount()).pointCount(), 4);
    }

    // Setting the view from code changes the stored values but raises no ViewRotated,
    // ViewTranslated or ViewZoomed. The spies count all three together at the end.
    void viewAndAxesReadBackExactlyWithoutEvents()
    {
        CWGraph3D g;
        QSignalSpy rotated(&g, &CWGraph3D::ViewRotated);
        QSignalSpy translated(&g, &CWGraph3D::ViewTranslated);
        QSignalSpy zoomed(&g, &CWGraph3D::ViewZoomed);
        g.setViewLatitude(58);
        g.setViewLongitude(-325);
        g.setViewDistance(2.8);
        g.setViewTranslationX(6.6149042722513);
        g.setViewTranslationY(5.32275199885264);
        g.setViewTranslationZ(3.29047348804768);
        // SetMinMax takes the axis number, then the minimum, then the maximum.
        g.SetMinMax(3, -86.9897, 13.0103);
        QCOMPARE(g.ViewLatitude(), 58.0);
        QCOMPARE(g.ViewLongitude(), -325.0);
        QCOMPARE(g.ViewDistance(), 2.8);
        QCOMPARE(g.ViewTranslationX(), 6.6149042722513);
        QCOMPARE(g.ViewTranslationY(), 5.32275199885264);
        QCOMPARE(g.ViewTranslationZ(), 3.29047348804768);
        QCOMPARE(g.Axes(3).Minimum, -86.9897);
        QCOMPARE(g.Axes(3).Maximum, 13.0103);
        // Odd values are kept as given.
        g.setViewDistance(-0.8);
        QCOMPARE(g.ViewDistance(), -0.8);
        g.setProjection(Graph3DModel::Orthographic);
        g.setProjectionScale(1.0);
        // After setProjection(Orthographic), Projection() reports 0.
        QCOMPARE(g.Projection(), 0);
        QCOMPARE(rotated.count() + translated.count() + zoomed.count(), 0);
    }

    void userGesturesRaiseOneEventEach()
    {
        CWGraph3D g;
        QSignalSpy rotated(&g, &CWGraph3D::ViewRotated);
        QSignalSpy translated(&g, &CWGraph3D::ViewTranslated);
        QSignalSpy zoomed(&g, &CWGraph3D::ViewZoomed);
        const double longitude = g.ViewLongitude();
        // A plain left drag of three moves raises ViewRotated once for the whole gesture, not once
        // per move.
        drag(g.inputHandler());
        QCOMPARE(rotated.count(), 1);
        QCOMPARE(translated.count(), 0);
        QVERIFY(g.ViewLongitude() != longitude);
        // The signal's second argument carries the new longitude.
        QCOMPARE(rotated[0][1].toDouble(), g.ViewLongitude());

        const double ty = g.ViewTranslationY();
        // Holding Shift turns the same drag into a translation, which changes TranslationY and
        // leaves the rotation count at 1.
        drag(g.inputHandler(), Qt::ShiftModifier);
        QCOMPARE(translated.count(), 1);
        QCOMPARE(rotated.count(), 1);
        QVERIFY(g.ViewTranslationY() != ty);

        const double d = g.ViewDistance();
        // An angle delta of (0, 120) is one forward wheel notch, which should move the view
        // closer.
        QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        g.inputHandler()->wheelEvent(&wheel);
        QCOMPARE(zoomed.count(), 1);
        QVERIFY(g.ViewDistance() < d);
    }

    void rightDragZooms_data()
    {
        QTest::addColumn<int>("stepY");
        QTest::addColumn<bool>("closer");
        // A negative stepY moves the pointer up (y goes from 100 to 40), which should bring the
        // view closer. A positive stepY moves it away.
        QTest::newRow("up") << -20 << true;
        QTest::newRow("down") << 20 << false;
    }

    void rightDragZooms()
    {
        QFETCH(int, stepY);
        QFETCH(bool, closer);
        CWGraph3D g;
        QSignalSpy rotated(&g, &CWGraph3D::ViewRotated);
        QSignalSpy translated(&g, &CWGraph3D::ViewTranslated);
        QSignalSpy zoomed(&g, &CWGraph3D::ViewZoomed);
        const double distance = g.ViewDistance();
        const double latitude = g.ViewLatitude();
        const double longitude = g.ViewLongitude();

        drag(g.inputHandler(), Qt::NoModifier, Qt::RightButton, stepY);

        QCOMPARE(g.ViewDistance() < distance, closer);
        QVERIFY(g.ViewDistance() != distance);
        QCOMPARE(zoomed.count(), 1);
        // The zoom signal's first argument is the new distance.
        QCOMPARE(zoomed[0][0].toDouble(), g.ViewDistance());
        QCOMPARE(rotated.count() + translated.count(), 0);
        QCOMPARE(g.ViewLatitude(), latitude);
        QCOMPARE(g.ViewLongitude(), longitude);

        // Marker mode places cursors; a right drag leaves the view alone.
        g.setTrackMode(Graph3DModel::TrackMarkers);
        const double zoomedDistance = g.ViewDistance();
        drag(g.inputHandler(), Qt::NoModifier, Qt::RightButton, stepY);
        QCOMPARE(g.ViewDistance(), zoomedDistance);
        QCOMPARE(zoomed.count(), 1);
    }

    void markerModeClickFollowsThePick()
    {
        CWGraph3D g;
        g.setTrackMode(Graph3DModel::TrackMarkers);
        // With a cursor present, a followed pick could raise CursorChange, so a count of zero
        // means no pick was followed.
        g.CursorsAdd();
        QSignalSpy clicks(&g, &CWGraph3D::Click);
        QSignalSpy moves(&g, &CWGraph3D::CursorChange);
        // Without a drawing window nothing can be picked; the click still comes.
        auto press = mouse(QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
        g.inputHandler()->mousePressEvent(&press, {5, 5});
        auto release = mouse(QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton);
        g.inputHandler()->mouseReleaseEvent(&release, {5, 5});
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(moves.count(), 0);
        // A pick the user did not ask for is ignored.
        g.inputHandler()->pickReported(true, 3, 1e9, -40, 2);
        QCOMPARE(moves.count(), 0);
    }

    void valuePairsAndCursors()
    {
        Graph3DModel m;
        // Value pairs are numbered from 1 for each axis. Names are kept exactly, including leading
        // spaces and a name made only of spaces.
        m.ValuePairsAdd(1, QStringLiteral("     10:15:02"), 1);
        m.ValuePairsAdd(1, QStringLiteral("     "), 2);
        QCOMPARE(m.ValuePairsCount(1), 2);
        QCOMPARE(m.ValuePairs(1, 1)->Name, QStringLiteral("     10:15:02"));
        QCOMPARE(m.ValuePairs(1, 2)->Value, 2.0);
        // Index 0 and any index past the end give an empty optional instead of failing.
        QVERIFY(!m.ValuePairs(1, 3).has_value());
        QVERIFY(!m.ValuePairs(1, 0).has_value());
        m.CursorsAdd();
        m.CursorsAdd();
        // Cursors(i) returns a reference that can be assigned to. After cursor 1 is removed, the
        // named cursor moves down to index 1.
        m.Cursors(2).Name = QStringLiteral("10:15:02");
        m.CursorsRemove(1);
        QCOMPARE(m.CursorsCount(), 1);
        QCOMPARE(m.Cursors(1).Name, QStringLiteral("10:15:02"));
    }

    void axisFormats_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("label");
        // With a k"unit" format the value takes a metric prefix: 1.5e9 becomes "1.5 GHz" and
        // 999.5e6 becomes "999.5 MHz". Zero gets no prefix, 0.02 s becomes "20 ms", and −50 dBm
        // stays as it is.
        QTest::newRow("GHz") << QStringLiteral("k\"Hz\"") << 1.5e9 << QStringLiteral("1.5 GHz");
        QTest::newRow("MHz") << QStringLiteral("k\"Hz\"") << 999.5e6 << QStringLiteral("999.5 MHz");
        QTest::newRow("zero") << QStringLiteral("k\"Hz\"") << 0.0 << QStringLiteral("0 Hz");
        QTest::newRow("ms") << QStringLiteral("k\"s\"") << 0.02 << QStringLiteral("20 ms");
        QTest::newRow("dBm") << QStringLiteral("k\"dBm\"") << -50.0 << QStringLiteral("-50 dBm");
        // An empty format gives only the number.
        QTest::newRow("plain") << QString() << 12.0 << QStringLiteral("12");
    }
    void axisFormats()
    {
        QFETCH(QString, format);
        QFETCH(double, value);
        QFETCH(QString, label);
        QCOMPARE(formatAxisValue(format, value), label);
    }

    void formatStringReadsBackExactly()
    {
        Graph3DModel m;
        // The format string, including its slash, reads back unchanged.
        m.setAxisFormatString(3, QStringLiteral("k\"dBuV/m\""));
        QCOMPARE(m.Axes(3).FormatString, QStringLiteral("k\"dBuV/m\""));
    }

    void twipGeometryIsKeptAsGiven()
    {
        CWGraph3D g;
        // Width is set in twips. In this environment 9000 twips give a widget 600 pixels wide, a
        // factor of 15.
        g.setWidth(9000);
        g.setHeight(-1500);
        // Height() returns the twip value as set, even when negative, while the widget's pixel
        // height becomes 0.
        QCOMPARE(g.Height(), -1500.0);
        QCOMPARE(g.width(), 600);
        QCOMPARE(g.height(), 0);
    }
};

// QTEST_MAIN runs each private slot as a test case. Each slot ending in _data supplies the rows
// for the slot of the same name without that suffix.
QTEST_MAIN(TstGraph3D)
#include "tst_graph3d.moc"
