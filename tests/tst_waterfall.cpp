// The waterfall window without drawing: "3dgraph.ini" at start and exit,
// the two views' cameras, the 100-trace history with its sliding time axis,
// the time labels under a fixed clock and the markers' names.
#include "frontpanel/ControllerForm.h"
#include "frontpanel/Graph3dOps.h"
#include "frontpanel/WaterfallForm.h"
#include "link/KVX3Variables.h"
#include "platform/formsdate.h"
#include "platform/graph/CWGraph3D.h"
#include "platform/programfolder.h"
#include "platform/store/ProfileFile.h"
#include "tests/support/testenv.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <memory>

namespace {

QString ini(const QString& file, const char* section, const char* key)
{
    return ProfileFile::ReadString(file, QLatin1String(section), QLatin1String(key)).value_or(QStringLiteral("<none>"));
}

// Graph3dOps holds module-wide state, such as SpectrogramView and the saved view settings;
// resetting it first makes each window start as a first start would, taking its state only from
// the ini file.
std::unique_ptr<WaterfallForm> startWindow()
{
    Graph3dOps::resetModuleState();
    return std::make_unique<WaterfallForm>();
}

// A clock that the test moves.
QDateTime g_now;

}  // namespace

class TstWaterfall : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Installed once for the whole test case: every time text taken afterwards reads g_now, which
    // the tests move and then put back.
    void initTestCase()
    {
        // Times show rounded to the second: ten traces 100 ms apart from
        // here all read 10:15:02.
        g_now = QDateTime(QDate(2026, 5, 4), QTime(10, 15, 1, 501));
        platform::setFormsNowSource([] { return g_now; });
    }

    // With no ini file yet, building the window writes the defaults at once and opens the
    // waterfall view: perspective, latitude 58, longitude -325, distance 2.8, with Move and
    // Waterfall checked.
    void firstStartWritesAFileAndExitWritesEveryValue()
    {
        testsupport::TestEnvironment env;
        const QString file = QDir(env.programFolder()).filePath(QStringLiteral("3dgraph.ini"));
        auto w = startWindow();
        QVERIFY(QFile::exists(file));
        QCOMPARE(ini(file, "Axis1", "Max"), QStringLiteral("12"));
        QCOMPARE(ini(file, "TranslationW", "TransX"), QStringLiteral("6.6149042722513"));
        QCOMPARE(ini(file, "TranslationS", "TransZ"), QStringLiteral("3.29047348804768"));
        CWGraph3D& g = *w->Graph3D;
        QVERIFY(!Graph3dOps::SpectrogramView);
        QCOMPARE(g.Projection(), Graph3DModel::Perspective);
        QCOMPARE(g.ViewLatitude(), 58.0);
        QCOMPARE(g.ViewLongitude(), -325.0);
        QCOMPARE(g.ViewDistance(), 2.8);
        QVERIFY(w->ActionMove->isChecked());
        QVERIFY(w->ViewWaterfall->isChecked());
        QVERIFY(!w->ViewSpectrogram->isChecked());

        // Unload writes Mode, both views' distance, rotation and translation sections, and the
        // axes; no Distance section is created when the file lacked one.
        w->Form_Unload();
        QCOMPARE(ini(file, "Mode", "View"), QStringLiteral("0"));
        QCOMPARE(ini(file, "DistanceW", "Zoom"), QStringLiteral("2.8"));
        // The load's defaults replace the reset's spectrogram distance.
        QCOMPARE(ini(file, "DistanceS", "Zoom"), QStringLiteral("2.8"));
        QCOMPARE(ini(file, "RotationW", "Latitude"), QStringLiteral("58"));
        QCOMPARE(ini(file, "RotationS", "Longitude"), QStringLiteral("-325"));
        QCOMPARE(ini(file, "TranslationS", "TransY"), QStringLiteral("5.32275199885264"));
        QCOMPARE(ini(file, "Axis3", "Min"), QStringLiteral("0"));
        QCOMPARE(ini(file, "Distance", "Zoom"), QStringLiteral("<none>"));
    }

    void spectrogramIsRememberedAcrossARestart()
    {
        testsupport::TestEnvironment env;
        const QString file = QDir(env.programFolder()).filePath(QStringLiteral("3dgraph.ini"));
        {
            // Reset, then the spectrogram view, then unload; the block closes so the first window
            // is destroyed before the second one starts.
            auto w = startWindow();
            w->ViewReset_Click();
            w->ViewSpectrogram_Click();
            w->Form_Unload();
        }
        QCOMPARE(ini(file, "Mode", "View"), QStringLiteral("1"));
        // The spectrogram distance is written without a leading zero.
        QCOMPARE(ini(file, "DistanceS", "Zoom"), QStringLiteral(".92"));
        // The second start reads Mode 1 and opens in the spectrogram view: latitude and longitude
        // 0, distance 0.92, orthographic.
        auto w = startWindow();
        CWGraph3D& g = *w->Graph3D;
        QVERIFY(Graph3dOps::SpectrogramView);
        QVERIFY(w->ViewSpectrogram->isChecked());
        QCOMPARE(g.ViewLatitude(), 0.0);
        QCOMPARE(g.ViewLongitude(), 0.0);
        QCOMPARE(g.ViewDistance(), 0.92);
        QCOMPARE(g.Projection(), Graph3DModel::Orthographic);
    }

    void readsNamesWithoutCaseAndCommaNumbers()
    {
        testsupport::TestEnvironment env;
        // "[axis1]" and "MAX" differ in case from the names the window writes, and "2,8" uses a
        // comma as decimal sign; all three keys must still be read.
        env.writeProgramFile(QStringLiteral("3dgraph.ini"),
                             "[axis1]\r\nMAX=20\r\n[TranslationS]\r\nTransX=2,8\r\n[Distance]\r\nZoom=5\r\n");
        const QString file = QDir(env.programFolder()).filePath(QStringLiteral("3dgraph.ini"));
        auto w = startWindow();
        QCOMPARE(w->Graph3D->Axes(1).Maximum, 20.0);
        // The spectrogram's TransX lands in SpectrogramViewSettings[3].
        QCOMPARE(Graph3dOps::SpectrogramViewSettings[3], 2.8);
        QCOMPARE(w->Graph3D->ViewDistance(), 5.0);
        w->Form_Unload();
        // A Distance section found in the file is kept and written back.
        QCOMPARE(ini(file, "Distance", "Zoom"), QStringLiteral("5"));
        // Written in the case of the write, read back once.
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        // 3 counts the Max lines across both spellings; a fourth would mean the upper-case line
        // read in was left beside a newly written one.
        QCOMPARE(text.count("MAX=") + text.count("Max="), 3);
    }

    void unwritableFolderMovesTheFile()
    {
        testsupport::TestEnvironment env;
        // The program folder is placed beneath a regular file, so it cannot exist; the ini file
        // must then go to the settings folder.
        const QString blocker = env.writeProgramFile(QStringLiteral("blocker"), "x");
        platform::setProgramFolder(QDir(blocker).filePath(QStringLiteral("bin")));
        auto w = startWindow();
        w->Form_Unload();
        QVERIFY(QFile::exists(QDir(env.settingsFolder()).filePath(QStringLiteral("3dgraph.ini"))));
    }

    void viewSwitchesOnTheModel()
    {
        testsupport::TestEnvironment env;
        auto w = startWindow();
        CWGraph3D& g = *w->Graph3D;
        // A plot is added so the style change on switching views has something to act on.
        g.Plot3DCurve({0, 0}, {1, 2}, {-50, -40});
        g.setViewDistance(3.5);
        // Reports the new distance as the graph's zoom event would, so the waterfall view
        // remembers 3.5.
        w->Graph3D_ViewZoomed(3.5);
        // Switching to the spectrogram sets latitude 0, orthographic projection, style 4 on every
        // plot, and turns off axis 3's major grid.
        w->ViewSpectrogram_Click();
        QCOMPARE(g.ViewLatitude(), 0.0);
        QCOMPARE(g.Projection(), Graph3DModel::Orthographic);
        for (int i = 1; i <= g.PlotsCount(); ++i)
            QCOMPARE(g.Plots(i).Style, 4);
        QVERIFY(!g.Axes(3).TicksMajorGrid);
        g.setViewTranslationX(1.25);
        // The reported X translation is still 1.25 after the switch back to the waterfall.
        w->Graph3D_ViewTranslated(1.25, g.ViewTranslationY(), g.ViewTranslationZ());
        // Back to the waterfall: perspective, the saved angles, the 3.5 stored before the switch,
        // and style 1 on every plot.
        w->ViewWaterfall_Click();
        QCOMPARE(g.Projection(), Graph3DModel::Perspective);
        QCOMPARE(g.ViewLatitude(), 58.0);
        QCOMPARE(g.ViewLongitude(), -325.0);
        QCOMPARE(g.ViewDistance(), 3.5);
        QCOMPARE(g.ViewTranslationX(), 1.25);
        for (int i = 1; i <= g.PlotsCount(); ++i)
            QCOMPARE(g.Plots(i).Style, 1);
        g.setViewDistance(2.8);
        // Two clicks starting from distance 2.8 end at -0.8; the tolerance covers floating-point
        // arithmetic.
        w->ViewOrthographic_Click();
        w->ViewOrthographic_Click();
        QVERIFY(std::abs(g.ViewDistance() - -0.8) < 1e-12);
    }

    // At 100 ms apart every time reads 10:15:02, so only the first pair is labelled; at one a
    // second the labelled pairs are 1, 5 and 9.
    void timeLabelsUnderAFixedClock_data()
    {
        QTest::addColumn<int>("msApart");
        QTest::addColumn<QList<int>>("labelled");
        QTest::newRow("one a second") << 1000 << QList<int>{1, 5, 9};
        QTest::newRow("ten a second") << 100 << QList<int>{1};
    }
    void timeLabelsUnderAFixedClock()
    {
        QFETCH(int, msApart);
        QFETCH(QList<int>, labelled);
        Graph3DModel g;
        Graph3dOps::resetModuleState();
        Graph3dOps::ClearWaterfall(g);
        const QDateTime start = g_now;
        for (int t = 0; t < 10; ++t) {
            g_now = start.addMSecs(qint64(t) * msApart);
            // Same order as live traces: limit the count, add the label for the coming row, then
            // plot.
            Graph3dOps::LimitPlotCount(g, 100);
            Graph3dOps::AddTimeLabel(g, Graph3dOps::timeOfDayText());
            g.Plot3DCurve({double(t)}, {0}, {0});
        }
        // Puts the clock back for the next data row and the later tests.
        g_now = start;
        QCOMPARE(g.ValuePairsCount(1), 10);
        for (int i = 1; i <= 10; ++i) {
            const ValuePair3D p = *g.ValuePairs(1, i);
            QCOMPARE(p.Value, double(i));
            // Unlabelled pairs have names of spaces only; every name starts with five spaces,
            // labelled or not.
            QCOMPARE(p.Name.trimmed().isEmpty(), !labelled.contains(i));
            QVERIFY(p.Name.startsWith(QLatin1String("     ")));
        }
        QCOMPARE(g.ValuePairs(1, 1)->Name, QStringLiteral("     10:15:02"));
    }

    void historyKeepsAHundredTraces()
    {
        testsupport::TestEnvironment env;
        // The application's shared controller and waterfall forms are used, so their state and the
        // instrument settings are reset first.
        ControllerForm& p = controllerForm();
        p.resetState();
        KVX3Variables::Settings = InstrumentSettings{};
        KVX3Variables::Settings.Span = 1e6;
        KVX3Variables::Settings.TraceDetector = 3;
        CWGraph3D& g = *waterfallForm().Graph3D;
        Graph3dOps::resetModuleState();
        Graph3dOps::ClearWaterfall(g);
        // 301 values of -60 for the 300 intervals of the span, one point at each end.
        p.TraceValues = QList<double>(301, -60);
        auto trace = [&] {
            p.setGraphAxes(0, 1e6, -50, 1, true);
            p.DisplayDataOnGraph(0, 1e6, 300);
            // YVectorVal counts traces and gives each one its row on the time axis.
            ++p.YVectorVal;
        };
        for (int t = 1; t <= 100; ++t)
            trace();
        // 101 plots: the empty plot that ClearWaterfall leaves plus 100 traces, with the time axis
        // at 0..99.
        QCOMPARE(g.PlotsCount(), 101);
        QCOMPARE(g.Axes(1).Minimum, 0.0);
        QCOMPARE(g.Axes(1).Maximum, 99.0);
        // The 101st trace drops the oldest plot and slides the axis by one, to 1..100.
        trace();
        QCOMPARE(g.PlotsCount(), 101);
        QCOMPARE(g.Axes(1).Minimum, 1.0);
        QCOMPARE(g.Axes(1).Maximum, 100.0);
        QCOMPARE(g.Plots(1).rows.first(), 0.0);  // the empty plot is gone
        trace();
        QCOMPARE(g.Axes(1).Minimum, 2.0);
        QCOMPARE(g.Axes(1).Maximum, 101.0);
        QCOMPARE(g.Plots(1).rows.first(), 1.0);  // trace 1 (row 0) is gone
        // 900 more traces still leave 101 plots.
        for (int t = 0; t < 900; ++t)
            trace();
        QCOMPARE(g.PlotsCount(), 101);
        // The pairs of rows no longer shown go with them.
        QVERIFY(g.ValuePairsCount(1) <= 102);
        QCOMPARE(waterfallForm().lblMin->text(), QStringLiteral("-100 dBm"));
        QCOMPARE(waterfallForm().lblMAX->text(), QStringLiteral("-50 dBm"));
    }

    void markersTakeTheirRowsTime()
    {
        testsupport::TestEnvironment env;
        auto w = startWindow();
        CWGraph3D& g = *w->Graph3D;
        Graph3dOps::ClearWaterfall(g);
        // Sets the label state directly: the first labelled row reads "10:15:02", the next row
        // gets no label, and LastTimeLabel holds "10:15:09".
        Graph3dOps::LastTimeLabel = QStringLiteral("10:15:09");
        Graph3dOps::TraceCounter = 1;
        Graph3dOps::SetTimeAxisLabel(g, true, QStringLiteral("10:15:02"));
        ++Graph3dOps::TraceCounter;
        Graph3dOps::SetTimeAxisLabel(g, false, QString());
        w->ActionMarkers_Click();
        // The first marker takes the name of the labelled pair, five spaces included, and shows
        // it.
        w->PlaceMarker(0, 1, 2);
        QCOMPARE(g.Cursors(1).Name, QStringLiteral("     10:15:02"));
        QVERIFY(g.Cursors(1).NameVisible);
        // At a row without a label the marker falls back to LastTimeLabel.
        w->PlaceMarker(1, 1, 2);
        QCOMPARE(g.Cursors(1).Name, QStringLiteral("10:15:09"));
        // A row without a pair (after Clear, markers kept).
        Graph3dOps::ClearWaterfall(g);
        // After ClearWaterfall, row 57 has no pair at all and the name again falls back to
        // LastTimeLabel; the cursor itself survives the clear.
        w->PlaceMarker(57, 1, 2);
        QCOMPARE(g.Cursors(1).Name, QStringLiteral("10:15:09"));
    }
};

QTEST_MAIN(TstWaterfall)
#include "tst_waterfall.moc"
