// PRESET against the fake instrument: the preset, the marker switched off,
// the analyzer mode and the FREQ menu with the preset values; and what a
// refused preset, a missing link or the continuous view leave.
#include "frontpanel/ControllerForm.h"
#include "link/KVX3Variables.h"
#include "menus/MarkerDisplay.h"
#include "platform/graph/CWGraph.h"
#include "platform/graph/CWGraphItems.h"
#include "tests/support/fakeinstrument.h"
#include "tests/support/kvxlinkfixture.h"
#include "tests/support/messageboxrecorder.h"
#include "tests/support/modefields.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTest>

using testsupport::FakeInstrument;
using S = ControllerFormState;

namespace {

// TDMA power mode with the marker on, every preset field off its preset
// value, the trigger line shown and FREQ visited before.
void prepare(ControllerForm& f)
{
    // Settings is shared by the whole process, so each test that calls prepare overwrites what the
    // previous test left. Every value here differs from its preset value so that a preset visibly
    // changes it.
    InstrumentSettings& s = KVX3Variables::Settings;
    s.CenterFrequency = 92.6e6;
    s.Span = 10e6;
    s.FrequencyOffset = 5;
    s.MarkerModeText = QStringLiteral("2");
    s.MeasModeText = QStringLiteral("6");
    s.ReferenceLevel = -50;
    s.ReferenceLevelOffset = 2.5;
    s.RangeIndex = 2;
    s.LevelUnit = 3;
    s.RBWIndex = 4;
    s.VBWIndex = 5;
    s.RFInput = 1;
    s.SweepContinuous = 0;
    s.TriggerSource = 2;
    s.TraceMode = 3;
    s.TraceDetector = 4;
    // SweepTime and ExtTriggerActive are not preset fields; presetWhileConnected checks that they
    // keep these values.
    s.SweepTime = 0.5;
    s.ExtTriggerActive = true;
    s.MarkerActive = true;
    f.SingleSweepModeActive = true;
    KVX3Variables::MenuVisitedBefore(QStringLiteral("FREQ"));
    f.InstrumentMode = S::TDMAPOWERMODE;
    {
        // The blockers stop the radio group and the marker box from emitting signals, so only the
        // widgets change and no handler or instrument command runs.
        const QSignalBlocker group(f.modeGroup);
        f.TDMAPowerCheck->setChecked(true);
        const QSignalBlocker box(f.MarkerCheckBox);
        f.MarkerCheckBox->setChecked(true);
    }
    // The marker cursors come with the start-up, which these tests skip.
    while (f.CWGraph1->CursorsCount() < 2)
        f.CWGraph1->CursorsAdd();
    // Cursor 1 is shown in the marker colour so that a preset or refusal test can check whether it
    // was hidden.
    MarkerDisplay::showCursor(1, MarkerDisplay::kMarkerColor);
    QVERIFY(MarkerDisplay::cursorVisible(1));
    // The trigger line is shown so that the preset's hiding of it can be seen.
    f.CWGraph1->Annotations(QStringLiteral("Trigger"))->setVisible(1);
    // The label holds the old centre frequency, so an updated label proves the preset rewrote it.
    f.CFLabel->setText(QStringLiteral("Center: 92.6 MHz"));
}

}  // namespace

// All slots share the single form from controllerForm(), so state left by one test reaches the
// next. cleanup therefore unchecks the marker box and hides cursor 1, both of which prepare turns
// on.
class TestPreset : public QObject {
    Q_OBJECT

private slots:
    // The blocker makes unchecking change only the widget, without running the marker handler.
    void cleanup()
    {
        ControllerForm& f = controllerForm();
        const QSignalBlocker box(f.MarkerCheckBox);
        f.MarkerCheckBox->setChecked(false);
        MarkerDisplay::hideCursor(1);
    }

    void presetWhileConnected()
    {
        testsupport::MessageBoxRecorder rec;
        FakeInstrument inst;
        testsupport::KvxLinkFixture link(true, inst);
        ControllerForm& f = controllerForm();
        prepare(f);
        f.ResetButton->click();
        // The transcript holds the preset command, the marker switched off, and the mode set back
        // to the analyzer.
        QCOMPARE(testsupport::wireText(inst), QStringLiteral("cmd|PRESET|set|MARK1ON,0|set|MEAS,1"));
        const InstrumentSettings& s = KVX3Variables::Settings;
        QCOMPARE(s.CenterFrequency, 1.5e9);
        QCOMPARE(s.Span, 3e9);
        QCOMPARE(s.FrequencyOffset, 0.1);
        QCOMPARE(s.MarkerModeText, QStringLiteral("0"));
        QCOMPARE(s.MeasModeText, QStringLiteral("0"));
        QCOMPARE(s.ReferenceLevel, -20.0);
        QCOMPARE(s.ReferenceLevelOffset, 0.0);
        QCOMPARE(s.RangeIndex, 0.0);
        QCOMPARE(s.LevelUnit, 0.0);
        QCOMPARE(s.RBWIndex, 0.0);
        QCOMPARE(s.VBWIndex, 0.0);
        QCOMPARE(s.RFInput, 0.0);
        QCOMPARE(s.SweepContinuous, 1.0);
        QCOMPARE(s.TriggerSource, qint16(0));
        QCOMPARE(s.TraceMode, qint16(0));
        QCOMPARE(s.TraceDetector, quint8(0));
        // Single-sweep mode is part of the preset and is cleared.
        QVERIFY(!f.SingleSweepModeActive);
        // Not preset values.
        QCOMPARE(s.SweepTime, 0.5);
        QVERIFY(s.ExtTriggerActive);
        // The marker box's own handler switched the marker off.
        QVERIFY(!s.MarkerActive);
        QVERIFY(!f.MarkerCheckBox->isChecked());
        QVERIFY(!MarkerDisplay::cursorVisible(1));
        // The trigger line that prepare showed is hidden again.
        QCOMPARE(f.CWGraph1->Annotations(QStringLiteral("Trigger"))->Visible(), 0);
        QCOMPARE(f.InstrumentMode, S::ANALYZER);
        QCOMPARE(f.modeGroup->checkedId(), int(S::ANALYZER));
        // The form ends on the FREQ menu, which prepare marked as visited.
        QCOMPARE(f.State, S::Freq);
        // The five FREQ soft boxes show the preset values, for example the centre of 1.5e9 Hz as
        // "1.5 GHz".
        const QStringList boxes{"1.5 GHz", "3 GHz", "0 Hz", "3 GHz", "0 Hz"};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(f.SoftTextBox[std::size_t(i)]->text(), boxes[i]);
        QCOMPARE(f.CFLabel->text(), QStringLiteral("Center: 1.5 GHz"));
        QCOMPARE(f.SpanLabel->text(), QStringLiteral("Span: 3 GHz"));
        QVERIFY(rec.boxes().isEmpty());
        // The wait cursor shown during the preset is taken down again.
        QVERIFY(f.cursor().shape() != Qt::WaitCursor);
    }

    // In channel power mode the marker box is unchecked (cleanup left it off), so no marker
    // command goes out and only PRESET and MEAS,1 appear. The mode group still returns to the
    // analyzer.
    void presetClearsTwoModeOptions()
    {
        testsupport::MessageBoxRecorder rec;
        FakeInstrument inst;
        testsupport::KvxLinkFixture link(true, inst);
        ControllerForm& f = controllerForm();
        KVX3Variables::MenuVisitedBefore(QStringLiteral("FREQ"));
        f.InstrumentMode = S::CHANNELPOWER;
        {
            const QSignalBlocker group(f.modeGroup);
            f.ChannelPowerCheck->setChecked(true);
        }
        f.ResetButton->click();
        QCOMPARE(testsupport::wireText(inst), QStringLiteral("cmd|PRESET|set|MEAS,1"));
        QCOMPARE(f.modeGroup->checkedId(), int(S::ANALYZER));
    }

    void refusedPresetChangesNothing()
    {
        testsupport::MessageBoxRecorder rec;
        FakeInstrument inst;
        // The rule makes the fake instrument refuse PRESET, so nothing after that command is sent.
        inst.addRule(testsupport::refusal(FakeInstrument::Mode::Cmd, QByteArray("PRESET")));
        testsupport::KvxLinkFixture link(true, inst);
        ControllerForm& f = controllerForm();
        prepare(f);
        // A menu other than FREQ, so the test can show that a refused preset does not switch
        // menus.
        f.State = S::TDMA;
        f.ResetButton->click();
        QCOMPARE(testsupport::wireText(inst), QStringLiteral("cmd|PRESET"));
        const InstrumentSettings& s = KVX3Variables::Settings;
        QCOMPARE(s.CenterFrequency, 92.6e6);
        QCOMPARE(s.FrequencyOffset, 5.0);
        QCOMPARE(s.MeasModeText, QStringLiteral("6"));
        QCOMPARE(s.TraceDetector, quint8(4));
        QVERIFY(f.SingleSweepModeActive);
        QVERIFY(f.MarkerCheckBox->isChecked());
        QVERIFY(MarkerDisplay::cursorVisible(1));
        QCOMPARE(f.CWGraph1->Annotations(QStringLiteral("Trigger"))->Visible(), 1);
        QCOMPARE(f.modeGroup->checkedId(), int(S::TDMAPOWERMODE));
        QCOMPARE(f.State, S::TDMA);
        // The label keeps its old text because nothing after the refused command ran.
        QCOMPARE(f.CFLabel->text(), QStringLiteral("Center: 92.6 MHz"));
        QVERIFY(f.cursor().shape() != Qt::WaitCursor);
    }

    void refusals_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("continuous");
        QTest::addColumn<QString>("text");
        QTest::newRow("unconnected") << false << false << "Please connect to the intrument first.";
        QTest::newRow("continuous view") << true << true
                                         << "Please exit the continuous View Mode first\r\n"
                                            "Use the red stop button in the upper right corner.";
    }

    // Each row blocks the preset before anything is sent: either the form is not connected, or the
    // continuous view is running. One box appears, and settings, marker and mode stay as prepare
    // set them.
    void refusals()
    {
        QFETCH(bool, connected);
        QFETCH(bool, continuous);
        QFETCH(QString, text);
        testsupport::MessageBoxRecorder rec;
        rec.answer(platform::MsgAnswer::OK);
        FakeInstrument inst;
        testsupport::KvxLinkFixture link(true, inst);
        ControllerForm& f = controllerForm();
        prepare(f);
        f.isConnected = connected;
        f.ContinuosLoopActive = continuous;
        f.ResetButton->click();
        // The continuous flag is cleared straight after the click so that it does not carry into
        // later tests on the shared form.
        f.ContinuosLoopActive = false;
        QCOMPARE(rec.texts(), QStringList{text});
        QCOMPARE(testsupport::wireText(inst), QString());
        QCOMPARE(KVX3Variables::Settings.CenterFrequency, 92.6e6);
        QVERIFY(f.MarkerCheckBox->isChecked());
        QCOMPARE(f.InstrumentMode, S::TDMAPOWERMODE);
    }
};

QTEST_MAIN(TestPreset)
#include "tst_preset.moc"
