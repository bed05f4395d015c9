// The trace file's lines, the power log and the older format, and reading
// them back: header keys, data starts, points, level conversions, damaged
// files. No window.
#include "frontpanel/ControllerFormState.h"
#include "frontpanel/FileOps.h"
#include "frontpanel/TraceFileFormat.h"
#include "frontpanel/TraceFileReader.h"
#include "link/KVX3Variables.h"
#include "link/KVXBasLevels.h"
#include "tests/support/messageboxrecorder.h"

#include <QLocale>
#include <QTest>
#include <cmath>

using S = ControllerFormState;
namespace R = TraceFileReader;

namespace {
// The fixed moment that every header and older-format line below is stamped with. It is handed to
// the writer as an argument, so the expected date and time strings can be spelled out exactly.
const QDateTime kNow(QDate(2026, 12, 14), QTime(10, 15, 2));

// Analyzer settings whose header analyzerHeaderExactly checks line by line. There RangeIndex 0
// reads "10 dB/div", TraceDetector 3 reads "Sample", and RBWIndex 3 and VBWIndex 5 both come out
// as " 1000". The other tests start from these settings and change single fields.
InstrumentSettings analyzerSettings()
{
    InstrumentSettings s;
    s.InstrumentModelNumber = 3;
    s.InstrumentSerialNumber = 12345;
    s.CenterFrequency = 100e6;
    s.Span = 1e6;
    s.SweepTime = 0.1;
    s.TriggerLevel = -40;
    s.RBWIndex = 3;
    s.VBWIndex = 5;
    s.RangeIndex = 0;
    s.ReferenceLevel = -20;
    s.TraceDetector = 3;
    return s;
}

// Builds a 301-point trace whose levels fall by 0.25 dB per point, so point i is first − 0.25·i.
// With the default first of −45.123 the last point is −45.123 − 75 = −120.123, the value
// analyzerHeaderExactly expects on the last data line.
TraceFile::TraceForFile trace301(double start, double stop, double span, double first = -45.123)
{
    TraceFile::TraceForFile t;
    t.start = start;
    t.stop = stop;
    t.span = span;
    for (int i = 0; i < 301; ++i)
        t.valuesRounded.append(first - i * 0.25);
    return t;
}

// Header lines with a default BandwidthQuery, which acts as offline. An auto bandwidth index of 0
// then gives a message box instead of a question to the instrument, as
// bandwidthAutoOfflineShowsBothMessages shows.
QStringList headerFor(InstrumentSettings s, qint16 mode)
{
    TraceFile::BandwidthQuery offline;
    return TraceFile::headerLines(s, mode, kNow, offline);
}

// The file's text as the writer's lines joined with CR LF.
QString fileText(const QStringList& lines) { return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"); }
}  // namespace

class TstTraceFileFormat : public QObject {
    Q_OBJECT
private slots:
    // German is the default locale for every test, so data lines use a decimal comma
    // (",000;-45,123; ") unless a row sets its own locale. cleanup puts back the C locale so no
    // locale carries over.
    void init() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void analyzerHeaderExactly_data();
    void analyzerHeaderExactly();
    void modeTables_data();
    void modeTables();
    void bandwidthTable_data();
    void bandwidthTable();
    void bandwidthAutoOfflineShowsBothMessages();
    void bandwidthAutoOnlineStoresTheIndex();
    void dataLines_data();
    void dataLines();
    void autoPeakNeverReadsPastTheArray();
    void powerLogAndOlderFormat();
    void noHeaderCommandLine_data();
    void noHeaderCommandLine();

    void roundTrip_data();
    void roundTrip();
    void headerKeys_data();
    void headerKeys();
    void recordingOfMixedModesFindsEachBlock();
    void formatIsChosenByContent_data();
    void formatIsChosenByContent();
    void damagedFiles_data();
    void damagedFiles();
    void olderLogWithMinMax();
    void olderLogAfterAWrittenBlockHeader();
    void negativeLevelInAVoltFileStaysFinite();
};

// Both rows expect the same header apart from Date and Time, so only those two header lines follow
// the locale. The decimal separator of the data lines follows it too, as firstData shows.
void TstTraceFileFormat::analyzerHeaderExactly_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("firstData");
    QTest::newRow("de_DE") << "de_DE"
                           << "14.12.2026"
                           << "10:15:02"
                           << "99500000,000;-45,123; ";
    QTest::newRow("en_US") << "en_US"
                           << "12/14/2026"
                           << "10:15:02 AM"
                           << "99500000.000;-45.123; ";
}

void TstTraceFileFormat::analyzerHeaderExactly()
{
    QFETCH(QString, locale);
    QFETCH(QString, date);
    QFETCH(QString, time);
    QFETCH(QString, firstData);
    QLocale::setDefault(QLocale(locale));
    // Keys such as Center Frequency, Span and Sweeptime put a space where a minus sign would go,
    // while a negative value such as the trigger level writes its sign there. A fraction drops its
    // leading zero (" .1"). The final empty entry becomes the blank line between header and data,
    // and Trace Write Pointer carries the 301 points.
    const QStringList expected{"Trace Name;Analyzer",
                               "Date;" + date,
                               "Time;" + time,
                               "Instrument Model Number; 3",
                               "Instrument Serial Number; 12345",
                               "Measurement Type;Analyzer",
                               "Dynamic Range;Low Distortion",
                               "Center Frequency; 100000000",
                               "Span; 1000000",
                               "Frequency Offset; 0",
                               "Sweeptime; .1",
                               "Trigger Mode;Free Run",
                               "Trigger Delay; 0",
                               "Trigger Level;-40",
                               "Resolution Bandwidth; 1000",
                               "Video Bandwidth; 1000",
                               "Reference Unit;dBm",
                               "Reference Range;10 dB/div",
                               "Reference Level;-20",
                               "Reference Offset; 0",
                               "Input Value (Ohm);50",
                               "Trace Mode;Clear / Write",
                               "Trace Detector;Sample",
                               "RF Attenuator Setting;0",
                               "Transducer;- - -",
                               "Transducer (dB);- - -",
                               "Transducer Offset;0",
                               "Trace Unit Offset;2147483647",
                               "Trace Write Pointer;301",
                               ""};
    QCOMPARE(headerFor(analyzerSettings(), S::ANALYZER), expected);
    // Sample detector (3) with a 0.1 s sweep gives one line per point. The first line's x is the
    // trace start with three decimals, followed by the level and a third field holding only a
    // space.
    const QStringList data = TraceFile::dataLines(trace301(99.5e6, 100.5e6, 1e6), 3, 0.1);
    QCOMPARE(data.size(), 301);
    QCOMPARE(data.first(), firstData);
    // The last line's x is the stop frequency, and its level is the 301st value, −45.123 − 300 ×
    // 0.25 = −120.123.
    QVERIFY(data.last().startsWith(locale == "de_DE" ? "100500000,000;-120,123; " : "100500000.000;-120.123; "));
}

// Per mode and standard, lines that must be present and key prefixes that must be absent.
// Channel-power standard 5 writes no Trace Name, Measurement Type or Measurement line, yet its
// bandwidth and result still appear. The DTF header leaves out the frequency offset, trigger and
// transducer keys, and the receiver header has no Measurement line.
void TstTraceFileFormat::modeTables_data()
{
    QTest::addColumn<qint16>("mode");
    QTest::addColumn<int>("standard");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    // The values come from modeTables: ChannelPowerBandwidth 1.23e6 is written " 1230000" and
    // ChannelPowerResult −12.5 as "-12.5 dBm".
    QTest::newRow("channel power std 2") << S::CHANNELPOWER << 2
                                         << QStringList{"Trace Name;cdmaOne",      "Measurement Type;Channel Power",
                                                        "Measurement;cdmaOne",     "Channel Bandwidth; 1230000",
                                                        "Start Position;25",       "Stop Position;275",
                                                        "Measured Value;-12.5 dBm"}
                                         << QStringList{};
    QTest::newRow("channel power std 5") << S::CHANNELPOWER << 5
                                         << QStringList{"Channel Bandwidth; 1230000", "Measured Value;-12.5 dBm"}
                                         << QStringList{"Trace Name;", "Measurement Type;", "Measurement;"};
    QTest::newRow("obw std 0") << S::OCCBANDWIDTH << 0
                               << QStringList{"Trace Name;OBW USER",  "Measurement Type;Occupied Bandwidth",
                                              "Measurement;OBW USER", "Start Position;1",
                                              "Stop Position;299",    "Measured Value;1250000 Hz"}
                               << QStringList{};
    QTest::newRow("tdma gsm") << S::TDMAPOWERMODE << 1
                              << QStringList{"Trace Name;GSM EDGE", "Measurement Type;TDMA Power", "TDMA Time; .000577",
                                             "Measured Value;-3.25 dBm"}
                              << QStringList{};
    QTest::newRow("dtf") << S::DISTTOFAULTMEASURE << 1
                         << QStringList{"Trace Name;DTF Reflection", "Measurement Type;Fault Location", "Cable;<none>",
                                        "Cable Length;25 m"}
                         << QStringList{"Frequency Offset;", "Trigger Mode;", "Trigger Delay;", "Trigger Level;",
                                        "Transducer;"};
    QTest::newRow("receiver") << S::RECEIVER << 0 << QStringList{"Trace Name;Receiver", "Measurement Type;Receiver"}
                              << QStringList{"Measurement;"};
}

void TstTraceFileFormat::modeTables()
{
    QFETCH(qint16, mode);
    QFETCH(int, standard);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    InstrumentSettings s = analyzerSettings();
    // One value goes into all four standard fields, so whichever field the mode reads holds the
    // row's standard.
    s.ChannelPowerStandard = s.OBWStandard = s.TDMAStandard = s.DTFMode = qint16(standard);
    s.ChannelPowerBandwidth = 1.23e6;
    s.ChannelPowerResult = -12.5;
    s.OBWSavedResult = 1.25e6;
    s.TDMAMeasTime = 0.000577;
    s.TDMAPowerResult = -3.25;
    s.CableLength = 25;
    const QStringList lines = headerFor(s, mode);
    for (const QString& p : present)
        QVERIFY2(lines.contains(p), qPrintable(p));
    // Absent keys are checked as prefixes of every line, so a key is caught whatever value follows
    // it.
    for (const QString& a : absent) {
        for (const QString& l : lines)
            QVERIFY2(!l.startsWith(a), qPrintable(l));
    }
    // Every mode's header ends with the empty line that separates it from the data.
    QCOMPARE(lines.last(), QString());
}

// RBW and VBW indexes look up their Hz values in separate tables. RBW 10 gives 200000 and VBW 12
// gives 3000000. VBW 1 gives 10, while RBW 11 has no entry. A fractional index such as 2.5, like
// VBW 13, matches nothing.
void TstTraceFileFormat::bandwidthTable_data()
{
    QTest::addColumn<double>("rbw");
    QTest::addColumn<double>("vbw");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("rbw 10, vbw 12") << 10.0 << 12.0
                                    << QStringList{"Resolution Bandwidth; 200000", "Video Bandwidth; 3000000"};
    QTest::newRow("rbw 11 none") << 11.0 << 1.0 << QStringList{"Video Bandwidth; 10"};
    QTest::newRow("fractional none") << 2.5 << 13.0 << QStringList{};
}

// The recorder has no scripted answers. A bandwidth index with no table entry simply leaves its
// line out and shows no message box, unlike index 0 in the next test.
void TstTraceFileFormat::bandwidthTable()
{
    QFETCH(double, rbw);
    QFETCH(double, vbw);
    QFETCH(QStringList, lines);
    testsupport::MessageBoxRecorder boxes;
    InstrumentSettings s = analyzerSettings();
    s.RBWIndex = rbw;
    s.VBWIndex = vbw;
    QStringList found;
    for (const QString& l : headerFor(s, S::ANALYZER)) {
        if (l.contains("Bandwidth;"))
            found.append(l);
    }
    QCOMPARE(found, lines);
    QVERIFY(boxes.boxes().isEmpty());
}

// Both bandwidths are at index 0 and the query is offline. One information box appears per
// bandwidth, resolution first, and neither bandwidth line is written. Two OK answers are scripted
// for the two boxes.
void TstTraceFileFormat::bandwidthAutoOfflineShowsBothMessages()
{
    testsupport::MessageBoxRecorder boxes;
    boxes.answer(platform::MsgAnswer::OK);
    boxes.answer(platform::MsgAnswer::OK);
    InstrumentSettings s = analyzerSettings();
    s.RBWIndex = 0;
    s.VBWIndex = 0;
    const QStringList lines = headerFor(s, S::ANALYZER);
    QCOMPARE(boxes.texts(),
             (QStringList{"No value for the Resolution Bandwidth was saved. Please enter it manually in the .csv file.",
                          "No value for the Video Bandwidth was saved. Please enter it manually in the .csv file."}));
    QCOMPARE(boxes.boxes().first().icon, platform::MsgIcon::Information);
    for (const QString& l : lines)
        QVERIFY(!l.contains("Bandwidth;"));
}

// Online, the query callback is asked for "RBW" and then for "VBW". The answer "3" is taken as the
// index, written back into s and gives " 1000". "junk" is not a number, so VBWIndex stays 0.
// headerLines therefore changes the settings it is given.
void TstTraceFileFormat::bandwidthAutoOnlineStoresTheIndex()
{
    InstrumentSettings s = analyzerSettings();
    s.RBWIndex = 0;
    s.VBWIndex = 0;
    QStringList asked;
    TraceFile::BandwidthQuery online{true, [&asked](const QString& k) {
                                         asked.append(k);
                                         return k == "RBW" ? QString("3") : QString("junk");
                                     }};
    const QStringList lines = TraceFile::headerLines(s, S::ANALYZER, kNow, online);
    QCOMPARE(asked, (QStringList{"RBW", "VBW"}));
    QVERIFY(lines.contains("Resolution Bandwidth; 1000"));
    QCOMPARE(s.RBWIndex, 3.0);
    QCOMPARE(s.VBWIndex, 0.0);
}

// Zero span: x is time from 0 to 0.3 s in 300 steps of 0.001 s, written without a leading zero
// (",000", ",001"), with levels falling 0.25 dB each. Auto peak: each line pairs two consecutive
// levels after one x, with x starting at −150 in 1 Hz steps (span 300 over 300 intervals). RMS (4)
// writes one level, like the sample detector.
void TstTraceFileFormat::dataLines_data()
{
    QTest::addColumn<int>("detector");
    QTest::addColumn<double>("span");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("firstLines");
    QTest::newRow("zero span 0.3 s") << 3 << 0.0 << 301
                                     << QStringList{",000;-45,123; ", ",001;-45,373; ", ",002;-45,623; "};
    QTest::newRow("auto peak") << 0 << 300.0 << 301
                               << QStringList{"-150,000;-45,123;-45,373", "-149,000;-45,623;-45,873"};
    QTest::newRow("rms") << 4 << 300.0 << 301 << QStringList{"-150,000;-45,123; "};
}

void TstTraceFileFormat::dataLines()
{
    QFETCH(int, detector);
    QFETCH(double, span);
    QFETCH(int, count);
    QFETCH(QStringList, firstLines);
    // Zero-span rows get a trace from 0 to 0.3 with span 0; the other rows run from −150 to 150
    // with the row's span.
    TraceFile::TraceForFile t = span == 0 ? trace301(0, 0.3, 0) : trace301(-150, 150, span);
    // Auto peak needs two levels per point, so 301 more values are appended to reach 602 and every
    // point gets a pair.
    if (detector == 0) {
        for (int i = 0; i < 301; ++i)
            t.valuesRounded.append(-200);
    }
    const QStringList lines = TraceFile::dataLines(t, quint8(detector), 0.3);
    QCOMPARE(lines.size(), count);
    QCOMPARE(lines.mid(0, firstLines.size()), firstLines);
    // An auto-peak line has exactly two semicolons, x;level;level, with no trailing third field.
    if (detector == 0)
        QCOMPARE(lines.last().count(';'), 2);
}

void TstTraceFileFormat::autoPeakNeverReadsPastTheArray()
{
    // A 301-value trace with the auto-peak detector: only whole pairs.
    const QStringList lines = TraceFile::dataLines(trace301(0, 300, 300), 0, 0.1);
    // 301 values give 150 whole pairs and so 150 lines; the odd value is left out instead of being
    // read as half a pair.
    QCOMPARE(lines.size(), 150);
    // A default trace with no values gives no lines, even with a single-level detector.
    QVERIFY(TraceFile::dataLines({}, 3, 0.1).isEmpty());
}

void TstTraceFileFormat::powerLogAndOlderFormat()
{
    // Without reflection the power log is one line. With reflection a second "VSWR:" line follows,
    // padded so its value starts in the same column as the power value. An empty power text leaves
    // the first line ending after ": ".
    QCOMPARE(TraceFile::powerLogLines(kNow, "-12.3", false, "1.5"),
             QStringList{"Power at: 14.12.2026 10:15:02: -12.3"});
    QCOMPARE(TraceFile::powerLogLines(kNow, "", true, "1.5"),
             (QStringList{"Power at: 14.12.2026 10:15:02: ", "VSWR:                          1.5"}));
    // A first argument of 0 puts "(ZeroSpan)" in the title. A second argument of 0 together with a
    // third of 4 adds "(LIN/MinMax)", matching the lin and minMax flags the older-log tests read
    // back. The title is followed by a rule of 30 underscores and a line holding one space.
    QCOMPARE(TraceFile::olderBlockHeaderLines(0, 0, 4, kNow),
             (QStringList{"Data(ZeroSpan)(LIN/MinMax) at;14.12.2026 10:15:02;", QString(30, '_'), " "}));
    QCOMPARE(TraceFile::olderBlockHeaderLines(1e6, 3, 0, kNow).first(), "Data at;14.12.2026 10:15:02;");
    // The footer's rule is 43 underscores long, again followed by a one-space line.
    QCOMPARE(TraceFile::olderFooterLines(kNow),
             (QStringList{" ........END OF LOG FOR 14.12.2026 10:15:02", QString(43, '_'), " "}));
    // 1 gives the same "- - -" the header uses for the transducer. Any other value keeps the
    // header's number form, with a leading space and no leading zero.
    QCOMPARE(TraceFile::FormatValueOrDashes(1), "- - -");
    QCOMPARE(TraceFile::FormatValueOrDashes(0.5), " .5");
}

void TstTraceFileFormat::noHeaderCommandLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("noHeader");
    // Surrounding spaces are ignored, but any further word on the line makes it an ordinary
    // command line, and an empty line is not one either.
    QTest::newRow("padded") << " NOHEADER " << true;
    QTest::newRow("more words") << "NOHEADER BUTTON" << false;
    QTest::newRow("empty") << "" << false;
}

void TstTraceFileFormat::noHeaderCommandLine()
{
    QFETCH(QString, line);
    QFETCH(bool, noHeader);
    QCOMPARE(TraceFile::isNoHeaderCommandLine(line), noHeader);
}

// Range index 0 reads back as 10 dB/div and 1 as 5 dB/div; index 6 also reads back as 10. Detector
// 0 writes auto-peak pairs. Without a header the data starts at the first token and the reference
// level keeps its preset.
void TstTraceFileFormat::roundTrip_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("range");
    QTest::addColumn<int>("detector");
    QTest::addColumn<double>("dbPerDiv");
    QTest::addColumn<bool>("withHeader");
    QTest::newRow("10 dB/div de_DE") << "de_DE" << 0 << 3 << 10.0 << true;
    QTest::newRow("5 dB/div en_US") << "en_US" << 1 << 3 << 5.0 << true;
    QTest::newRow("auto peak") << "de_DE" << 0 << 0 << 10.0 << true;
    QTest::newRow("TODO range") << "en_US" << 6 << 3 << 10.0 << true;
    QTest::newRow("no header, record code 0") << "de_DE" << 0 << 3 << 10.0 << false;
}

void TstTraceFileFormat::roundTrip()
{
    QFETCH(QString, locale);
    QFETCH(int, range);
    QFETCH(int, detector);
    QFETCH(double, dbPerDiv);
    QFETCH(bool, withHeader);
    QLocale::setDefault(QLocale(locale));
    InstrumentSettings s = analyzerSettings();
    s.RangeIndex = range;
    s.TraceDetector = quint8(detector);
    // Levels start at −21.5 and fall to −21.5 − 75 = −96.5, so at 5 dB/div, whose bottom is −70,
    // the lower part has to be clipped.
    TraceFile::TraceForFile t = trace301(99.5e6, 100.5e6, 1e6, -21.5);
    if (detector == 0) {
        for (int i = 0; i < 301; ++i)
            t.valuesRounded.append(-60.25 - i * 0.01);
    }
    QStringList lines = withHeader ? headerFor(s, S::ANALYZER) : QStringList{};
    lines += TraceFile::dataLines(t, s.TraceDetector, s.SweepTime);
    // The written lines are joined as a file, normalised by loaderText and split into tokens, the
    // same path the loader takes.
    const QString text = R::loaderText(fileText(lines));
    const QStringList tokens = R::tokens(text);

    // Presets are a −99 reference, 10 dB/div and unit 0. Without a header the reference stays −99,
    // which shows that no key was read.
    R::LevelSettings level{-99, 10, 0};
    R::readHeaderKeys(tokens, 0, level);
    QCOMPARE(level.rangeIndex, dbPerDiv);
    QCOMPARE(level.referenceLevel, withHeader ? -20.0 : -99.0);
    // dataStart can return less than zero, which is clamped so parsing begins at the first token;
    // with a header the start always lies past it.
    const qsizetype start = qMax<qsizetype>(R::dataStart(tokens, 0), 0);
    QCOMPARE(start == 0, !withHeader);
    QList<double> x;
    // v is sized for two levels per point under auto peak and one otherwise; x starts empty and is
    // filled to 301 entries.
    QList<double> v(detector == 0 ? 602 : 301);
    // The header's "Auto Peak" text decides whether levels are read in pairs; the no-header row
    // uses the sample detector.
    const bool autoPeak = text.contains("Auto Peak");
    QCOMPARE(autoPeak, detector == 0);
    const auto parsed = R::ParseTracePoints(tokens, autoPeak, start, level, x, v);
    QVERIFY(parsed.ok);
    // A next of −1 means no further block follows in the tokens.
    QCOMPARE(parsed.next, qsizetype(-1));
    QCOMPARE(x.size(), 301);
    QCOMPARE(x.first(), 99.5e6);
    QVERIFY(std::abs(x.last() - 100.5e6) < 0.01);
    // Clipped at the reference and raised to the graph bottom.
    const double bottom = level.referenceLevel - 10 * dbPerDiv;
    for (qsizetype i = 0; i < t.valuesRounded.size(); ++i) {
        // At 10 dB/div the bottom is −20 − 100 = −120, and every level fits. At 5 dB/div the
        // bottom is −70, so −96.5 reads back as −70. Without a header the reference is −99 and the
        // bottom −199, so every level, −21.5 included, comes back as −99.
        const double expected = qBound(bottom, t.valuesRounded.at(i), level.referenceLevel);
        QVERIFY2(std::abs(v.at(i) - expected) < 1e-9, qPrintable(QString::number(i)));
    }
}

// "dBuV/m" reads as unit 3 and "dBm" as 0, while "dbm" leaves the preset 7, so the unit is matched
// with its case. A Dynamic Range line before Reference Range does not disturb it, and the range
// reads 5. "lin 0 - 100%" reads as range 4. A key that is the last token changes nothing, and
// lines ending in LF alone are read too.
void TstTraceFileFormat::headerKeys_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("unit");
    QTest::addColumn<double>("range");
    QTest::newRow("dBuV/m") << "Reference Unit;dBuV/m\r\n" << 3.0 << 10.0;
    QTest::newRow("dbm other case") << "Reference Unit;dbm\r\n" << 7.0 << 10.0;
    QTest::newRow("dynamic range passed over") << "Dynamic Range;Low Noise\r\nReference Range;5 dB/div\r\n"
                                               << 7.0 << 5.0;
    QTest::newRow("lin") << "Reference Range;lin 0 - 100%\r\n" << 7.0 << 4.0;
    QTest::newRow("key as last token") << "Reference Unit" << 7.0 << 10.0;
    QTest::newRow("LF only") << "Reference Unit;dBm\nReference Range;2 dB/div\n" << 0.0 << 2.0;
}

void TstTraceFileFormat::headerKeys()
{
    QFETCH(QString, text);
    QFETCH(double, unit);
    QFETCH(double, range);
    // Presets of unit 7 and range 10 mark the values the text did not set.
    R::LevelSettings level{0, 10, 7};
    R::readHeaderKeys(R::tokens(R::loaderText(text)), 0, level);
    QCOMPARE(level.levelUnit, unit);
    QCOMPARE(level.rangeIndex, range);
}

// A channel-power block followed by an analyzer block, as a recording that changed mode writes
// them.
void TstTraceFileFormat::recordingOfMixedModesFindsEachBlock()
{
    InstrumentSettings s = analyzerSettings();
    s.ChannelPowerResult = -1;
    QStringList lines = headerFor(s, S::CHANNELPOWER);
    lines += TraceFile::dataLines(trace301(0, 300, 300, -30), 3, 0.1);
    lines += headerFor(s, S::ANALYZER);
    lines += TraceFile::dataLines(trace301(0, 300, 300, -40), 3, 0.1);
    const QStringList tokens = R::tokens(R::loaderText(fileText(lines)));
    R::LevelSettings level{0, 10, 0};
    QList<double> x;
    QList<double> v;
    qsizetype start = R::dataStart(tokens, 0);
    // ParseTracePoints returns next pointing past the first block, and dataStart from there finds
    // the second block's data.
    auto first = R::ParseTracePoints(tokens, false, start, level, x, v);
    QVERIFY(first.ok);
    QCOMPARE(v.first(), -30.0);
    QVERIFY(first.next > 0);
    start = R::dataStart(tokens, first.next);
    // The same x and v are reused. v's first value becomes −40, so the second block's levels are
    // written from the start of v, not after the first block's levels.
    const auto second = R::ParseTracePoints(tokens, false, start, level, x, v);
    QVERIFY(second.ok);
    QCOMPARE(second.next, qsizetype(-1));
    QCOMPARE(v.first(), -40.0);
    QCOMPARE(x.first(), 0.0);
}

// The older format is recognised by its "Data at;" block title or by its END OF LOG footer
// anywhere in the text. A file beginning with "Date;", or one with no header at all, is a trace
// file.
void TstTraceFileFormat::formatIsChosenByContent_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("older");
    QTest::newRow("trace file") << "Trace Name;Analyzer\r\nDate;1\r\n" << false;
    QTest::newRow("no header") << "1.000;-2; \r\n" << false;
    QTest::newRow("date first") << "Date;14.12.2026\r\n" << false;
    QTest::newRow("block title") << "Data at;x;\r\n" << true;
    QTest::newRow("footer") << "1;2\r\n ........END OF LOG FOR x\r\n" << true;
}

void TstTraceFileFormat::formatIsChosenByContent()
{
    QFETCH(QString, text);
    QFETCH(bool, older);
    QCOMPARE(FileOps::isOlderLogFormat(text), older);
}

// Each row must leave the unit at 0 and fail to parse. The rows are the writer's 301 data lines
// with the last removed, a single point, semicolons only, a header followed by a non-numeric
// level, and an empty text.
void TstTraceFileFormat::damagedFiles_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("unit");
    QStringList cut = TraceFile::dataLines(trace301(0, 300, 300), 3, 0.1);
    cut.removeLast();
    QTest::newRow("cut last line") << fileText(cut) << 0.0;
    QTest::newRow("one point") << "1.000;-20; \r\n" << 0.0;
    QTest::newRow("semicolons only") << ";;;;" << 0.0;
    QTest::newRow("non-numeric level") << "Trace Write Pointer;301\r\n\r\n1;x; \r\n" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
}

void TstTraceFileFormat::damagedFiles()
{
    QFETCH(QString, text);
    QFETCH(double, unit);
    const QStringList tokens = R::tokens(R::loaderText(text));
    R::LevelSettings level{0, 10, 0};
    // None of these texts sets the unit, and ParseTracePoints reports failure instead of returning
    // part of a trace.
    R::readHeaderKeys(tokens, 0, level);
    QCOMPARE(level.levelUnit, unit);
    QList<double> x;
    QList<double> v;
    const auto parsed = R::ParseTracePoints(tokens, false, qMax<qsizetype>(R::dataStart(tokens, 0), 0), level, x, v);
    QVERIFY(!parsed.ok);
}

void TstTraceFileFormat::negativeLevelInAVoltFileStaysFinite()
{
    // A header with unit V and reference level 1, followed by 301 data lines whose levels run from
    // −45.123 down to −120.123, all negative.
    const QString text = "Reference Unit;V\r\nReference Level;1\r\nTrace Write Pointer;301\r\n\r\n"
                         + fileText(TraceFile::dataLines(trace301(0, 300, 300), 3, 0.1));
    const QStringList tokens = R::tokens(R::loaderText(text));
    R::LevelSettings level{0, 10, 0};
    R::readHeaderKeys(tokens, 0, level);
    // The unit "V" reads as code 6.
    QCOMPARE(level.levelUnit, 6.0);
    QList<double> x;
    QList<double> v;
    // A header is present, so dataStart is used without clamping. Every level, each of them
    // negative in the file, must then come back finite and equal to the floor.
    QVERIFY(R::ParseTracePoints(tokens, false, R::dataStart(tokens, 0), level, x, v).ok);
    // 1 V is 13.01 dBm; ten divisions of 10 dB below it is the floor.
    for (double d : v)
        QVERIFY(std::isfinite(d) && std::abs(d - (KVXBas::VoltToDbm(1) - 100)) < 1e-9);
}

// One title line for span 1e6 with the MinMax setting, then 301 lines each holding x and two
// levels, then the footer.
void TstTraceFileFormat::olderLogWithMinMax()
{
    QStringList lines{TraceFile::olderBlockHeaderLines(1e6, 0, 0, kNow).first()};
    for (int i = 0; i < 301; ++i)
        lines.append(QString::number(1000 + i) + ";-50;-60");
    lines += TraceFile::olderFooterLines(kNow);
    const auto log = R::readOlderLog(R::loaderText(fileText(lines)));
    QVERIFY(log.ok && log.minMax && !log.lin && !log.zeroSpan);
    QCOMPARE(log.levels.size(), 602);
    QCOMPARE(log.x.size(), 301);
    QCOMPARE(log.x.first(), 1000.0);
    QCOMPARE(log.x.last(), 1300.0);
    QCOMPARE(log.levels.at(600), -50.0);
    QCOMPARE(log.levels.at(601), -60.0);
    // A title with no data and no footer is refused.
    QVERIFY(!R::readOlderLog(R::loaderText("Data at;x;\r\n")).ok);
}

void TstTraceFileFormat::olderLogAfterAWrittenBlockHeader()
{
    // The rule and the blank line read as a first point of x 0, level 0;
    // the data lines that follow are read from their first field on.
    QStringList lines = TraceFile::olderBlockHeaderLines(1e6, 3, 4, kNow);
    // 300 data lines follow; with the extra first point that comes from the header lines, the last
    // x is 1000 + 299 = 1299.
    for (int i = 0; i < 300; ++i)
        lines.append(QString::number(1000 + i) + ";-50");
    lines += TraceFile::olderFooterLines(kNow);
    const auto log = R::readOlderLog(R::loaderText(fileText(lines)));
    QVERIFY(log.ok && log.lin && !log.minMax);
    QCOMPARE(log.x.first(), 0.0);
    QCOMPARE(log.levels.first(), 0.0);
    QCOMPARE(log.x.at(1), 1000.0);
    QCOMPARE(log.levels.at(1), -50.0);
    QCOMPARE(log.x.last(), 1299.0);
}

// QTEST_GUILESS_MAIN runs the tests with a core application only, since nothing here opens a
// window.
QTEST_GUILESS_MAIN(TstTraceFileFormat)
#include "tst_tracefileformat.moc"
