// The BW, SWEEP and TRACE menus' set and get routines against the fake
// instrument, driven through the real front panel: the wire, the settings
// record, boxes, lists, key colours, soft key 4's caption, the "Trigger"
// annotation and the trigger line, also for refused settings, values beyond
// the integer conversions and texts that are no number.
#include "frontpanel/ControllerForm.h"
#include "link/KVX3Variables.h"
#include "platform/backcolor.h"
#include "platform/graph/CWGraph.h"
#include "platform/lockablecombobox.h"
#include "tests/support/fakeinstrument.h"
#include "tests/support/kvxlinkfixture.h"
#include "tests/support/menudriver.h"
#include "tests/support/messageboxrecorder.h"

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

// Soft key 4's two captions as the panel shows them, with \r\n between the words. The trigger
// tests compare the caption the panel leaves against these exact strings.
const QString kLevel = QStringLiteral("TRIGGER\r\nLEVEL");
const QString kDelay = QStringLiteral("TRIGGER\r\nDELAY");

// Any word other than "LEVEL" gives the delay caption, the empty word included. So "LEVEL" gives
// kLevel, while "DELAY" or "" give kDelay.
QString caption(const QString& word) { return word == QLatin1String("LEVEL") ? kLevel : kDelay; }

// Reads one named value from the settings record, or the form's single-sweep flag, as a double so
// that checkFields can format each value the same way. The two booleans read as 1.0 or 0.0. An
// unknown name stops the run through qFatal instead of letting a mistyped data row pass.
double field(const QString& name)
{
    const InstrumentSettings& s = KVX3Variables::Settings;
    // The list is built on each call, so every check sees the values as they are at that moment.
    const QList<std::pair<const char*, double>> fields{{"RBWIndex", s.RBWIndex},
                                                       {"VBWIndex", s.VBWIndex},
                                                       {"SweepTime", s.SweepTime},
                                                       {"SweepContinuous", s.SweepContinuous},
                                                       {"TriggerSource", s.TriggerSource},
                                                       {"TriggerDelay", s.TriggerDelay},
                                                       {"ExtTriggerActive", s.ExtTriggerActive ? 1.0 : 0.0},
                                                       {"TraceMode", s.TraceMode},
                                                       {"TraceDetector", s.TraceDetector},
                                                       {"Single", controllerForm().SingleSweepModeActive ? 1.0 : 0.0}};
    for (const auto& [n, v] : fields)
        if (name == QLatin1String(n))
            return v;
    qFatal("unknown field %s", qPrintable(name));
}

// Each "n=text" of expected holds for column n of what get returns.
template <typename Get>
void checkEach(const QString& expected, Get get)
{
    // Pieces are split on ';' with empty pieces dropped, so an empty expected string checks
    // nothing. In "0=1 kHz ( 3)" the key is "0" and the text is "1 kHz ( 3)". A piece such as "1="
    // expects an empty text.
    for (const QString& item : expected.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // Only the first '=' splits the piece, so the expected text may itself hold '='.
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        QCOMPARE(get(item.left(eq)), item.mid(eq + 1));
    }
}

void checkFields(const QString& expected)
{
    // 'g' with 15 digits prints whole numbers without a point and short fractions as written: 8
    // gives "8", 0.02 gives "0.02", 0.1 gives "0.1". The data rows spell their values in that
    // form.
    checkEach(expected, [](const QString& n) { return QString::number(field(n), 'g', 15); });
}

void checkBoxes(const QString& expected)
{
    // The key before '=' is the soft text box's column, so "1=Manual" checks box 1.
    checkEach(expected, [](const QString& n) { return controllerForm().SoftTextBox[std::size_t(n.toInt())]->text(); });
}

void checkLists(const QString& expected)
{
    checkEach(expected,
              [](const QString& n) { return controllerForm().ChoiceBox[std::size_t(n.toInt())]->currentText(); });
}

// "0=red;3=green;1=face"
void checkKeys(const QString& expected)
{
    checkEach(expected, [](const QString& n) {
        // The test itself names 255 "red" and 49152 "green". Any other colour that is not the
        // button face comes back as its decimal value, so a mismatch shows the actual number.
        const qint32 c = platform::backColor(controllerForm().SoftKey[std::size_t(n.toInt())]);
        return c == 255                    ? QStringLiteral("red")
               : c == 49152                ? QStringLiteral("green")
               : c == platform::ButtonFace ? QStringLiteral("face")
                                           : QString::number(c);
    });
}

// Visibility of the graph's "Trigger" annotation as an integer, to compare with the 0 or 1 in the
// data rows.
qint32 triggerFlag() { return controllerForm().CWGraph1->Annotations(QStringLiteral("Trigger"))->Visible(); }

// Joins the trigger lines the driver recorded with commas. With no lines the result is "", which
// is what rows expecting no line hold.
QString numbers(const QList<qint16>& values)
{
    QStringList out;
    for (qint16 v : values)
        out << QString::number(v);
    return out.join(QLatin1Char(','));
}

// Instrument and record agree before each case, so a menu's fill shows the
// same whether or not it asks the instrument.
void presets(FakeInstrument& inst)
{
    // Wire values the fake returns to queries. They are set after the link fixture is made in
    // Rig's constructor.
    const QList<std::pair<QByteArray, QByteArray>> values{{"RBW", "8"},      {"VBW", "8"},     {"SWPTIME", "0.1"},
                                                          {"SWPCONT", "1"},  {"TRIGSRC", "0"}, {"TRACEMODE", "0"},
                                                          {"TRACEDET", "3"}, {"TRIGLVL", "0"}, {"TRIGDEL", "0"}};
    for (const auto& [k, v] : values)
        inst.setValue(k, v);
    InstrumentSettings& s = KVX3Variables::Settings;
    s.RBWIndex = 8;
    s.VBWIndex = 8;
    s.SweepTime = 0.1;
    s.SweepContinuous = 1;
    s.TriggerSource = 0;
    s.TraceMode = 0;
    s.TraceDetector = 3;
    // The record's TriggerDelay is 0.5 while the instrument holds 0. A later check that still
    // finds 0.5 shows that nothing wrote the delay into the record.
    s.TriggerDelay = 0.5;
}

// One menu on the real panel with the link up.
struct Rig {
    // A non-empty refuse names one exact setting, such as "RBW,3". The fake answers that set with
    // status 5, and the recorder is primed with OK to close the error box that follows.
    explicit Rig(qint16 menu, const QByteArray& refuse = {})
    {
        if (!refuse.isEmpty()) {
            rec.answer(platform::MsgAnswer::OK);
            inst.addRule({FakeInstrument::Mode::Set, refuse, false, true, {{0, "5\r"}}, {}});
        }
        link = std::make_unique<testsupport::KvxLinkFixture>(true, inst);
        presets(inst);
        drive = std::make_unique<MenuDriver>();
        drive->open(menu);
        // Clearing after the menu opens keeps the menu's own fill out of the wire checks, so the
        // transcript holds only what the case's action sends.
        inst.clearTranscript();
    }
    // The refusal box, if one was expected.
    void checkRefusal(const QByteArray& refuse)
    {
        if (refuse.isEmpty()) {
            QVERIFY(rec.boxes().isEmpty());
            return;
        }
        // A refusal gives exactly one box, and its text must start with the command echoed inside
        // the angle brackets, two spaces included.
        QCOMPARE(rec.boxes().size(), 1);
        QCOMPARE(rec.boxes()[0].title, QStringLiteral("KVX3 Error"));
        QVERIFY(rec.boxes()[0].text.startsWith(
            QStringLiteral("Out of Range  for command <%1>").arg(QLatin1String(refuse))));
    }

    // Members are built in declaration order and destroyed in reverse order. So the recorder and
    // the fake exist before the link fixture, which is given inst, and outlive it and the driver.
    testsupport::MessageBoxRecorder rec;
    FakeInstrument inst;
    std::unique_ptr<testsupport::KvxLinkFixture> link;
    std::unique_ptr<MenuDriver> drive;
};

}  // namespace

class TestMenusSweep : public QObject {
    Q_OBJECT

private slots:
    // automaticSweepTime sets de_DE as the default locale. Resetting it after every case keeps
    // later cases formatting numbers in the C locale.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // Picks and typed values: the wire, the record, the panel.
    void setTable_data()
    {
        QTest::addColumn<int>("menu");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QByteArray>("refuse");
        QTest::addColumn<QString>("wire");
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QString>("boxes");
        QTest::addColumn<QString>("lists");
        QTest::addColumn<QString>("keys");
        const int B = S::BW, W = S::SWEEP, T = S::TRACE;
        // The same key colours hold after every BW row, refused ones included: key 0 red, key 3
        // green, the rest face.
        const QString bwKeys = "0=red;1=face;2=face;3=green;4=face";
        auto row = [](const char* name, int menu, const char* kind, int column, QString input, QByteArray refuse,
                      QString w, QString fields, QString boxes, QString lists, QString keys) {
            QTest::newRow(name) << menu << QString::fromLatin1(kind) << column << input << refuse << w << fields
                                << boxes << lists << keys;
        };
        // Columns: name, menu, "pick" or "type", column, the list index or typed text, the refused
        // setting, the expected wire, fields, boxes, lists and keys. Here index 3 sends RBW,3,
        // stores 3, shows Manual in box 1 and "1 kHz" in list 0.
        row("rbw 1 kHz", B, "pick", 0, "3", {}, "set|RBW,3", "RBWIndex=3", "1=Manual", "0=1 kHz", bwKeys);
        row("rbw auto", B, "pick", 0, "0", {}, "set|RBW,0", "RBWIndex=0", "1=Auto", "0=Auto", bwKeys);
        row("vbw 3 MHz", B, "pick", 2, "12", {}, "set|VBW,12", "VBWIndex=12", "3=Manual", "2=3 MHz", bwKeys);
        row("vbw auto", B, "pick", 2, "0", {}, "set|VBW,0", "VBWIndex=0", "3=Auto", "2=Auto", bwKeys);
        // The set still goes out, but the record keeps the preset 8, box 1 is emptied and list 0
        // returns to 300 kHz, the label for the preset index.
        row("rbw refused", B, "pick", 0, "3", "RBW,3", "set|RBW,3", "RBWIndex=8", "1=", "0=300 kHz", bwKeys);
        row("sweep time 2", W, "type", 0, "2", {}, "set|SWPTIME,2", "SweepTime=2", {}, "1=Off", "0=red");
        // The "m" suffix scales by one thousandth: "20m" goes out as ".02", with no leading zero,
        // and is stored as 0.02. Each accepted typed time turns list 1 to Off.
        row("sweep time 20m", W, "type", 0, "20m", {}, "set|SWPTIME,.02", "SweepTime=0.02", {}, "1=Off", "0=red");
        row("sweep time 0", W, "type", 0, "0", {}, "set|SWPTIME,0", "SweepTime=0", {}, "1=Off", "0=red");
        // Text that is no number sends nothing and leaves the record at 0.1 and list 1 at On.
        row("sweep time abc", W, "type", 0, "abc", {}, "", "SweepTime=0.1", {}, "1=On", "0=red");
        row("sweep time refused", W, "type", 0, "2", "SWPTIME,2", "set|SWPTIME,2", "SweepTime=0.1", {}, "1=On",
            "0=red");
        // An accepted Single pick sends SWPCONT,0 and sets the form's single-sweep flag. Key 3,
        // painted green beforehand, returns to the face.
        row("single", W, "pick", 2, "0", {}, "set|SWPCONT,0", "SweepContinuous=0;Single=1", {}, "2=Single",
            "2=green;3=face");
        row("continuous", W, "pick", 2, "1", {}, "set|SWPCONT,1", "SweepContinuous=1;Single=0", {}, "2=Continuous",
            "2=green;3=face");
        // On refusal both the record and the flag stay continuous, and the list shows Continuous
        // again.
        row("single refused", W, "pick", 2, "0", "SWPCONT,0", "set|SWPCONT,0", "SweepContinuous=1;Single=0", {},
            "2=Continuous", "2=green;3=face");
        row("trace mode", T, "pick", 0, "2", {}, "set|TRACEMODE,2", "TraceMode=2", {}, "0=Max Hold", "0=red;1=face");
        // Picking the detector turns key 1 red and key 0 back to the face.
        row("detector", T, "pick", 1, "4", {}, "set|TRACEDET,4", "TraceDetector=4", {}, "1=RMS", "0=face;1=red");
        // The refused index 0 leaves the preset detector 3 in the record, and the list falls back
        // to its label, Sample.
        row("detector refused", T, "pick", 1, "0", "TRACEDET,0", "set|TRACEDET,0", "TraceDetector=3", {}, "1=Sample",
            "1=red");
    }

    void setTable()
    {
        QFETCH(int, menu);
        QFETCH(QString, kind);
        QFETCH(int, column);
        QFETCH(QString, input);
        QFETCH(QByteArray, refuse);
        Rig rig(qint16(menu), refuse);
        ControllerForm& f = controllerForm();
        // Key 3 green before a sweep-mode pick shows it turning to the face;
        // the single-sweep flag starts opposite to what an accepted pick
        // makes it.
        f.SetButtonColor(3, QStringLiteral("green"));
        // Only the continuous row (input "1", nothing refused) starts the flag true. The "single
        // refused" row starts it false and expects it to stay 0.
        f.SingleSweepModeActive = input == QLatin1String("1") && refuse.isEmpty();
        // Typed rows enter the text into box column. Pick rows choose list entry input.toInt().
        if (kind == QLatin1String("type"))
            rig.drive->type(column, input);
        else
            rig.drive->pick(column, input.toInt());
        QFETCH(QString, wire);
        QCOMPARE(testsupport::wireText(rig.inst), wire);
        QFETCH(QString, fields);
        checkFields(fields);
        QFETCH(QString, boxes);
        checkBoxes(boxes);
        QFETCH(QString, lists);
        checkLists(lists);
        QFETCH(QString, keys);
        checkKeys(keys);
        rig.checkRefusal(refuse);
        // A set on these menus leaves the driver's list of refreshes empty, whether accepted or
        // refused.
        QVERIFY(rig.drive->refreshes.isEmpty());
        // The cursor must end as the arrow in every row, refused ones included.
        QCOMPARE(f.cursor().shape(), Qt::ArrowCursor);
    }

    // The trigger list: what is sent, and what the pick does to the
    // external-trigger flag, soft key 4 and the "Trigger" annotation.
    void triggerPicks_data()
    {
        QTest::addColumn<int>("position");
        // Three words, such as "LEVEL 1 0": soft key 4's caption, whether the annotation is
        // visible, and the external-trigger flag. The after column has the same form.
        QTest::addColumn<QString>("before");  // caption, flag, external flag
        QTest::addColumn<QByteArray>("refuse");
        QTest::addColumn<QString>("wire");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("source");
        auto row = [](const char* name, int position, QString before, QByteArray refuse, QString w, QString after,
                      int source) { QTest::newRow(name) << position << before << refuse << w << after << source; };
        // Free run from the level caption with both flags set: the caption becomes DELAY, the
        // annotation is hidden and the external flag is cleared.
        row("free run", 0, "LEVEL 1 1", {}, "set|TRIGSRC,0", "DELAY 0 0", 0);
        row("video", 1, "DELAY 0 1", {}, "set|TRIGSRC,1", "LEVEL 1 0", 1);
        // An accepted external pick sets the external flag. Rise leaves the level caption with the
        // annotation shown, and fall the delay caption with it hidden.
        row("ext rise", 2, "LEVEL 1 0", {}, "set|TRIGSRC,2", "LEVEL 1 1", 2);
        row("ext fall", 3, "DELAY 0 0", {}, "set|TRIGSRC,3", "DELAY 0 1", 3);
        // Entry 4 sends nothing, yet the record takes source 4, the caption becomes DELAY, the
        // annotation is shown and the external flag is cleared, whatever the caption was before.
        row("delay", 4, "DELAY 0 1", {}, "", "DELAY 1 0", 4);
        row("delay from level", 4, "LEVEL 0 1", {}, "", "DELAY 1 0", 4);
        // A refused source changes none of the three and leaves the record at the preset 0.
        row("video refused", 1, "DELAY 0 1", "TRIGSRC,1", "set|TRIGSRC,1", "DELAY 0 1", 0);
        row("ext rise refused", 2, "LEVEL 1 0", "TRIGSRC,2", "set|TRIGSRC,2", "LEVEL 1 0", 0);
    }

    void triggerPicks()
    {
        QFETCH(int, position);
        QFETCH(QString, before);
        QFETCH(QByteArray, refuse);
        Rig rig(S::SWEEP, refuse);
        ControllerForm& f = controllerForm();
        // b[0] is the caption word, b[1] the annotation flag and b[2] the external flag.
        const QStringList b = before.split(QLatin1Char(' '));
        f.setSoftKeyCaption(4, caption(b[0]));
        f.CWGraph1->Annotations(QStringLiteral("Trigger"))->setVisible(b[1].toInt());
        KVX3Variables::Settings.ExtTriggerActive = b[2] == QLatin1String("1");
        rig.drive->pick(3, position);
        QFETCH(QString, wire);
        QCOMPARE(testsupport::wireText(rig.inst), wire);
        QFETCH(QString, after);
        const QStringList a = after.split(QLatin1Char(' '));
        QCOMPARE(f.softKeyCaption(4), caption(a[0]));
        QCOMPARE(triggerFlag(), a[1].toInt());
        QCOMPARE(KVX3Variables::Settings.ExtTriggerActive, a[2] == QLatin1String("1"));
        QFETCH(int, source);
        QCOMPARE(int(KVX3Variables::Settings.TriggerSource), source);
        // An accepted pick keeps the list at the picked entry. A refused one sends it back to the
        // stored source, which is 0 in both refusal rows.
        QCOMPARE(f.ChoiceBox[3]->currentIndex(), refuse.isEmpty() ? position : source);
        checkKeys(QStringLiteral("3=red"));
        rig.checkRefusal(refuse);
        QCOMPARE(f.cursor().shape(), Qt::ArrowCursor);
    }

    // Box 4 under either caption: level in percent with the trigger line
    // (16 bits, halves to even), delay in seconds without it. Neither is
    // stored.
    void levelAndDelay_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QByteArray>("refuse");
        QTest::addColumn<QString>("wire");
        QTest::addColumn<QString>("lines");
        auto row = [](const char* name, const char* cap, QString input, QByteArray refuse, QString w, QString lines) {
            QTest::newRow(name) << QString::fromLatin1(cap) << input << refuse << w << lines;
        };
        row("level 40", "LEVEL", "40", {}, "set|TRIGLVL,40", "40");
        // The line is rounded half to even: 40.5 draws 40 and 41.5 draws 42, while the wire
        // carries the typed text unchanged.
        row("level 40.5", "LEVEL", "40.5", {}, "set|TRIGLVL,40.5", "40");
        row("level 41.5", "LEVEL", "41.5", {}, "set|TRIGLVL,41.5", "42");
        // -32768, the least 16-bit value, still goes out and draws.
        row("level -32768", "LEVEL", "-32768", {}, "set|TRIGLVL,-32768", "-32768");
        // "1M", and 32767.5 in the next row, which rounds to 32768, lie beyond 16 bits. Neither is
        // sent and no line is drawn.
        row("level 1M", "LEVEL", "1M", {}, "", "");
        row("level 32767.5", "LEVEL", "32767.5", {}, "", "");
        row("level abc", "LEVEL", "abc", {}, "", "");
        // A refused level is sent but draws no line.
        row("level refused", "LEVEL", "40", "TRIGLVL,40", "set|TRIGLVL,40", "");
        row("delay 2", "DELAY", "2", {}, "set|TRIGDEL,2", "");
        row("delay 20m", "DELAY", "20m", {}, "set|TRIGDEL,.02", "");
        // The delay has no 16-bit bound, so "1M" goes out as 1000000.
        row("delay 1M", "DELAY", "1M", {}, "set|TRIGDEL,1000000", "");
        row("delay abc", "DELAY", "abc", {}, "", "");
    }

    void levelAndDelay()
    {
        QFETCH(QString, caption);
        QFETCH(QString, input);
        QFETCH(QByteArray, refuse);
        Rig rig(S::SWEEP, refuse);
        // The local QString named caption hides the function, so the global scope operator is
        // needed to reach it.
        controllerForm().setSoftKeyCaption(4, ::caption(caption));
        // The text goes into box 4, whichever caption is on the key.
        rig.drive->type(4, input);
        QFETCH(QString, wire);
        QCOMPARE(testsupport::wireText(rig.inst), wire);
        QFETCH(QString, lines);
        QCOMPARE(numbers(rig.drive->triggerLines), lines);
        // TriggerDelay is still the preset 0.5 after every row, so neither a level nor a delay
        // typed here reaches the record.
        checkFields(QStringLiteral("TriggerDelay=0.5"));
        // A value that does not go out marks no key.
        checkKeys(wire.isEmpty() ? QStringLiteral("0=red;4=face") : QStringLiteral("4=red"));
        rig.checkRefusal(refuse);
        QCOMPARE(controllerForm().cursor().shape(), Qt::ArrowCursor);
    }

    // Soft keys: the box, the list, the record, soft key 4 and the trigger
    // line after the instrument's answer; values beyond the conversions end
    // the block with nothing but the box changed.
    void readBackTable_data()
    {
        QTest::addColumn<int>("menu");
        QTest::addColumn<int>("column");
        QTest::addColumn<QByteArray>("keyword");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("captionBefore");
        QTest::addColumn<QString>("wire");
        QTest::addColumn<QString>("boxes");
        QTest::addColumn<QString>("lists");
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QString>("captionAfter");
        QTest::addColumn<QString>("lines");
        const int B = S::BW, W = S::SWEEP, T = S::TRACE;
        auto row = [](const char* name, int menu, int column, QByteArray keyword, QByteArray answer, const char* cb,
                      QString w, QString boxes, QString lists, QString fields, const char* ca, QString lines) {
            QTest::newRow(name) << menu << column << keyword << answer << QString::fromLatin1(cb) << w << boxes << lists
                                << fields << QString::fromLatin1(ca) << lines;
        };
        // The box shows the entry's label followed by the index in parentheses, while the list
        // shows the label alone.
        row("rbw 3", B, 0, "RBW", "3", "", "GET|RBW", "0=1 kHz ( 3)", "0=1 kHz", "RBWIndex=3", "", "");
        // Index 10 has a box label but no list entry, so the list shows nothing.
        row("rbw 10 has no entry", B, 0, "RBW", "10", "", "GET|RBW", "0=200 kHz ( 10)", "0=", "RBWIndex=10", "", "");
        // Index 11 has no label, so the box shows the bare number and the list keeps its preset
        // entry. The record still takes 11.
        row("rbw 11 has no label", B, 0, "RBW", "11", "", "GET|RBW", "0=11", "0=300 kHz", "RBWIndex=11", "", "");
        // The Auto key sends RBW,0 before querying. Box, list and record end at 0, not at the 5
        // the fake held beforehand, and box 0 reads "Auto Set".
        row("auto res bw", B, 1, "RBW", "5", "", "set|RBW,0|GET|RBW", "0=Auto Set;1=Auto ( 0)", "0=Auto", "RBWIndex=0",
            "", "");
        row("auto vid bw", B, 3, "VBW", "5", "", "set|VBW,0|GET|VBW", "2=Auto Set;3=Auto ( 0)", "2=Auto", "VBWIndex=0",
            "", "");
        row("vbw 12", B, 2, "VBW", "12", "", "GET|VBW", "2=3 MkHz ( 12)", "2=3 MHz", "VBWIndex=12", "", "");
        // For -1 and 300 the box shows the bare number and the list keeps 30 kHz, while the record
        // stores the value as given.
        row("vbw -1", B, 2, "VBW", "-1", "", "GET|VBW", "2=-1", "2=30 kHz", "VBWIndex=-1", "", "");
        row("vbw 300", B, 2, "VBW", "300", "", "GET|VBW", "2=300", "2=30 kHz", "VBWIndex=300", "", "");
        row("manual sweep time", W, 0, "SWPTIME", "2", "", "GET|SWPTIME", "0=2 s", "", "SweepTime=2", "", "");
        row("sweep mode single", W, 2, "SWPCONT", "0", "", "GET|SWPCONT", "2=Single", "2=Single", "SweepContinuous=0",
            "", "");
        // Sweep modes 5 and 300 are stored and shown bare, with the list left at Continuous.
        row("sweep mode 5", W, 2, "SWPCONT", "5", "", "GET|SWPCONT", "2=5", "2=Continuous", "SweepContinuous=5", "",
            "");
        row("sweep mode 300", W, 2, "SWPCONT", "300", "", "GET|SWPCONT", "2=300", "2=Continuous", "SweepContinuous=300",
            "", "");
        // A video source turns the delay caption into LEVEL and clears the external flag. In the
        // next row an external source turns LEVEL into DELAY.
        row("trigger video", W, 3, "TRIGSRC", "1", "DELAY", "GET|TRIGSRC", "3=Video ( 1)", "3=Video",
            "TriggerSource=1;ExtTriggerActive=0", "LEVEL", "");
        row("trigger ext rise", W, 3, "TRIGSRC", "2", "LEVEL", "GET|TRIGSRC", "3=Ext - Rise ( 2)", "3=Ext - Rise",
            "TriggerSource=2;ExtTriggerActive=0", "DELAY", "");
        // An empty answer reads as source 0, Free Run, and the caption becomes DELAY.
        row("trigger empty answer", W, 3, "TRIGSRC", "", "LEVEL", "GET|TRIGSRC", "3=Free Run ( 0)", "3=Free Run",
            "TriggerSource=0", "DELAY", "");
        // Source 4 is stored and shown bare, while the caption stays LEVEL and the list stays at
        // Free Run.
        row("trigger 4", W, 3, "TRIGSRC", "4", "LEVEL", "GET|TRIGSRC", "3=4", "3=Free Run", "TriggerSource=4", "LEVEL",
            "");
        // 70000 is beyond the conversion: the box shows "70 k" and nothing else changes. The
        // record keeps the preset 0 and the caption stays LEVEL.
        row("trigger 70000", W, 3, "TRIGSRC", "70000", "LEVEL", "GET|TRIGSRC", "3=70 k", "3=Free Run",
            "TriggerSource=0", "LEVEL", "");
        row("delay key", W, 4, "TRIGDEL", "2", "DELAY", "GET|TRIGDEL", "4=2 s", "", "TriggerDelay=2", "DELAY", "");
        // Reading the level under the LEVEL caption shows percent in the box and draws a line at
        // 40, but does not touch TriggerDelay. The delay key in the row above does store its 2.
        row("level key", W, 4, "TRIGLVL", "40", "LEVEL", "GET|TRIGLVL", "4=40 %", "", "TriggerDelay=0.5", "LEVEL",
            "40");
        // A level of 70000 only reaches the box, as "70 k%", and draws no line.
        row("level key 70000", W, 4, "TRIGLVL", "70000", "LEVEL", "GET|TRIGLVL", "4=70 k%", "", "TriggerDelay=0.5",
            "LEVEL", "");
        row("trace mode 2", T, 0, "TRACEMODE", "2", "", "GET|TRACEMODE", "0=Max Hold ( 2)", "0=Max Hold", "TraceMode=2",
            "", "");
        row("trace mode 7", T, 0, "TRACEMODE", "7", "", "GET|TRACEMODE", "0=7", "0=Clear Write", "TraceMode=7", "", "");
        // Trace mode 40000 leaves the record at 0, whereas 7 in the row above is stored.
        row("trace mode 40000", T, 0, "TRACEMODE", "40000", "", "GET|TRACEMODE", "0=40 k", "0=Clear Write",
            "TraceMode=0", "", "");
        row("detector 4", T, 1, "TRACEDET", "4", "", "GET|TRACEDET", "1=RMS ( 4)", "1=RMS", "TraceDetector=4", "", "");
        // Detector 300 leaves the record at the preset 3, although VBW and sweep mode take 300 in
        // the rows above.
        row("detector 300", T, 1, "TRACEDET", "300", "", "GET|TRACEDET", "1=300", "1=Sample", "TraceDetector=3", "",
            "");
    }

    void readBackTable()
    {
        QFETCH(int, menu);
        QFETCH(int, column);
        QFETCH(QByteArray, keyword);
        QFETCH(QByteArray, answer);
        QFETCH(QString, captionBefore);
        Rig rig{qint16(menu)};
        ControllerForm& f = controllerForm();
        if (!captionBefore.isEmpty())
            f.setSoftKeyCaption(4, caption(captionBefore));
        // The fake's value must be set after Rig is built, because its constructor runs presets
        // and would overwrite it.
        rig.inst.setValue(keyword, answer);
        rig.drive->softKey(column);
        QFETCH(QString, wire);
        QCOMPARE(testsupport::wireText(rig.inst), wire);
        QFETCH(QString, boxes);
        checkBoxes(boxes);
        QFETCH(QString, lists);
        checkLists(lists);
        QFETCH(QString, fields);
        checkFields(fields);
        QFETCH(QString, captionAfter);
        // Only rows that name a caption check soft key 4.
        if (!captionAfter.isEmpty())
            QCOMPARE(f.softKeyCaption(4), caption(captionAfter));
        QFETCH(QString, lines);
        QCOMPARE(numbers(rig.drive->triggerLines), lines);
        QVERIFY(rig.rec.boxes().isEmpty());
        QCOMPARE(f.cursor().shape(), Qt::ArrowCursor);
    }

    // Automatic sweep time: set, then two queries; the record takes the
    // answer's number as sent, in any locale.
    void automaticSweepTime_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("C") << "C";
        QTest::newRow("de_DE") << "de_DE";
    }

    void automaticSweepTime()
    {
        QFETCH(QString, locale);
        // Under de_DE the locale's decimal separator is the comma. The record must still read
        // ".05" as 0.05. cleanup restores the C locale afterwards.
        QLocale::setDefault(locale == QLatin1String("C") ? QLocale::c() : QLocale(locale));
        Rig rig(S::SWEEP);
        // Replaces the fake's answer to SWPTIME queries with a reply that carries ".05".
        rig.inst.addRule(
            {FakeInstrument::Mode::Get, "SWPTIME", false, true, {{0, "0\r.05\r"}}, FakeInstrument::Mode::None});
        // List 1 is set directly, without the driver, before key 1 is clicked. After the click it
        // reads On.
        controllerForm().ChoiceBox[1]->setCurrentIndex(1);
        rig.drive->softKey(1);
        QCOMPARE(wireText(rig.inst), QStringLiteral("set|SWPTIME,0|GET|SWPTIME|GET|SWPTIME"));
        checkFields(QStringLiteral("SweepTime=0.05"));
        checkBoxes(QStringLiteral("0=50 ms;1=On"));
        checkLists(QStringLiteral("1=On"));
        // After the automatic sweep time, key 1 is green and key 0 is back to the face.
        checkKeys(QStringLiteral("0=face;1=green"));
        QVERIFY(rig.rec.boxes().isEmpty());
    }

    // An automatic key the instrument refuses shows and stores nothing.
    void refusedAutomaticKeys()
    {
        // Each key gets its own Rig, so both start from the presets with only their own setting
        // refused.
        for (const auto& [column, setting] : {std::pair{1, QByteArray("RBW,0")}, std::pair{3, QByteArray("VBW,0")}}) {
            Rig rig(S::BW, setting);
            ControllerForm& f = controllerForm();
            rig.drive->softKey(column);
            QCOMPARE(wireText(rig.inst), QStringLiteral("set|") + QLatin1String(setting));
            // After either refusal all four boxes are empty, the lists show the preset entries and
            // both indexes stay 8.
            checkBoxes(QStringLiteral("0=;1=;2=;3="));
            checkLists(QStringLiteral("0=300 kHz;2=30 kHz"));
            checkFields(QStringLiteral("RBWIndex=8;VBWIndex=8"));
            rig.checkRefusal(setting);
            QCOMPARE(f.cursor().shape(), Qt::ArrowCursor);
        }
        // A refused automatic sweep time leaves the record at 0.1, list 1 at On and box 1 empty.
        Rig rig(S::SWEEP, "SWPTIME,0");
        rig.drive->softKey(1);
        QCOMPARE(wireText(rig.inst), QStringLiteral("set|SWPTIME,0"));
        checkFields(QStringLiteral("SweepTime=0.1"));
        checkLists(QStringLiteral("1=On"));
        QVERIFY(controllerForm().SoftTextBox[1]->text().isEmpty());
        rig.checkRefusal("SWPTIME,0");
    }

    // An automatic key clicked while a pick waits for its status sends
    // nothing and shows nothing.
    void automaticKeyDuringASetWait()
    {
        Rig rig(S::BW);
        // The rule holds back the status for RBW,3, so the pick is still waiting when the 100 ms
        // timer fires.
        rig.inst.addRule({FakeInstrument::Mode::Set, "RBW,3", false, false, {{300, "0\r"}}, {}});
        bool clickedInside = false;
        QTimer::singleShot(100, &controllerForm(), [&] {
            // Records that an exchange was running at the moment of the clicks. Without it the
            // case could pass with the keys clicked after the wait had ended.
            clickedInside = KVXBas::exchangeRunning();
            rig.drive->softKey(1);
            rig.drive->softKey(3);
        });
        // The pick returns only after its exchange ends. Meanwhile the timer's clicks run and must
        // send and show nothing.
        rig.drive->pick(0, 3);
        QVERIFY(clickedInside);
        QCOMPARE(wireText(rig.inst), QStringLiteral("set|RBW,3"));
        // Only the pick's effects show: box 1 reads Manual, and boxes 0, 2 and 3 stay empty.
        checkBoxes(QStringLiteral("0=;1=Manual;2=;3="));
        checkLists(QStringLiteral("0=1 kHz;2=30 kHz"));
        checkFields(QStringLiteral("RBWIndex=3;VBWIndex=8"));
        QVERIFY(rig.rec.boxes().isEmpty());
    }

    // Without the test hook the level draws the graph's trigger line.
    void levelDrawsTheTriggerLine()
    {
        Rig rig(S::SWEEP);
        // Dropping the driver removes the hook that records trigger lines. Keys typed through
        // QTest then reach the form's own handling.
        rig.drive.reset();
        ControllerForm& f = controllerForm();
        f.CWGraph1->Annotations(QStringLiteral("Trigger"))->setVisible(0);
        f.setSoftKeyCaption(4, kLevel);
        f.FirstKeyClears = 1;
        QTest::keyClicks(f.SoftTextBox[4], QStringLiteral("40"));
        // Return commits the typed 40, which goes out as TRIGLVL,40 and shows the annotation that
        // was hidden beforehand.
        QTest::keyClick(f.SoftTextBox[4], Qt::Key_Return);
        QCOMPARE(wireText(rig.inst), QStringLiteral("set|TRIGLVL,40"));
        QCOMPARE(triggerFlag(), 1);
    }
};

QTEST_MAIN(TestMenusSweep)
#include "tst_menus_sweep.moc"
