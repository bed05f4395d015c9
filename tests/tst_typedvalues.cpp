// Values typed into the soft boxes as a user types them, against the fake
// instrument: a number written with its unit, as the boxes show values,
// goes out as that number, and a box's own text entered unchanged sends the
// value it shows; a text with no leading number sends nothing, leaves the
// keys' colours alone and shows the box's text from before the edit again.
#include "frontpanel/ControllerForm.h"
#include "link/KVX3Variables.h"
#include "platform/backcolor.h"
#include "tests/support/fakeinstrument.h"
#include "tests/support/kvxlinkfixture.h"
#include "tests/support/menudriver.h"
#include "tests/support/messageboxrecorder.h"
#include "tests/support/modefields.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

using testsupport::FakeInstrument;
using testsupport::MenuDriver;
using S = ControllerFormState;

namespace {

// Instrument and record agree on what the fills show.
void presets(FakeInstrument& inst)
{
    testsupport::answerModeQueries(inst);
    for (const auto& [k, v] : {std::pair{"FREQ", "1.5e9"},
                               {"SPAN", "1e9"},
                               {"REFLVLOFFS", "0"},
                               {"RFINPUT", "0"},
                               {"SWPCONT", "1"},
                               {"TRIGSRC", "0"},
                               {"MARKMODE", "0"},
                               {"MARK1ON", "1"},
                               {"DELTA1ON", "0"},
                               {"MARK1", "1500000000,-20.5"},
                               {"TGLVL", "-10"}})
        inst.setValue(k, v);
    InstrumentSettings& s = KVX3Variables::Settings;
    s.CenterFrequency = 1.5e9;
    s.Span = 1e9;
    s.ReferenceLevel = -30;
    s.SweepTime = 0.1;
    s.TDMAMeasTime = 2;
    s.CableLength = 12;
    s.DTFMode = 0;
    // The marker menu's box shows what the marker label shows.
    controllerForm().MarkerLabel->setText(QStringLiteral("Marker: 1.5 GHz -20.5 dBm"));
}

// The menu as the user opens it: a hard key, or a mode key with its fill.
// The tracking generator, power sensor and occupied bandwidth keys wait for
// the instrument after their switch or fill nothing: their menus are laid out
// as their keys lay them out.
void openMenu(MenuDriver& drive, qint16 menu)
{
    ControllerForm& f = controllerForm();
    switch (menu) {
    case S::TDMA: testsupport::modeKey(f, S::TDMAPOWERMODE)->click(); break;
    case S::DISTFAULT: testsupport::modeKey(f, S::DISTTOFAULTMEASURE)->click(); break;
    case S::TRACKINGGEN:
    case S::POWER:
    case S::OCCBW: testsupport::openModeMenu(menu); break;
    default: drive.open(menu); break;
    }
}

// The panel on a link to the fake instrument, with the menu opened.
struct Rig {
    Rig(const QString& locale, qint16 menu)
    {
        QLocale::setDefault(locale == QLatin1String("C") ? QLocale::c() : QLocale(locale));
        link = std::make_unique<testsupport::KvxLinkFixture>(true, inst);
        presets(inst);
        drive = std::make_unique<MenuDriver>();
        openMenu(*drive, menu);
    }

    testsupport::MessageBoxRecorder rec;
    FakeInstrument inst;
    std::unique_ptr<testsupport::KvxLinkFixture> link;
    std::unique_ptr<MenuDriver> drive;
};

QList<qint32> keyColours(ControllerForm& f)
{
    QList<qint32> colours;
    for (QPushButton* key : f.SoftKey)
        colours << platform::backColor(key);
    return colours;
}

}  // namespace

class TestTypedValues : public QObject {
    Q_OBJECT

private slots:
    void init() { controllerForm().resetState(); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // Text typed over a filled box, then Enter. A number, blanks or none, a
    // prefix letter before a unit or the end, a unit; grouping marks only
    // between groups of three digits. Anything else sends nothing and the
    // debug line says the text was not understood.
    void typedText_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("menu");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("trigger");  // SWEEP: the trigger entry picked first, or -1
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("wire");  // empty: nothing goes out
        QTest::addColumn<bool>("note");     // the debug line says the text was not understood
        auto entry = [](const char* name, const char* locale, qint16 menu, int column, int trigger, const char* typed,
                        const char* wire, bool note) {
            QTest::newRow(name) << QString::fromLatin1(locale) << int(menu) << column << trigger
                                << QString::fromUtf8(typed) << QString::fromLatin1(wire) << note;
        };
        auto row = [&entry](const char* name, const char* locale, qint16 menu, int column, const char* typed,
                            const char* wire) { entry(name, locale, menu, column, -1, typed, wire, !*wire); };
        row("ref level -20 dBm", "C", S::AMPT, 0, "-20 dBm", "set|REFLVL,-20");
        row("ref level -10dBm", "C", S::AMPT, 0, "-10dBm", "set|REFLVL,-10");
        row("ref offset 3 dB", "C", S::AMPT, 3, "3 dB", "set|REFLVLOFFS,3");
        row("ref offset -2.5dB", "C", S::AMPT, 3, "-2.5dB", "set|REFLVLOFFS,-2.5");
        row("centre 10 MHz", "C", S::Freq, 0, "10 MHz", "set|FREQ,10000000|GET|SPAN");
        row("centre 10MHz", "C", S::Freq, 0, "10MHz", "set|FREQ,10000000|GET|SPAN");
        row("centre 1,5 GHz", "de_DE", S::Freq, 0, "1,5 GHz", "set|FREQ,1500000000|GET|SPAN");
        row("centre 2,5 MHz", "de_DE", S::Freq, 0, "2,5 MHz", "set|FREQ,2500000|GET|SPAN");
        row("centre 2.5 MHz in de_DE", "de_DE", S::Freq, 0, "2.5 MHz", "");
        row("centre 1.500,5 kHz", "de_DE", S::Freq, 0, "1.500,5 kHz", "set|FREQ,1500500|GET|SPAN");
        row("centre 1,000.5 kHz", "C", S::Freq, 0, "1,000.5 kHz", "set|FREQ,1000500|GET|SPAN");
        row("centre 100 Hz", "C", S::Freq, 0, "100 Hz", "set|FREQ,100|GET|SPAN");
        row("centre two blanks", "C", S::Freq, 0, "1.5  GHz", "set|FREQ,1500000000|GET|SPAN");
        row("span prefix attached", "C", S::Freq, 1, "1.5G", "set|SPAN,1500000000");
        row("span 1,5 MHz in C", "C", S::SPAN, 0, "1,5 MHz", "");
        row("span 1,50 MHz in C", "C", S::SPAN, 0, "1,50 MHz", "");
        row("offset 100 kHz", "C", S::Freq, 4, "100 kHz", "set|FREQOFFS,100000|GET|FREQ");
        row("sweep time 20 ms", "C", S::SWEEP, 0, "20 ms", "set|SWPTIME,.02");
        row("sweep time 10s", "C", S::SWEEP, 0, "10s", "set|SWPTIME,10");
        row("sweep time 5m", "C", S::SWEEP, 0, "5m", "set|SWPTIME,.005");
        row("sweep time micro u", "C", S::SWEEP, 0, "500 us", "set|SWPTIME,.0005");
        row("sweep time 1 min", "C", S::SWEEP, 0, "1 min", "");
        entry("trigger delay 5s", "C", S::SWEEP, 4, 0, "5s", "set|TRIGDEL,5", false);
        entry("trigger level 50%", "C", S::SWEEP, 4, 1, "50%", "set|TRIGLVL,50", false);
        row("marker 1.2 GHz", "C", S::Marker, 0, "1.2 GHz", "set|MARK1,1200000000|GET|MARK1");
        row("marker 12.5m", "C", S::Marker, 0, "12.5m", "set|MARK1,.0125|GET|MARK1");
        row("tdma time 3 s", "C", S::TDMA, 2, "3 s", "set|MEASTIME,3");
        row("tdma time 2s", "C", S::TDMA, 2, "2s", "set|MEASTIME,2");
        row("tdma time 1 min", "C", S::TDMA, 2, "1 min", "");
        row("power frequency 100 Hz", "C", S::POWER, 1, "100 Hz", "set|FREQ, 100");
        row("power frequency 100Hz", "C", S::POWER, 1, "100Hz", "set|FREQ, 100");
        row("occbw 3.84 MHz", "C", S::OCCBW, 2, "3.84 MHz", "set|OBWCHBW,3840000");
        row("occbw 3.84M", "C", S::OCCBW, 2, "3.84M", "set|OBWCHBW,3840000");
        row("cable length 12.5 m", "C", S::DISTFAULT, 1, "12.5 m", "set|CABLELEN,12.5");
        row("cable length 12.5m", "C", S::DISTFAULT, 1, "12.5m", "set|CABLELEN,12.5");
        row("cable length 20m", "C", S::DISTFAULT, 1, "20m", "set|CABLELEN,20");
        row("cable length 500 mm", "C", S::DISTFAULT, 1, "500 mm", "set|CABLELEN,.5");
        row("cable length 1.5 km", "C", S::DISTFAULT, 1, "1.5 km", "set|CABLELEN,1500");
        row("cable length 12,5 m", "de_DE", S::DISTFAULT, 1, "12,5 m", "set|CABLELEN,12.5");
        row("ref offset abc", "C", S::AMPT, 3, "abc", "");
        row("ref level unit alone", "C", S::AMPT, 0, "dBm", "");
        row("ref level unknown unit", "C", S::AMPT, 0, "-10 dBx", "");
        row("offset abc", "C", S::Freq, 4, "abc", "");
        row("stop abc", "C", S::Freq, 3, "abc", "");
        row("sweep time abc", "C", S::SWEEP, 0, "abc", "");
        row("marker abc", "C", S::Marker, 0, "abc", "");
        row("tdma time abc", "C", S::TDMA, 2, "abc", "");
        // Understood, but beyond what the instrument's field holds.
        entry("tdma time beyond 32 bits", "C", S::TDMA, 2, -1, "3 Gs", "", false);
        row("cable length abc", "C", S::DISTFAULT, 1, "abc", "");
    }

    void typedText()
    {
        QFETCH(QString, locale);
        QFETCH(int, menu);
        QFETCH(int, column);
        QFETCH(int, trigger);
        QFETCH(QString, typed);
        QFETCH(QString, wire);
        QFETCH(bool, note);
        Rig rig(locale, qint16(menu));
        ControllerForm& f = controllerForm();
        QCOMPARE(f.State, qint16(menu));
        if (trigger >= 0)
            rig.drive->pick(3, trigger);
        QLineEdit* box = f.SoftTextBox[std::size_t(column)];
        const QString shownBefore = box->text();
        const QList<qint32> coloursBefore = keyColours(f);
        rig.inst.clearTranscript();
        f.DebugTextBox->clear();

        rig.drive->type(column, typed);

        QCOMPARE(testsupport::wireText(rig.inst), wire);
        if (wire.isEmpty()) {
            QVERIFY2(!shownBefore.isEmpty(), "the fill left the box empty: nothing to restore");
            QCOMPARE(box->text(), shownBefore);
            QCOMPARE(keyColours(f), coloursBefore);
        } else {
            QCOMPARE(box->text(), typed);
            QCOMPARE(platform::backColor(f.SoftKey[std::size_t(column)]), 255);
        }
        const QString notUnderstood = QStringLiteral("Not understood as a value: \"") + typed + QLatin1Char('"');
        if (note)
            QTRY_COMPARE(f.DebugTextBox->toPlainText(), notUnderstood);
        else
            QTRY_VERIFY(!f.DebugTextBox->toPlainText().startsWith(QStringLiteral("Not understood")));
        QVERIFY(rig.rec.boxes().isEmpty());
        QVERIFY(!f.panelInSetMode());
        QCOMPARE(f.cursor().shape(), Qt::ArrowCursor);
    }

    // The note is one short line, whatever was pasted.
    void longTextNotUnderstood()
    {
        Rig rig(QStringLiteral("C"), S::AMPT);
        ControllerForm& f = controllerForm();
        rig.inst.clearTranscript();
        rig.drive->type(3, QStringLiteral("12 volts ") + QString(60, QLatin1Char('x')));
        QCOMPARE(testsupport::wireText(rig.inst), QString());
        QTRY_COMPARE(f.DebugTextBox->toPlainText(),
                     QStringLiteral("Not understood as a value: \"12 volts ") + QString(23, QLatin1Char('x'))
                         + QChar(0x2026) + QLatin1Char('"'));
        QVERIFY(rig.rec.boxes().isEmpty());
    }

    // In distance-to-fault mode the marker position is a length; the readout
    // writes 1000 m and more in km.
    void distanceMarkerPosition_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("wire");
        QTest::newRow("km") << "1.5 km" << "set|MARK1,1500|GET|MARK1";
        QTest::newRow("m") << "12 m" << "set|MARK1,12|GET|MARK1";
        QTest::newRow("m attached") << "12.5m" << "set|MARK1,12.5|GET|MARK1";
        QTest::newRow("no unit") << "30" << "set|MARK1,30|GET|MARK1";
        QTest::newRow("mm") << "500 mm" << "set|MARK1,.5|GET|MARK1";
        QTest::newRow("cm") << "125 cm" << "set|MARK1,1.25|GET|MARK1";
        QTest::newRow("minutes") << "1 min" << "";
        QTest::newRow("abc") << "abc" << "";
    }

    void distanceMarkerPosition()
    {
        QFETCH(QString, typed);
        QFETCH(QString, wire);
        Rig rig(QStringLiteral("C"), S::DISTFAULT);
        ControllerForm& f = controllerForm();
        QCOMPARE(f.InstrumentMode, qint16(S::DISTTOFAULTMEASURE));
        rig.drive->open(S::Marker);
        QCOMPARE(f.State, qint16(S::Marker));
        rig.inst.clearTranscript();

        rig.drive->type(0, typed);

        QCOMPARE(testsupport::wireText(rig.inst), wire);
        QVERIFY(rig.rec.boxes().isEmpty());
    }

    // What a soft key or the menu's fill writes into a box, entered unchanged
    // (a cursor key first, so that the first key does not empty the box),
    // sends the value shown.
    void shownTextEnteredUnchanged_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("menu");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("softKey");  // false: the menu's fill wrote the box
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("wire");
        auto row = [](const char* name, const char* locale, qint16 menu, int column, bool key, const char* shown,
                      const char* wire) {
            QTest::newRow(name) << QString::fromLatin1(locale) << int(menu) << column << key << QString::fromUtf8(shown)
                                << QString::fromLatin1(wire);
        };
        row("ref level key", "C", S::AMPT, 0, true, "-50 dBm", "set|REFLVL,-50");
        row("ref level fill", "C", S::AMPT, 0, false, "-30 dBm", "set|REFLVL,-30");
        row("ref offset key", "C", S::AMPT, 3, true, "0 dB", "set|REFLVLOFFS,0");
        row("centre key", "C", S::Freq, 0, true, "1.5 GHz", "set|FREQ,1500000000|GET|SPAN");
        row("span key de_DE", "de_DE", S::Freq, 1, true, "1 GHz", "set|SPAN,1000000000");
        row("stop fill de_DE", "de_DE", S::Freq, 3, false, "2 GHz", "set|SPAN, 1000000000|set|FREQ, 1500000000");
        row("sweep time fill", "C", S::SWEEP, 0, false, "100 ms", "set|SWPTIME,.1");
        row("marker key", "C", S::Marker, 0, true, "1.5 GHz; -20.5 dBm", "set|MARK1,1500000000|GET|MARK1");
        row("tdma time fill", "C", S::TDMA, 2, false, "2 s", "set|MEASTIME,2");
        row("occbw key", "C", S::OCCBW, 2, true, "5 MHz", "set|OBWCHBW,5000000");
        row("cable length fill", "C", S::DISTFAULT, 1, false, "12 m", "set|CABLELEN,12");
        row("cable length key", "C", S::DISTFAULT, 1, true, "12", "set|CABLELEN,12");
        // Read-only: Enter sends the level that the box shows.
        row("tracking level key", "C", S::TRACKINGGEN, 4, true, "-10", "set|TGLVL,-10");
    }

    void shownTextEnteredUnchanged()
    {
        QFETCH(QString, locale);
        QFETCH(int, menu);
        QFETCH(int, column);
        QFETCH(bool, softKey);
        QFETCH(QString, shown);
        QFETCH(QString, wire);
        Rig rig(locale, qint16(menu));
        if (softKey)
            rig.drive->softKey(column);
        QLineEdit* box = controllerForm().SoftTextBox[std::size_t(column)];
        QCOMPARE(box->text(), shown);
        rig.inst.clearTranscript();

        QTest::keyClick(box, Qt::Key_Left);
        QTest::keyClick(box, Qt::Key_Return);

        QCOMPARE(testsupport::wireText(rig.inst), wire);
        QVERIFY(rig.rec.boxes().isEmpty());
    }

    // Enter on a box the user emptied, or left with blanks only, sends
    // nothing and says nothing: the box shows its text from before the edit
    // again, and the next text typed replaces it.
    void enterOnAnEmptiedBox_data()
    {
        QTest::addColumn<int>("menu");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("nextWire");
        auto row = [](const char* name, qint16 menu, int column, const char* how, const char* next,
                      const char* nextWire) {
            QTest::newRow(name) << int(menu) << column << QString::fromLatin1(how) << QString::fromLatin1(next)
                                << QString::fromLatin1(nextWire);
        };
        row("centre, select all and erase", S::Freq, 0, "erase", "10 MHz", "set|FREQ,10000000|GET|SPAN");
        row("ref offset, click and Enter", S::AMPT, 3, "click", "2 dB", "set|REFLVLOFFS,2");
        row("sweep time, blanks", S::SWEEP, 0, "blanks", "20 ms", "set|SWPTIME,.02");
        row("cable length, backspaces", S::DISTFAULT, 1, "backspaces", "15 m", "set|CABLELEN,15");
        row("span, click and Enter", S::SPAN, 0, "click", "1 MHz", "set|SPAN,1000000");
    }

    void enterOnAnEmptiedBox()
    {
        QFETCH(int, menu);
        QFETCH(int, column);
        QFETCH(QString, how);
        QFETCH(QString, next);
        QFETCH(QString, nextWire);
        Rig rig(QStringLiteral("C"), qint16(menu));
        ControllerForm& f = controllerForm();
        QLineEdit* box = f.SoftTextBox[std::size_t(column)];
        const QString shownBefore = box->text();
        QVERIFY(!shownBefore.isEmpty());
        rig.inst.clearTranscript();
        f.DebugTextBox->clear();

        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        if (how == QLatin1String("erase")) {
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(box, Qt::Key_Backspace);
        } else if (how == QLatin1String("blanks")) {
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, QStringLiteral("   "));
        } else if (how == QLatin1String("backspaces")) {
            QTest::keyClick(box, Qt::Key_End);
            for (qsizetype i = 0; i < shownBefore.size(); ++i)
                QTest::keyClick(box, Qt::Key_Backspace);
        }
        if (how != QLatin1String("click"))
            QCOMPARE(box->text().trimmed(), QString());
        QTest::keyClick(box, Qt::Key_Return);

        QCOMPARE(testsupport::wireText(rig.inst), QString());
        QCOMPARE(box->text(), shownBefore);
        QVERIFY(!f.DebugTextBox->toPlainText().startsWith(QStringLiteral("Not understood")));
        QVERIFY(rig.rec.boxes().isEmpty());
        QVERIFY(!f.panelInSetMode());

        rig.drive->type(column, next);
        QCOMPARE(testsupport::wireText(rig.inst), nextWire);
        QCOMPARE(box->text(), next);
        QVERIFY(rig.rec.boxes().isEmpty());
    }

    // A box that a menu's layout emptied gives back its empty text, not what
    // it showed in an earlier menu.
    void refusedTextInABoxTheLayoutEmptied()
    {
        Rig rig(QStringLiteral("C"), S::Freq);
        ControllerForm& f = controllerForm();
        QLineEdit* box = f.SoftTextBox[4];
        QCOMPARE(box->text(), QStringLiteral("0 Hz"));
        rig.drive->type(4, QStringLiteral("abc"));
        QCOMPARE(box->text(), QStringLiteral("0 Hz"));
        rig.drive->open(S::SWEEP);
        rig.drive->pick(3, 1);
        QCOMPARE(box->text(), QString());
        rig.inst.clearTranscript();

        rig.drive->type(4, QStringLiteral("abc"));

        QCOMPARE(testsupport::wireText(rig.inst), QString());
        QCOMPARE(box->text(), QString());
        QVERIFY(rig.rec.boxes().isEmpty());
    }

    // The text restored is the one the box showed when the edit began, also
    // after an earlier Enter in the same box.
    void restoredTextIsTheLastEntered()
    {
        Rig rig(QStringLiteral("C"), S::AMPT);
        rig.inst.clearTranscript();
        rig.drive->type(3, QStringLiteral("2 dB"));
        rig.drive->type(3, QStringLiteral("x"));
        QCOMPARE(testsupport::wireText(rig.inst), QStringLiteral("set|REFLVLOFFS,2"));
        QLineEdit* box = controllerForm().SoftTextBox[3];
        QCOMPARE(box->text(), QStringLiteral("2 dB"));
        // Edited with the cursor keys first, the box comes back whole.
        QTest::keyClick(box, Qt::Key_Left);
        QTest::keyClicks(box, QStringLiteral("zz"));
        box->setCursorPosition(0);
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(testsupport::wireText(rig.inst), QStringLiteral("set|REFLVLOFFS,2"));
        QCOMPARE(box->text(), QStringLiteral("2 dB"));
        QVERIFY(rig.rec.boxes().isEmpty());
    }
};

QTEST_MAIN(TestTypedValues)
#include "tst_typedvalues.moc"
