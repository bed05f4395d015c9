// The FREQ, SPAN and AMPT menus' set and get routines against the fake
// instrument, driven through the real front panel: what reaches the wire,
// what the settings record, boxes, lists and labels show afterwards, which
// trace refresh follows, and what a refused, failed or nested exchange and
// a typed text that is no number leave behind.
#include "frontpanel/ControllerForm.h"
#include "link/KVX3Variables.h"
#include "platform/lockablecombobox.h"
#include "tests/support/fakeinstrument.h"
#include "tests/support/kvxlinkfixture.h"
#include "tests/support/menudriver.h"
#include "tests/support/messageboxrecorder.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using testsupport::FakeInstrument;
using testsupport::MenuDriver;
using testsupport::wireText;
using S = ControllerFormState;

namespace {

// Each test row sets these label texts before its action, so a label still showing one of them
// proves the action left that label alone.
const QString kOldCenter = QStringLiteral("Center: old");
const QString kOldSpan = QStringLiteral("Span: old");

// Maps a field name from a test row to a reference into the settings record, or into the form's
// LastSpan. An unknown name stops the run with qFatal, so a misspelt table entry cannot pass
// silently.
double& field(const QString& name)
{
    InstrumentSettings& s = KVX3Variables::Settings;
    if (name == QLatin1String("LastSpan"))
        return controllerForm().LastSpan;
    const QList<std::pair<const char*, double*>> fields{{"CenterFrequency", &s.CenterFrequency},
                                                        {"Span", &s.Span},
                                                        {"FrequencyOffset", &s.FrequencyOffset},
                                                        {"ReferenceLevel", &s.ReferenceLevel},
                                                        {"RangeIndex", &s.RangeIndex},
                                                        {"LevelUnit", &s.LevelUnit},
                                                        {"ReferenceLevelOffset", &s.ReferenceLevelOffset},
                                                        {"RFInput", &s.RFInput}};
    for (const auto& [n, p] : fields)
        if (name == QLatin1String(n))
            return *p;
    qFatal("unknown field %s", qPrintable(name));
}

// "Span=0;CenterFrequency=2e9": every named field holds its value.
void checkFields(const QString& expected)
{
    // Empty parts are skipped, so an empty string checks nothing.
    for (const QString& item : expected.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList kv = item.split(QLatin1Char('='));
        // The comparison is exact double equality against the parsed text. The failure message
        // prints the actual value with 17 significant digits, so a near miss is visible.
        QVERIFY2(field(kv[0]) == kv[1].toDouble(),
                 qPrintable(QStringLiteral("%1 is %2").arg(item).arg(field(kv[0]), 0, 'g', 17)));
    }
}

// "1=1 GHz;3=2 GHz": every named box shows its text.
void checkBoxes(const QString& expected)
{
    for (const QString& item : expected.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // Only the first '=' splits the item: the number before it picks the soft box, and
        // everything after it is the expected text.
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        QCOMPARE(controllerForm().SoftTextBox[std::size_t(item.left(eq).toInt())]->text(), item.mid(eq + 1));
    }
}

// A record and an instrument that agree: centre 1.5 GHz, span 1 GHz.
void agreeingPresets(FakeInstrument& inst)
{
    // The instrument agrees with recordPresets: centre 1.5 GHz and span 1 GHz, which gives a start
    // of 1 GHz and a stop of 2 GHz.
    inst.setValue("FREQ", "1.5e9");
    inst.setValue("SPAN", "1e9");
    for (const char* key : {"FREQOFFS", "REFLVLOFFS", "RFINPUT"})
        inst.setValue(key, "0");
}

// LastSpan 7 is a marker value: rows that expect LastSpan=7 prove that the action left the last
// span untouched.
void recordPresets()
{
    InstrumentSettings& s = KVX3Variables::Settings;
    s.CenterFrequency = 1.5e9;
    s.Span = 1e9;
    s.ReferenceLevel = -30;
    s.RangeIndex = 1;
    s.LevelUnit = 0;
    controllerForm().LastSpan = 7;
}

}  // namespace

class TestMenusFreq : public QObject {
    Q_OBJECT

private slots:
    // Restores the C locale after each row, so a de_DE row cannot change the parsing in later
    // rows.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // One row per user action: a text typed into a box, a pick or a soft
    // key; "refuse" names a setting the instrument answers with status 5.
    void setTable_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("menu");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("refuse");
        QTest::addColumn<bool>("powerSensor");
        QTest::addColumn<QString>("wire");
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QString>("refresh");  // "-": none
        QTest::addColumn<QString>("center");
        QTest::addColumn<QString>("span");
        QTest::addColumn<QString>("boxes");
        const int F = S::Freq, SP = S::SPAN, A = S::AMPT;
        // A centre setting sends the set and then queries the span.
        const QString centre = "set|FREQ,1500000000|GET|SPAN";
        const QString c15 = "Center: 1.5 GHz";
        // For centre 1.5 GHz and span 1 GHz, the boxes show span 1 GHz, start 1.5 - 0.5 = 1 GHz
        // and stop 1.5 + 0.5 = 2 GHz.
        const QString centreBoxes = "1=1 GHz;2=1 GHz;3=2 GHz";
        // The boxes column defaults to empty, and checkBoxes then checks nothing.
        auto row = [](const char* name, const char* locale, int menu, const char* kind, int column, QString input,
                      const char* refuse, bool ps, QString w, QString fields, QString refresh, QString center,
                      QString span, QString boxes = {}) {
            QTest::newRow(name) << QString::fromLatin1(locale) << menu << QString::fromLatin1(kind) << column << input
                                << QString::fromLatin1(refuse) << ps << w << fields << refresh << center << span
                                << boxes;
        };
        // Centre: the span is asked afterwards; start and stop follow.
        row("centre 1.5G", "C", F, "type", 0, "1.5G", "", false, centre, "CenterFrequency=1.5e9", "Span TraceDet", c15,
            kOldSpan, centreBoxes);
        row("centre 1.5 GHz", "C", F, "type", 0, "1.5 GHz", "", false, centre, "CenterFrequency=1.5e9", "Span TraceDet",
            c15, kOldSpan, centreBoxes);
        row("centre digits", "C", F, "type", 0, "1500000000", "", false, centre, "CenterFrequency=1.5e9",
            "Span TraceDet", c15, kOldSpan, centreBoxes);
        // Under de_DE the comma is the decimal mark. The label follows the locale, while the wire
        // value is unchanged.
        row("centre de_DE comma", "de_DE", F, "type", 0, "1,5G", "", false, centre, "CenterFrequency=1.5e9",
            "Span TraceDet", "Center: 1,5 GHz", kOldSpan, centreBoxes);
        // The point is de_DE's grouping mark, between no groups of three.
        row("centre de_DE point", "de_DE", F, "type", 0, "1.5G", "", false, "", "CenterFrequency=1.5e9", "-",
            kOldCenter, kOldSpan);
        // Under de_DE, "1.500M" is 1500 with a grouping point, times mega, which gives 1.5e9.
        row("centre de_DE groups", "de_DE", F, "type", 0, "1.500M", "", false, "set|FREQ,1500000000|GET|SPAN",
            "CenterFrequency=1.5e9", "Span TraceDet", "Center: 1,5 GHz", kOldSpan, centreBoxes);
        // The power sensor mode sends the same exchange and sets the same label, but no trace
        // refresh follows.
        row("centre power sensor", "C", F, "type", 0, "1.5G", "", true, centre, "CenterFrequency=1.5e9", "-", c15,
            kOldSpan);
        row("centre 0", "C", F, "type", 0, "0", "", false, "set|FREQ,0|GET|SPAN", "CenterFrequency=0", "Span TraceDet",
            "Center: 0 Hz", kOldSpan);
        // Text that is no number sends nothing, and the record keeps the preset centre.
        row("centre abc", "C", F, "type", 0, "abc", "", false, "", "CenterFrequency=1.5e9", "-", kOldCenter, kOldSpan);
        row("centre unit without prefix", "C", F, "type", 0, "100 Hz", "", false, "set|FREQ,100|GET|SPAN",
            "CenterFrequency=100", "Span TraceDet", "Center: 100 Hz", kOldSpan);
        // 1E308 times giga overflows a double, so nothing is sent.
        row("centre overflowing prefix", "C", F, "type", 0, "1E308G", "", false, "", "CenterFrequency=1.5e9", "-",
            kOldCenter, kOldSpan);
        // A refused centre ends the exchange after the set, with no span query. The record keeps
        // both presets, and one error box appears.
        row("centre refused", "C", F, "type", 0, "2G", "FREQ,2000000000", false, "set|FREQ,2000000000",
            "CenterFrequency=1.5e9;Span=1e9", "-", kOldCenter, kOldSpan);
        // Span: the span in force becomes the last span.
        row("span 1M", "C", F, "type", 1, "1M", "", false, "set|SPAN,1000000", "Span=1e6;LastSpan=1e9", "Freq TraceDet",
            kOldCenter, "Span: 1 MHz", "2=1.4995 GHz;3=1.5005 GHz");
        // The refused span leaves the record's span at 1 GHz and LastSpan at its marker value 7.
        row("span refused", "C", F, "type", 1, "1M", "SPAN,1000000", false, "set|SPAN,1000000", "Span=1e9;LastSpan=7",
            "-", kOldCenter, kOldSpan);
        // Key 0 of the SPAN menu acts like key 1 of FREQ. Span 1 MHz around 1.5 GHz gives a start
        // of 1.5e9 - 0.5e6 = 1.4995 GHz and a stop of 1.5005 GHz.
        row("span menu 1M", "C", SP, "type", 0, "1M", "", false, "set|SPAN,1000000", "Span=1e6;LastSpan=1e9",
            "Freq TraceDet", kOldCenter, "Span: 1 MHz", "2=1.4995 GHz;3=1.5005 GHz");
        // Start and stop: both values keep their blank.
        row("start 2G", "C", F, "type", 2, "2G", "", false, "set|SPAN, 0|set|FREQ, 2000000000",
            "Span=0;CenterFrequency=2e9;LastSpan=7", "Freq TraceDet", "Center: 2 GHz", "Span: 0 Hz");
        // A start of 2.5 GHz lies above the stop of 2 GHz, so nothing is sent and the record is
        // unchanged.
        row("start 2.5G", "C", F, "type", 2, "2.5G", "", false, "", "Span=1e9;CenterFrequency=1.5e9", "-", kOldCenter,
            kOldSpan);
        row("start abc", "C", F, "type", 2, "abc", "", false, "", "Span=1e9;CenterFrequency=1.5e9", "-", kOldCenter,
            kOldSpan);
        // The new stop of 1 GHz equals the start of 1 GHz, so the span becomes 0 and the centre
        // becomes 1 GHz.
        row("stop 1G", "C", F, "type", 3, "1G", "", false, "set|SPAN, 0|set|FREQ, 1000000000",
            "Span=0;CenterFrequency=1e9", "Freq TraceDet", "Center: 1 GHz", "Span: 0 Hz");
        // Start 1 GHz and stop 1.75 GHz give a span of 1.75 - 1 = 0.75 GHz and a centre of (1 +
        // 1.75) / 2 = 1.375 GHz.
        row("stop 1.75G", "C", F, "type", 3, "1.75G", "", false, "set|SPAN, 750000000|set|FREQ, 1375000000",
            "Span=7.5e8;CenterFrequency=1.375e9", "Freq TraceDet", "Center: 1.375 GHz", "Span: 750 MHz");
        // A refused span stops the pair before the centre is sent, and nothing is stored.
        row("start span refused", "C", F, "type", 2, "2G", "SPAN, 0", false, "set|SPAN, 0",
            "Span=1e9;CenterFrequency=1.5e9", "-", kOldCenter, kOldSpan);
        // Here the span was accepted before the centre was refused: span 0 stays in the record and
        // on its label, the refresh still follows, and the centre label stays old.
        row("start centre refused", "C", F, "type", 2, "2G", "FREQ, 2000000000", false,
            "set|SPAN, 0|set|FREQ, 2000000000", "Span=0;CenterFrequency=1.5e9", "Freq TraceDet", kOldCenter,
            "Span: 0 Hz");
        // Offset: the instrument's centre is read back (1.2 GHz here).
        row("offset 100k", "C", F, "type", 4, "100k", "", false, "set|FREQOFFS,100000|GET|FREQ",
            "FrequencyOffset=1e5;CenterFrequency=1.2e9", "-", "Center: 1.2 GHz", kOldSpan);
        // The fixed span keys.
        row("full span", "C", SP, "key", 1, "", "", false, "set|SPAN, 3000000000",
            "Span=3e9;CenterFrequency=1.5e9;LastSpan=7", "Freq Span TraceDet", c15, "Span: 3 GHz");
        // A refused full span changes neither the record nor the labels, and no refresh follows.
        row("full span refused", "C", SP, "key", 1, "", "SPAN, 3000000000", false, "set|SPAN, 3000000000",
            "Span=1e9;CenterFrequency=1.5e9", "-", kOldCenter, kOldSpan);
        // The zero span key writes no blank after the comma, unlike the full span key. It sets the
        // span label but triggers no refresh.
        row("zero span", "C", SP, "key", 2, "", "", false, "set|SPAN,0", "Span=0;CenterFrequency=1.5e9", "-",
            kOldCenter, "Span: 0 Hz");
        // AMPT: no refresh.
        row("ref level", "C", A, "type", 0, "-20", "", false, "set|REFLVL,-20", "ReferenceLevel=-20", "-", kOldCenter,
            kOldSpan);
        // The typed value follows the locale, but the wire always carries a decimal point.
        row("ref level de_DE", "de_DE", A, "type", 0, "-1,5", "", false, "set|REFLVL,-1.5", "ReferenceLevel=-1.5", "-",
            kOldCenter, kOldSpan);
        // A unit typed after the level is dropped.
        row("ref level with unit", "C", A, "type", 0, "-20 dBm", "", false, "set|REFLVL,-20", "ReferenceLevel=-20", "-",
            kOldCenter, kOldSpan);
        row("range", "C", A, "pick", 1, "2", "", false, "set|RANGE,2", "RangeIndex=2", "-", kOldCenter, kOldSpan);
        // The reference level read back in the new unit.
        row("unit", "C", A, "pick", 2, "7", "", false, "set|UNIT,7|GET|REFLVL", "LevelUnit=7;ReferenceLevel=-50", "-",
            kOldCenter, kOldSpan);
        // A refused unit leaves LevelUnit at 0, and setTable checks that the list returns to its
        // former entry.
        row("unit refused", "C", A, "pick", 2, "6", "UNIT,6", false, "set|UNIT,6", "LevelUnit=0", "-", kOldCenter,
            kOldSpan);
        // The wire drops the leading zero: 0.5 goes out as ".5".
        row("ref offset", "C", A, "type", 3, "0.5", "", false, "set|REFLVLOFFS,.5", "ReferenceLevelOffset=0.5", "-",
            kOldCenter, kOldSpan);
        row("rf input", "C", A, "pick", 4, "1", "", false, "set|RFINPUT,1", "RFInput=1", "-", kOldCenter, kOldSpan);
    }

    void setTable()
    {
        QFETCH(QString, locale);
        QFETCH(int, menu);
        QFETCH(QString, kind);
        QFETCH(int, column);
        QFETCH(QString, input);
        QFETCH(QString, refuse);
        QFETCH(bool, powerSensor);
        // "C" means the C locale; any other name is a QLocale name.
        QLocale::setDefault(locale == QLatin1String("C") ? QLocale::c() : QLocale(locale));
        testsupport::MessageBoxRecorder rec;
        // A refused row expects exactly one error box, which is answered with OK.
        if (!refuse.isEmpty())
            rec.answer(platform::MsgAnswer::OK);
        FakeInstrument inst;
        agreeingPresets(inst);
        // Only the offset row gives the instrument a centre different from the record, so the
        // read-back after FREQOFFS can be seen.
        if (input == QLatin1String("100k"))
            inst.setValue("FREQ", "1.2e9");
        if (!refuse.isEmpty())
            inst.addRule({FakeInstrument::Mode::Set, refuse.toLatin1(), false, true, {{0, "5\r"}}, {}});
        testsupport::KvxLinkFixture link(true, inst);
        QVERIFY(link.ready());
        // The record gets its presets once the link is ready, so every action starts from 1.5 GHz
        // and 1 GHz.
        recordPresets();
        MenuDriver drive;
        drive.open(qint16(menu));
        ControllerForm& f = controllerForm();
        QCOMPARE(f.State, qint16(menu));
        if (powerSensor)
            f.InstrumentMode = S::POWERSENSOR;
        f.setCenterLabel(kOldCenter);
        f.setSpanLabel(kOldSpan);
        // Kept for pick rows: a refused pick must put the list back to this index.
        const int listBefore = f.ChoiceBox[std::size_t(column)]->currentIndex();
        // Clears the exchanges made while the menu opened, so the wire holds only those caused by
        // the action.
        inst.clearTranscript();

        if (kind == QLatin1String("type"))
            drive.type(column, input);
        else if (kind == QLatin1String("pick"))
            drive.pick(column, input.toInt());
        else
            drive.softKey(column);

        QFETCH(QString, wire);
        QCOMPARE(testsupport::wireText(inst), wire);
        QFETCH(QString, fields);
        checkFields(fields);
        QFETCH(QString, refresh);
        QCOMPARE(drive.refreshes, refresh == QLatin1String("-") ? QStringList() : QStringList{refresh});
        QFETCH(QString, center);
        QFETCH(QString, span);
        QCOMPARE(f.CFLabel->text(), center);
        QCOMPARE(f.SpanLabel->text(), span);
        QFETCH(QString, boxes);
        checkBoxes(boxes);
        // An accepted pick keeps the picked index; a refused one returns the list to listBefore.
        if (kind == QLatin1String("pick"))
            QCOMPARE(f.ChoiceBox[std::size_t(column)]->currentIndex(), refuse.isEmpty() ? input.toInt() : listBefore);
        if (refuse.isEmpty()) {
            QVERIFY(rec.boxes().isEmpty());
        } else {
            QCOMPARE(rec.boxes().size(), 1);
            QCOMPARE(rec.boxes()[0].title, QStringLiteral("KVX3 Error"));
            // Only the first line of the box text is compared.
            QCOMPARE(rec.boxes()[0].text.split(QStringLiteral("\r\n")).first(),
                     QStringLiteral("Out of Range  for command <%1>").arg(refuse));
        }
        // After every row the busy cursor is gone and the panel has left set mode.
        QCOMPARE(f.cursor().shape(), Qt::ArrowCursor);
        QVERIFY(!f.panelInSetMode());
    }

    // A soft key shows the instrument's value and stores the number shown;
    // an index gets its label and its list entry. Nothing but the query goes
    // out.
    void readBackTable_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("menu");
        QTest::addColumn<int>("column");
        QTest::addColumn<QByteArray>("keyword");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<double>("levelUnit");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("list");  // "-": no list in this column
        QTest::addColumn<QString>("fields");
        const int F = S::Freq, SP = S::SPAN, A = S::AMPT;
        auto row = [](const char* name, const char* locale, int menu, int column, QByteArray keyword, QByteArray answer,
                      double unit, QString box, QString list, QString fields) {
            QTest::newRow(name) << QString::fromLatin1(locale) << menu << column << keyword << answer << unit << box
                                << list << fields;
        };
        // The range list shows "1dB/DIV" (entry 3) before each range row.
        row("range 0", "C", A, 1, "RANGE", "0", 0, "10dB/DIV ( 0)", "10dB/DIV", "RangeIndex=0");
        // Index 9 has no label, so the box shows the bare number and the list stays on entry 3.
        row("range 9 has no label", "C", A, 1, "RANGE", "9", 0, "9", "1dB/DIV", "RangeIndex=9");
        // Index 7 has a label but no list entry, so the list shows empty text.
        row("range 7 has no entry", "C", A, 1, "RANGE", "7", 0, "VSWR 1-1,5 ( 7)", "", "RangeIndex=7");
        // An empty answer is read as index 0.
        row("range empty answer", "C", A, 1, "RANGE", "", 0, "10dB/DIV ( 0)", "10dB/DIV", "RangeIndex=0");
        row("unit 2", "C", A, 2, "UNIT", "2", 0, "dBmuV ( 2)", "dB\u00B5V", "LevelUnit=2");
        row("unit 8 has no entry", "C", A, 2, "UNIT", "8", 0, "V/m ( 8)", "", "LevelUnit=8");
        row("rf input 1", "C", A, 4, "RFINPUT", "1", 0, "75 Ohm ( 1)", "75 Ohm", "RFInput=1");
        row("ref level dBm", "C", A, 0, "REFLVL", "-20", 0, "-20 dBm", "-", "ReferenceLevel=-20");
        // Level unit 6 shows the answer as a voltage: 0.1 is shown as 100 mV.
        row("ref level volt", "C", A, 0, "REFLVL", "0.1", 6, "100 mV", "-", "ReferenceLevel=0.1");
        // Level unit 9 falls back to showing dBm.
        row("ref level other unit", "C", A, 0, "REFLVL", "-20", 9, "-20 dBm", "-", "ReferenceLevel=-20");
        row("ref offset", "C", A, 3, "REFLVLOFFS", "3", 0, "3 dB", "-", "ReferenceLevelOffset=3");
        row("freq offset", "C", F, 4, "FREQOFFS", "100", 0, "100 Hz", "-", "FrequencyOffset=100");
        row("centre", "C", F, 0, "FREQ", "1500000000", 0, "1.5 GHz", "-", "CenterFrequency=1.5e9");
        row("centre de_DE", "de_DE", F, 0, "FREQ", "1500000000", 0, "1,5 GHz", "-", "CenterFrequency=1.5e9");
        row("span", "C", F, 1, "SPAN", "3000", 0, "3 kHz", "-", "Span=3000");
        row("span menu", "de_DE", SP, 0, "SPAN", "2.5e6", 0, "2,5 MHz", "-", "Span=2.5e6");
    }

    void readBackTable()
    {
        QFETCH(QString, locale);
        QFETCH(int, menu);
        QFETCH(int, column);
        QFETCH(QByteArray, keyword);
        QFETCH(QByteArray, answer);
        QFETCH(double, levelUnit);
        QLocale::setDefault(locale == QLatin1String("C") ? QLocale::c() : QLocale(locale));
        testsupport::MessageBoxRecorder rec;
        FakeInstrument inst;
        agreeingPresets(inst);
        testsupport::KvxLinkFixture link(true, inst);
        recordPresets();
        // Puts the range list on entry 3 before the key is pressed, so the range rows can show
        // whether the list moved.
        KVX3Variables::Settings.RangeIndex = 3;
        MenuDriver drive;
        drive.open(qint16(menu));
        ControllerForm& f = controllerForm();
        // The level unit is set just before the key, so the reference level box is formatted in
        // this unit.
        KVX3Variables::Settings.LevelUnit = levelUnit;
        inst.setValue(keyword, answer);
        inst.clearTranscript();
        drive.softKey(column);
        // The key sends only its one query.
        QCOMPARE(wireText(inst), "GET|" + QString::fromLatin1(keyword));
        QFETCH(QString, box);
        QCOMPARE(f.SoftTextBox[std::size_t(column)]->text(), box);
        QFETCH(QString, list);
        if (list != QLatin1String("-"))
            QCOMPARE(f.ChoiceBox[std::size_t(column)]->currentText(), list);
        QFETCH(QString, fields);
        checkFields(fields);
        QVERIFY(drive.refreshes.isEmpty());
        QVERIFY(rec.boxes().isEmpty());
        QCOMPARE(f.cursor().shape(), Qt::ArrowCursor);
    }

    // Start and stop are computed from the instrument's two answers; the
    // record is left alone.
    void startAndStopKeys()
    {
        testsupport::MessageBoxRecorder rec;
        FakeInstrument inst;
        agreeingPresets(inst);
        inst.setValue("FREQ", "100e6");
        inst.setValue("SPAN", "20e6");
        testsupport::KvxLinkFixture link(true, inst);
        recordPresets();
        MenuDriver drive;
        drive.open(S::Freq);
        inst.clearTranscript();
        drive.softKey(2);
        drive.softKey(3);
        // Each key asks for the centre and then the span.
        QCOMPARE(wireText(inst), QStringLiteral("GET|FREQ|GET|SPAN|GET|FREQ|GET|SPAN"));
        // 100 MHz ± 20/2 MHz gives a start of 90 MHz and a stop of 110 MHz, while the record keeps
        // its presets.
        checkBoxes(QStringLiteral("2=90 MHz;3=110 MHz"));
        checkFields(QStringLiteral("CenterFrequency=1.5e9;Span=1e9"));
        QVERIFY(rec.boxes().isEmpty());
    }

    // A query the instrument refuses stores nothing and labels nothing; the
    // centre entry then shows start, stop and span from the record.
    void failedQueriesStoreNothing()
    {
        testsupport::MessageBoxRecorder rec;
        // Four error boxes follow: the range key, the reference level key, the span query after
        // the typed centre, and the span key.
        for (int i = 0; i < 4; ++i)
            rec.answer(platform::MsgAnswer::OK);
        FakeInstrument inst;
        agreeingPresets(inst);
        for (const QByteArray key : {"RANGE", "SPAN", "REFLVL"})
            inst.addRule({FakeInstrument::Mode::Get, key, false, true, {{0, "5\r"}}, FakeInstrument::Mode::None});
        testsupport::KvxLinkFixture link(true, inst);
        recordPresets();
        MenuDriver drive;
        drive.open(S::AMPT);
        ControllerForm& f = controllerForm();
        // An index set by hand, so an unchanged index afterwards proves the failed range read
        // wrote nothing.
        f.ChoiceBox[1]->setCurrentIndex(1);
        drive.softKey(1);
        drive.softKey(0);
        checkFields(QStringLiteral("RangeIndex=1;ReferenceLevel=-30"));
        QCOMPARE(f.ChoiceBox[1]->currentIndex(), 1);
        QVERIFY(!f.SoftTextBox[1]->text().contains(QLatin1Char('(')));

        drive.open(S::Freq);
        inst.clearTranscript();
        drive.type(0, QStringLiteral("1.2G"));
        // The typed centre is accepted even though the span query after it fails.
        QCOMPARE(wireText(inst), QStringLiteral("set|FREQ,1200000000|GET|SPAN"));
        checkFields(QStringLiteral("CenterFrequency=1.2e9;Span=1e9"));
        // The boxes fall back to the record's 1 GHz span: start 1.2 - 0.5 = 0.7 GHz and stop 1.7
        // GHz.
        checkBoxes(QStringLiteral("1=1 GHz;2=700 MHz;3=1.7 GHz"));
        QCOMPARE(drive.refreshes, QStringList{QStringLiteral("Span TraceDet")});
        drive.softKey(1);
        checkFields(QStringLiteral("Span=1e9"));
        QCOMPARE(rec.boxes().size(), 4);
        for (const platform::MessageBoxRequest& box : rec.boxes())
            QCOMPARE(box.title, QStringLiteral("KVX3 Error"));
    }

    // The last span is the span before the last typed one, sent the same
    // way every time.
    void lastSpanTwice()
    {
        testsupport::MessageBoxRecorder rec;
        FakeInstrument inst;
        agreeingPresets(inst);
        testsupport::KvxLinkFixture link(true, inst);
        recordPresets();
        // The span in force before typing is 10 MHz, so typing 1 MHz stores 10 MHz as the last
        // span.
        KVX3Variables::Settings.Span = 10e6;
        MenuDriver drive;
        drive.open(S::SPAN);
        inst.clearTranscript();
        drive.type(0, QStringLiteral("1M"));
        drive.softKey(3);
        drive.softKey(3);
        // Both presses send 10 MHz. Had a press made the former span the last span, the second
        // press would have sent 1 MHz.
        QCOMPARE(wireText(inst), QStringLiteral("set|SPAN,1000000|set|SPAN, 10000000|set|SPAN, 10000000"));
        checkFields(QStringLiteral("Span=1e7;LastSpan=1e7"));
        QCOMPARE(controllerForm().SpanLabel->text(), QStringLiteral("Span: 10 MHz"));
        const QString refresh = QStringLiteral("Freq Span TraceDet");
        QCOMPARE(drive.refreshes, (QStringList{QStringLiteral("Freq TraceDet"), refresh, refresh}));
        QVERIFY(rec.boxes().isEmpty());
    }

    // A fixed span key clicked while a span setting waits for its status
    // sends nothing and changes nothing.
    void fixedKeyDuringASetWait()
    {
        testsupport::MessageBoxRecorder rec;
        FakeInstrument inst;
        agreeingPresets(inst);
        // The setting is answered with status 0 only after a delay, so the timer below fires while
        // the exchange still waits.
        inst.addRule({FakeInstrument::Mode::Set, "SPAN,1000000", false, false, {{300, "0\r"}}, {}});
        testsupport::KvxLinkFixture link(true, inst);
        recordPresets();
        MenuDriver drive;
        drive.open(S::SPAN);
        inst.clearTranscript();
        bool clickedInside = false;
        // Records whether the exchange was still running when the full span key was clicked.
        QTimer::singleShot(100, &controllerForm(), [&] {
            clickedInside = KVXBas::exchangeRunning();
            drive.softKey(1);
        });
        drive.type(0, QStringLiteral("1M"));
        QVERIFY(clickedInside);
        QCOMPARE(wireText(inst), QStringLiteral("set|SPAN,1000000"));
        // The span is the typed 1 MHz, not the full span, so the click during the wait had no
        // effect.
        checkFields(QStringLiteral("Span=1e6;CenterFrequency=1.5e9;LastSpan=1e9"));
        QCOMPARE(controllerForm().SpanLabel->text(), QStringLiteral("Span: 1 MHz"));
        QCOMPARE(drive.refreshes, QStringList{QStringLiteral("Freq TraceDet")});
        QVERIFY(rec.boxes().isEmpty());
    }
};

QTEST_MAIN(TestMenusFreq)
#include "tst_menus_freq.moc"
