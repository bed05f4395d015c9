// The trace graph's controls: zoom and Out per measurement mode, the
// readout under the mouse, the x unit and the trigger line.
#include "frontpanel/ControllerForm.h"
#include "frontpanel/ManualScaleForm.h"
#include "link/KVX3Variables.h"
#include "platform/backcolor.h"
#include "platform/graph/CWGraph.h"
#include "tests/support/testenv.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

// Each private slot is run as a test by QTest, and a slot with a matching _data slot runs once per
// row; init runs before every test function and row, so the shared form and settings start fresh
// each time.
class TstTraceGraph : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // controllerForm() hands back the same form in every test, so its state is reset here
        // along with the global settings; otherwise one row's zoom, mode or dialog would carry
        // over into the next.
        controllerForm().resetState();
        KVX3Variables::Settings = InstrumentSettings{};
    }

    void zoomAndOut_data()
    {
        QTest::addColumn<double>("span");
        QTest::addColumn<bool>("dtf");
        QTest::addColumn<bool>("marker");
        QTest::addColumn<double>("outMin");
        QTest::addColumn<double>("outMax");
        // Each row's Out range matches the settings the test sets: 92.6 MHz ± 5 MHz gives 87.6 to
        // 97.6 MHz, the 0.1 s sweep time gives 0 to 0.1, and the 50 m cable gives 0 to 50.
        QTest::newRow("normal") << 10e6 << false << false << 87.6e6 << 97.6e6;
        QTest::newRow("zero span, marker") << 0.0 << false << true << 0.0 << 0.1;
        QTest::newRow("distance to fault") << 0.0 << true << false << 0.0 << 50.0;
    }
    void zoomAndOut()
    {
        QFETCH(double, span);
        QFETCH(bool, dtf);
        QFETCH(bool, marker);
        QFETCH(double, outMin);
        QFETCH(double, outMax);
        testsupport::TestEnvironment env;
        ControllerForm& p = controllerForm();
        InstrumentSettings& s = KVX3Variables::Settings;
        s.CenterFrequency = 92.6e6;
        s.Span = span;
        s.SweepTime = 0.1;
        s.CableLength = 50;
        s.MarkerActive = marker;
        p.InstrumentMode = dtf ? ControllerForm::DISTTOFAULTMEASURE : ControllerForm::ANALYZER;
        // The first click enters zoom: the button turns into Out, dragging draws a zoom rectangle
        // and GraphZoomActive is set.
        p.cmdZoom->click();
        QCOMPARE(p.cmdZoom->text(), QStringLiteral("Out"));
        QCOMPARE(p.CWGraph1->TrackMode(), CWGraph::TrackZoomRect);
        QVERIFY(s.GraphZoomActive);
        // Releasing the mouse ends the rectangle, and tracking returns to plain cursors, or to the
        // marker cursors when a marker is active.
        p.CWGraph1_MouseUp();
        QCOMPARE(p.CWGraph1->TrackMode(), marker ? CWGraph::TrackCursorsMarker : CWGraph::TrackCursors);
        // A zoomed graph keeps its x range through a new trace's axes.
        p.CWGraph1->Axes(1).SetMinMax(1, 2);
        // While zoomed, a new x range is only remembered: the axis keeps its 1 to 2 range.
        p.setGraphXAxis(outMin, outMax);
        QCOMPARE(p.CWGraph1->Axes(1).Minimum(), 1.0);
        // Out restores the range that the last setGraphXAxis call gave, resets the button's text
        // and grey background, and clears the zoom flag.
        p.cmdZoom->click();
        QCOMPARE(p.cmdZoom->text(), QStringLiteral("Zoom"));
        QCOMPARE(platform::backColor(p.cmdZoom), 0xE0E0E0);
        QVERIFY(!s.GraphZoomActive);
        QCOMPARE(p.CWGraph1->Axes(1).Minimum(), outMin);
        QCOMPARE(p.CWGraph1->Axes(1).Maximum(), outMax);
    }

    // The x axis reads in the trace's unit with prefixes, both ends labelled.
    void xAxisLabelsInEngineeringForm_data()
    {
        // Ends holds the expected first, middle and last tick labels for each row.
        QTest::addColumn<double>("center");
        QTest::addColumn<double>("span");
        QTest::addColumn<bool>("dtf");
        QTest::addColumn<double>("xMin");
        QTest::addColumn<double>("xMax");
        QTest::addColumn<QStringList>("ends");
        QTest::newRow("1.5 GHz, span 3 GHz") << 1.5e9 << 3e9 << false << 0.0 << 3e9
                                             << QStringList{"0 Hz", "1.5 GHz", "3 GHz"};
        // At zero span the x axis is time in seconds, so 0.2 reads as 200 ms; for distance to
        // fault it is metres.
        QTest::newRow("zero span") << 92.6e6 << 0.0 << false << 0.0 << 0.2
                                   << QStringList{"0 s", "100 ms", "200 ms"};
        QTest::newRow("distance to fault") << 92.6e6 << 0.0 << true << 0.0 << 50.0
                                           << QStringList{"0 m", "25 m", "50 m"};
    }
    void xAxisLabelsInEngineeringForm()
    {
        QFETCH(double, center);
        QFETCH(double, span);
        QFETCH(bool, dtf);
        QFETCH(double, xMin);
        QFETCH(double, xMax);
        QFETCH(QStringList, ends);
        ControllerForm& p = controllerForm();
        InstrumentSettings& s = KVX3Variables::Settings;
        s.CenterFrequency = center;
        s.Span = span;
        p.InstrumentMode = dtf ? ControllerForm::DISTTOFAULTMEASURE : ControllerForm::ANALYZER;
        // The labels depend on the real widget width, so the form is shown at a fixed size and
        // exposed before the ticks are laid out.
        p.resize(1280, 820);
        p.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        p.setGraphXAxis(xMin, xMax);
        CWGraph& g = *p.CWGraph1;
        // replot rebuilds the tick vector and labels for the new range before they are read.
        g.replot();
        const QStringList labels = g.xAxis->tickVectorLabels().toList();
        p.hide();
        // On failure, the message lists the labels that were produced, joined by '|'.
        QVERIFY2(labels.size() >= 3, qPrintable(labels.join(QLatin1Char('|'))));
        QCOMPARE(labels.first(), ends[0]);
        QCOMPARE(labels.last(), ends[2]);
        // The panel's graph has room for ten divisions: the middle is labelled.
        QVERIFY2(labels.contains(ends[1]), qPrintable(labels.join(QLatin1Char('|'))));
        // Both end labels lie inside the graph, where the plot draws them.
        const QFontMetrics metrics(g.xAxis->tickLabelFont());
        const QRect plot = g.axisRect()->rect();
        // A tick label is centred on its tick, so half its advance reaches past the plot edge; the
        // label must still start at or after x = 0 and end before the graph's width.
        QVERIFY(plot.left() - metrics.horizontalAdvance(labels.first()) / 2 >= 0);
        QVERIFY(plot.right() + metrics.horizontalAdvance(labels.last()) / 2 < g.width());
    }

    void readoutUnderTheMouse_data()
    {
        QTest::addColumn<double>("span");
        QTest::addColumn<bool>("dtf");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<QString>("text");
        // The level is rounded to two decimals, so -20.456 reads as -20.46 dBm, and the frequency
        // takes a prefix, so 1.5e9 reads as 1.5 GHz.
        QTest::newRow("GHz") << 1e6 << false << 1.5e9 << -20.456 << "Cursor:1.5 GHz; -20.46 dBm";
        QTest::newRow("x 0") << 1e6 << false << 0.0 << -20.0 << "Cursor:0 Hz; -20 dBm";
        // Prefixes apply to the level too: -0.5 dBm reads as -500 mdBm, and at zero span 0.05 s
        // reads as 50 ms.
        QTest::newRow("zero span") << 0.0 << false << 0.05 << -0.5 << "Cursor:50 ms; -500 mdBm";
        QTest::newRow("distance to fault") << 0.0 << true << 12.0 << -3.0 << "Cursor:12 m; -3 dBm";
    }
    void readoutUnderTheMouse()
    {
        QFETCH(double, span);
        QFETCH(bool, dtf);
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(QString, text);
        ControllerForm& p = controllerForm();
        KVX3Variables::Settings.Span = span;
        p.InstrumentMode = dtf ? ControllerForm::DISTTOFAULTMEASURE : ControllerForm::ANALYZER;
        p.CWGraph1_PlotMouseMove(x, y);
        QCOMPARE(p.DeltaLabel->text(), text);
        // The readout is drawn in cyan text.
        QCOMPARE(p.DeltaLabel->palette().color(QPalette::WindowText), QColor(0, 255, 255));
    }

    void triggerLineAtItsLevel()
    {
        ControllerForm& p = controllerForm();
        InstrumentSettings& s = KVX3Variables::Settings;
        s.ReferenceLevel = -10;
        s.RangeIndex = 1;
        // With a reference level of -10 and range index 1, SetAnnotation(50) places the trigger at
        // -35.
        p.SetAnnotation(50);
        QCOMPARE(s.TriggerLevel, -35.0);
        const CWAnnotation* t = p.CWGraph1->Annotations(QStringLiteral("Trigger"));
        QVERIFY(t);
        QCOMPARE(t->CaptionText(), QStringLiteral("T"));
        QCOMPARE(t->Visible(), 1);
        // Both y ends of the Trigger annotation equal the level, so it is drawn as a flat line at
        // -35, with the caption T.
        QCOMPARE(t->LineY(), (QList<double>{-35.0, -35.0}));
    }

    void manualScaling_data()
    {
        QTest::addColumn<QString>("minText");
        QTest::addColumn<QString>("maxText");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::newRow("typed range") << "-80"
                                     << "0" << -80.0 << 0.0;
        // A decimal comma is accepted, so "-1,5" reads as -1.5; text without a number counts as 0.
        QTest::newRow("decimal comma") << "-1,5"
                                       << "2.5" << -1.5 << 2.5;
        QTest::newRow("no number counts as 0") << "-30"
                                               << "abc" << -30.0 << 0.0;
        // Kept: an empty or inverted range would leave no level scale.
        QTest::newRow("minimum above maximum keeps the range") << "10"
                                                               << "-10" << -70.0 << -20.0;
        // "abc" counts as 0, which equals the maximum, so the previous -70 to -20 range stays.
        QTest::newRow("equal ends keep the range") << "abc"
                                                   << "0" << -70.0 << -20.0;
    }
    void manualScaling()
    {
        QFETCH(QString, minText);
        QFETCH(QString, maxText);
        QFETCH(double, min);
        QFETCH(double, max);
        ControllerForm& p = controllerForm();
        InstrumentSettings& s = KVX3Variables::Settings;
        s.LevelUnit = 0;
        s.RangeIndex = 1;
        // This call sets the level axis to -70 to -20, as the dialog's fields and the later checks
        // confirm, and enables the graph settings action.
        p.setGraphYAxis(-20.4, 1, true);
        QVERIFY(p.UtilityGraphSettings->isEnabled());
        p.UtilityGraphSettings->trigger();
        // openManualScaleForm returns the dialog currently open, or null when there is none.
        ManualScaleForm* form = openManualScaleForm();
        QVERIFY(form);
        QVERIFY(form->isVisible());
        QVERIFY(!form->isModal());
        QCOMPARE(form->windowTitle(), QStringLiteral("Manual Scaling"));
        QCOMPARE(form->manualSizeMin->text(), QStringLiteral("-70"));
        QCOMPARE(form->manualSizeMax->text(), QStringLiteral("-20"));
        form->manualSizeMin->setText(minText);
        form->manualSizeMax->setText(maxText);
        QTest::mouseClick(form->cmdAccept, Qt::LeftButton);
        QCOMPARE(p.CWGraph1->Axes(2).Minimum(), min);
        QCOMPARE(p.CWGraph1->Axes(2).Maximum(), max);
        // Accepting applies the range but leaves the non-modal dialog open.
        QVERIFY(form->isVisible());
        // A second opening raises the same dialog with what was typed.
        p.UtilityGraphSettings->trigger();
        // Triggering the action again returns the same instance, and it still holds the typed
        // text.
        QCOMPARE(openManualScaleForm(), form);
        QCOMPARE(form->manualSizeMin->text(), minText);
        // The next trace's axes replace the manual range.
        p.setGraphYAxis(-20.4, 1, true);
        QCOMPARE(p.CWGraph1->Axes(2).Minimum(), -70.0);
        QCOMPARE(p.CWGraph1->Axes(2).Maximum(), -20.0);
        // The close box destroys it; the next opening reads the range anew.
        QPointer<ManualScaleForm> closed(form);
        form->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(closed.isNull());
        QVERIFY(!openManualScaleForm());
        p.CWGraph1->Axes(2).SetMinMax(-100, -50);
        // The click slot opens a new dialog that reads the axis's current -100 to -50 range.
        p.UtilityGraphSettings_Click();
        QVERIFY(openManualScaleForm());
        QCOMPARE(openManualScaleForm()->manualSizeMin->text(), QStringLiteral("-100"));
        QCOMPARE(openManualScaleForm()->manualSizeMax->text(), QStringLiteral("-50"));
        openManualScaleForm()->close();
        // The dialog is destroyed here so that no open dialog reaches the next test through the
        // shared form.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// QTEST_MAIN creates the application object and runs every test slot of this class.
QTEST_MAIN(TstTraceGraph)
#include "tst_tracegraph.moc"
