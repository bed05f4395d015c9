// The marker group beside the graph against the fake instrument: switching
// the marker and the delta marker, the five marker keys, their refusals, the
// readout of dragged cursors, and a screenshot with both markers.
#include "frontpanel/ControllerForm.h"
#include "link/KVX3Variables.h"
#include "platform/backcolor.h"
#include "platform/graph/CWGraph.h"
#include "platform/waits.h"
#include "tests/support/fakeinstrument.h"
#include "tests/support/kvxlinkfixture.h"
#include "tests/support/messageboxrecorder.h"
#include "tests/support/panelprobe.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using testsupport::FakeInstrument;
using S = ControllerFormState;

namespace {
// Text of the refusal shown when a marker box or marker key is used while ContinuosLoopActive is
// set; checkBoxGuards and keyRefusals expect it with the Exclamation icon.
const QString kContinuous = QStringLiteral("Please exit the continuous View Mode first\r\n"
                                           "Use the red stop button in the upper right corner.");
// Delta label colours: kGreen while the delta marker is on, kCyan when cursor 2 is read on its own
// ("cursor 2 alone" in cursorDragReadouts).
const QColor kCyan(0, 255, 255);
const QColor kGreen(0, 255, 0);

// The settings are one shared object, so each test sets the fields it relies on rather than
// trusting what an earlier test left.
InstrumentSettings& settings() { return KVX3Variables::Settings; }
// Cursor 1 carries the marker (yellow, 0xFFFF00) and cursor 2 the delta marker (green, 0x00FF00),
// as the colour checks below require.
CWCursor& cursor(int i) { return controllerForm().CWGraph1->Cursors(i); }
// Reads the label's WindowText palette entry, the colour the code under test sets to mark a delta
// readout.
QColor deltaColour() { return controllerForm().DeltaLabel->palette().color(QPalette::WindowText); }

// The link up, the span not zero and the marker group at rest.
ControllerForm& readyPanel()
{
    // The form is shared by every test, so it is brought back to a known state here. A non-zero
    // span keeps readouts in Hz; with span 0 they are shown as times, as in the "zero span" drag
    // row. The soft boxes are cleared so that any text found later was written by the code under
    // test.
    ControllerForm& f = controllerForm();
    settings().Span = 10e6;
    testsupport::resetMarkerGroup(f);
    f.State = S::Freq;
    for (QLineEdit* b : f.SoftTextBox)
        b->clear();
    return f;
}

// Marker on, as a tick does, with the marker at 1.5 GHz, -20.5 dBm.
void markerOn(ControllerForm& f, FakeInstrument& inst)
{
    // The answer is scripted before the tick because switching on ends with GET MARK1. The
    // transcript is then cleared so a test's exchanges start after the switch-on.
    testsupport::answerQuery(inst, "MARK1", "1500000000,-20.5");
    f.MarkerCheckBox->setChecked(true);
    inst.clearTranscript();
}
// A trace from -110 to -10 dBm, the marker at 92.6 MHz, -20 dBm and the
// delta marker 1.5 MHz, -30 dB from it.
void answerBothMarkers(FakeInstrument& inst)
{
    // The delta cursor sits at the marker plus the delta answer: x 92.6e6 + 1.5e6 = 94.1e6 and y
    // -20 + -30 = -50, both inside the -110 to -10 dBm trace.
    inst.setValue("REFLVL", "-10");
    inst.setValue("RANGE", "0");
    testsupport::answerQuery(inst, "MARK1", "92600000,-20");
    testsupport::answerQuery(inst, "DELTA1", "1500000,-30");
}

// A trace read, the panel shown large and both markers switched on.
bool showWithBothMarkers(ControllerForm& f)
{
    // The trace is read first so the graph has data and axes, and any failure is returned so the
    // caller's QVERIFY stops the test. The marker is ticked before the delta because a delta
    // without a marker is refused silently ("delta without marker" in checkBoxGuards).
    if (!f.ReadSingleTrace())
        return false;
    f.resize(1280, 820);
    f.show();
    // Waiting for exposure lets the later pixel mapping and grab see the real size of 1280 by 820.
    if (!QTest::qWaitForWindowExposed(&f))
        return false;
    f.MarkerCheckBox->setChecked(true);
    f.DeltaCheckBox->setChecked(true);
    return true;
}
}  // namespace

// Each slot builds its own FakeInstrument and KvxLinkFixture and sets up the shared form through
// readyPanel or by hand, so no slot depends on the order of the others.
class TestMarkerKeys : public QObject {
    Q_OBJECT

private slots:
    // Ticking from the Marker menu also writes the readout into soft box 0; from the Freq menu
    // that box keeps its text.
    void markerSwitchOn_data()
    {
        QTest::addColumn<int>("menu");
        QTest::newRow("marker menu") << int(S::Marker);
        QTest::newRow("freq menu") << int(S::Freq);
    }

    void markerSwitchOn()
    {
        QFETCH(int, menu);
        testsupport::MessageBoxRecorder rec;
        FakeInstrument inst;
        testsupport::answerQuery(inst, "MARK1", "1500000000,-20.5");
        testsupport::KvxLinkFixture link(true, inst);
        ControllerForm& f = readyPanel();
        // The menu the panel is in decides whether box 0 receives the readout.
        f.State = qint16(menu);
        // A sentinel that shows whether the switch-on overwrote box 0.
        f.SoftTextBox[0]->setText(QStringLiteral("kept"));
        // Placing the cursor from code must not look like a user drag, so the spy counts zero
        // CursorChange signals.
        QSignalSpy drags(f.CWGraph1, &CWGraph::CursorChange);
        f.MarkerCheckBox->setChecked(true);
        // The order is the switch-on, a full trace refresh (TRACEDET, WAIT, TRACEBIN) and then the
        // marker read, so the marker is drawn on a fresh trace.
        QCOMPARE(testsupport::exchanges(inst),
                 (QStringList{"set MARK1ON,1", "GET TRACEDET", "cmd WAIT", "GET TRACEBIN", "GET MARK1"}));
        // A pause of at least 1000, measured by arrivalOf, separates the switch-on from the
        // refresh.
        QVERIFY(testsupport::arrivalOf(inst, "TRACEDET") - testsupport::arrivalOf(inst, "MARK1ON,1") >= 1000);
        QVERIFY(settings().MarkerActive);
        QCOMPARE(f.MarkerValue, 1.5e9);
        QCOMPARE(f.MarkerLevel, -20.5);
        QVERIFY(cursor(1).Visible());
        QVERIFY(cursor(1).Enabled());
        QCOMPARE(cursor(1).Color(), 0xFFFF00);
        QCOMPARE(cursor(1).PointStyle(), 6);
        QCOMPARE(cursor(1).XPosition(), 1.5e9);
        QCOMPARE(cursor(1).YPosition(), -20.5);
        QVERIFY(!cursor(2).Visible());
        // Worked case: the answer "1500000000,-20.5" becomes 1.5 GHz and -20.5 dBm in the label,
        // in the cursor position and in MarkerValue and MarkerLevel.
        QCOMPARE(f.MarkerLabel->text(), QStringLiteral("Marker: 1.5 GHz; -20.5 dBm"));
        QCOMPARE(f.SoftTextBox[0]->text(),
                 menu == S::Marker ? QStringLiteral("1.5 GHz; -20.5 dBm") : QStringLiteral("kept"));
        // With a marker on the graph is in track mode 2; markerOffTakesTheDeltaAlong shows it
        // going back to 1 once the marker is off.
        QCOMPARE(f.CWGraph1->TrackMode(), 2);
        QCOMPARE(drags.count(), 0);
        QVERIFY(rec.boxes().isEmpty());
        // No wait cursor is left behind once the switch-on returns.
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(f.cursor().shape(), Qt::ArrowCursor);
    }

    // Two ways the switch-on can fail after the set: the trace refresh is refused, so GET MARK1 is
    // never sent, or the marker answer has no comma to split on.
    void failedRefreshOrAnswerDrawsNoMarker_data()
    {
        QTest::addColumn<bool>("traceFails");
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("trace refused") << true << QByteArray("1500000000,-20.5");
        QTest::newRow("answer without comma") << false << QByteArray("1500000000");
    }

    void failedRefreshOrAnswerDrawsNoMarker()
    {
        QFETCH(bool, traceFails);
        QFETCH(QByteArray, answer);
        testsupport::MessageBoxRecorder rec;
        // The refused trace raises a box of its own, so boxes are allowed without a script.
        rec.setAllowUnscripted(true);
        FakeInstrument inst;
        testsupport::answerQuery(inst, "MARK1", answer);
        if (traceFails)
            testsupport::refuseLine(inst, FakeInstrument::Mode::Get, "TRACEBIN");
        testsupport::KvxLinkFixture link(true, inst);
        ControllerForm& f = readyPanel();
        // A sentinel value that proves a failed read leaves MarkerValue untouched.
        f.MarkerValue = 7;
        f.MarkerCheckBox->setChecked(true);
        const QStringList wire = testsupport::exchanges(inst);
        QCOMPARE(wire.first(), QStringLiteral("set MARK1ON,1"));
        // The marker is queried only when the refresh succeeded.
        QCOMPARE(wire.contains(QStringLiteral("GET MARK1")), !traceFails);
        // The instrument has its marker on; the panel draws none.
        QVERIFY(settings().MarkerActive);
        QVERIFY(f.MarkerCheckBox->isChecked());
        QVERIFY(!cursor(1).Visible());
        QCOMPARE(f.MarkerValue, 7.0);
        QCOMPARE(f.MarkerLabel->text(), QString());
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(f.cursor().shape(), Qt::ArrowCursor);
    }

    // Each row refuses the switch-on of one box.
    void refusedSwitchOnUnticksWithoutSwitchingOff_data()
    {
        QTest::addColumn<bool>("delta");
        QTest::newRow("marker") << false;
        QTest::newRow("delta") << true;
    }

    void refusedSwitchOnUnticksWithoutSwitchingOff()
    {
        QFETCH(bool, delta);
        testsupport::MessageBoxRecorder rec;
        rec.setAllowUnscripted(true);
        FakeInstrument inst;
        // Only the matching set line is refused; the fixture answers everything else.
        testsupport::refuseLine(inst, FakeInstrument::Mode::Set, delta ? "DELTA1ON,1" : "MARK1ON,1");
        testsupport::KvxLinkFixture link(true, inst);
        ControllerForm& f = readyPanel();
        // The delta box needs an active marker, so the marker is switched on first, otherwise the
        // refusal would never be reached.
        if (delta)
            markerOn(f, inst);
        QCheckBox* box = delta ? f.DeltaCheckBox : f.MarkerCheckBox;
        box->setChecked(true);
        // The panel unticks its box but sends no switch-off line after a refused switch-on.
        QCOMPARE(testsupport::exchanges(inst), QStringList{delta ? "set DELTA1ON,1" : "set MARK1ON,1"});
        QCOMPARE(rec.boxes().size(), 1);
        // Only the protocol layer's report of the refusal.
        QVERIFY(rec.boxes()[0].text.startsWith(QStringLiteral("Syntax error!")));
        QVERIFY(!box->isChecked());
        QCOMPARE(delta ? settings().DeltaActive : settings().MarkerActive, false);
        // For the delta row the marker stays active; for the marker row it stays inactive.
        QCOMPARE(settings().MarkerActive, delta);
        QVERIFY(!cursor(delta ? 2 : 1).Visible());
        QVERIFY(!QApplication::overrideCursor());
    }

    // The delta cursor is placed at an offset from the marker: x = 1.5e9 + 100 and y = -20.5 +
    // -3.5 = -24.
    void deltaSwitchOnAndOff()
    {
        testsupport::MessageBoxRecorder rec;
        FakeInstrument inst;
        testsupport::answerQuery(inst, "DELTA1", "100,-3.5");
        testsupport::KvxLinkFixture link(true, inst);
        ControllerForm& f = readyPanel();
        markerOn(f, inst);
        // In the Marker menu the delta readout also goes into soft box 1.
        f.State = S::Marker;
        f.DeltaCheckBox->setChecked(true);
        QCOMPARE(testsupport::exchanges(inst), (QStringList{"set DELTA1ON,1", "GET DELTA1"}));
        // As for the marker, a pause of at least 1000 precedes the delta read.
        QVERIFY(testsupport::arrivalOf(inst, "DELTA1") - testsupport::arrivalOf(inst, "DELTA1ON,1") >= 1000);
        QVERIFY(settings().DeltaActive);
        QVERIFY(cursor(2).Visible());
        QCOMPARE(cursor(2).Color(), 0x00FF00);
        QCOMPARE(cursor(2).PointStyle(), 6);
        QCOMPARE(cursor(2).XPosition(), 1.5e9 + 100);
        QCOMPARE(cursor(2).YPosition(), -24.0);
        QCOMPARE(f.DeltaLabel->text(), QStringLiteral("Delta: 100 Hz; -3.5 dBm"));
        QCOMPARE(deltaColour(), kGreen);
        QCOMPARE(f.SoftTextBox[1]->text(), QStringLiteral("100 Hz; -3.5 dBm"));
        QCOMPARE(f.CWGraph1->TrackMode(), 2);

        // The switch-off half starts from an empty transcript, so exactly one line is expected.
        inst.clearTranscript();
        f.DeltaCheckBox->setChecked(false);
        QCOMPARE(testsupport::exchanges(inst), QStringList{"set DELTA1ON,0"});
        QVERIFY(!settings().DeltaActive);
        QVERIFY(!cursor(2).Visible());
        // Switching the delta off leaves the marker cursor alone.
        QVERIFY(cursor(1).Visible());
        QCOMPARE(f.DeltaLabel->text(), QString());
        QCOMPARE(f.SoftTextBox[1]->text(), QString());
        QVERIFY(rec.boxes().isEmpty());
    }

    // The delta marker is switched on before the marker is switched off.
    void markerOffTakesTheDeltaAlong()
    {
        testsupport::MessageBoxRecorder rec;
        FakeInstrument inst;
        testsupport::answerQuery(inst, "DELTA1", "100,-3.5");
        testsupport::KvxLinkFixture link(true, inst);
        ControllerForm& f = readyPanel();
        markerOn(f, inst);
        f.DeltaCheckBox->setChecked(true);
        inst.clearTranscript();
        f.State = S::Marker;
        f.MarkerCheckBox->setChecked(false);
        // Only the marker's switch-off goes out, yet both cursors, both labels, both boxes and the
        // delta tick are cleared on the panel, and track mode drops back to 1.
        QCOMPARE(testsupport::exchanges(inst), QStringList{"set MARK1ON,0"});
        QVERIFY(!cursor(1).Visible());
        QVERIFY(!cursor(2).Visible());
        QCOMPARE(f.MarkerLabel->text(), QString());
        QCOMPARE(f.DeltaLabel->text(), QString());
        QCOMPARE(f.SoftTextBox[0]->text(), QString());
        QCOMPARE(f.SoftTextBox[1]->text(), QString());
        QVERIFY(!f.DeltaCheckBox->isChecked());
        QVERIFY(!settings().MarkerActive);
        QVERIFY(!settings().DeltaActive);
        QCOMPARE(f.CWGraph1->TrackMode(), 1);
        QVERIFY(rec.boxes().isEmpty());
    }

    // One row for each guard on the two boxes: the expected message (empty for none), its icon and
    // whether the box is left ticked.
    void checkBoxGuards_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("tick");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("continuous");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        QTest::addColumn<bool>("staysTicked");
        const int info = int(platform::MsgIcon::Information);
        const int excl = int(platform::MsgIcon::Exclamation);
        const QString connect = QStringLiteral("Please connect to the instrument first.");
        const QString power = QStringLiteral("Please exit the Power Sensor Mode first.");
        // A delta with no marker is refused without any message and unticks.
        QTest::newRow("delta without marker") << "delta" << true << true << int(S::ANALYZER) << false << "" << 0 << false;
        QTest::newRow("marker unconnected") << "marker" << true << false << int(S::ANALYZER) << false << connect << info
                                            << false;
        // Unticking while unconnected passes without a message.
        QTest::newRow("marker untick unconnected")
            << "marker" << false << false << int(S::ANALYZER) << false << "" << 0 << false;
        // In power-sensor mode and in the continuous loop the message appears but the box stays
        // ticked; the settings are still not changed and nothing is sent.
        QTest::newRow("marker power sensor") << "marker" << true << true << int(S::POWERSENSOR) << false << power
                                             << info << true;
        QTest::newRow("delta power sensor") << "delta" << true << true << int(S::POWERSENSOR) << false << power << info
                                            << true;
        QTest::newRow("marker continuous") << "marker" << true << true << int(S::ANALYZER) << true << kContinuous
                                           << excl << true;
    }

    void checkBoxGuards()
    {
        QFETCH(QString, box);
        QFETCH(bool, tick);
        QFETCH(bool, connected);
        QFETCH(int, mode);
        QFETCH(bool, continuous);
        QFETCH(QString, message);
        QFETCH(int, icon);
        QFETCH(bool, staysTicked);
        testsupport::MessageBoxRecorder rec;
        rec.setAllowUnscripted(true);
        FakeInstrument inst;
        testsupport::KvxLinkFixture link(true, inst);
        ControllerForm& f = readyPanel();
        QCheckBox* b = box == QLatin1String("delta") ? f.DeltaCheckBox : f.MarkerCheckBox;
        // Untick rows need a ticked box first; the signals are blocked so only the untick reaches
        // the handler.
        if (!tick) {
            const QSignalBlocker block(b);
            b->setChecked(true);
        }
        f.isConnected = connected;
        f.InstrumentMode = qint16(mode);
        f.ContinuosLoopActive = continuous;
        b->setChecked(tick);
        // The shared form must not keep the loop flag for later tests.
        f.ContinuosLoopActive = false;
        QCOMPARE(rec.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty())
            QCOMPARE(int(rec.boxes()[0].icon), icon);
        QCOMPARE(b->isChecked(), staysTicked);
        // No guarded case reaches the instrument.
        QVERIFY(inst.lines().isEmpty());
        QVERIFY(!settings().MarkerActive);
        QVERIFY(!QApplication::overrideCursor());
        // Restores the mode on the shared form for the next row.
        f.InstrumentMode = S::ANALYZER;
    }

    // "waits" marks the keys whose command is followed by a pause of at least 700 before the
    // marker read; the others read back within 700.
    void markerKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<bool>("waits");
        QTest::addColumn<QString>("failure");
        QTest::newRow("peak") << "MarkPkButton" << QByteArray("MARKPK") << false
                              << "Could not set marker to peak!";
        QTest::newRow("next peak") << "NextPeakButton" << QByteArray("MARKNXTPK") << false
                                   << "Could not set marker to the next peak!";
        QTest::newRow("minimum") << "MinPeakButton" << QByteArray("MARKMIN") << false
                                 << "Could not set marker to minimum!";
        QTest::newRow("to center") << "MarkToCentButton" << QByteArray("MARKTOCENT") << true
                                   << "Could not set the current marker as center frequency!";
        QTest::newRow("to reference") << "MarkToRefButton" << QByteArray("MARKTOLVL") << true
                                      << "Could not set the current marker to the Reference Level!";
    }

    void markerKeys()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, command);
        QFETCH(bool, waits);
        QFETCH(QString, failure);
        testsupport::MessageBoxRecorder rec;
        rec.setAllowUnscripted(true);
        FakeInstrument inst;
        testsupport::KvxLinkFixture link(true, inst);
        ControllerForm& f = readyPanel();
        markerOn(f, inst);
        f.State = S::Marker;
        auto* button = f.findChild<QPushButton*>(key);
        QVERIFY(button);
        const QList<QPushButton*> keys{f.MarkPkButton, f.NextPeakButton, f.MinPeakButton, f.MarkToCentButton,
                                       f.MarkToRefButton};

        // Refused: its own text only, nothing moved, no key red.
        for (QPushButton* k : keys)
            platform::setBackColor(k, platform::ButtonFace);
        // The command is refused for the first half only; the rule is dropped before the accepted
        // half.
        testsupport::refuseLine(inst, FakeInstrument::Mode::Cmd, command);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(rec.texts(), QStringList{failure});
        QCOMPARE(rec.boxes()[0].icon, platform::MsgIcon::Information);
        QCOMPARE(testsupport::exchanges(inst), QStringList{"cmd " + QString::fromLatin1(command)});
        // A refused key stays in the button colour set just above.
        QCOMPARE(platform::backColor(button), platform::ButtonFace);
        QVERIFY(!QApplication::overrideCursor());
        // Rules, transcript and recorded boxes are all reset so the accepted half is judged alone.
        inst.clearRules();
        inst.clearTranscript();
        rec.clear();

        // Accepted, with the delta on: the marker moves along x only.
        testsupport::answerQuery(inst, "MARK1", "1000000000,-20.6");
        testsupport::answerQuery(inst, "DELTA1", "2000,1.5");
        // Delta active with cursor 2 at x 5: a key press reads the delta readout but must not move
        // cursor 2.
        settings().DeltaActive = true;
        cursor(2).setVisible(true);
        cursor(2).setXPosition(5);
        // Known centre and reference values before the click, so the hooks below can show what
        // changed before the refresh.
        settings().CenterFrequency = 92.6e6;
        settings().ReferenceLevel = -50;
        f.CFLabel->setText(QStringLiteral("Center: 92.6 MHz"));
        QString centerAtRefresh;
        double centerValueAtRefresh = 0;
        double refLevelAtRefresh = 0;
        // The hook runs when the first FREQ query arrives, so it records the label and setting as
        // they stand at the start of the refresh.
        inst.onLine("FREQ", 1, this, [&] {
            centerAtRefresh = f.CFLabel->text();
            centerValueAtRefresh = settings().CenterFrequency;
        });
        inst.onLine("REFLVL", 1, this, [&] { refLevelAtRefresh = settings().ReferenceLevel; });
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(rec.boxes().isEmpty());
        // Every accepted key is followed by reads of both markers; to-centre then refreshes
        // frequency, span and trace, and to-reference refreshes level, range and trace.
        QStringList wire{"cmd " + QString::fromLatin1(command), "GET MARK1", "GET DELTA1"};
        if (command == "MARKTOCENT")
            wire << "GET FREQ" << "GET SPAN" << "GET TRACEDET" << "cmd WAIT" << "GET TRACEBIN";
        if (command == "MARKTOLVL")
            wire << "GET REFLVL" << "GET RANGE" << "GET TRACEDET" << "cmd WAIT" << "GET TRACEBIN";
        QCOMPARE(testsupport::exchanges(inst), wire);
        const qint64 gap = testsupport::arrivalOf(inst, "MARK1") - testsupport::arrivalOf(inst, command);
        // The gap is printed when the check fails.
        QVERIFY2(waits ? gap >= 700 : gap < 700, qPrintable(QString::number(gap)));
        for (QPushButton* k : keys)
            QCOMPARE(platform::backColor(k), k == button ? 255 : platform::ButtonFace);
        // The marker cursor moves to the new x of 1e9 but keeps its y and MarkerLevel of -20.5
        // from markerOn, while the label and box show the new -20.6.
        QCOMPARE(f.MarkerValue, 1e9);
        QCOMPARE(cursor(1).XPosition(), 1e9);
        QCOMPARE(cursor(1).YPosition(), -20.5);
        QCOMPARE(f.MarkerLevel, -20.5);
        QCOMPARE(cursor(2).XPosition(), 5.0);
        QCOMPARE(f.MarkerLabel->text(), QStringLiteral("Marker: 1 GHz; -20.6 dBm"));
        QCOMPARE(f.SoftTextBox[0]->text(), QStringLiteral("1 GHz; -20.6 dBm"));
        QCOMPARE(f.DeltaLabel->text(), QStringLiteral("Delta: 2 kHz; 1.5 dBm"));
        QCOMPARE(f.SoftTextBox[1]->text(), QStringLiteral("2 kHz; 1.5 dBm"));
        if (command == "MARKTOCENT") {
            // The new centre of 1 GHz is already in both the label and the setting when the
            // refresh asks for FREQ.
            QCOMPARE(centerAtRefresh, QStringLiteral("Center: 1 GHz"));
            QCOMPARE(centerValueAtRefresh, 1e9);
        } else if (command == "MARKTOLVL") {
            // The marker level -20.6 arrives as a reference level of -21 by the time REFLVL is
            // queried, and the centre label keeps its old text.
            QCOMPARE(refLevelAtRefresh, -21.0);
            QCOMPARE(f.CFLabel->text(), QStringLiteral("Center: 92.6 MHz"));
        }
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(f.cursor().shape(), Qt::ArrowCursor);
    }

    // The handlers are called directly; after peak and then minimum only the minimum key remains
    // red.
    void onlyTheLastKeyIsRed()
    {
        testsupport::MessageBoxRecorder rec;
        FakeInstrument inst;
        testsupport::KvxLinkFixture link(true, inst);
        ControllerForm& f = readyPanel();
        markerOn(f, inst);
        f.MarkPkButton_Click();
        f.MinPeakButton_Click();
        QCOMPARE(platform::backColor(f.MinPeakButton), 255);
        for (QPushButton* k : {f.MarkPkButton, f.NextPeakButton, f.MarkToCentButton, f.MarkToRefButton})
            QCOMPARE(platform::backColor(k), platform::ButtonFace);
    }

    // Both refusals are caught before anything is sent: unconnected with an Information box, then
    // the continuous loop with an Exclamation box.
    void keyRefusals()
    {
        testsupport::MessageBoxRecorder rec;
        rec.setAllowUnscripted(true);
        FakeInstrument inst;
        testsupport::KvxLinkFixture link(true, inst);
        ControllerForm& f = readyPanel();
        f.isConnected = false;
        f.MarkPkButton_Click();
        // Each flag is reset before the next guard, so each call meets exactly one condition.
        f.isConnected = true;
        f.ContinuosLoopActive = true;
        f.MarkToCentButton_Click();
        f.ContinuosLoopActive = false;
        QCOMPARE(rec.texts(), (QStringList{"Please connect to the intrument first.", kContinuous}));
        QCOMPARE(rec.boxes()[0].icon, platform::MsgIcon::Information);
        QCOMPARE(rec.boxes()[1].icon, platform::MsgIcon::Exclamation);
        QVERIFY(inst.lines().isEmpty());
    }

    // The hook fires when MARKPK reaches the instrument, while the peak key is still waiting for
    // its answer.
    void secondKeyDuringAWaitIsIgnored()
    {
        testsupport::MessageBoxRecorder rec;
        FakeInstrument inst;
        testsupport::KvxLinkFixture link(true, inst);
        ControllerForm& f = readyPanel();
        markerOn(f, inst);
        // While the peak key waits for its answer, the user clicks minimum
        // and unticks the marker.
        inst.onLine("MARKPK", 1, this, [&] {
            QTest::mouseClick(f.MinPeakButton, Qt::LeftButton);
            f.MarkerCheckBox->click();
        });
        f.MarkPkButton_Click();
        // Neither the minimum key nor the untick took effect during the wait: no MARKMIN, the
        // marker stays ticked and active, and the peak key is the red one.
        QCOMPARE(testsupport::exchanges(inst), (QStringList{"cmd MARKPK", "GET MARK1"}));
        QVERIFY(f.MarkerCheckBox->isChecked());
        QVERIFY(settings().MarkerActive);
        QCOMPARE(platform::backColor(f.MarkPkButton), 255);
        QVERIFY(rec.boxes().isEmpty());
    }

    // Worked rows: -20.456 reads as -20.46; with delta on, marker 1.5e9/-20 against cursor 2 at
    // 1.501e9/-30 gives 1 MHz and -10; cursor 2 at 1.5e9 + 2500 and -33 against the marker at
    // 1.5e9/-30 gives 2.5 kHz and -3; with span 0, x 0.0125 reads as 12 ms; in distance-to-fault
    // mode x reads in metres.
    void cursorDragReadouts_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("delta");
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("span");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QString>("deltaText");
        QTest::addColumn<bool>("green");
        QTest::newRow("marker") << 1 << false << int(S::ANALYZER) << 1e6 << 1.5e9 << -20.456
                                << "Marker:1.5 GHz; -20.46 dBm"
                                << "" << false;
        QTest::newRow("marker with delta") << 1 << true << int(S::ANALYZER) << 1e6 << 1.5e9 << -20.0
                                           << "Marker:1.5 GHz; -20 dBm"
                                           << "Delta:1 MHz; -10 dBm" << true;
        // With the delta off cursor 2 reads as "Cursor:" in cyan, and the marker label keeps its
        // text.
        QTest::newRow("cursor 2 alone") << 2 << false << int(S::ANALYZER) << 1e6 << 2e6 << -40.0 << "before"
                                        << "Cursor:2 MHz; -40 dBm" << false;
        QTest::newRow("cursor 2 as delta") << 2 << true << int(S::ANALYZER) << 1e6 << 1.5e9 + 2500 << -33.0
                                           << "before"
                                           << "Delta:2.5 kHz; -3 dBm" << true;
        QTest::newRow("zero span") << 1 << false << int(S::ANALYZER) << 0.0 << 0.0125 << -1.0
                                   << "Marker:12 ms; -1 dBm"
                                   << "" << false;
        QTest::newRow("distance to fault") << 1 << false << int(S::DISTTOFAULTMEASURE) << 1e6 << 12.5 << -1.0
                                           << "Marker:12.5 m; -1 dBm"
                                           << "" << false;
    }

    void cursorDragReadouts()
    {
        QFETCH(int, index);
        QFETCH(bool, delta);
        QFETCH(int, mode);
        QFETCH(double, span);
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(QString, marker);
        QFETCH(QString, deltaText);
        QFETCH(bool, green);
        testsupport::MessageBoxRecorder rec;
        // No instrument is linked here; the drag is handled entirely on the panel, so settings are
        // reset wholesale.
        ControllerForm& f = controllerForm();
        f.resetState();
        KVX3Variables::Settings = InstrumentSettings{};
        testsupport::resetMarkerGroup(f);
        settings().Span = span;
        f.InstrumentMode = qint16(mode);
        settings().DeltaActive = delta;
        // The marker and cursor 2 start at 1.5e9/-30 and 1.501e9/-30, the points the delta rows
        // subtract from.
        f.MarkerValue = 1.5e9;
        f.MarkerLevel = -30;
        cursor(2).setXPosition(1.501e9);
        cursor(2).setYPosition(-30);
        // Sentinels show which labels and boxes a drag rewrites.
        f.MarkerLabel->setText(QStringLiteral("before"));
        f.DeltaLabel->setText(QStringLiteral("before"));
        f.SoftTextBox[0]->setText(QStringLiteral("box"));
        f.State = S::Marker;
        // The graph reports a user's drag.
        Q_EMIT f.CWGraph1->CursorChange(index, x, y, true);
        QCOMPARE(cursor(index).XPosition(), x);
        QCOMPARE(cursor(index).YPosition(), y);
        QCOMPARE(cursor(index).Color(), index == 1 ? 0xFFFF00 : 0x00FF00);
        QCOMPARE(f.MarkerLabel->text(), marker);
        QCOMPARE(f.DeltaLabel->text(), deltaText.isEmpty() ? QStringLiteral("before") : deltaText);
        if (!deltaText.isEmpty())
            QCOMPARE(deltaColour(), green ? kGreen : kCyan);
        if (index == 1) {
            QCOMPARE(f.MarkerValue, x);
            QCOMPARE(f.MarkerLevel, y);
        } else {
            QCOMPARE(f.MarkerValue, 1.5e9);
        }
        // A drag never writes soft box 0, even in the Marker menu.
        QCOMPARE(f.SoftTextBox[0]->text(), QStringLiteral("box"));
        QVERIFY(rec.boxes().isEmpty());
        f.InstrumentMode = S::ANALYZER;
    }

    // The user drags a cursor with the mouse while the delta marker is on:
    // after every move the label holds the delta readout in green, not the
    // readout of the point under the mouse.
    void mouseDragWithDeltaKeepsTheDeltaReadout_data()
    {
        // Both the marker cursor and the delta cursor are dragged, one per row.
        QTest::addColumn<int>("index");
        QTest::newRow("marker cursor") << 1;
        QTest::newRow("delta cursor") << 2;
    }

    void mouseDragWithDeltaKeepsTheDeltaReadout()
    {
        QFETCH(int, index);
        testsupport::MessageBoxRecorder rec;
        FakeInstrument inst;
        answerBothMarkers(inst);
        testsupport::KvxLinkFixture link(true, inst);
        ControllerForm& f = readyPanel();
        QVERIFY(showWithBothMarkers(f));
        // Before the drag the label holds the marker group's readout of 1.5 MHz and -30 dB.
        QCOMPARE(f.DeltaLabel->text(), QStringLiteral("Delta: 1.5 MHz; -30 dBm"));
        CWGraph& g = *f.CWGraph1;
        // A replot brings the axes' pixel mapping up to date before cursor coordinates are turned
        // into pixels.
        g.replot();
        const double startX = cursor(index).XPosition();
        // The press lands on the cursor's own pixel so the graph picks that cursor up.
        const QPoint from(int(g.xAxis->coordToPixel(startX)), int(g.yAxis->coordToPixel(cursor(index).YPosition())));
        QTest::mousePress(&g, Qt::LeftButton, Qt::NoModifier, from);
        QPoint at = from;
        for (int move = 1; move <= 5; ++move) {
            // Each move is 12 pixels further left and 6 down, ending 60 left and 30 down from the
            // start.
            at = from + QPoint(-12 * move, 6 * move);
            QTest::mouseMove(&g, at);
            QVERIFY2(f.DeltaLabel->text().startsWith(QLatin1String("Delta:")), qPrintable(f.DeltaLabel->text()));
            QCOMPARE(deltaColour(), kGreen);
        }
        QTest::mouseRelease(&g, Qt::LeftButton, Qt::NoModifier, at);
        // Moving left lowers the cursor's x.
        QVERIFY(cursor(index).XPosition() < startX);
        // The drag's readout, no longer the marker group's.
        QVERIFY2(f.DeltaLabel->text().startsWith(QLatin1String("Delta:"))
                     && f.DeltaLabel->text() != QStringLiteral("Delta: 1.5 MHz; -30 dBm"),
                 qPrintable(f.DeltaLabel->text()));
        QCOMPARE(deltaColour(), kGreen);
        // Hides the shared form again so later tests start with it hidden.
        f.hide();
        QVERIFY(rec.boxes().isEmpty());
    }

    void screenshotWithMarkers()
    {
        testsupport::MessageBoxRecorder rec;
        FakeInstrument inst;
        answerBothMarkers(inst);
        testsupport::KvxLinkFixture link(true, inst);
        ControllerForm& f = readyPanel();
        QVERIFY(showWithBothMarkers(f));
        // Gives pending repaints time before the labels and the grab are checked.
        platform::waitMs(200);
        QCOMPARE(f.MarkerLabel->text(), QStringLiteral("Marker: 92.6 MHz; -20 dBm"));
        QCOMPARE(f.DeltaLabel->text(), QStringLiteral("Delta: 1.5 MHz; -30 dBm"));
        // 94.1e6 = 92.6e6 + 1.5e6 and -50 = -20 + -30: the delta cursor is offset from the marker.
        QCOMPARE(cursor(2).XPosition(), 94.1e6);
        QCOMPARE(cursor(2).YPosition(), -50.0);
        // mkpath creates the folder beside the executable when it is missing; the save result is
        // checked.
        QDir dir(QCoreApplication::applicationDirPath());
        dir.mkpath(QStringLiteral("screenshots"));
        QVERIFY(f.grab().save(dir.filePath(QStringLiteral("screenshots/markers.png"))));
        // Both cursors stand inside the plot where their values put them.
        CWGraph& g = *f.CWGraph1;
        // Each cursor's values, mapped to pixels, must fall inside the axis rectangle, so neither
        // is drawn off the plot.
        const QRectF plot = g.axisRect()->rect();
        for (int i : {1, 2}) {
            const double px = g.xAxis->coordToPixel(cursor(i).XPosition());
            const double py = g.yAxis->coordToPixel(cursor(i).YPosition());
            QVERIFY(plot.contains(px, py));
        }
        f.hide();
        QVERIFY(rec.boxes().isEmpty());
    }
};

// Builds the test executable's main for this class; the moc include supplies the Q_OBJECT code.
QTEST_MAIN(TestMarkerKeys)
#include "tst_markerkeys.moc"
