// Menu visit counting and the channel-power unit texts of the settings record.
#include "link/KVX3Variables.h"

#include <QTest>

// Data-driven QtTest checks of two static KVX3Variables functions that read and write the shared
// KVX3Variables::Settings record.
class TstKVX3Variables : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before every row. A fresh InstrumentSettings zeroes the visit counters; without it the
    // "first then later" row would see FREQ already counted by an earlier row.
    void init() { KVX3Variables::Settings = InstrumentSettings{}; }

    // Each row: a sequence of calls "NAME=expected" with an optional preset
    // of one counter.
    void menuVisitedBefore_data()
    {
        // -1 means no preset. Otherwise MenuVisitCount[presetIndex] is set to presetValue before
        // the calls.
        QTest::addColumn<int>("presetIndex");
        QTest::addColumn<int>("presetValue");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QList<bool>>("results");
        // Compared with MenuVisitCount[0], which these rows treat as the FREQ counter: three FREQ
        // calls give 3.
        QTest::addColumn<int>("freqCountAfter");
        QTest::newRow("first then later")
            << -1 << 0 << QStringList{"FREQ", "FREQ", "FREQ"} << QList<bool>{false, true, true} << 3;
        // Names match case-sensitively. "freq", "XYZ" and "" report false and leave the counter at
        // 0, so only the final "FREQ" counts, giving 1.
        QTest::newRow("case and unknown names count nothing")
            << -1 << 0 << QStringList{"freq", "XYZ", "freq", "", "FREQ"}
            << QList<bool>{false, false, false, false, false} << 1;
        QTest::newRow("own counter per menu") << -1 << 0 << QStringList{"FREQ", "FREQ", "SPAN", "SPAN", "DTF"}
                                              << QList<bool>{false, true, false, true, false} << 2;
        // With the preset 32766, the first call already reports true and lifts the counter to
        // 32767, the qint16 maximum. Later calls keep it there instead of wrapping to a negative
        // value.
        QTest::newRow("counter stops at the maximum")
            << 0 << 32766 << QStringList{"FREQ", "FREQ", "FREQ"} << QList<bool>{true, true, true} << 32767;
    }
    void menuVisitedBefore()
    {
        QFETCH(int, presetIndex);
        QFETCH(int, presetValue);
        QFETCH(QStringList, calls);
        QFETCH(QList<bool>, results);
        QFETCH(int, freqCountAfter);
        if (presetIndex >= 0)
            KVX3Variables::Settings.MenuVisitCount[size_t(presetIndex)] = qint16(presetValue);
        // The order matters because each call changes the count the next one sees.
        for (int i = 0; i < calls.size(); ++i)
            QCOMPARE(KVX3Variables::MenuVisitedBefore(calls[i]), results[i]);
        QCOMPARE(int(KVX3Variables::Settings.MenuVisitCount[0]), freqCountAfter);
    }

    void channelPowerUnitText_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("text");
        QTest::newRow("dBm") << 0 << "CHNPWR"
                             << "dBm";
        QTest::newRow("dBmV") << 1 << "CHNPWR"
                              << "dBmV";
        QTest::newRow("dBuV") << 2 << "CHNPWR"
                              << "dBuV";
        // Index 3 and -1 lie outside the three known units and give an empty text. So does any
        // mode other than the exact upper-case "CHNPWR".
        QTest::newRow("index 3") << 3 << "CHNPWR"
                                 << "";
        QTest::newRow("negative") << -1 << "CHNPWR"
                                  << "";
        QTest::newRow("other mode") << 1 << "OBW"
                                    << "";
        QTest::newRow("lower case mode") << 0 << "chnpwr"
                                         << "";
    }
    void channelPowerUnitText()
    {
        QFETCH(int, unit);
        QFETCH(QString, mode);
        QFETCH(QString, text);
        QCOMPARE(KVX3Variables::GetChannelPowerUnitText(qint16(unit), mode), text);
    }
};

QTEST_MAIN(TstKVX3Variables)
#include "tst_kvx3variables.moc"
