// The hard keys and the panel's fill against the fake instrument: what each
// first fill asks on the wire, what every fill shows, the refusals, and what
// a failed or odd answer leaves in the settings record.
#include "frontpanel/ControllerForm.h"
#include "link/KVX3Variables.h"
#include "platform/lockablecombobox.h"
#include "tests/support/fakeinstrument.h"
#include "tests/support/kvxlinkfixture.h"
#include "tests/support/messageboxrecorder.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using testsupport::FakeInstrument;
using S = ControllerFormState;

namespace {
// The keywords queried, in order.
QStringList queries(const FakeInstrument& inst)
{
    // Takes each line that follows a "GET" line in the fake's transcript as the queried keyword,
    // so set commands and answers are skipped. The loop stops one short of the end, so a trailing
    // "GET" with nothing after it adds nothing. For example, lines GET, RBW, GET, VBW give "RBW",
    // "VBW".
    QStringList q;
    const QList<QByteArray> lines = inst.lines();
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        if (lines[i] == "GET")
            q << QString::fromLatin1(lines[i + 1]);
    return q;
}

void answerEverything(FakeInstrument& inst)
{
    // The answers as text, as the instrument sends them; tests that want another answer for a
    // keyword call setValue for it after this function.
    const QList<std::pair<QByteArray, QByteArray>> values{
        {"REFLVLOFFS", "2.5"}, {"RFINPUT", "1"},  {"TRIGSRC", "0"},  {"TRACEMODE", "2"}, {"MARKMODE", "1"},
        {"MARK1ON", "0"},      {"DELTA1ON", "0"}, {"CHPWRSTD", "2"}, {"CHPWR", "-23.4"}, {"CHPWRUNIT", "1"},
        {"CHPWRBW", "1.23e6"}, {"OBWSTD", "1"},   {"OBW", "4.5e6"},  {"OBWCHBW", "5e6"}, {"TDMASTD", "1"},
        {"MEASTIME", "0.02"},  {"TDMAPWR", "-3"}, {"DTFMODE", "0"},  {"CABLELEN", "12"}};
    for (const auto& [k, v] : values)
        inst.setValue(k, v);
}

// Gives the layout constant that SetTextFieldsAndFrames needs before a fill of that name; names
// without a layout of their own give 0, so "DTF" gives S::DISTFAULT and "FREQ" gives 0.
qint16 layoutOf(const QString& name)
{
    if (name == QLatin1String("CHANNELPOWER"))
        return S::CHNPOWER;
    if (name == QLatin1String("OCCBANDWIDTH"))
        return S::OCCBW;
    if (name == QLatin1String("TDMAPOWER"))
        return S::TDMA;
    if (name == QLatin1String("DTF"))
        return S::DISTFAULT;
    return 0;
}

QList<std::function<void(ControllerForm&)>> allKeys()
{
    // The eight hard key handlers as callables taking the form by reference, so one loop can press
    // each key in turn.
    return {&ControllerForm::FrequencyButton_Click, &ControllerForm::SpanButton_Click,
            &ControllerForm::AmplitudeButton_Click, &ControllerForm::BWButton_Click,
            &ControllerForm::SweepButton_Click,     &ControllerForm::TraceButton_Click,
            &ControllerForm::MarkerButton_Click,    &ControllerForm::MeasButton_Click};
}
}  // namespace

class TestHardKeys : public QObject {
    Q_OBJECT

private slots:
    void firstFillAsksOnce_data()
    {
        // Each row pairs the name passed to FillTextFields with the keywords its first fill
        // queries, space-joined in wire order; an empty string means that fill asks nothing.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("firstQueries");
        QTest::newRow("FREQ") << "FREQ"
                              << "FREQOFFS";
        QTest::newRow("SPAN") << "SPAN"
                              << "";
        QTest::newRow("AMPT") << "AMPT"
                              << "REFLVLOFFS RFINPUT";
        QTest::newRow("BW") << "BW"
                            << "RBW VBW";
        QTest::newRow("SWEEP") << "SWEEP"
                               << "SWPCONT TRIGSRC";
        QTest::newRow("TRACE") << "TRACE"
                               << "TRACEMODE";
        QTest::newRow("MARKER") << "MARKER"
                                << "MARKMODE MARK1ON";
        QTest::newRow("MEAS") << "MEAS"
                              << "MEAS";
        QTest::newRow("CHANNELPOWER") << "CHANNELPOWER"
                                      << "CHPWRSTD CHPWR CHPWRUNIT CHPWRBW";
        QTest::newRow("OCCBANDWIDTH") << "OCCBANDWIDTH"
                                      << "OBWSTD OBW OBWCHBW";
        QTest::newRow("TDMAPOWER") << "TDMAPOWER"
                                   << "TDMASTD MEASTIME TDMAPWR";
        QTest::newRow("DTF") << "DTF"
                             << "DTFMODE CABLELEN";
        QTest::newRow("TRACKINGGEN") << "TRACKINGGEN"
                                     << "";
        QTest::newRow("POWER") << "POWER"
                               << "";
    }

    // Fills twice and checks that the keyword list is the same after the second fill, so only the
    // first visit asks the instrument. The fill also leaves FirstKeyClears at 1, shows no box and
    // leaves no override cursor.
    void firstFillAsksOnce()
    {
        QFETCH(QString, name);
        QFETCH(QString, firstQueries);
        testsupport::MessageBoxRecorder rec;
        FakeInstrument inst;
        answerEverything(inst);
        testsupport::KvxLinkFixture link(true, inst);
        QVERIFY(link.ready());
        ControllerForm& f = controllerForm();
        f.SetTextFieldsAndFrames(layoutOf(name));
        // Started just before the fill, so the elapsed time covers only the fill for the channel
        // power pause check.
        QElapsedTimer t;
        t.start();
        f.FillTextFields(name);
        QCOMPARE(queries(inst).join(QLatin1Char(' ')), firstQueries);
        if (name == QLatin1String("CHANNELPOWER")) {
            // The pause after the standard's query.
            const auto tr = inst.transcript();
            // At least four transcript entries and 500 ms elapsed show that the fill went on past
            // the standard's query after waiting.
            QVERIFY(tr.size() >= 4);
            QVERIFY(t.elapsed() >= 500);
        }
        f.FillTextFields(name);
        QCOMPARE(queries(inst).join(QLatin1Char(' ')), firstQueries);
        QCOMPARE(f.FirstKeyClears, qint16(1));
        QVERIFY(rec.boxes().isEmpty());
        QVERIFY(!QApplication::overrideCursor());
    }

    void firstFillVariants()
    {
        testsupport::MessageBoxRecorder rec;
        FakeInstrument inst;
        answerEverything(inst);
        // A DTFMODE answer of 1 selects reflection mode for the DTF fill below.
        inst.setValue("DTFMODE", "1");
        testsupport::KvxLinkFixture link(true, inst);
        ControllerForm& f = controllerForm();
        // Tracking-generator mode: no offset asked, and the visit counts.
        f.InstrumentMode = S::TRACKINGGENERATOR;
        // Neither FREQ fill may query FREQOFFS: the final check finds only DTFMODE in the whole
        // transcript.
        f.FillTextFields(QStringLiteral("FREQ"));
        f.InstrumentMode = S::ANALYZER;
        f.FillTextFields(QStringLiteral("FREQ"));
        // Reflection mode: no cable length; the record keeps its own.
        KVX3Variables::Settings.CableLength = 7;
        f.InitForm(S::DISTFAULT);
        f.SetTextFieldsAndFrames(S::DISTFAULT);
        f.FillTextFields(QStringLiteral("DTF"));
        QCOMPARE(queries(inst), QStringList{QStringLiteral("DTFMODE")});
        QCOMPARE(KVX3Variables::Settings.CableLength, 7.0);
        QCOMPARE(f.SoftTextBox[1]->text(), QStringLiteral("7 m"));
        // Index 1 is the DTFMODE answer, and the first field is left empty.
        QCOMPARE(f.ChoiceBox[2]->currentIndex(), 1);
        QCOMPARE(f.SoftTextBox[0]->text(), QString());
    }

    void freqAndAmptShowTheRecord()
    {
        testsupport::MessageBoxRecorder rec;
        FakeInstrument inst;
        answerEverything(inst);
        testsupport::KvxLinkFixture link(true, inst);
        ControllerForm& f = controllerForm();
        InstrumentSettings& s = KVX3Variables::Settings;
        s.CenterFrequency = 1.5e9;
        s.Span = 3e9;
        // Start and stop are centre minus and plus half the span: 1.5 GHz ∓ 1.5 GHz gives 0 Hz and
        // 3 GHz.
        f.FrequencyButton_Click();
        QCOMPARE(f.SoftTextBox[0]->text(), QStringLiteral("1.5 GHz"));
        QCOMPARE(f.SoftTextBox[1]->text(), QStringLiteral("3 GHz"));
        QCOMPARE(f.SoftTextBox[2]->text(), QStringLiteral("0 Hz"));
        QCOMPARE(f.SoftTextBox[3]->text(), QStringLiteral("3 GHz"));
        // With zero span, start and stop both show the centre frequency.
        s.Span = 0;
        f.FrequencyButton_Click();
        QCOMPARE(f.SoftTextBox[2]->text(), f.SoftTextBox[0]->text());
        QCOMPARE(f.SoftTextBox[3]->text(), f.SoftTextBox[0]->text());
        // The reference level in the level unit.
        s.LevelUnit = 6;
        s.ReferenceLevel = 0.1;
        // A reference level of 0.1 with level unit 6 shows as "100 mV" with "Volt" chosen. The 2.5
        // dB offset and "75 Ohm" come from the REFLVLOFFS and RFINPUT answers.
        f.AmplitudeButton_Click();
        QCOMPARE(f.SoftTextBox[0]->text(), QStringLiteral("100 mV"));
        QCOMPARE(f.ChoiceBox[2]->currentText(), QStringLiteral("Volt"));
        QCOMPARE(f.SoftTextBox[3]->text(), QStringLiteral("2.5 dB"));
        QCOMPARE(f.ChoiceBox[4]->currentText(), QStringLiteral("75 Ohm"));
        // Filling a list from code sends nothing.
        QVERIFY(!inst.lines().contains("set"));
    }

    void sweepKey()
    {
        testsupport::MessageBoxRecorder rec;
        FakeInstrument inst;
        answerEverything(inst);
        inst.setValue("TRIGSRC", "1");
        testsupport::KvxLinkFixture link(true, inst);
        ControllerForm& f = controllerForm();
        f.SweepButton_Click();
        QCOMPARE(f.softKeyCaption(4), QStringLiteral("TRIGGER\r\nLEVEL"));
        QCOMPARE(f.SoftTextBox[0]->text(), QStringLiteral("100 ms"));
        f.SweepButton_Click();
        QCOMPARE(f.softKeyCaption(4), QStringLiteral("TRIGGER\r\nDELAY"));
        // SWPTIME is asked on every press, but SWPCONT and TRIGSRC only on the first fill.
        QCOMPARE(queries(inst).join(QLatin1Char(' ')), QStringLiteral("SWPTIME SWPCONT TRIGSRC SWPTIME"));
        KVX3Variables::Settings.TriggerSource = 2;
        f.SweepButton_Click();
        // A trigger source of 2 in the record makes the press set ExtTriggerActive; that press
        // asks SWPTIME a third time.
        QVERIFY(KVX3Variables::Settings.ExtTriggerActive);
        f.ContinuosLoopActive = true;
        f.SweepButton_Click();
        // Still three after the press with the continuous loop active, so that press asked
        // nothing; the state stays SWEEP.
        QCOMPARE(queries(inst).count(QStringLiteral("SWPTIME")), 3);
        QCOMPARE(f.State, S::SWEEP);
    }

    void powerSensorModeRefusesEveryKey()
    {
        FakeInstrument inst;
        testsupport::KvxLinkFixture link(true, inst);
        ControllerForm& f = controllerForm();
        f.InstrumentMode = S::POWERSENSOR;
        f.SetStates(0, S::POWER);
        // A fresh recorder for each key, so texts() holds only that key's refusal box.
        for (const auto& key : allKeys()) {
            testsupport::MessageBoxRecorder rec;
            rec.answer(platform::MsgAnswer::OK);
            key(f);
            QCOMPARE(rec.texts(), QStringList{QStringLiteral("Please exit the Power Sensor Mode first.")});
            QCOMPARE(rec.boxes()[0].icon, platform::MsgIcon::Information);
            QCOMPARE(f.State, S::POWER);
        }
        // No key sent anything on the wire while refusing.
        QVERIFY(inst.lines().isEmpty());
        // Leaving the mode opens FREQ once.
        testsupport::MessageBoxRecorder rec;
        // With a mode switch pending, FREQ opens without a box and clears the flag.
        KVX3Variables::Settings.ModeSwitchPending = true;
        f.FrequencyButton_Click();
        QCOMPARE(f.State, S::Freq);
        QVERIFY(!KVX3Variables::Settings.ModeSwitchPending);
        QVERIFY(rec.boxes().isEmpty());
    }

    void notConnectedLaysOutOnly()
    {
        testsupport::MessageBoxRecorder rec;
        ControllerForm& f = controllerForm();
        f.resetState();
        f.SoftTextBox[0]->setText(QStringLiteral("old"));
        // Without a connection the FREQ key still lays out its page and empties the old field
        // texts, with no box.
        f.FrequencyButton_Click();
        QCOMPARE(f.State, S::Freq);
        for (QLineEdit* b : f.SoftTextBox)
            QCOMPARE(b->text(), QString());
        QVERIFY(rec.boxes().isEmpty());
        rec.answer(platform::MsgAnswer::OK);
        // The marker key also switches the state to Marker, but warns that no instrument is
        // connected.
        f.MarkerButton_Click();
        QCOMPARE(f.State, S::Marker);
        QCOMPARE(rec.texts(), QStringList{QStringLiteral("Please connect to the intrument first.")});
        f.isConnected = true;
        f.ContinuosLoopActive = true;
        rec.answer(platform::MsgAnswer::OK);
        // Once connected but with the continuous loop running, the refusal is an exclamation box.
        f.MarkerButton_Click();
        QCOMPARE(rec.texts().last(), QStringLiteral("Please exit the continuous View Mode first\r\n"
                                                    "Use the red stop button in the upper right corner."));
        QCOMPARE(rec.boxes().last().icon, platform::MsgIcon::Exclamation);
        f.resetState();
    }

    void markerKey()
    {
        testsupport::MessageBoxRecorder rec;
        FakeInstrument inst;
        answerEverything(inst);
        inst.setValue("MARK1ON", "1");
        inst.setValue("MARKMODE", "2");
        inst.setValue("MARK1", "1500000000,-20.5");
        testsupport::KvxLinkFixture link(true, inst);
        KVX3Variables::Settings.Span = 10e6;
        ControllerForm& f = controllerForm();
        // The boxes start unchecked, so the fill checking the marker box gives exactly one toggled
        // signal.
        f.MarkerCheckBox->setChecked(false);
        f.DeltaCheckBox->setChecked(false);
        QSignalSpy markerToggles(f.MarkerCheckBox, &QCheckBox::toggled);
        f.MarkerLabel->setText(QStringLiteral("Marker: 1.5 GHz"));
        f.DeltaLabel->setText(QStringLiteral("Delta: 3 dB"));
        f.MarkerButton_Click();
        QCOMPARE(markerToggles.count(), 1);
        // The box's change ran the marker's handler, which read the marker.
        QCOMPARE(f.MarkerLabel->text(), QStringLiteral("Marker: 1.5 GHz; -20.5 dBm"));
        QCOMPARE(f.SoftTextBox[0]->text(), QStringLiteral("1.5 GHz; -20.5 dBm"));
        QCOMPARE(f.SoftTextBox[1]->text(), QStringLiteral("3 dB"));
        // Index 2 follows the MARKMODE answer of 2; the delta field takes its "3 dB" from the
        // delta label's text.
        QCOMPARE(f.ChoiceBox[2]->currentIndex(), 2);
        QVERIFY(KVX3Variables::Settings.MarkerActive);
        f.MarkerButton_Click();
        QCOMPARE(f.ChoiceBox[2]->currentIndex(), 0);
        // The transcript across both presses, in order.
        QCOMPARE(queries(inst).join(QLatin1Char(' ')),
                 QStringLiteral("MARK1ON TRACEDET TRACEBIN MARK1 DELTA1ON MARKMODE MARK1ON MARK1ON DELTA1ON"));
        // Still one, so the second press did not toggle the marker box again.
        QCOMPARE(markerToggles.count(), 1);
        f.MarkerCheckBox->setChecked(false);
    }

    void failedQueryKeepsTheField()
    {
        testsupport::MessageBoxRecorder rec;
        FakeInstrument inst;
        answerEverything(inst);
        // A rule for the CHPWRUNIT query with its own reply and a next mode of None; the fill must
        // carry on without taking a unit from it.
        FakeInstrument::Rule refuse;
        refuse.mode = FakeInstrument::Mode::Get;
        refuse.line = "CHPWRUNIT";
        refuse.reply = {{0, "1\r"}};
        refuse.nextMode = FakeInstrument::Mode::None;
        inst.addRule(refuse);
        testsupport::KvxLinkFixture link(true, inst);
        KVX3Variables::Settings.RemoteModeActive = false;
        KVX3Variables::Settings.ChannelPowerUnit = 2;
        ControllerForm& f = controllerForm();
        f.SetTextFieldsAndFrames(S::CHNPOWER);
        f.FillTextFields(QStringLiteral("CHANNELPOWER"));
        // The other answers still arrive: -23.4 as the result, the standard's entry and 1.23e6
        // shown as "1.23 MHz". The unit stays at the record's 2, shown as dBuV.
        QCOMPARE(KVX3Variables::Settings.ChannelPowerResult, -23.4);
        QCOMPARE(KVX3Variables::Settings.ChannelPowerUnit, qint16(2));
        QCOMPARE(f.SoftTextBox[0]->text(), QStringLiteral("-23.4 dBuV"));
        QCOMPARE(f.ChoiceBox[1]->currentText(), QStringLiteral("cmdaOne"));
        QCOMPARE(f.SoftTextBox[3]->text(), QStringLiteral("1.23 MHz"));
    }

    void oddAnswersDoNotBreakTheFill_data()
    {
        // The same answer is given for TRIGSRC, MEAS and RBW. "source" is the trigger source
        // expected in the record and "entry" is the trigger list's expected index. Text reads as
        // 0. The in-range values -3 and 99 are stored but select nothing (-1). Values beyond the
        // qint16 range leave the preset 3 in place.
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("entry");
        QTest::newRow("abc") << QByteArray("abc") << 0 << 0;
        QTest::newRow("-3") << QByteArray("-3") << -3 << -1;
        QTest::newRow("99") << QByteArray("99") << 99 << -1;
        QTest::newRow("99999") << QByteArray("99999") << 3 << 3;
        QTest::newRow("1e40") << QByteArray("1e40") << 3 << 3;
        QTest::newRow("1e999") << QByteArray("1e999") << 3 << 3;
    }

    void oddAnswersDoNotBreakTheFill()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, source);
        QFETCH(int, entry);
        testsupport::MessageBoxRecorder rec;
        FakeInstrument inst;
        answerEverything(inst);
        inst.setValue("TRIGSRC", answer);
        inst.setValue("MEAS", answer);
        inst.setValue("RBW", answer);
        testsupport::KvxLinkFixture link(true, inst);
        // The preset 3 shows whether an answer was rejected rather than stored.
        KVX3Variables::Settings.TriggerSource = 3;
        ControllerForm& f = controllerForm();
        f.SweepButton_Click();
        QCOMPARE(KVX3Variables::Settings.TriggerSource, qint16(source));
        QCOMPARE(f.ChoiceBox[3]->currentIndex(), entry);
        f.MeasButton_Click();
        f.BWButton_Click();
        // The measurement and bandwidth fills get the same odd answers; the check is only that the
        // list's index stays below its count.
        QVERIFY(f.ChoiceBox[0]->currentIndex() < f.ChoiceBox[0]->count());
    }
};

QTEST_MAIN(TestHardKeys)
#include "tst_hardkeys.moc"
