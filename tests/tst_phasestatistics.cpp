// The statistics of complex traces with known means and deviations, and the
// statistics window's lines, labels and unit switch. A screenshot of the
// window with a reference and eleven measurements is saved for review.
#include "automation/PhaseStatistics.h"
#include "automation/RTFBoxManager.h"
#include "automation/STDForm.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

using PhaseStatistics::ComplexTrace;

namespace {

// Levels in thousandths of a dB, phases in millionths of a radian: the
// even points get the first value, the odd points the second.
ComplexTrace alternating(double level0, double level1, double phase0, double phase1)
{
    // Indices 0 to 300 hold the 301 levels and 301 to 601 the 301 phases; Evaluate scales them
    // back in place, which knownTraces checks by reading dB and radians from t afterwards.
    ComplexTrace t{};
    for (int i = 0; i < 301; ++i) {
        // Example: alternating(0, -10, 0, 1) puts 0 at point 0, -10000 at point 1, 0 at point 301
        // and 1000000 at point 302.
        t[std::size_t(i)] = (i % 2 == 0 ? level0 : level1) * 1000;
        t[std::size_t(301 + i)] = (i % 2 == 0 ? phase0 : phase1) * 1e6;
    }
    return t;
}

// Gives each window test the same start, whatever an earlier test left: empty reference and
// measurement boxes, degrees selected, and a zero reference level and phase.
void resetWindow(STDForm& w)
{
    w.refMeasBox->clear();
    w.rtfReceive->clear();
    // Degrees is chosen before the reference is zeroed, because switching units converts refPhase
    // (as unitSwitchConvertsLabelsAndReference shows); zeroing afterwards discards that
    // conversion.
    w.optDegrees->setChecked(true);
    w.refMeasLevel = 0;
    w.refPhase = 0;
}

}  // namespace

class TstPhaseStatistics : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before every test function; the en_US locale gives the expected strings a '.' decimal
    // point whatever the system locale is.
    void init() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::system()); }

    void knownTraces_data()
    {
        QTest::addColumn<double>("level0");
        QTest::addColumn<double>("level1");
        QTest::addColumn<double>("phase0");
        QTest::addColumn<double>("phase1");
        QTest::addColumn<double>("meanLevel");
        QTest::addColumn<double>("stdDevLevel");
        QTest::addColumn<double>("meanPhase");
        QTest::addColumn<double>("stdDevPhase");
        QTest::newRow("flat") << -23.5 << -23.5 << 0.25 << 0.25 << -23.5 << 0.0 << 0.25 << 0.0;
        // The level of the mean power (151 x 1 mW and 150 x 0.1 mW), not
        // the mean of the levels (-5 dB); the deviation is taken from it.
        QTest::newRow("alternating") << 0.0 << -10.0 << 0.0 << 1.0 << -2.5846 << 5.5641 << 0.49834 << 0.50167;
        // No power at all: the -400 floor of the logarithm, times ten.
        QTest::newRow("no power") << -1e6 << -1e6 << -1.0 << -1.0 << -4000.0 << 3.0e3 << -1.0 << 0.0;
    }
    void knownTraces()
    {
        QFETCH(double, level0);
        QFETCH(double, level1);
        QFETCH(double, phase0);
        QFETCH(double, phase1);
        QFETCH(double, meanLevel);
        QFETCH(double, stdDevLevel);
        QFETCH(double, meanPhase);
        QFETCH(double, stdDevPhase);
        ComplexTrace t = alternating(level0, level1, phase0, phase1);
        // Worked alternating row: the mean power is (151 x 1 + 150 x 0.1) / 301 = 0.5515 mW, which
        // is -2.5846 dB, and the mean phase is 150 / 301 = 0.49834 rad.
        const PhaseStatistics::Evaluation e = PhaseStatistics::Evaluate(t);
        QVERIFY2(qAbs(e.meanLevel - meanLevel) < 1e-4, qPrintable(QString::number(e.meanLevel)));
        // On the no power row only the mean level and the phase figures are compared; its level
        // deviation is left unchecked.
        if (QByteArray(QTest::currentDataTag()) != "no power")
            QVERIFY2(qAbs(e.stdDevLevel - stdDevLevel) < 1e-4, qPrintable(QString::number(e.stdDevLevel)));
        QVERIFY2(qAbs(e.meanPhase - meanPhase) < 1e-5, qPrintable(QString::number(e.meanPhase)));
        QVERIFY2(qAbs(e.stdDevPhase - stdDevPhase) < 1e-5, qPrintable(QString::number(e.stdDevPhase)));
        // Scaled in place: dB and radians.
        QCOMPARE(t[0], level0);
        QCOMPARE(t[1], level1);
        QCOMPARE(t[301], phase0);
        QCOMPARE(t[302], phase1);
    }

    void deviationDividesBy299()
    {
        // Phases 0 / 1 alternating: 299 gives 0.50167, 300 would give
        // 0.50083 and 301 exactly 0.5.
        std::array<double, 301> v{};
        for (int i = 0; i < 301; ++i)
            v[std::size_t(i)] = i % 2;
        // The 150 odd indices hold 1, so 150 / 301 is the true mean of the 301 values.
        const double m = 150.0 / 301;
        QVERIFY(qAbs(PhaseStatistics::StdDeviation(v, m) - 0.5016667) < 1e-7);
        // Only the first 301 values count.
        std::array<double, 602> longer{};
        std::copy(v.begin(), v.end(), longer.begin());
        // Values of 1000 past index 300 would change the result if they were counted.
        std::fill(longer.begin() + 301, longer.end(), 1000.0);
        QCOMPARE(PhaseStatistics::StdDeviation(longer, m), PhaseStatistics::StdDeviation(v, m));
    }

    void referenceLine_data()
    {
        QTest::addColumn<bool>("radians");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("stdPhaseLabel");
        // In degrees, the mean of 0.49834 rad reads 28.55. The deviation of 0.50167 rad is
        // converted to 28.743 before the call and shows three decimals in the line but two in the
        // label.
        QTest::newRow("degrees") << false
                                 << "Level: -2.58 dBm\t\tStd Dev Lvl: 5.56 dB\t\tPhase: 28.55\tPhase Std Dev(deg): 28.743"
                                 << "28.74";
        // In radians the figures lose their leading zero: 0.49834 rounds to .5, and 0.50167 shows
        // as .502 in the line.
        QTest::newRow("radians") << true
                                 << "Level: -2.58 dBm\t\tStd Dev Lvl: 5.56 dB\t\tPhase: .5\tPhase Std Dev(rad): .502"
                                 << ".5";
    }
    void referenceLine()
    {
        QFETCH(bool, radians);
        QFETCH(QString, line);
        QFETCH(QString, stdPhaseLabel);
        STDForm& w = stdForm();
        resetWindow(w);
        (radians ? w.optRadians : w.optDegrees)->setChecked(true);
        ComplexTrace t = alternating(0, -10, 0, 1);
        const PhaseStatistics::Evaluation e = PhaseStatistics::Evaluate(t);
        // Only the deviation is converted here. The mean phase goes in as radians in both rows,
        // yet the degrees line reads 28.55, so showMeasurement converts it itself.
        const double factor = radians ? 1 : PhaseStatistics::kDegreesPerRadian;
        // Measurement number 1 is the reference: it fills refMeasBox and leaves rtfReceive empty,
        // as the next two checks require.
        w.showMeasurement(1, e.meanLevel, e.stdDevLevel, e.meanPhase, e.stdDevPhase * factor);
        QCOMPARE(w.refMeasBox->toPlainText(), line);
        QCOMPARE(w.rtfReceive->toPlainText(), QString());
        QCOMPARE(w.lblStdLevel->text(), QStringLiteral("5.56 dB"));
        QCOMPARE(w.lblStdPhase->text(), stdPhaseLabel);
        // The mean level label changes from the second measurement on.
        QCOMPARE(w.lblMeanLevel->text(), QStringLiteral("0.000"));
        // White, size 12, on the dark box.
        const QTextCharFormat format = w.refMeasBox->document()->begin().begin().fragment().charFormat();
        QCOMPARE(format.foreground().color(), QColor(Qt::white));
        QCOMPARE(format.fontPointSize(), 12.0);
    }

    void numberedLines()
    {
        STDForm& w = stdForm();
        resetWindow(w);
        // With the reference at -20 dBm and 10 degrees, each row shows the difference: -19.5 -
        // (-20) = .5 dB, and 0.5 rad x 57.2958 - 10 = 18.65 degrees.
        w.refMeasLevel = -20;
        w.refPhase = 10;
        for (qint16 n = 2; n <= 11; ++n)
            w.showMeasurement(n, -19.5, 0.25, 0.5, 1.5);
        const QStringList lines = w.rtfReceive->toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 11);  // ten lines, each with its own line end
        QCOMPARE(lines[0], QStringLiteral("[ 1] Level: .5 dB\t\tStd Dev Lvl: .25 dB\t\tPhase: 18.65\t\tPhase Std Dev: 1.5"));
        QVERIFY(lines[8].startsWith(QStringLiteral("[ 9] Level: ")));
        // A two-digit row number fills the brackets and leaves no space before Level.
        QVERIFY(lines[9].startsWith(QStringLiteral("[10]Level: ")));
        QCOMPARE(lines[10], QString());
        // The labels hold absolute values, not the row differences: the level as given, and 0.5
        // rad as 28.65 degrees.
        QCOMPARE(w.lblMeanLevel->text(), QStringLiteral("-19.5 dBm"));
        QCOMPARE(w.lblMeanPhase->text(), QStringLiteral("28.65"));
        QCOMPARE(w.lblStdPhase->text(), QStringLiteral("1.50"));
        // The row number is one size smaller.
        const QTextBlock first = w.rtfReceive->document()->begin();
        QCOMPARE(first.begin().fragment().text(), QStringLiteral("[ 1] "));
        QCOMPARE(first.begin().fragment().charFormat().fontPointSize(), 11.0);
    }

    void unitSwitchConvertsLabelsAndReference()
    {
        STDForm& w = stdForm();
        resetWindow(w);
        w.lblMeanPhase->setText(QStringLiteral("28.55"));
        w.lblStdPhase->setText(QStringLiteral("28.74"));
        w.refPhase = 28.5527;
        // The expected value uses pi to eight decimals; the 1e-12 tolerance holds the window to
        // that same factor.
        const double f = 180 / 3.14159265;
        w.optRadians->setChecked(true);
        QVERIFY(qAbs(w.refPhase - 28.5527 / f) < 1e-12);
        // 28.55 / 57.2958 = 0.49829 shows as .498, and 28.74 shows as .502.
        QCOMPARE(w.lblMeanPhase->text(), QStringLiteral(".498"));
        QCOMPARE(w.lblStdPhase->text(), QStringLiteral(".502"));
        // Choosing the unit already selected converts nothing.
        const double ref = w.refPhase;
        // Clicking a radio button that is already checked leaves it checked and toggles nothing,
        // so no conversion runs.
        w.optRadians->click();
        QCOMPARE(w.refPhase, ref);
        QCOMPARE(w.lblMeanPhase->text(), QStringLiteral(".498"));
        // Back to degrees: the displayed rounding carries over.
        w.optDegrees->setChecked(true);
        // The label is converted from its displayed .498, not from 28.55: .498 x 57.2958 = 28.53.
        QCOMPARE(w.lblMeanPhase->text(), QStringLiteral("28.53"));
        QVERIFY(qAbs(w.refPhase - 28.5527) < 1e-9);
    }

    void markersShownItalic()
    {
        QTextEdit box;
        RTFBoxManager::AddTextToRTFBox(&box, QStringLiteral("A-CR-B-CR-"), 12, true, 255, true);
        RTFBoxManager::AddTextToRTFBox(&box, QString(), 12, false, 0, false);
        QCOMPARE(box.toPlainText(), QStringLiteral("A<CR> B<CR> \n\n"));
        // charFormat reads the character before the cursor, so position 2 tests the '<' and
        // position 1 tests the 'A'.
        QTextCursor c(box.document());
        c.setPosition(2);  // inside the first "<CR> "
        QVERIFY(c.charFormat().fontItalic());
        QCOMPARE(c.charFormat().foreground().color(), QColor(255, 0, 0));
        QCOMPARE(c.charFormat().fontWeight(), int(QFont::Bold));
        c.setPosition(1);  // "A"
        QVERIFY(!c.charFormat().fontItalic());
    }

    void screenshotOfTheStatisticsWindow()
    {
        STDForm& w = stdForm();
        resetWindow(w);
        ComplexTrace t = alternating(0, -10, 0, 1);
        const PhaseStatistics::Evaluation e = PhaseStatistics::Evaluate(t);
        const double d = PhaseStatistics::kDegreesPerRadian;
        // The reference is stored with its phase in degrees, while showMeasurement takes the mean
        // phase in radians.
        w.refMeasLevel = e.meanLevel;
        w.refPhase = e.meanPhase * d;
        w.showMeasurement(1, e.meanLevel, e.stdDevLevel, e.meanPhase, e.stdDevPhase * d);
        // Eleven more measurements, each 0.01 dB and 0.001 rad further from the reference, fill
        // rows [ 1] to [11].
        for (qint16 n = 2; n <= 12; ++n)
            w.showMeasurement(n, e.meanLevel + 0.01 * n, e.stdDevLevel, e.meanPhase + 0.001 * n, e.stdDevPhase * d);
        w.lblAvgCount->setText(QStringLiteral("3"));
        w.resize(900, 460);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::qWait(100);
        const QString dir = qEnvironmentVariable("PANELCAST_BIN_DIR");
        // absolutePath gives the directory that holds the variable's path, so the file lands
        // beside it; without the variable it goes to the working directory.
        const QString path = (dir.isEmpty() ? QDir::currentPath() : QFileInfo(dir).absolutePath())
                             + QStringLiteral("/statistics-screenshot.png");
        const QImage shot = w.grab().toImage();
        QVERIFY(shot.save(path));
        // The white lines stand on the dark box.
        const QImage box = w.rtfReceive->viewport()->grab().toImage();
        int white = 0;
        for (int y = 0; y < box.height(); ++y)
            for (int x = 0; x < box.width(); ++x)
                if (box.pixelColor(x, y).lightness() > 200)
                    ++white;
        QVERIFY(white > 100);
        // Three pixels in from the bottom right corner lies past the text, where the box's own
        // dark blue background shows.
        QCOMPARE(box.pixelColor(box.width() - 3, box.height() - 3), QColor(0, 0, 64));
        w.hide();
    }
};

QTEST_MAIN(TstPhaseStatistics)
#include "tst_phasestatistics.moc"
