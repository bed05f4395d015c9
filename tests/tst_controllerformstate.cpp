// The front panel's shared state: constants, start values, the paired trace
// arrays, and the forms Date that the connection clock shows.
#include "frontpanel/ControllerForm.h"
#include "platform/formsdate.h"

#include <QTest>

class TstControllerFormState : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Checks the start values of the one shared front-panel form, then that resetState puts every
    // changed field back while leaving the form hidden.
    void startStateAndResetRestoresIt()
    {
        ControllerForm& f = controllerForm();
        // controllerForm() hands back the same object on each call, so every caller reads and
        // writes one shared state.
        QVERIFY(&f == &controllerForm());
        QVERIFY(!f.isVisible());
        QCOMPARE(f.ConnectionState, qint16(0));
        QVERIFY(!f.isConnected);
        QCOMPARE(f.InstrumentMode, ControllerForm::ANALYZER);
        QCOMPARE(f.StartT, 0.0);
        QVERIFY(f.XVector.isEmpty() && f.YVector.isEmpty());
        QVERIFY(f.X2 != nullptr);
        // X2 exists from the start with interval 0, so callers can use it without creating it
        // first.
        QCOMPARE(f.X2->Interval(), 0);

        f.isConnected = true;
        f.State = ControllerForm::SPAN;
        f.YVectorVal = 32767;
        ++f.YVectorVal;  // the row counter must not wrap at 16 bits
        QCOMPARE(f.YVectorVal, 32768);
        f.DataFileName = QStringLiteral("x.txt");
        // resetState clears the connection flag, State, the row counter and the file name that
        // were set above.
        f.resetState();
        QVERIFY(!f.isConnected);
        QCOMPARE(f.State, qint16(0));
        QCOMPARE(f.YVectorVal, 0);
        QVERIFY(f.DataFileName.isEmpty());
        QVERIFY(!f.isVisible());
    }

    // resizeXYVectors(n) gives both arrays n + 1 entries, so 601 gives 602. Shrinking keeps
    // existing entries: index 3 survives the resize to 301. A count of -1 leaves both arrays
    // empty.
    void traceArraysResizeTogether()
    {
        ControllerFormState s;
        s.resizeXYVectors(601);
        QCOMPARE(s.XVector.size(), 602);
        QCOMPARE(s.YVector.size(), 602);
        s.XVector[3] = 7.5;
        s.resizeXYVectors(300);
        QCOMPARE(s.XVector.size(), 301);
        QCOMPARE(s.YVector.size(), 301);
        QCOMPARE(s.XVector[3], 7.5);
        s.resizeXYVectors(-1);
        QVERIFY(s.XVector.isEmpty() && s.YVector.isEmpty());
    }

    // A forms Date counts days, so its fraction of a day is the clock time. 0.5 shows 12:00:00,
    // and 25/24 keeps only the 1/24 past the whole day, which shows 01:00:00.
    void clockTextOfFormsDate_data()
    {
        QTest::addColumn<double>("date");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << QStringLiteral("00:00:00");
        QTest::newRow("noon") << 0.5 << QStringLiteral("12:00:00");
        QTest::newRow("25 hours wrap") << (25.0 / 24.0) << QStringLiteral("01:00:00");
        QTest::newRow("last second") << (86399.0 / 86400.0) << QStringLiteral("23:59:59");
        // 86399.6 seconds rounds to 86400, a whole day, so the text wraps to 00:00:00 and never
        // reads 24:00:00.
        QTest::newRow("rounds up to next day") << (86399.6 / 86400.0) << QStringLiteral("00:00:00");
        // For a negative date the size of the fraction alone sets the time, so -0.25 shows
        // 06:00:00.
        QTest::newRow("negative keeps time part") << -0.25 << QStringLiteral("06:00:00");
    }
    void clockTextOfFormsDate()
    {
        QFETCH(double, date);
        QFETCH(QString, text);
        QCOMPARE(platform::formatTimeHhNnSs(date), text);
    }

    // The fixed clock source makes formsNow predictable. The default is restored by passing an
    // empty function before any check runs, so a failing QCOMPARE cannot leave the fixed source
    // installed.
    void nowIsLocalDaysSince1899()
    {
        const QDateTime fixed(QDate(2026, 12, 14), QTime(18, 30, 15));
        platform::setFormsNowSource([fixed] { return fixed; });
        const double now = platform::formsNow();
        platform::setFormsNowSource({});
        // The whole part of formsNow counts the days since the day that formsDateFromDateTime maps
        // to 0.0, as the last check confirms.
        QCOMPARE(std::floor(now), double(QDate(1899, 12, 30).daysTo(QDate(2026, 12, 14))));
        QCOMPARE(platform::formatTimeHhNnSs(now - 0.0), QStringLiteral("18:30:15"));
        QCOMPARE(platform::formsDateFromDateTime(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), 0.0);
    }
};

QTEST_MAIN(TstControllerFormState)
#include "tst_controllerformstate.moc"
