// The trace calculations without a window: scaling per unit and range,
// clipping, colours, the level axis, its format and legend, the x steps,
// the trigger level and the auto-peak order.
#include "frontpanel/TraceScaling.h"

#include <QTest>
#include <cmath>

using namespace TraceScaling;

class TstTraceScaling : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row feeds one raw instrument value through a unit code and range code and gives the
    // expected shown and file values. For example, in the "dBm below bottom" row, -95000
    // thousandths is -95 dBm. That is shown clipped to -70, the bottom of the range-1 axis 50 dB
    // under the -20 reference, while the file keeps -95.
    void scalesPerUnitAndRange_data()
    {
        QTest::addColumn<double>("unit");
        QTest::addColumn<double>("range");
        QTest::addColumn<double>("ref");
        QTest::addColumn<double>("raw");
        QTest::addColumn<double>("shown");
        QTest::addColumn<double>("fileValue");
        // dB units: thousandths, rounded to 3 places, clipped at both ends.
        QTest::newRow("dBm in range") << 0.0 << 1.0 << -20.0 << -45123.0 << -45.123 << -45.123;
        QTest::newRow("dBm above ref") << 0.0 << 1.0 << -20.0 << -5000.0 << -20.0 << -5.0;
        QTest::newRow("dBm below bottom") << 0.0 << 1.0 << -20.0 << -95000.0 << -70.0 << -95.0;
        // A raw -0.5 is -0.0005 dB. Rounded to three places, the tie goes to the even digit, so
        // both values come out as 0.
        QTest::newRow("dBm half to even") << 0.0 << 0.0 << 0.0 << -0.5 << 0.0 << 0.0;
        // In range 3 the axis reaches only 10 dB under the reference. With a reference of 60, the
        // bottom is 50, so a reading of 40 is shown as 50 but filed as 40.
        QTest::newRow("dBuV code 3 bottom") << 2.0 << 3.0 << 60.0 << 40000.0 << 50.0 << 40.0;
        // V: millionths, in dBm below range 4; the file keeps the clipped volts.
        QTest::newRow("V 1 V ref 1") << 6.0 << 0.0 << 1.0 << 1000000.0 << 13.010299956639813 << 1.0;
        QTest::newRow("V above ref") << 6.0 << 0.0 << 1.0 << 2000000.0 << 13.010299956639813 << 1.0;
        // W: billionths; 1 mW is 0 dBm, the bottom 10 dB below.
        QTest::newRow("W 1 mW") << 7.0 << 3.0 << 0.001 << 1000000.0 << 0.0 << 0.001;
        QTest::newRow("W bottom") << 7.0 << 3.0 << 0.001 << 1000.0 << -10.0 << 0.000001;
        // Linear ranges: percent of the reference.
        QTest::newRow("dBm code 4 half") << 0.0 << 4.0 << -10.0 << -16021.0 << 49.99 << -16.021;
        // 100 dBuV is 20 dB under the 120 reference, and 10^(-20/20) gives 10%.
        QTest::newRow("dBuV ref 120 code 4 10%") << 2.0 << 4.0 << 120.0 << 100000.0 << 10.0 << 100.0;
        // With unit code 6 and range code 5, 0.5 V against a 2 V reference is taken linearly,
        // giving 25%.
        QTest::newRow("V code 5 percent") << 6.0 << 5.0 << 2.0 << 500000.0 << 25.0 << 0.5;
    }
    void scalesPerUnitAndRange()
    {
        QFETCH(double, unit);
        QFETCH(double, range);
        QFETCH(double, ref);
        QFETCH(double, raw);
        QFETCH(double, shown);
        QFETCH(double, fileValue);
        ScaleInput in;
        in.levelUnit = unit;
        in.rangeIndex = range;
        in.referenceLevel = ref;
        // The axis limits come from levelAxis and are copied into the input. scaleTrace clips and
        // colours against in.axisMinimum and in.axisMaximum; it does not work them out itself.
        const LevelAxis a = levelAxis(unit, range, ref, divisionSize(range));
        in.axisMinimum = a.minimum;
        in.axisMaximum = a.maximum;
        // All three points are equal, yet the first colour must be 0 and the last 100. The end
        // colours are therefore pinned whatever the data, and only the middle point is a real
        // check.
        const ScaleResult r = scaleTrace({raw, raw, raw}, in);
        QVERIFY(r.ok);
        // The V and W rows pass through logarithms and are not exact, so the display is checked
        // within 0.01. On failure, the message prints 17 digits.
        QVERIFY2(std::abs(r.display[1] - shown) < 0.01, qPrintable(QString::number(r.display[1], 'g', 17)));
        QCOMPARE(r.rounded[1], fileValue);
        QCOMPARE(r.colours.first(), 0.0);
        QCOMPARE(r.colours.last(), 100.0);
        // The middle colour is the point's position on the axis in percent. For -45.123 on
        // -70..-20, that is 24.877 * 100 / 50 = 49.754.
        const double colour = (r.display[1] - a.minimum) * 100 / (a.maximum - a.minimum);
        QCOMPARE(r.colours[1], colour);
    }

    void percentOfAZeroReferenceFails()
    {
        ScaleInput in;
        in.levelUnit = 6;
        in.rangeIndex = 4;
        in.referenceLevel = 0;
        // A linear range needs a nonzero reference to take a percentage of, so a reference of 0
        // must give a failed result.
        QVERIFY(!scaleTrace({1000.0, 0.0}, in).ok);
        // An empty level axis has no colours either.
        ScaleInput flat;
        // With equal axis ends, the colour formula would divide by zero, so scaleTrace has to
        // report failure.
        flat.axisMinimum = flat.axisMaximum = -20;
        QVERIFY(!scaleTrace({-30000.0}, flat).ok);
    }

    void extremesRestartOrTrack()
    {
        ScaleInput in;
        in.rangeIndex = 0;
        in.axisMinimum = -100;
        in.axisMaximum = 0;
        in.trackExtremes = true;
        in.traceMinimum = -99;
        in.traceMaximum = -1;
        // With trackExtremes set, the earlier minimum and maximum of -99 and -1 are kept.
        ScaleResult r = scaleTrace({-50000.0, -40000.0, -60000.0}, in);
        QCOMPARE(r.traceMinimum, -99.0);
        QCOMPARE(r.traceMaximum, -1.0);
        in.restartExtremes = true;
        // restartExtremes drops the earlier limits and takes this trace's own: -60 and -40 from
        // the raw thousandths.
        r = scaleTrace({-50000.0, -40000.0, -60000.0}, in);
        QCOMPARE(r.traceMinimum, -60.0);
        QCOMPARE(r.traceMaximum, -40.0);
    }

    void levelAxisPerUnitAndRange_data()
    {
        QTest::addColumn<double>("unit");
        QTest::addColumn<double>("range");
        QTest::addColumn<double>("ref");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("legendMin");
        // The reference rounds to a whole dB (-20.4 becomes -20), and range 1 sets the bottom 50
        // dB lower, at -70.
        QTest::newRow("dBm -20.4 code 1") << 0.0 << 1.0 << -20.4 << -70.0 << -20.0 << "k\"dBm\""
                                          << "-70 dBm";
        // A reference of 2.5 rounds half to even, to 2. Range 0 spans 100 dB, so the bottom is
        // -98.
        QTest::newRow("dBm 2.5 to even") << 0.0 << 0.0 << 2.5 << -98.0 << 2.0 << "k\"dBm\""
                                         << "-98 dBm";
        // -20.5 rounds half to even, to -20.
        QTest::newRow("dBuV -20.5") << 2.0 << 0.0 << -20.5 << -120.0 << -20.0 << "k\"dBuV\""
                                    << "-120 dBuV";
        // For V and W in ranges below 4, the axis runs in dB with a "%" format. The bottom here is
        // 100 dB under the top for range 0.
        QTest::newRow("V ref 1 code 0") << 6.0 << 0.0 << 1.0 << -86.98970004336019 << 13.010299956639813 << "%"
                                        << "-86.9897000433602 %";
        QTest::newRow("W 1 mW code 3") << 7.0 << 3.0 << 0.001 << -10.0 << 0.0 << "%"
                                       << "-10 %";
        // Range 4 ignores the reference and spans 0 to 100 with a "%" format.
        QTest::newRow("range 4") << 0.0 << 4.0 << -20.0 << 0.0 << 100.0 << "%"
                                 << " 0 %";
        QTest::newRow("V/m") << 8.0 << 0.0 << 10.0 << -90.0 << 10.0 << "k\"V/m\""
                             << "-90 V/m";
    }
    void levelAxisPerUnitAndRange()
    {
        QFETCH(double, unit);
        QFETCH(double, range);
        QFETCH(double, ref);
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(QString, format);
        QFETCH(QString, legendMin);
        const LevelAxis a = levelAxis(unit, range, ref, divisionSize(range));
        QCOMPARE(a.minimum, min);
        QCOMPARE(a.maximum, max);
        // Automatic ticks are off only when the unit code is above 5 and the range code is below
        // 4, which covers the V, W and V/m rows.
        QCOMPARE(a.autoTicks, !(unit > 5 && range < 4));
        // The given dBm format is replaced according to the unit and range. Unit 0 keeps it,
        // unless the range is 4.
        const QString f = levelAxisFormat(unit, range, QStringLiteral("k\"dBm\""));
        QCOMPARE(f, format);
        // legendText drops the k and the quotes. Nonnegative values get a leading space where a
        // minus sign would go, as in " 0 %". Values print to 15 significant digits.
        QCOMPARE(legendText(a.minimum, f), legendMin);
    }

    void unknownUnitKeepsTheFormat()
    {
        // Unit code 9 has no mapping, so the format passed in comes back untouched.
        QCOMPARE(levelAxisFormat(9, 0, QStringLiteral("k\"dBuV\"")), QStringLiteral("k\"dBuV\""));
        QCOMPARE(legendText(100, QStringLiteral("%")), QStringLiteral(" 100 %"));
        QCOMPARE(legendText(-20, QStringLiteral("k\"dBm\"")), QStringLiteral("-20 dBm"));
    }

    void xStepsAndRanges()
    {
        // A 3 MHz span over 300 steps gives a 10 kHz step that starts at the low edge.
        XSteps s = xSteps(998.5e6, 1001.5e6, 300, 3e6, 0.1, false);
        QCOMPARE(s.first, 998.5e6);
        QCOMPARE(s.step, 10e3);
        // With the last flag set, the step halves to 5 kHz, giving two values per step.
        s = xSteps(998.5e6, 1001.5e6, 300, 3e6, 0.1, true);
        QCOMPARE(s.step, 5e3);
        // In zero span the x axis is time. The step comes out as 0.001 rather than 0.298/300, so
        // 300 steps reach 0.3, which is just past the sweep time.
        s = xSteps(0, 0.298, 300, 0, 0.298, false);
        QCOMPARE(s.first, 0.0);
        QCOMPARE(s.step, 0.001);
        QVERIFY(std::abs(s.first + 300 * s.step - 0.3) < 1e-12);
        // The range runs from centre minus half the span to centre plus half: 1e9 ± 1.5e6.
        const XRange normal = traceXRange(1e9, 3e6, 0.1, false, 50);
        QCOMPARE(normal.start, 998.5e6);
        QCOMPARE(normal.stop, 1001.5e6);
        // With a span of 0, the range becomes 0 to the sweep time.
        const XRange zero = traceXRange(1e9, 0, 0.298, false, 50);
        QCOMPARE(zero.start, 0.0);
        QCOMPARE(zero.stop, 0.298);
        // With the distance-to-fault flag, the range is 0 to the last argument, and the
        // frequencies are ignored.
        const XRange dtf = traceXRange(1e9, 3e6, 0.1, true, 50);
        QCOMPARE(dtf.start, 0.0);
        QCOMPARE(dtf.stop, 50.0);
    }

    // y is a percentage of the axis height. With reference -10, the level is -10 minus the range's
    // dB span times (1 - y/100). For example, range 0 spans 100 dB, so y 50 gives -60; range 1
    // spans 50 dB, giving -35; range 3 spans 10 dB, giving -15.
    void triggerLevels_data()
    {
        QTest::addColumn<double>("range");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("level");
        QTest::newRow("code 0") << 0.0 << 50.0 << -60.0;
        QTest::newRow("code 1") << 1.0 << 50.0 << -35.0;
        QTest::newRow("code 3") << 3.0 << 50.0 << -15.0;
        // In range 4 the axis is already a percentage, so y is returned unchanged.
        QTest::newRow("code 4") << 4.0 << 50.0 << 50.0;
        QTest::newRow("top code 0") << 0.0 << 100.0 << -10.0;
        QTest::newRow("top code 2") << 2.0 << 100.0 << -10.0;
    }
    void triggerLevels()
    {
        QFETCH(double, range);
        QFETCH(double, y);
        QFETCH(double, level);
        QCOMPARE(triggerLevel(0, range, -10, y), level);
    }

    // The first 301 values (0..300) and the second 301 (1000..1300) differ in magnitude, so each
    // woven slot shows which half it came from. Even slots must hold the first half and odd slots
    // the second.
    void autoPeakInterleaves()
    {
        QList<double> v;
        for (int i = 0; i < 602; ++i)
            v.append(i < 301 ? i : 1000 + (i - 301));
        interleaveAutoPeak(v);
        for (int j = 0; j < 301; ++j) {
            QCOMPARE(v[2 * j], double(j));
            QCOMPARE(v[2 * j + 1], double(1000 + j));
        }
    }
};

// No window is created, so the test runs as a GUI-less application.
QTEST_GUILESS_MAIN(TstTraceScaling)
#include "tst_tracescaling.moc"
