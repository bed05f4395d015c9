// The menu layouts of the soft-key panel: frames, boxes, lists with their
// entries, locks and key marks for every menu id, the hard keys' captions and
// pictures. A screenshot of each menu is saved for review.
#include "frontpanel/ButtonImage.h"
#include "frontpanel/ControllerForm.h"
#include "platform/backcolor.h"
#include "platform/lockablecombobox.h"
#include "tests/support/messageboxrecorder.h"
#include "tests/support/testenv.h"

#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

namespace {
using S = ControllerFormState;

// One column as "B:caption", "B*:caption" (locked), "L7:caption",
// "L7*:caption" or "-" (hidden).
QString column(ControllerForm& f, int i)
{
    // A hidden frame yields "-" before its box or list is looked at. Visibility is taken relative
    // to the form, so whether the form itself is shown does not change the result.
    const auto n = std::size_t(i);
    if (!f.SoftFrame[n]->isVisibleTo(&f))
        return QStringLiteral("-");
    // A column counts as a list only when its list shows and its text box does not. The entry
    // count and the "*" lock mark come from the list, and the caption comes from the frame title.
    // For example, AMPT's second column has seven entries and no lock, giving "L7:Range".
    platform::LockableComboBox* list = f.ChoiceBox[n];
    if (list->isVisibleTo(&f) && !f.SoftTextBox[n]->isVisibleTo(&f))
        return QStringLiteral("L%1%2:%3")
            .arg(list->count())
            .arg(list->Locked() ? QStringLiteral("*") : QString())
            .arg(f.SoftFrame[n]->title());
    // A read-only box gets the "*" mark, as in BW's two value columns "B*:Value".
    if (f.SoftTextBox[n]->isVisibleTo(&f) && !list->isVisibleTo(&f))
        return (f.SoftTextBox[n]->isReadOnly() ? QStringLiteral("B*:") : QStringLiteral("B:"))
               + f.SoftFrame[n]->title();
    // Both or neither of list and box showing gives "?", which no expected row contains, so such a
    // mix fails the comparison.
    return QStringLiteral("?");
}

// Builds the whole panel as the five columns in order, index 0 to 4, joined by " | ", so one
// string comparison checks every frame, box, list and lock at once.
QString layout(ControllerForm& f)
{
    QStringList cols;
    for (int i = 0; i < 5; ++i)
        cols << column(f, i);
    return cols.join(QStringLiteral(" | "));
}

// Keys as H (hidden), D (disabled), R (red), G (green), F (button face).
QString keys(ControllerForm& f)
{
    QString s;
    // One letter per soft key, in SoftKey order. The checks run in a fixed order: hidden wins over
    // disabled, and disabled wins over any colour. A shown, enabled key whose colour matches none
    // of the three gives "?".
    for (QPushButton* k : f.SoftKey) {
        if (!k->isVisibleTo(&f))
            s += QLatin1Char('H');
        else if (!k->isEnabled())
            s += QLatin1Char('D');
        else if (platform::backColor(k) == 255)
            s += QLatin1Char('R');
        else if (platform::backColor(k) == 49152)
            s += QLatin1Char('G');
        else if (platform::backColor(k) == platform::ButtonFace)
            s += QLatin1Char('F');
        else
            s += QLatin1Char('?');
    }
    return s;
}

// Two-line captions read with "/" in place of the line break, e.g. "CENTER/FREQ". Keys that are
// not shown give "-", and the five are joined by "; ".
QString captions(ControllerForm& f)
{
    QStringList c;
    for (int i = 0; i < 5; ++i)
        c << (f.SoftKey[std::size_t(i)]->isVisibleTo(&f)
                  ? f.softKeyCaption(i).replace(QStringLiteral("\r\n"), QStringLiteral("/"))
                  : QStringLiteral("-"));
    return c.join(QStringLiteral("; "));
}

void openMenu(ControllerForm& f, qint16 id)
{
    // The eight hard-key menus are opened through their click handlers, as a press would. Any
    // other id calls InitForm and then SetTextFieldsAndFrames directly.
    switch (id) {
    case S::Freq: f.FrequencyButton_Click(); break;
    case S::SPAN: f.SpanButton_Click(); break;
    case S::AMPT: f.AmplitudeButton_Click(); break;
    case S::BW: f.BWButton_Click(); break;
    case S::SWEEP: f.SweepButton_Click(); break;
    case S::TRACE: f.TraceButton_Click(); break;
    case S::Marker: f.MarkerButton_Click(); break;
    case S::MEAS: f.MeasButton_Click(); break;
    default:
        // The mode menus' keys come with the mode buttons.
        f.InitForm(id);
        f.SetTextFieldsAndFrames(id);
        break;
    }
}

// The order matches the picture bases and ids in hardKeyPictures, where index k pairs a key with
// its base.
QList<QToolButton*> hardKeys(ControllerForm& f)
{
    return {f.FrequencyButton, f.SpanButton,  f.AmplitudeButton, f.BWButton,
            f.SweepButton,     f.TraceButton, f.MarkerButton,    f.MeasButton};
}
}  // namespace

class TestMenuLayouts : public QObject {
    Q_OBJECT

    testsupport::TestEnvironment env;

private slots:
    // Runs before every test function and every data row, so no menu, lock or list entry carries
    // over between rows. Showing the form lets grab render the real layout.
    void init()
    {
        controllerForm().resetState();
        controllerForm().show();
    }

    // Mode-menu rows give an empty caption string, which makes eachMenuIsLaidOut skip the caption
    // check for them.
    void eachMenuIsLaidOut_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("columns");
        QTest::addColumn<QString>("keyMarks");
        QTest::addColumn<QString>("keyCaptions");
        QTest::newRow("Freq") << int(S::Freq) << "B:Frequency | B:Span | B:Start Freq | B:Stop Freq | B:Freq Offset"
                              << "RFFFF"
                              << "CENTER/FREQ; MANUAL/SPAN; START/FREQ; STOP/FREQ; FREQ/OFFSET";
        QTest::newRow("SPAN") << int(S::SPAN) << "B:Span | - | - | - | -"
                              << "RFFFH"
                              << "MANUAL/SPAN; FULL/SPAN; ZERO/SPAN; LAST/SPAN; -";
        QTest::newRow("AMPT") << int(S::AMPT) << "B:Ref Level | L7:Range | L8:Unit | B:Ref Level Offset | L2:RF Input"
                              << "RFFFF"
                              << "REF/LEVEL; RANGE; UNIT; REF/OFFSET; RF INPUT";
        QTest::newRow("BW") << int(S::BW) << "L10:Res Bandwidth | B*:Value | L13:Vid Bandwidth | B*:Value | -"
                            << "FGFGH"
                            << "MANUAL/RES BW; AUTO/RES  BW; MANUAL/VID BW; AUTO/VID BW; -";
        QTest::newRow("SWEEP") << int(S::SWEEP) << "B:Swp Time | L2*:Auto Swp | L2:Swp Mode | L5:Trigger | B:Lev/Del"
                               << "RFFFF"
                               << "MANUAL/SWPTIME; AUTO/SWPTIME; SWEEP/MODE; TRIGGER; TRIGGER/DELAY";
        QTest::newRow("TRACE") << int(S::TRACE) << "L5:Trace Mode | L5:Detector | - | - | -"
                               << "RFHHH"
                               << "TRACE/MODE; DETECTOR; -; -; -";
        QTest::newRow("Marker") << int(S::Marker) << "B:Marker | B:Delta | L3:Mark Mode | - | -"
                                << "RFFHH"
                                << "MARKER; DELTA; MARKER/MODE; -; -";
        QTest::newRow("MEAS") << int(S::MEAS) << "L9:Meas Mode | B*:Transducer | B*:Limit Lines | - | -"
                              << "RFFDH"
                              << "MEASURE; TRANS/DUCER; LIMIT/LINES; DISPLAY/LINE; -";
        QTest::newRow("TRACKINGGEN")
            << int(S::TRACKINGGEN)
            << "B*:Transm Calibr | B*:Refl Calibr | B*:TrVector Calibr | B*:TrReflVector Calibr | B*:TrackingGen Lvl"
            << "RFFFF" << QString();
        QTest::newRow("POWER") << int(S::POWER) << "B*:Pwr Level | B:Frequency | - | L3:Meas Time | B*:Refl Lvl"
                               << "RFDFF" << QString();
        QTest::newRow("CHNPOWER") << int(S::CHNPOWER)
                                  << "B*:Chn Power | L4:ChnPwr Std | L3:ChnPwr Unit | B*:ChnPwr BW | -"
                                  << "RFFFF" << QString();
        QTest::newRow("OCCBW") << int(S::OCCBW) << "B*:Occ BW | L4:Occ Bw Std | B:OccBw ChnBw | - | -"
                               << "RFFFF" << QString();
        QTest::newRow("TDMA") << int(S::TDMA) << "B*:TDMA Pwr | L2:TDMA Standard | B:Meas Time | - | -"
                              << "RFFFF" << QString();
        QTest::newRow("DISTFAULT") << int(S::DISTFAULT)
                                   << "B:Cable Model | B:Cable Length | L3:DTF Power | B:Unit Length | -"
                                   << "RFFFF" << QString();
    }

    void eachMenuIsLaidOut()
    {
        QFETCH(int, id);
        QFETCH(QString, columns);
        QFETCH(QString, keyMarks);
        QFETCH(QString, keyCaptions);
        testsupport::MessageBoxRecorder rec;
        // Not connected: the MARKER key says so after the layout.
        rec.setAllowUnscripted(true);
        ControllerForm& f = controllerForm();
        // The menu before leaves hidden columns and locks behind.
        openMenu(f, S::SPAN);
        openMenu(f, S::BW);
        openMenu(f, qint16(id));
        // Opening a menu must also set State to its id, even for the mode menus opened through
        // InitForm.
        QCOMPARE(f.State, qint16(id));
        QCOMPARE(layout(f), columns);
        QCOMPARE(keys(f), keyMarks);
        if (!keyCaptions.isEmpty())
            QCOMPARE(captions(f), keyCaptions);
        // Nothing was asked of an unconnected instrument.
        QCOMPARE(f.lastFilledMenu(), QString());
        // Screenshots go into a "screenshots" folder beside the test binary, named after the data
        // tag, e.g. "menu_Freq.png". mkpath also succeeds when the folder already exists, and a
        // failed save fails the row.
        QDir dir(QCoreApplication::applicationDirPath());
        dir.mkpath(QStringLiteral("screenshots"));
        QVERIFY(f.grab().save(dir.filePath(QStringLiteral("screenshots/menu_%1.png").arg(QTest::currentDataTag()))));
    }

    // Opening AMPT twice must still give 7, 8 and 2 entries, the same as once, so the second fill
    // must replace the lists rather than add to them.
    void sameMenuTwiceKeepsEntryCounts()
    {
        ControllerForm& f = controllerForm();
        f.AmplitudeButton_Click();
        f.AmplitudeButton_Click();
        QCOMPARE(layout(f), QStringLiteral("B:Ref Level | L7:Range | L8:Unit | B:Ref Level Offset | L2:RF Input"));
    }

    void entriesAsTheInstrumentWritesThem()
    {
        ControllerForm& f = controllerForm();
        f.AmplitudeButton_Click();
        QCOMPARE(f.ChoiceBox[2]->itemText(2), QStringLiteral("dB\u00B5V"));
        QCOMPARE(f.ChoiceBox[2]->itemText(4), QStringLiteral("dB\u00B5A/m"));
        f.BWButton_Click();
        QCOMPARE(f.ChoiceBox[2]->itemText(12), QStringLiteral("3 MHz"));
        QCOMPARE(f.ChoiceBox[0]->itemText(9), QStringLiteral("1 MHz"));
        f.MeasButton_Click();
        QCOMPARE(f.ChoiceBox[0]->itemText(8), QStringLiteral("Receiver"));
        f.SweepButton_Click();
        QCOMPARE(f.ChoiceBox[3]->itemText(4), QStringLiteral("Delay"));
        f.SetTextFieldsAndFrames(S::CHNPOWER);
        QCOMPARE(f.ChoiceBox[1]->itemText(2), QStringLiteral("cmdaOne"));
        // The third list on CHNPOWER keeps the same unit text at index 2 as AMPT's unit list.
        QCOMPARE(f.ChoiceBox[2]->itemText(2), QStringLiteral("dB\u00B5V"));
        f.SetTextFieldsAndFrames(S::OCCBW);
        QCOMPARE(f.ChoiceBox[1]->itemText(2), QStringLiteral("cmdaOne"));
        // Every list takes only its own entries.
        for (platform::LockableComboBox* list : f.ChoiceBox)
            QVERIFY(!list->isEditable());
    }

    // Ids 0, MEAS_TRD and MEAS_LLINES are not menus of their own. For them SetTextFieldsAndFrames
    // must only clear the lists and boxes and leave MEAS's frames and captions alone.
    void resetOnlyForOtherIds_data()
    {
        QTest::addColumn<int>("id");
        QTest::newRow("none") << 0;
        QTest::newRow("MEAS_TRD") << int(S::MEAS_TRD);
        QTest::newRow("MEAS_LLINES") << int(S::MEAS_LLINES);
    }

    void resetOnlyForOtherIds()
    {
        QFETCH(int, id);
        testsupport::MessageBoxRecorder rec;
        ControllerForm& f = controllerForm();
        f.MeasButton_Click();
        // A snapshot of the MEAS menu as opened: key captions, frame titles and which frames show,
        // for comparison after the reset.
        const QString captionsBefore = captions(f);
        QStringList frames;
        QList<bool> frameShown;
        for (QGroupBox* g : f.SoftFrame) {
            frames << g->title();
            frameShown << g->isVisibleTo(&f);
        }
        f.SetTextFieldsAndFrames(qint16(id));
        // After the call, every column must have a hidden, empty, unlocked list and a shown,
        // writable box, and every key must be enabled. The frame titles, frame visibility and
        // captions must stay as before.
        for (int i = 0; i < 5; ++i) {
            const auto n = std::size_t(i);
            QVERIFY(f.ChoiceBox[n]->isHidden());
            QCOMPARE(f.ChoiceBox[n]->count(), 0);
            QVERIFY(!f.ChoiceBox[n]->Locked());
            QVERIFY(!f.SoftTextBox[n]->isHidden());
            QVERIFY(!f.SoftTextBox[n]->isReadOnly());
            QVERIFY(f.SoftKey[n]->isEnabled());
            QCOMPARE(f.SoftFrame[n]->title(), frames[i]);
            QCOMPARE(f.SoftFrame[n]->isVisibleTo(&f), frameShown[i]);
        }
        QCOMPARE(captions(f), captionsBefore);
    }

    // A wheel step over an AMPT list that lacks focus must neither move the selection nor emit
    // activated. The list's StrongFocus policy takes focus by tab or click but not by wheel, which
    // is why the focus policy is checked too.
    void wheelOverAnUnfocusedListPicksNothing()
    {
        ControllerForm& f = controllerForm();
        f.AmplitudeButton_Click();
        platform::LockableComboBox* list = f.ChoiceBox[1];
        list->setCurrentIndex(0);
        f.SoftKey[0]->setFocus();
        QVERIFY(!list->hasFocus());
        QCOMPARE(list->focusPolicy(), Qt::StrongFocus);
        QSignalSpy picks(list, &QComboBox::activated);
        // An angle delta of (0, -120) is one wheel notch down. The event is sent straight to the
        // list, so focus is the only thing that can stop it.
        QWheelEvent wheel(QPointF(5, 5), list->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list, &wheel);
        QCOMPARE(list->currentIndex(), 0);
        QCOMPARE(picks.count(), 0);
    }

    void hardKeyPictures()
    {
        ControllerForm& f = controllerForm();
        const QStringList bases{"freq", "span", "ampl", "band", "sweep", "trace", "marker", "meas"};
        const QList<qint16> ids{S::Freq, S::SPAN, S::AMPT, S::BW, S::SWEEP, S::TRACE, S::Marker, S::MEAS};
        // For each of the eight menu ids, only the key at the same index shows its "_b" picture
        // and the other seven show "_y". For example, with SWEEP (index 4) active, the sweep key
        // shows "sweep_b".
        for (int active = 0; active < ids.size(); ++active) {
            f.SetButtonsStatus(ids[active]);
            for (int k = 0; k < bases.size(); ++k)
                QCOMPARE(buttonPicture(hardKeys(f)[k]), bases[k] + (k == active ? "_b" : "_y"));
        }
        // Ids outside the eight, including 0, leave all eight keys on their "_y" pictures.
        for (qint16 other : {S::POWER, S::TRACKINGGEN, qint16(0), S::MEAS_TRD}) {
            f.SetButtonsStatus(other);
            for (int k = 0; k < bases.size(); ++k)
                QCOMPARE(buttonPicture(hardKeys(f)[k]), bases[k] + "_y");
        }
        // The tracking generator's key is not one of the eight.
        QCOMPARE(buttonPicture(f.TrackButton), QStringLiteral("track_y"));
    }
};

// QTEST_MAIN creates the application and runs every private slot. The class is declared in this
// .cpp, so the generated .moc must be included here.
QTEST_MAIN(TestMenuLayouts)
#include "tst_menulayouts.moc"
