// The MARKER and MEAS menus on the soft-key panel against the fake
// instrument: typed marker and delta positions, the marker and measurement
// modes picked, transducer and limit-line names, the soft keys' readouts,
// value labels and sub-menus.
#include "frontpanel/ControllerForm.h"
#include "link/KVX3Variables.h"
#include "menus/MarkerMeasMenus.h"
#include "platform/backcolor.h"
#include "platform/graph/CWGraph.h"
#include "platform/lockablecombobox.h"
#include "tests/support/fakeinstrument.h"
#include "tests/support/kvxlinkfixture.h"
#include "tests/support/messageboxrecorder.h"
#include "tests/support/panelprobe.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

using testsupport::FakeInstrument;
using S = ControllerFormState;

namespace {
// The settings are shared across tests, so each test sets the fields it relies on.
InstrumentSettings& settings() { return KVX3Variables::Settings; }
// Cursor 1 is the marker, cursor 2 the delta marker.
CWCursor& cursor(int i) { return controllerForm().CWGraph1->Cursors(i); }

// The menu laid out as its key does, without the key's fill.
ControllerForm& openMenu(qint16 menu)
{
    // Lays the shared form out for one menu as its key would, but without querying the instrument.
    // Set mode is off, so soft keys query and send rather than only fill labels.
    ControllerForm& f = controllerForm();
    settings().Span = 10e6;
    testsupport::resetMarkerGroup(f);
    f.setPanelSetMode(false);
    f.InitForm(menu);
    f.SetTextFieldsAndFrames(menu);
    f.FirstKeyClears = 0;
    return f;
}

// Typed into the box and confirmed with Enter.
void typeAndEnter(ControllerForm& f, int box, const QString& text)
{
    // The text goes through the box's own key handling, the way a user types, and Return confirms
    // it.
    QLineEdit* b = f.SoftTextBox[std::size_t(box)];
    b->clear();
    QTest::keyClicks(b, text);
    QTest::keyClick(b, Qt::Key_Return);
}

// A user's pick of an entry: one key from its neighbour.
void pick(ControllerForm& f, int column, int entry)
{
    // The list is first set to a neighbour so that the key press lands on the wanted entry as a
    // user's change: for entry 8 it starts at 7 and presses Down; for entry 0 it starts at 1 and
    // presses Up.
    platform::LockableComboBox* list = f.ChoiceBox[std::size_t(column)];
    list->setCurrentIndex(entry == 0 ? 1 : entry - 1);
    QTest::keyClick(list, entry == 0 ? Qt::Key_Up : Qt::Key_Down);
}

// Returns the object names of the checked mode options, in a fixed order, to compare with lists
// such as {"AnalyzerCheck"}.
QStringList checkedOptions(ControllerForm& f)
{
    QStringList out;
    for (QRadioButton* b : {f.AnalyzerCheck, f.TrackingGenCheck, f.PowerSensorCheck, f.ChannelPowerCheck,
                            f.OccBWCheck, f.TDMAPowerCheck, f.DistFaultCheck})
        if (b->isChecked())
            out << b->objectName();
    return out;
}
}  // namespace

// Each slot opens its menu through openMenu on the shared form and links its own FakeInstrument.
class TestMarkerMeasMenus : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test, so the decimal point is '.' unless a test switches the locale itself,
    // as typedPositionFollowsTheLocale does.
    void init() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }

    // Worked rows: "1.5G" goes out as 1500000000; "10 cm" in distance-to-fault mode goes out as
    // ".1" and the 0.1 answer reads as 100 mm; "1M" in the delta box goes out as 1000000, and
    // cursor 2 lands at MarkerValue + 1e6 = 1.501e9.
    void typedMarkerPositions_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("wire");
        QTest::addColumn<double>("cursorX");
        QTest::addColumn<QString>("label");
        QTest::addColumn<double>("markerValue");
        QTest::newRow("marker") << 0 << int(S::ANALYZER) << "1.5G" << QByteArray("1500000000,-20.5")
                                << QStringList{"set MARK1,1500000000", "GET MARK1"} << 1.5e9
                                << "Marker: 1.5 GHz -20.5 dBm" << 1.5e9;
        QTest::newRow("marker in metres")
            << 0 << int(S::DISTTOFAULTMEASURE) << "10 cm" << QByteArray("0.1,-30")
            << QStringList{"set MARK1,.1", "GET MARK1"} << 0.1 << "Marker: 100 mm -30 dBm" << 0.1;
        QTest::newRow("negative") << 0 << int(S::ANALYZER) << "-10" << QByteArray("-10,-1")
                                  << QStringList{"set MARK1,-10", "GET MARK1"} << -10.0 << "Marker: -10 Hz -1 dBm"
                                  << -10.0;
        QTest::newRow("typed zero") << 0 << int(S::ANALYZER) << "0" << QByteArray("0,-1")
                                    << QStringList{"set MARK1,0", "GET MARK1"} << 0.0 << "Marker: 0 Hz -1 dBm"
                                    << 0.0;
        QTest::newRow("delta") << 1 << int(S::ANALYZER) << "1M" << QByteArray("1000000,-3")
                               << QStringList{"set DELTA1,1000000", "GET DELTA1"} << 1.501e9
                               << "Delta: 1 MHz -3 dBm" << 1.5e9;
        // Refused positions still move the cursor; the label shows the
        // instrument's marker.
        // No number: nothing is sent and nothing changes.
        QTest::newRow("marker no number") << 0 << int(S::ANALYZER) << "abc" << QByteArray("1,-1") << QStringList{}
                                          << 7.0 << "before" << 1.5e9;
        // The cursor follows the typed 100 while the label follows the instrument's answer of 1.
        QTest::newRow("marker with unit") << 0 << int(S::ANALYZER) << "100 Hz" << QByteArray("1,-1")
                                          << QStringList{"set MARK1,100", "GET MARK1"} << 100.0
                                          << "Marker: 1 Hz -1 dBm" << 100.0;
        QTest::newRow("delta no number") << 1 << int(S::ANALYZER) << "x1" << QByteArray("1,-1") << QStringList{}
                                         << 7.0 << "before" << 1.5e9;
        // A comma-less answer changes no label.
        QTest::newRow("answer without comma") << 0 << int(S::ANALYZER) << "2k" << QByteArray("2000")
                                              << QStringList{"set MARK1,2000", "GET MARK1"} << 2000.0 << "before"
                                              << 2000.0;
    }

    void typedMarkerPositions()
    {
        QFETCH(int, box);
        QFETCH(int, mode);
        QFETCH(QString, typed);
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, wire);
        QFETCH(double, cursorX);
        QFETCH(QString, label);
        QFETCH(double, markerValue);
        testsupport::MessageBoxRecorder rec;
        FakeInstrument inst;
        // The answer goes to whichever keyword the box sends.
        testsupport::answerQuery(inst, box == 0 ? "MARK1" : "DELTA1", answer);
        testsupport::KvxLinkFixture link(true, inst);
        ControllerForm& f = openMenu(S::Marker);
        f.InstrumentMode = qint16(mode);
        // Cursor at 7 and label "before" are sentinels for rows where nothing is sent.
        f.MarkerValue = 1.5e9;
        cursor(box + 1).setXPosition(7);
        QLabel* l = box == 0 ? f.MarkerLabel : f.DeltaLabel;
        l->setText(QStringLiteral("before"));
        QSignalSpy drags(f.CWGraph1, &CWGraph::CursorChange);
        // Rows that send nothing must leave the key's colour as it was.
        const qint32 keyBefore = platform::backColor(f.SoftKey[std::size_t(box)]);
        typeAndEnter(f, box, typed);
        QCOMPARE(testsupport::exchanges(inst), wire);
        QCOMPARE(cursor(box + 1).XPosition(), cursorX);
        QCOMPARE(l->text(), label);
        QCOMPARE(f.MarkerValue, markerValue);
        // A delta readout is drawn in green.
        if (box == 1 && label != QLatin1String("before"))
            QCOMPARE(l->palette().color(QPalette::WindowText), QColor(0, 255, 0));
        // Typed positions move cursors from code, never as drag signals.
        QCOMPARE(drags.count(), 0);
        // A position that does not go out marks no key.
        QCOMPARE(platform::backColor(f.SoftKey[std::size_t(box)]), wire.isEmpty() ? keyBefore : 255);
        QVERIFY(rec.boxes().isEmpty());
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(f.cursor().shape(), Qt::ArrowCursor);
        // Restores the mode on the shared form.
        f.InstrumentMode = S::ANALYZER;
    }

    void typedPositionFollowsTheLocale()
    {
        // init resets the locale before the next test.
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        testsupport::MessageBoxRecorder rec;
        FakeInstrument inst;
        testsupport::answerQuery(inst, "MARK1", "1500000000,-20.5");
        testsupport::KvxLinkFixture link(true, inst);
        ControllerForm& f = openMenu(S::Marker);
        typeAndEnter(f, 0, QStringLiteral("1,5G"));
        // "1,5G" is read with the German comma, yet the line sent carries plain digits; only the
        // label uses the comma form.
        QCOMPARE(testsupport::exchanges(inst), (QStringList{"set MARK1,1500000000", "GET MARK1"}));
        QCOMPARE(f.MarkerLabel->text(), QStringLiteral("Marker: 1,5 GHz -20,5 dBm"));
        QCOMPARE(cursor(1).XPosition(), 1.5e9);
    }

    // The mode is sent only while a marker is active. MarkerModeText takes the picked index with a
    // leading blank, " 1", and keeps its old text when nothing is sent or the set is refused.
    void markerModePick_data()
    {
        QTest::addColumn<bool>("markerOn");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QStringList>("wire");
        QTest::addColumn<QString>("modeText");
        QTest::newRow("marker on") << true << false << QStringList{"set MARKMODE,1"} << " 1";
        QTest::newRow("marker off") << false << false << QStringList{} << "before";
        QTest::newRow("refused") << true << true << QStringList{"set MARKMODE,1"} << "before";
    }

    void markerModePick()
    {
        QFETCH(bool, markerOn);
        QFETCH(bool, refused);
        QFETCH(QStringList, wire);
        QFETCH(QString, modeText);
        testsupport::MessageBoxRecorder rec;
        rec.setAllowUnscripted(true);
        FakeInstrument inst;
        if (refused)
            testsupport::refuseLine(inst, FakeInstrument::Mode::Set, "MARKMODE,1");
        testsupport::KvxLinkFixture link(true, inst);
        ControllerForm& f = openMenu(S::Marker);
        settings().MarkerActive = markerOn;
        settings().MarkerModeText = QStringLiteral("before");
        // Column 2 holds the marker mode list; entry 1 is picked.
        pick(f, 2, 1);
        QCOMPARE(testsupport::exchanges(inst), wire);
        QCOMPARE(settings().MarkerModeText, modeText);
        QCOMPARE(rec.boxes().size(), refused ? 1 : 0);
        QVERIFY(!QApplication::overrideCursor());
    }

    // The mode reached and the menu state follow the picked entry: 8 gives RECEIVER with no option
    // checked and state MEAS, 4 gives CHANNELPOWER and CHNPOWER, 7 gives DISTTOFAULTMEASURE and
    // DISTFAULT. A refused set keeps the old mode and its checked option.
    void measModePicks_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("entry");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("setLine");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("state");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("modeText");
        QTest::newRow("off") << int(S::CHANNELPOWER) << 0 << false << "set MEAS,1" << int(S::ANALYZER)
                             << int(S::Freq) << QStringList{"AnalyzerCheck"} << " 0";
        QTest::newRow("analyzer") << int(S::CHANNELPOWER) << 1 << false << "set MEAS,1" << int(S::ANALYZER)
                                  << int(S::Freq) << QStringList{"AnalyzerCheck"} << " 1";
        QTest::newRow("receiver") << int(S::CHANNELPOWER) << 8 << false << "set MEAS,8" << int(S::RECEIVER)
                                  << int(S::MEAS) << QStringList{} << " 8";
        QTest::newRow("receiver refused") << int(S::CHANNELPOWER) << 8 << true << "set MEAS,8"
                                          << int(S::CHANNELPOWER) << int(S::MEAS) << QStringList{"ChannelPowerCheck"}
                                          << "before";
        QTest::newRow("receiver from analyzer") << int(S::ANALYZER) << 8 << false << "set MEAS,8" << int(S::RECEIVER)
                                                << int(S::MEAS) << QStringList{} << " 8";
        QTest::newRow("receiver from tracking") << int(S::TRACKINGGENERATOR) << 8 << false << "set MEAS,8"
                                                << int(S::RECEIVER) << int(S::MEAS) << QStringList{} << " 8";
        QTest::newRow("chn power") << int(S::ANALYZER) << 4 << false << "set MEAS,4" << int(S::CHANNELPOWER)
                                   << int(S::CHNPOWER) << QStringList{"ChannelPowerCheck"} << " 4";
        QTest::newRow("dist to fault") << int(S::ANALYZER) << 7 << false << "set MEAS,7"
                                       << int(S::DISTTOFAULTMEASURE) << int(S::DISTFAULT)
                                       << QStringList{"DistFaultCheck"} << " 7";
    }

    void measModePicks()
    {
        QFETCH(int, from);
        QFETCH(int, entry);
        QFETCH(bool, refused);
        QFETCH(QString, setLine);
        QFETCH(int, mode);
        QFETCH(int, state);
        QFETCH(QStringList, options);
        QFETCH(QString, modeText);
        testsupport::MessageBoxRecorder rec;
        rec.setAllowUnscripted(true);
        FakeInstrument inst;
        // Values the new modes' fills may read, so every query has an answer.
        for (const auto& [k, v] : {std::pair{"CHPWRSTD", "2"}, {"CHPWR", "-23.4"}, {"CHPWRUNIT", "1"},
                                   {"CHPWRBW", "1.23e6"}, {"DTFMODE", "0"}, {"CABLELEN", "12"}})
            inst.setValue(k, v);
        if (refused)
            testsupport::refuseLine(inst, FakeInstrument::Mode::Set, setLine.mid(4).toLatin1());
        testsupport::KvxLinkFixture link(true, inst);
        ControllerForm& f = openMenu(S::MEAS);
        f.InstrumentMode = qint16(from);
        {
            // The option of the mode the panel is in, as its key left it.
            const QSignalBlocker block(f.modeGroup);
            // Blocking the group keeps this setup from being handled as a mode pick.
            f.modeGroup->button(from)->setChecked(true);
        }
        settings().MeasModeText = QStringLiteral("before");
        pick(f, 0, entry);
        const QStringList wire = testsupport::exchanges(inst);
        // Exactly one set line goes out, and no other set line is sent alongside it.
        QCOMPARE(wire.count(setLine), 1);
        for (const QString& e : wire)
            if (e.startsWith(QLatin1String("set ")))
                QCOMPARE(e, setLine);
        QCOMPARE(int(f.InstrumentMode), mode);
        QCOMPARE(int(f.State), state);
        QCOMPARE(checkedOptions(f), options);
        QCOMPARE(settings().MeasModeText, modeText);
        if (refused) {
            QCOMPARE(rec.boxes().size(), 1);
            QVERIFY(rec.boxes()[0].text.startsWith(QStringLiteral("Syntax error!")));
        } else {
            QVERIFY(rec.boxes().isEmpty());
        }
        // Only the channel-power row is checked for its queries.
        if (entry == 4) {
            // The channel-power fill asked each of its values once; the
            // cascade into the menu's box 0 sent nothing.
            QCOMPARE(testsupport::queried(inst), (QStringList{"CHPWRSTD", "CHPWR", "CHPWRUNIT", "CHPWRBW"}));
        }
        // No cable-mode line goes out in any row, distance to fault included.
        QVERIFY(!wire.join(QLatin1Char(' ')).contains(QStringLiteral("CABLEMOD,")));
        QVERIFY(!QApplication::overrideCursor());
        f.InstrumentMode = S::ANALYZER;
    }

    // Names are trimmed at both ends ("  CABLE1  " and "CABLE1\r\n" both send CABLE1) but keep
    // inner blanks ("ANT 2"); blanks alone send nothing, and boxes 1 and 2 of the MEAS menu send
    // nothing.
    void typedNames_data()
    {
        QTest::addColumn<int>("menu");
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("wire");
        QTest::newRow("transducer 1") << int(S::MEAS_TRD) << 0 << "  CABLE1  " << QStringList{"set TRD1,CABLE1"};
        QTest::newRow("transducer 2") << int(S::MEAS_TRD) << 1 << "ANT 2" << QStringList{"set TRD2,ANT 2"};
        QTest::newRow("pasted line end") << int(S::MEAS_TRD) << 0 << "CABLE1\r\n" << QStringList{"set TRD1,CABLE1"};
        QTest::newRow("blanks only") << int(S::MEAS_TRD) << 0 << "   " << QStringList{};
        QTest::newRow("lower limit") << int(S::MEAS_LLINES) << 0 << " LOW1" << QStringList{"set LIMLOW,LOW1"};
        QTest::newRow("upper limit") << int(S::MEAS_LLINES) << 1 << "UP1 " << QStringList{"set LIMUPP,UP1"};
        QTest::newRow("meas box 1") << int(S::MEAS) << 1 << "X" << QStringList{};
        QTest::newRow("meas box 2") << int(S::MEAS) << 2 << "X" << QStringList{};
    }

    void typedNames()
    {
        QFETCH(int, menu);
        QFETCH(int, box);
        QFETCH(QString, text);
        QFETCH(QStringList, wire);
        testsupport::MessageBoxRecorder rec;
        FakeInstrument inst;
        testsupport::KvxLinkFixture link(true, inst);
        ControllerForm& f = openMenu(S::MEAS);
        // Moves from the MEAS menu into the sub-menu the row names.
        f.SetStates(S::MEAS, qint16(menu));
        // Pasted text keeps its line ends; Enter confirms it.
        f.SoftTextBox[std::size_t(box)]->setText(text);
        // 13 is the carriage-return code, handed to the handler as the Enter key would be.
        f.SoftTextBox_KeyPress(box, 13);
        QCOMPARE(testsupport::exchanges(inst), wire);
        QVERIFY(rec.boxes().isEmpty());
    }

    // Box 1 of the transducer and limit-line menus takes a typed name, as
    // box 0 does, though the MEAS menu's own box 1 is read-only.
    void subMenuNamesTypedByKeys_data()
    {
        QTest::addColumn<int>("subMenuKey");
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("wire");
        // Soft key 2 opens the limit-line menu and key 1 the transducer menu.
        QTest::newRow("upper limit") << 2 << 1 << "UPLINE1" << QStringList{"set LIMUPP,UPLINE1"};
        QTest::newRow("lower limit") << 2 << 0 << "LOWLINE1" << QStringList{"set LIMLOW,LOWLINE1"};
        QTest::newRow("transducer dB") << 1 << 1 << "CABLE 7" << QStringList{"set TRD2,CABLE 7"};
        QTest::newRow("transducer") << 1 << 0 << "ANT1" << QStringList{"set TRD1,ANT1"};
    }

    void subMenuNamesTypedByKeys()
    {
        QFETCH(int, subMenuKey);
        QFETCH(int, box);
        QFETCH(QString, text);
        QFETCH(QStringList, wire);
        testsupport::MessageBoxRecorder rec;
        FakeInstrument inst;
        testsupport::KvxLinkFixture link(true, inst);
        ControllerForm& f = openMenu(S::MEAS);
        // Box 1 starts read-only in the MEAS menu itself.
        QVERIFY(f.SoftTextBox[1]->isReadOnly());
        QTest::mouseClick(f.SoftKey[std::size_t(subMenuKey)], Qt::LeftButton);
        QCOMPARE(f.State, subMenuKey == 1 ? S::MEAS_TRD : S::MEAS_LLINES);
        // Only the typed name is judged.
        inst.clearTranscript();

        typeAndEnter(f, box, text);

        QCOMPARE(testsupport::exchanges(inst), wire);
        // The box keeps the text as typed.
        QCOMPARE(f.SoftTextBox[std::size_t(box)]->text(), text);
        QVERIFY(rec.boxes().isEmpty());
        // EXIT: the MEAS menu locks its box again.
        QTest::mouseClick(f.SoftKey[subMenuKey == 1 ? 4 : 3], Qt::LeftButton);
        QCOMPARE(f.State, S::MEAS);
        QVERIFY(f.SoftTextBox[1]->isReadOnly());
        inst.clearTranscript();
        // Typing into the locked box sends nothing.
        typeAndEnter(f, 1, QStringLiteral("X"));
        QCOMPARE(testsupport::exchanges(inst), QStringList{});
    }

    // Five soft-key clicks and five set-mode value reads, all with no marker active, give ten
    // identical messages and send nothing.
    void keysNeedAMarker()
    {
        testsupport::MessageBoxRecorder rec;
        rec.setAllowUnscripted(true);
        FakeInstrument inst;
        testsupport::KvxLinkFixture link(true, inst);
        ControllerForm& f = openMenu(S::Marker);
        settings().MarkerActive = false;
        for (int i = 0; i < 5; ++i)
            f.SoftKey_Click(i);
        // In set mode the value reads take the same guard as the key clicks.
        f.setPanelSetMode(true);
        for (int i = 0; i < 5; ++i)
            Q7GetCommands::GetMarkerValue(i);
        f.setPanelSetMode(false);
        QCOMPARE(rec.texts(), QStringList(10, QStringLiteral("Please activate a marker first.")));
        for (const platform::MessageBoxRequest& b : rec.boxes()) {
            QCOMPARE(b.icon, platform::MsgIcon::None);
            QCOMPARE(b.buttons, platform::MsgButtons::OK);
            QCOMPARE(b.title, platform::defaultMessageBoxTitle());
        }
        QVERIFY(inst.lines().isEmpty());
    }

    // Worked rows: the marker answer 500/-20.25 is where cursor 1 is placed; the delta cursor goes
    // to x 500 + 100 = 600 and y -20.25 + -3.5 = -23.75 (or -20.25 + -0.5 = -20.75). A hidden
    // cursor stays at 1/2. A marker level of -0.5 reads as "-500 mdBm", while a delta of -0.5
    // reads as "-0.5 dBm".
    void markerReadoutKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("cursorShown");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::newRow("marker") << 0 << QByteArray("500,-20.25") << true << "500 Hz; -20.25 dBm" << 500.0 << -20.25;
        QTest::newRow("marker hidden") << 0 << QByteArray("500,-20.25") << false << "500 Hz; -20.25 dBm" << 1.0
                                       << 2.0;
        QTest::newRow("marker small level") << 0 << QByteArray("500,-0.5") << true << "500 Hz; -500 mdBm" << 500.0
                                            << -0.5;
        QTest::newRow("delta") << 1 << QByteArray("100,-3.5") << true << "100 Hz; -3.5 dBm" << 600.0 << -23.75;
        QTest::newRow("delta small level") << 1 << QByteArray("100,-0.5") << true << "100 Hz; -0.5 dBm" << 600.0
                                           << -20.75;
        QTest::newRow("delta hidden") << 1 << QByteArray("100,-3.5") << false << "100 Hz; -3.5 dBm" << 1.0 << 2.0;
    }

    void markerReadoutKeys()
    {
        QFETCH(int, key);
        QFETCH(QByteArray, answer);
        QFETCH(bool, cursorShown);
        QFETCH(QString, text);
        QFETCH(double, x);
        QFETCH(double, y);
        testsupport::MessageBoxRecorder rec;
        FakeInstrument inst;
        testsupport::answerQuery(inst, key == 0 ? "MARK1" : "DELTA1", answer);
        testsupport::KvxLinkFixture link(true, inst);
        ControllerForm& f = openMenu(S::Marker);
        // Cursor 1 is set as the marker the delta is offset from.
        settings().MarkerActive = true;
        cursor(1).setVisible(true);
        cursor(1).setXPosition(500);
        cursor(1).setYPosition(-20.25);
        // The cursor the key reads is put at 1/2, so any move is visible.
        CWCursor& moved = cursor(key + 1);
        moved.setVisible(cursorShown);
        moved.setXPosition(1);
        moved.setYPosition(2);
        QSignalSpy drags(f.CWGraph1, &CWGraph::CursorChange);
        f.SoftKey_Click(key);
        // Outside set mode a marker key only queries its marker.
        QCOMPARE(testsupport::exchanges(inst), QStringList{key == 0 ? "GET MARK1" : "GET DELTA1"});
        QCOMPARE(f.SoftTextBox[std::size_t(key)]->text(), text);
        if (key == 0) {
            QCOMPARE(f.MarkerLabel->text(), "Marker: " + text);
        } else {
            QCOMPARE(f.DeltaLabel->text(), "Delta: " + text);
            QCOMPARE(f.DeltaLabel->palette().color(QPalette::WindowText), QColor(0, 255, 0));
        }
        QCOMPARE(moved.XPosition(), x);
        QCOMPARE(moved.YPosition(), y);
        // Placing the cursor from code emits no drag signal.
        QCOMPARE(drags.count(), 0);
        QVERIFY(rec.boxes().isEmpty());
    }

    // A refused query and an answer without a comma must both leave cursor 1 and its label as they
    // were.
    void failedMarkerQueryChangesNothing_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("refused") << true;
        QTest::newRow("no comma") << false;
    }

    void failedMarkerQueryChangesNothing()
    {
        QFETCH(bool, refused);
        testsupport::MessageBoxRecorder rec;
        rec.setAllowUnscripted(true);
        FakeInstrument inst;
        if (refused)
            testsupport::refuseLine(inst, FakeInstrument::Mode::Get, "MARK1");
        else
            testsupport::answerQuery(inst, "MARK1", "500");
        testsupport::KvxLinkFixture link(true, inst);
        ControllerForm& f = openMenu(S::Marker);
        settings().MarkerActive = true;
        cursor(1).setVisible(true);
        cursor(1).setXPosition(7);
        cursor(1).setYPosition(-7);
        f.MarkerLabel->setText(QStringLiteral("Marker: 7 Hz; -7 dBm"));
        f.SoftKey_Click(0);
        QCOMPARE(cursor(1).XPosition(), 7.0);
        QCOMPARE(cursor(1).YPosition(), -7.0);
        QCOMPARE(f.MarkerLabel->text(), QStringLiteral("Marker: 7 Hz; -7 dBm"));
    }

    // A typed number becomes "Name ( n)" and selects entry n; 2.5 is taken as 2. Numbers with no
    // entry (7, 1e10, 300, -1) keep the typed text and select entry 0. An empty box reads as 0,
    // "Normal ( 0)".
    void valueLabels_data()
    {
        QTest::addColumn<int>("menu");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("listText");
        QTest::newRow("mark mode 2") << int(S::Marker) << 2 << "2" << "Freq Count ( 2)" << 2 << "Freq Count";
        QTest::newRow("mark mode 7") << int(S::Marker) << 2 << "7" << "7" << 0 << "Normal";
        QTest::newRow("mark mode empty") << int(S::Marker) << 2 << "" << "Normal ( 0)" << 0 << "Normal";
        QTest::newRow("mark mode 2.5") << int(S::Marker) << 2 << "2.5" << "Freq Count ( 2)" << 2 << "Freq Count";
        QTest::newRow("mark mode 1e10") << int(S::Marker) << 2 << "1e10" << "1e10" << 0 << "Normal";
        QTest::newRow("meas 8") << int(S::MEAS) << 0 << "8" << "Receiver ( 8)" << 8 << "Receiver";
        QTest::newRow("limits 2") << int(S::MEAS_LLINES) << 2 << "2" << "Passed ( 2)" << 2 << "Passed";
        QTest::newRow("limits 300") << int(S::MEAS_LLINES) << 2 << "300" << "300" << 0 << "Unknown";
        QTest::newRow("limits -1") << int(S::MEAS_LLINES) << 2 << "-1" << "-1" << 0 << "Unknown";
    }

    void valueLabels()
    {
        QFETCH(int, menu);
        QFETCH(int, key);
        QFETCH(QString, typed);
        QFETCH(QString, box);
        QFETCH(int, entry);
        QFETCH(QString, listText);
        testsupport::MessageBoxRecorder rec;
        FakeInstrument inst;
        testsupport::KvxLinkFixture link(true, inst);
        // The limit-line menu is reached from MEAS by its key 2, read with set mode still off.
        ControllerForm& f = openMenu(menu == S::MEAS_LLINES ? S::MEAS : qint16(menu));
        if (menu == S::MEAS_LLINES)
            Q7GetCommands::GetMeasValue(2);
        settings().MarkerActive = true;
        const QString modeBefore = settings().MeasModeText;
        f.SoftTextBox[std::size_t(key)]->setText(typed);
        // In set mode the value reads turn the typed text into a label and a list entry without
        // sending anything.
        f.setPanelSetMode(true);
        if (menu == S::Marker)
            Q7GetCommands::GetMarkerValue(key);
        else
            Q7GetCommands::GetMeasValue(key);
        f.setPanelSetMode(false);
        QCOMPARE(f.SoftTextBox[std::size_t(key)]->text(), box);
        QCOMPARE(f.ChoiceBox[std::size_t(key)]->currentIndex(), entry);
        QCOMPARE(f.ChoiceBox[std::size_t(key)]->currentText(), listText);
        // Labelling "meas 8" sends nothing, switches no mode and leaves MeasModeText as it was.
        QVERIFY(inst.lines().isEmpty());
        QCOMPARE(f.InstrumentMode, S::ANALYZER);
        QCOMPARE(settings().MeasModeText, modeBefore);
        QVERIFY(rec.boxes().isEmpty());
    }

    void labelOverAnEmptyList()
    {
        testsupport::MessageBoxRecorder rec;
        ControllerForm& f = openMenu(S::Marker);
        // A layout whose column has no list entries: the label is written,
        // the list shows no entry and stays empty.
        f.SetTextFieldsAndFrames(0);
        settings().MarkerActive = true;
        f.SoftTextBox[2]->setText(QStringLiteral("1"));
        // The list must not report a change when the label is written.
        QSignalSpy changes(f.ChoiceBox[2], &QComboBox::currentIndexChanged);
        f.setPanelSetMode(true);
        Q7GetCommands::GetMarkerValue(2);
        f.setPanelSetMode(false);
        QCOMPARE(f.SoftTextBox[2]->text(), QStringLiteral("Noise ( 1)"));
        QCOMPARE(f.ChoiceBox[2]->count(), 0);
        QCOMPARE(changes.count(), 0);
        QVERIFY(rec.boxes().isEmpty());
    }

    void labelQueries()
    {
        testsupport::MessageBoxRecorder rec;
        rec.setAllowUnscripted(true);
        FakeInstrument inst;
        // Scripted values for the three label queries: MEAS, MARKMODE and LIMPASS all answer 1.
        inst.setValue("MEAS", "1");
        inst.setValue("MARKMODE", "1");
        inst.setValue("LIMPASS", "1");
        testsupport::KvxLinkFixture link(true, inst);
        ControllerForm& f = openMenu(S::MEAS);
        // Outside set mode key 0 queries MEAS and shows "Analyzer ( 1)" with entry 1 selected, and
        // the menu state stays MEAS.
        f.SoftKey_Click(0);
        QCOMPARE(f.SoftTextBox[0]->text(), QStringLiteral("Analyzer ( 1)"));
        QCOMPARE(f.ChoiceBox[0]->currentIndex(), 1);
        QCOMPARE(f.State, S::MEAS);
        // Setting the list from code switched no mode.
        f.InstrumentMode = S::TDMAPOWERMODE;
        f.SoftKey_Click(0);
        QCOMPARE(f.InstrumentMode, S::TDMAPOWERMODE);
        f.InstrumentMode = S::ANALYZER;
        // The first click opens the limit-line menu, the second queries LIMPASS and shows "Failed
        // ( 1)".
        f.SoftKey_Click(2);
        f.SoftKey_Click(2);
        QCOMPARE(f.SoftTextBox[2]->text(), QStringLiteral("Failed ( 1)"));
        QCOMPARE(f.ChoiceBox[2]->currentText(), QStringLiteral("Failed"));

        // Reopens the shared form as the Marker menu, on the same instrument.
        openMenu(S::Marker);
        settings().MarkerActive = true;
        f.SoftKey_Click(2);
        QCOMPARE(f.SoftTextBox[2]->text(), QStringLiteral("Noise ( 1)"));
        QCOMPARE(f.ChoiceBox[2]->currentIndex(), 1);
        // A failed query shows no label of its "0".
        testsupport::refuseLine(inst, FakeInstrument::Mode::Get, "MARKMODE");
        // The refused read leaves entry 1 in place and does not label the box with entry 0's
        // "Normal".
        f.SoftKey_Click(2);
        QCOMPARE(f.ChoiceBox[2]->currentIndex(), 1);
        QVERIFY(!f.SoftTextBox[2]->text().contains(QStringLiteral("Normal")));
        // MEAS twice, LIMPASS once (the first key 2 click only opened the menu), and MARKMODE
        // twice, the refused one included.
        QCOMPARE(testsupport::queried(inst),
                 (QStringList{"MEAS", "MEAS", "LIMPASS", "MARKMODE", "MARKMODE"}));
        QVERIFY(!testsupport::exchanges(inst).join(QLatin1Char(' ')).contains(QStringLiteral("set ")));
    }

    // The transducer and limit-line keys show the names the instrument
    // answers, numbers included, as they come.
    void nameReadBacks_data()
    {
        // Answers are shown verbatim, "NONE" and "1.5e3" as well, not turned into numbers or list
        // entries.
        QTest::addColumn<int>("subMenuKey");
        QTest::addColumn<int>("key");
        QTest::addColumn<QByteArray>("keyword");
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("transducer 1") << 1 << 0 << QByteArray("TRD1") << QByteArray("RG58");
        QTest::newRow("transducer 2 none") << 1 << 1 << QByteArray("TRD2") << QByteArray("NONE");
        QTest::newRow("transducer with blank") << 1 << 0 << QByteArray("TRD1") << QByteArray("ANT 2");
        QTest::newRow("lower limit") << 2 << 0 << QByteArray("LIMLOW") << QByteArray("LOW1");
        QTest::newRow("upper limit none") << 2 << 1 << QByteArray("LIMUPP") << QByteArray("NONE");
        QTest::newRow("upper limit digits") << 2 << 1 << QByteArray("LIMUPP") << QByteArray("1.5e3");
    }

    void nameReadBacks()
    {
        QFETCH(int, subMenuKey);
        QFETCH(int, key);
        QFETCH(QByteArray, keyword);
        QFETCH(QByteArray, answer);
        testsupport::MessageBoxRecorder rec;
        FakeInstrument inst;
        inst.setValue(keyword, answer);
        testsupport::KvxLinkFixture link(true, inst);
        ControllerForm& f = openMenu(S::MEAS);
        // Opening the sub-menu first, so the second click reads the name.
        f.SoftKey_Click(subMenuKey);
        QCOMPARE(f.State, subMenuKey == 1 ? S::MEAS_TRD : S::MEAS_LLINES);
        f.SoftKey_Click(key);
        QCOMPARE(testsupport::exchanges(inst), QStringList{"GET " + QString::fromLatin1(keyword)});
        QCOMPARE(f.SoftTextBox[std::size_t(key)]->text(), QString::fromLatin1(answer));
        QVERIFY(rec.boxes().isEmpty());
    }

    void subMenus()
    {
        testsupport::MessageBoxRecorder rec;
        FakeInstrument inst;
        // Names answered with digits, to show they reach the boxes as text.
        inst.setValue("TRD1", "3");
        inst.setValue("TRD2", "5");
        inst.setValue("LIMLOW", "-10");
        inst.setValue("LIMUPP", "20");
        testsupport::KvxLinkFixture link(true, inst);
        ControllerForm& f = openMenu(S::MEAS);
        const QString crlf = QStringLiteral("\r\n");

        // Opening the transducer menu sends nothing and records MEAS as PreviousState.
        f.SoftKey_Click(1);
        QCOMPARE(f.State, S::MEAS_TRD);
        QCOMPARE(f.PreviousState, S::MEAS);
        QVERIFY(inst.lines().isEmpty());
        QCOMPARE(f.softKeyCaption(0), QStringLiteral("TRANSD"));
        QCOMPARE(f.softKeyCaption(1), "TRANSD" + crlf + "dB");
        QCOMPARE(f.softKeyCaption(2), "TRANSD1" + crlf + "Off");
        QCOMPARE(f.softKeyCaption(3), "TRANSD2" + crlf + "Off");
        QCOMPARE(f.softKeyCaption(4), QStringLiteral("EXIT"));
        QCOMPARE(f.SoftFrame[0]->title(), QStringLiteral("Transducer"));
        QCOMPARE(f.SoftFrame[1]->title(), QStringLiteral("Transducer Db"));
        QVERIFY(f.SoftFrame[2]->isHidden());
        QVERIFY(!f.SoftTextBox[0]->isHidden());
        QVERIFY(f.ChoiceBox[0]->isHidden());
        QVERIFY(f.SoftTextBox[2]->isHidden());
        QVERIFY(f.SoftFrame[3]->isHidden() && f.SoftTextBox[3]->isHidden());
        QVERIFY(f.SoftFrame[4]->isHidden() && f.SoftTextBox[4]->isHidden());
        QVERIFY(!f.SoftKey[3]->isHidden() && !f.SoftKey[4]->isHidden());
        // MEAS locks its box 1; the transducer's dB box takes a typed name.
        QVERIFY(!f.SoftTextBox[1]->isReadOnly());

        // Key 1 reads TRD2 into box 1 and key 0 reads TRD1 into box 0.
        f.SoftKey_Click(1);
        f.SoftKey_Click(0);
        QCOMPARE(f.SoftTextBox[1]->text(), QStringLiteral("5"));
        QCOMPARE(f.SoftTextBox[0]->text(), QStringLiteral("3"));
        // The Off keys send NONE for each transducer.
        f.SoftKey_Click(2);
        f.SoftKey_Click(3);
        // The set-mode value reads of keys 0 to 3 send nothing, so the transcript ends with the
        // two NONE lines.
        f.setPanelSetMode(true);
        for (int i = 0; i < 4; ++i)
            Q7GetCommands::GetMeasValue(i);
        f.setPanelSetMode(false);
        QCOMPARE(testsupport::exchanges(inst),
                 (QStringList{"GET TRD2", "GET TRD1", "set TRD1,NONE", "set TRD2,NONE"}));
        // Key 4 is EXIT in the transducer menu.
        f.SoftKey_Click(4);
        QCOMPARE(f.State, S::MEAS);
        // EXIT works in set mode too.
        f.SoftKey_Click(1);
        f.setPanelSetMode(true);
        // In set mode, reading key 4's value also exits.
        Q7GetCommands::GetMeasValue(4);
        f.setPanelSetMode(false);
        QCOMPARE(f.State, S::MEAS);

        inst.clearTranscript();
        // Opening the limit-line menu sends nothing and also records MEAS as PreviousState.
        f.SoftKey_Click(2);
        QCOMPARE(f.State, S::MEAS_LLINES);
        QCOMPARE(f.PreviousState, S::MEAS);
        QVERIFY(inst.lines().isEmpty());
        QCOMPARE(f.softKeyCaption(0), "LOWER" + crlf + "LIMIT");
        QCOMPARE(f.softKeyCaption(1), "UPPER" + crlf + "LIMIT");
        QCOMPARE(f.softKeyCaption(2), "LIMITS" + crlf + "PASSED");
        QCOMPARE(f.softKeyCaption(3), QStringLiteral("EXIT"));
        QStringList entries;
        for (int i = 0; i < f.ChoiceBox[2]->count(); ++i)
            entries << f.ChoiceBox[2]->itemText(i);
        // The limits-passed list runs Unknown, Failed, Passed, so index 1 reads "Failed".
        QCOMPARE(entries, (QStringList{"Unknown", "Failed", "Passed"}));
        QVERIFY(!f.ChoiceBox[2]->isHidden());
        QVERIFY(f.SoftTextBox[2]->isHidden());
        QVERIFY(f.ChoiceBox[0]->isHidden());
        QCOMPARE(f.SoftFrame[0]->title(), QStringLiteral("Lower Limit"));
        QCOMPARE(f.SoftFrame[1]->title(), QStringLiteral("Upper Limit"));
        QCOMPARE(f.SoftFrame[2]->title(), QStringLiteral("Limits Passed"));
        QVERIFY(f.SoftKey[4]->isHidden());
        QVERIFY(f.SoftFrame[4]->isHidden() && f.SoftTextBox[4]->isHidden());
        f.SoftKey_Click(0);
        f.SoftKey_Click(1);
        // Key 4 is hidden here; clicking it sends nothing, as the transcript shows only the two
        // limit reads.
        f.SoftKey_Click(4);
        QCOMPARE(testsupport::exchanges(inst), (QStringList{"GET LIMLOW", "GET LIMUPP"}));
        QCOMPARE(f.SoftTextBox[0]->text(), QStringLiteral("-10"));
        // Key 3 is EXIT in the limit-line menu.
        f.SoftKey_Click(3);
        QCOMPARE(f.State, S::MEAS);
        QVERIFY(rec.boxes().isEmpty());
    }
};

// Builds the test executable's main for this class; the moc include supplies the Q_OBJECT code.
QTEST_MAIN(TestMarkerMeasMenus)
#include "tst_markermeasmenus.moc"
