// The waterfall window's 3-D graph drawn under a real display: a full
// history in both plot styles, projection and camera changes. Saves a
// picture of the graph to the build folder for people to look at.
#include "frontpanel/ControllerForm.h"
#include "frontpanel/Graph3dOps.h"
#include "frontpanel/WaterfallForm.h"
#include "link/KVX3Variables.h"
#include "platform/formsdate.h"
#include "platform/graph/CWGraph3D.h"
#include "platform/graph/Graph3DLevelColours.h"
#include "platform/graph/Graph3DRenderer.h"
#include "platform/waits.h"
#include "services/HelpContextIds.h"
#include "tests/support/recordinghelplayer.h"
#include "tests/support/testenv.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtDataVisualization/Q3DCamera>
#include <QtDataVisualization/Q3DScene>
#include <QtDataVisualization/QSurface3DSeries>
#include <QtDataVisualization/QValue3DAxis>

#include <QDir>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <cmath>
#include <memory>

namespace {
// Where the pictures for people to look at go: next to the programs.
QString screenshotPath(const QString& name)
{
    const QString dir = qEnvironmentVariable("PANELCAST_BIN_DIR");
    return (dir.isEmpty() ? QDir::currentPath() : QFileInfo(dir).absolutePath()) + QLatin1Char('/') + name;
}

// One trace a second through the front panel's drawing, from 10:15:01.
void drawTracesOneASecond(int count)
{
    static QDateTime now;
    now = QDateTime(QDate(2026, 5, 4), QTime(10, 15, 1));
    platform::setFormsNowSource([] { return now; });
    ControllerForm& p = controllerForm();
    p.resetState();
    KVX3Variables::Settings = InstrumentSettings{};
    KVX3Variables::Settings.Span = 2e6;
    KVX3Variables::Settings.TraceDetector = 3;
    KVX3Variables::Settings.RangeIndex = 0;
    // A fresh history; the views' cameras stay as the window has them.
    Graph3dOps::LastTimeLabel.clear();
    Graph3dOps::LastLabelTrace = 0;
    Graph3dOps::TimeLabelPending = false;
    Graph3dOps::ClearWaterfall(*waterfallForm().Graph3D);
    for (int t = 0; t < count; ++t) {
        p.TraceValues.clear();
        for (int i = 0; i < 301; ++i) {
            const double peak = std::exp(-std::pow((i - 150 - 40 * std::sin(t / 12.0)) / 7.0, 2.0));
            p.TraceValues.append(-95 + 70 * peak + (i * 7 + t * 3) % 4);
        }
        p.setGraphAxes(999.0e6, 1001.0e6, -20, 0, true);
        p.DisplayDataOnGraph(999.0e6, 1001.0e6, 300);
        ++p.YVectorVal;
        now = now.addSecs(1);
        QCoreApplication::processEvents();
    }
    platform::setFormsNowSource({});
}

// The window as the screen shows it, once the graph has drawn a few frames.
QImage grabOnScreen(QWidget& window)
{
    platform::waitMs(300);
    const QRect r = window.geometry();
    return window.screen()->grabWindow(0, r.x(), r.y(), r.width(), r.height()).toImage();
}

// Whether the graph's drawing is all inside its view: a frame of a few
// pixels along the edges shows nothing but the window colour, so no label,
// floor or trace is cut off at an edge.
bool drawnInsideTheView(Q3DSurface* surface)
{
    const QImage image = surface->renderToImage(0, surface->size());
    const QColor background = image.pixelColor(0, 0);
    constexpr int kFrame = 4;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (x >= kFrame && x < image.width() - kFrame && y >= kFrame && y < image.height() - kFrame)
                continue;
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - background.red()) + std::abs(c.green() - background.green())
                    + std::abs(c.blue() - background.blue())
                > 24) {
                qWarning("drawn at the edge: %d,%d %s", x, y, qPrintable(c.name()));
                return false;
            }
        }
    return true;
}

const QRegularExpression kTimeOfDay(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"));
}  // namespace

class TstGraph3DRenderer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The window reads and writes its settings file in a folder of its own.
    void initTestCase() { m_env = std::make_unique<testsupport::TestEnvironment>(); }
    void drawsAHundredTracesInBothStyles()
    {
        // A failing shader, context or draw call is reported as a warning.
        QTest::failOnWarning(
            QRegularExpression(QStringLiteral("GL|shader|context"), QRegularExpression::CaseInsensitiveOption));
        WaterfallForm& w = waterfallForm();
        CWGraph3D* g = w.Graph3D;
        QVERIFY(!g->hasRenderer());
        g->PlotsRemoveAll();
        g->SetMinMax(1, 0, 99);
        g->SetMinMax(2, 999.0e6, 1001.0e6);
        g->SetMinMax(3, -100, 0);
        for (int t = 0; t < 100; ++t) {
            QList<double> rows(301, t), xs, levels;
            for (int i = 0; i < 301; ++i) {
                xs.append(999.0e6 + i * (2.0e6 / 300));
                const double peak = std::exp(-std::pow((i - 150 - 30 * std::sin(t / 10.0)) / 8.0, 2.0));
                levels.append(-90 + 60 * peak + (i * 7 + t * 3) % 5);
            }
            g->Plot3DCurve(rows, xs, levels);
        }
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(g->hasRenderer());
        QTRY_COMPARE(g->renderer()->seriesCount(), 100);
        QTRY_VERIFY(g->renderer()->surface()->hasContext());
        Q3DSurface* surface = g->renderer()->surface();
        Q3DCamera* camera = surface->scene()->activeCamera();

        for (int i = 1; i <= g->PlotsCount(); ++i)
            g->setPlotStyle(i, 4);
        g->setProjection(0);
        g->setProjectionScale(1.0);
        g->setViewLatitude(0);
        g->setViewLongitude(0);
        g->setViewDistance(-0.8);  // drawn clamped, kept as given
        QTRY_VERIFY(surface->isOrthoProjection());
        QTRY_COMPARE(camera->zoomLevel(), 500.0f);
        QCOMPARE(g->ViewDistance(), -0.8);

        for (int i = 1; i <= g->PlotsCount(); ++i)
            g->setPlotStyle(i, 1);
        g->setProjection(1);
        g->setViewLatitude(58);
        g->setViewLongitude(-325);
        g->setViewDistance(2.8);
        g->CursorsAdd();
        g->Cursors(1) = Cursor3D{QStringLiteral("10:15:02"), 50, 1000.0e6, -30, true};
        g->setCursorValues(1, g->Cursors(1));
        // Latitude 58 is 32 degrees above the floor; longitude -325 is 35.
        QTRY_COMPARE(camera->yRotation(), 32.0f);
        QTRY_COMPARE(camera->xRotation(), 35.0f);
        QTRY_VERIFY(!surface->isOrthoProjection());
        QCOMPARE(g->renderer()->seriesCount(), 100);

        const QString path = screenshotPath(QStringLiteral("waterfall-screenshot.png"));
        const QImage image = g->renderer()->surface()->renderToImage(0, QSize(800, 560));
        QVERIFY(!image.isNull());
        QVERIFY(image.save(path));

        // Keys go to the drawing window; F1 there opens the waterfall's topic.
        QTemporaryDir pages;
        testsupport::RecordingHelpLayer layer(pages.path());
        QTest::keyClick(g->renderer()->surface(), Qt::Key_A);
        QTest::keyClick(g->renderer()->surface(), Qt::Key_F1);
        QCOMPARE(layer.viewerCalls.size(), 1);
        QCOMPARE(layer.viewerCalls[0].data, HelpContextIds::Waterfall);
        QCOMPARE(QFileInfo(layer.viewerCalls[0].source).fileName(), QStringLiteral("PanelcastHelp.chm"));
        QCOMPARE(layer.viewerCalls[0].parent, static_cast<QWidget*>(&w));

        // Marker mode: a press at the graph's middle asks for the point under
        // the mouse; the point found moves the last cursor, and the release
        // then gives one Click. The pick comes with the next frame, however
        // long drawing takes on this machine, so the release waits for it.
        g->setTrackMode(Graph3DModel::TrackMarkers);
        QSignalSpy clicks(g, &CWGraph3D::Click);
        QSignalSpy moves(g, &CWGraph3D::CursorChange);
        // The marker handlers move the last cursor, then add the next one.
        QStringList order;
        connect(g, &CWGraph3D::CursorChange, this, [&order] { order.append(QStringLiteral("move")); });
        connect(g, &CWGraph3D::Click, this, [&order] { order.append(QStringLiteral("click")); });
        QWindow* view = surface;
        const QPoint middle(view->width() / 2, view->height() / 2);
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, middle);
        QTRY_COMPARE_WITH_TIMEOUT(moves.count(), 1, 10000);
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, middle);
        QTRY_COMPARE(clicks.count(), 1);
        QVERIFY2(order == QStringList({QStringLiteral("move"), QStringLiteral("click")}),
                 qPrintable(order.join(QLatin1Char(','))));
        QCOMPARE(moves.count(), 1);
        QCOMPARE(moves[0][0].toInt(), g->CursorsCount());
        // The point's frequency is the stored double, not the float drawn.
        const double step = 2.0e6 / 300;
        const double k = std::round((g->Cursors(1).Y - 999.0e6) / step);
        QCOMPARE(g->Cursors(1).Y, 999.0e6 + k * step);
        w.hide();
    }

    void liveHistoryInBothViews()
    {
        QTest::failOnWarning(
            QRegularExpression(QStringLiteral("GL|shader|context"), QRegularExpression::CaseInsensitiveOption));
        // 150 traces through the front panel's drawing, the window shown.
        WaterfallForm& w = waterfallForm();
        CWGraph3D* g = w.Graph3D;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        drawTracesOneASecond(150);
        QCOMPARE(g->PlotsCount(), 101);
        QCOMPARE(g->Axes(1).Minimum, 50.0);
        QTRY_VERIFY(g->renderer()->seriesCount() > 0);
        // A time on every fourth row of the hundred shown, thinned to a
        // tenth of the axis apart.
        QTRY_VERIFY(g->renderer()->surface()->axisZ()->labels().size() >= 5);
        const QStringList times = g->renderer()->surface()->axisZ()->labels();
        QVERIFY2(times.size() <= 11, qPrintable(times.join(QLatin1Char('|'))));
        for (const QString& time : times)
            QVERIFY2(kTimeOfDay.match(time).hasMatch(), qPrintable(times.join(QLatin1Char('|'))));
        w.ViewSpectrogram_Click();
        QTRY_VERIFY(g->renderer()->surface()->isOrthoProjection());
        platform::waitMs(200);
        w.ViewWaterfall_Click();
        QTRY_VERIFY(!g->renderer()->surface()->isOrthoProjection());
        platform::waitMs(200);
        const QString path = screenshotPath(QStringLiteral("waterfall-live-screenshot.png"));
        QVERIFY(g->renderer()->surface()->renderToImage(0, QSize(800, 560)).save(path));
        w.hide();
    }

    void rowsFarFromZeroAreDrawnApart()
    {
        // A long view's rows pass 2^24, where neighbouring whole numbers
        // share one float; the drawing counts them from the time axis start.
        WaterfallForm& w = waterfallForm();
        CWGraph3D* g = w.Graph3D;
        const double base = 33554432.0;  // 2^25: floats step by 4 here
        g->PlotsRemoveAll();
        g->SetMinMax(1, base, base + 99);
        g->SetMinMax(2, 999.0e6, 1001.0e6);
        g->SetMinMax(3, -100, 0);
        for (int t = 0; t < 100; ++t) {
            QList<double> rows(301, base + t), xs, levels;
            for (int i = 0; i < 301; ++i) {
                xs.append(999.0e6 + i * (2.0e6 / 300));
                levels.append(-90 + (i + t) % 20);
            }
            g->Plot3DCurve(rows, xs, levels);
        }
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_COMPARE(g->renderer()->seriesCount(), 100);
        const QList<QSurface3DSeries*> series = g->renderer()->surface()->seriesList();
        QCOMPARE(series.size(), 100);
        for (int t = 0; t < 99; ++t) {
            const QSurfaceDataItem* item = series[t]->dataProxy()->itemAt(0, 0);
            QVERIFY(item);
            QCOMPARE(item->z(), float(t));
        }
        w.hide();
    }

    void levelAxisDrawsTheSign()
    {
        // The labels drawn for -100..-50 dBm carry the minus sign, which
        // unlike a hyphen survives the scaled-down label texture (see the
        // picture saved for people to look at).
        WaterfallForm& w = waterfallForm();
        CWGraph3D* g = w.Graph3D;
        Graph3dOps::ClearWaterfall(*g);
        g->SetMinMax(1, 0, 99);
        g->SetMinMax(2, 999.0e6, 1001.0e6);
        g->setAxisMajorDivisions(3, 5);
        g->SetMinMax(3, -100, -50);
        w.ViewWaterfall_Click();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_VERIFY(g->hasRenderer());
        Q3DSurface* surface = g->renderer()->surface();
        const QChar minus(0x2212);
        const QStringList expected{QString(minus) + QStringLiteral("100 dBm"), QString(minus) + QStringLiteral("90 dBm"),
                                   QString(minus) + QStringLiteral("80 dBm"),  QString(minus) + QStringLiteral("70 dBm"),
                                   QString(minus) + QStringLiteral("60 dBm"),  QString(minus) + QStringLiteral("50 dBm")};
        QTRY_COMPARE(surface->axisY()->labels(), expected);
        QVERIFY(grabOnScreen(w).save(screenshotPath(QStringLiteral("waterfall-level-axis.png"))));
        g->SetMinMax(3, 50, 100);
        QTRY_COMPARE(surface->axisY()->labels().first(), QStringLiteral("50 dBm"));
        w.hide();
    }

    void timeAxisShowsTheTimesOfDay()
    {
        WaterfallForm& w = waterfallForm();
        w.ViewWaterfall_Click();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        drawTracesOneASecond(20);
        CWGraph3D* g = w.Graph3D;
        QTRY_VERIFY(g->hasRenderer());
        Q3DSurface* surface = g->renderer()->surface();
        // Labelled rows 1, 5, 9, ...: at least two times, and nothing but times.
        QTRY_VERIFY(surface->axisZ()->labels().size() >= 2);
        const QStringList labels = surface->axisZ()->labels();
        for (const QString& label : labels)
            QVERIFY2(kTimeOfDay.match(label).hasMatch(), qPrintable(labels.join(QLatin1Char('|'))));
        QCOMPARE(labels.first(), QStringLiteral("10:15:01"));
        QVERIFY(drawnInsideTheView(surface));
        QVERIFY(grabOnScreen(w).save(screenshotPath(QStringLiteral("waterfall-time-axis.png"))));
        w.hide();
    }

    void spectrogramColoursAreTheBarsColours()
    {
        WaterfallForm& w = waterfallForm();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.ViewReset_Click();
        drawTracesOneASecond(40);
        w.ViewSpectrogram_Click();
        CWGraph3D* g = w.Graph3D;
        QTRY_VERIFY(g->hasRenderer());
        Q3DSurface* surface = g->renderer()->surface();
        QTRY_VERIFY(surface->isOrthoProjection());
        const QGradientStops& stops = levelColourStops();
        const QList<QSurface3DSeries*> series = surface->seriesList();
        QVERIFY(!series.isEmpty());
        for (QSurface3DSeries* s : series) {
            QCOMPARE(s->colorStyle(), Q3DTheme::ColorStyleRangeGradient);
            QCOMPARE(s->baseGradient().stops(), stops);
        }
        // The bar as painted, low levels at the left.
        const QImage bar = w.picColors->pixmap().toImage();
        QVERIFY(bar.width() > 100);
        for (const QGradientStop& stop : stops) {
            const int x = std::clamp(int(stop.first * bar.width()), 0, bar.width() - 1);
            const QColor drawn = bar.pixelColor(x, bar.height() / 2);
            const QColor want = stop.second;
            QVERIFY2(std::abs(drawn.red() - want.red()) <= 6 && std::abs(drawn.green() - want.green()) <= 6
                         && std::abs(drawn.blue() - want.blue()) <= 6,
                     qPrintable(QStringLiteral("at %1: %2 for %3").arg(stop.first).arg(drawn.name(), want.name())));
        }
        // The frequency labels along the edge, and everything inside the view.
        QTRY_COMPARE(surface->axisX()->labels().first(), QStringLiteral("999 MHz"));
        QVERIFY(drawnInsideTheView(surface));
        QVERIFY(grabOnScreen(w).save(screenshotPath(QStringLiteral("waterfall-spectrogram.png"))));
        w.ViewWaterfall_Click();
        w.hide();
    }

private:
    std::unique_ptr<testsupport::TestEnvironment> m_env;
};

QTEST_MAIN(TstGraph3DRenderer)
#include "tst_graph3drenderer.moc"
