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
using testsupport::wire;
using S = ControllerFormState;

namespace {

const QString kOldCenter = QStringLiteral("Center: old");
const QString kOldSpan = QStringLiteral("Span: old");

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
    for (const QString& item : expected.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList kv = item.split(QLatin1Char('='));
        QVERIFY2(field(kv[0]) == kv[1].toDouble(),
                 qPrintable(QStringLiteral("%1 is %2").arg(item).arg(field(kv[0]), 0, 'g', 17)));
    }
}

// "1=1 GHz;3=2 GHz": every named box shows its text.
void checkBoxes(const QString& expected)
{
    for (const QString& item : expected.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        QCOMPARE(controllerForm().SoftTextBox[std::size_t(item.left(eq).toInt())]->text(), item.mid(eq + 1));
    }
}

// A record and an instrument that agree: centre 1.5 GHz, span 1 GHz.
void agreeingPresets(FakeInstrument& inst)
{
    inst.setValue("FREQ", "1.5e9");
    inst.setValue("SPAN", "1e9");
    for (const char* key : {"FREQOFFS", "REFLVLOFFS", "RFINPUT"})
        inst.setValue(key, "0");
}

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
        const QString centre = "set|FREQ,1500000000|GET|SPAN";
        const QString c15 = "Center: 1.5 GHz";
        const QString centreBoxes = "1=1 GHz;2=1 GHz;3=2 GHz";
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
        row("centre de_DE comma", "de_DE", F, "type", 0, "1,5G", "", false, centre, "CenterFrequency=1.5e9",
            "Span TraceDet", "Center: 1,5 GHz", kOldSpan, centreBoxes);
        row("centre de_DE point groups", "de_DE", F, "type", 0, "1.5G", "", false, "set|FREQ,15000000000|GET|SPAN",
            "CenterFrequency=15e9", "Span TraceDet", "Center: 15 GHz", kOldSpan);
        row("centre power sensor", "C", F, "type", 0, "1.5G", "", true, centre, "CenterFrequency=1.5e9", "-", c15,
            kOldSpan);
        row("centre 0", "C", F, "type", 0, "0", "", false, "set|FREQ,0|GET|SPAN", "CenterFrequency=0", "Span TraceDet",
            "Center: 0 Hz", kOldSpan);
        row("centre abc", "C", F, "type", 0, "abc", "", false, "", "CenterFrequency=1.5e9", "-", kOldCenter, kOldSpan);
        row("centre unit without prefix", "C", F, "type", 0, "100 Hz", "", false, "", "CenterFrequency=1.5e9", "-",
            kOldCenter, kOldSpan);
        row("centre overflowing prefix", "C", F, "type", 0, "1E308G", "", false, "", "CenterFrequency=1.5e9", "-",
            kOldCenter, kOldSpan);
        row("centre refused", "C", F, "type", 0, "2G", "FREQ,2000000000", false, "set|FREQ,2000000000",
            "CenterFrequency=1.5e9;Span=1e9", "-", kOldCenter, kOldSpan);
        // Span: the span in force becomes the last span.
        row("span 1M", "C", F, "type", 1, "1M", "", false, "set|SPAN,1000000", "Span=1e6;LastSpan=1e9", "Freq TraceDet",
            kOldCenter, "Span: 1 MHz", "2=1.4995 GHz;3=1.5005 GHz");
        row("span refused", "C", F, "type", 1, "1M", "SPAN,1000000", false, "set|SPAN,1000000", "Span=1e9;LastSpan=7",
            "-", kOldCenter, kOldSpan);
        row("span menu 1M", "C", SP, "type", 0, "1M", "", false, "set|SPAN,1000000", "Span=1e6;LastSpan=1e9",
            "Freq TraceDet", kOldCenter, "Span: 1 MHz", "2=1.4995 GHz;3=1.5005 GHz");
        // Start and stop: both values keep their blank.
        row("start 2G", "C", F, "type", 2, "2G", "", false, "set|SPAN, 0|set|FREQ, 2000000000",
            "Span=0;CenterFrequency=2e9;LastSpan=7", "Freq TraceDet", "Center: 2 GHz", "Span: 0 Hz");
        row("start 2.5G", "C", F, "type", 2, "2.5G", "", false, "", "Span=1e9;CenterFrequency=1.5e9", "-", kOldCenter,
            kOldSpan);
        row("start abc", "C", F, "type", 2, "abc", "", false, "", "Span=1e9;CenterFrequency=1.5e9", "-", kOldCenter,
            kOldSpan);
        row("stop 1G", "C", F, "type", 3, "1G", "", false, "set|SPAN, 0|set|FREQ, 1000000000",
            "Span=0;CenterFrequency=1e9", "Freq TraceDet", "Center: 1 GHz", "Span: 0 Hz");
        row("stop 1.75G", "C", F, "type", 3, "1.75G", "", false, "set|SPAN, 750000000|set|FREQ, 1375000000",
            "Span=7.5e8;CenterFrequency=1.375e9", "Freq TraceDet", "Center: 1.375 GHz", "Span: 750 MHz");
        row("start span refused", "C", F, "type", 2, "2G", "SPAN, 0", false, "set|SPAN, 0",
            "Span=1e9;CenterFrequency=1.5e9", "-", kOldCenter, kOldSpan);
        row("start centre refused", "C", F, "type", 2, "2G", "FREQ, 2000000000", false,
            "set|SPAN, 0|set|FREQ, 2000000000", "Span=0;CenterFrequency=1.5e9", "Freq TraceDet", kOldCenter,
            "Span: 0 Hz");
        // Offset: the instrument's centre is read back (1.2 GHz here).
        row("offset 100k", "C", F, "type", 4, "100k", "", false, "set|FREQOFFS,100000|GET|FREQ",
            "FrequencyOffset=1e5;CenterFrequency=1.2e9", "-", "Center: 1.2 GHz", kOldSpan);
        // The fixed span keys.
        row("full span", "C", SP, "key", 1, "", "", false, "set|SPAN, 3000000000",
            "Span=3e9;CenterFrequency=1.5e9;LastSpan=7", "Freq Span TraceDet", c15, "Span: 3 GHz");
        row("full span refused", "C", SP, "key", 1, "", "SPAN, 3000000000", false, "set|SPAN, 3000000000",
            "Span=1e9;CenterFrequency=1.5e9", "-", kOldCenter, kOldSpan);
        row("zero span", "C", SP, "key", 2, "", "", false, "set|SPAN,0", "Span=0;CenterFrequency=1.5e9", "-",
            kOldCenter, "Span: 0 Hz");
        // AMPT: no refresh.
        row("ref level", "C", A, "type", 0, "-20", "", false, "set|REFLVL,-20", "ReferenceLevel=-20", "-", kOldCenter,
            kOldSpan);
        row("ref level de_DE", "de_DE", A, "type", 0, "-1,5", "", false, "set|REFLVL,-1.5", "ReferenceLevel=-1.5", "-",
            kOldCenter, kOldSpan);
        row("ref level with unit", "C", A, "type", 0, "-20 dBm", "", false, "", "ReferenceLevel=-30", "-", kOldCenter,
            kOldSpan);
        row("range", "C", A, "pick", 1, "2", "", false, "set|RANGE,2", "RangeIndex=2", "-", kOldCenter, kOldSpan);
        row("unit", "C", A, "pick", 2, "7", "", false, "set|UNIT,7", "LevelUnit=7", "-", kOldCenter, kOldSpan);
        row("unit refused", "C", A, "pick", 2, "6", "UNIT,6", false, "set|UNIT,6", "LevelUnit=0", "-", kOldCenter,
            kOldSpan);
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
        QLocale::setDefault(locale == QLatin1String("C") ? QLocale::c() : QLocale(locale));
        testsupport::MessageBoxRecorder rec;
        if (!refuse.isEmpty())
            rec.answer(platform::MsgAnswer::OK);
        FakeInstrument inst;
        agreeingPresets(inst);
        if (input == QLatin1String("100k"))
            inst.setValue("FREQ", "1.2e9");
        if (!refuse.isEmpty())
            inst.addRule({FakeInstrument::Mode::Set, refuse.toLatin1(), false, true, {{0, "5\r"}}, {}});
        testsupport::KvxLinkFixture link(true, inst);
        QVERIFY(link.ready());
        recordPresets();
        MenuDriver drive;
        drive.open(qint16(menu));
        ControllerForm& f = controllerForm();
        QCOMPARE(f.State, qint16(menu));
        if (powerSensor)
            f.InstrumentMode = S::POWERSENSOR;
        f.setCenterLabel(kOldCenter);
        f.setSpanLabel(kOldSpan);
        const int listBefore = f.ChoiceBox[std::size_t(column)]->currentIndex();
        inst.clearTranscript();

        if (kind == QLatin1String("type"))
            drive.type(column, input);
        else if (kind == QLatin1String("pick"))
            drive.pick(column, input.toInt());
        else
            drive.softKey(column);

        QFETCH(QString, wire);
        QCOMPARE(testsupport::wire(inst), wire);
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
        if (kind == QLatin1String("pick"))
            QCOMPARE(f.ChoiceBox[std::size_t(column)]->currentIndex(), refuse.isEmpty() ? input.toInt() : listBefore);
        if (refuse.isEmpty()) {
            QVERIFY(rec.boxes().isEmpty());
        } else {
            QCOMPARE(rec.boxes().size(), 1);
            QCOMPARE(rec.boxes()[0].title, QStringLiteral("KVX3 Error"));
            QCOMPARE(rec.boxes()[0].text.split(QStringLiteral("\r\n")).first(),
                     QStringLiteral("Out of Range  for command <%1>").arg(refuse));
        }
        QCOMPARE(f.cursor().shape(), Qt::ArrowCursor);
        QVERIFY(!f.panelInSetMode());
    }
};

QTEST_MAIN(TestMenusFreq)
#include "tst_menus_freq.moc"
