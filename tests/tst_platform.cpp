// Message boxes, waits, timers, settings store and serial-port map.
#include "platform/messagebox.h"
#include "platform/serialportmap.h"
#include "platform/settingsstore.h"
#include "platform/timerlib.h"
#include "platform/waits.h"
#include "platform/windowpaintpacer.h"
#include "tests/support/messageboxrecorder.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace platform;

class TstPlatform : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void recorderScriptsAnswersAndKeepsTextsVerbatim()
    {
        // The recorder hands out the scripted answers in order, one per box, and records each
        // box's text, title and icon.
        testsupport::MessageBoxRecorder rec;
        rec.answer(MsgAnswer::Cancel);
        rec.answer(MsgAnswer::OK);
        const QString text = QStringLiteral("<b>not bold</b>\r\nsecond line");
        QCOMPARE(showMessageBox(text, MsgIcon::Question, MsgButtons::OKCancel), MsgAnswer::Cancel);
        // The fourth argument is the title; without it the box is titled Panelcast, as the first
        // record shows.
        QCOMPARE(showMessageBox(QStringLiteral("x"), MsgIcon::Exclamation, MsgButtons::OK,
                                QStringLiteral("No COM ports found!")),
                 MsgAnswer::OK);
        QCOMPARE(rec.boxes().size(), 2);
        QCOMPARE(rec.boxes()[0].text, text);
        QCOMPARE(rec.boxes()[0].title, QStringLiteral("Panelcast"));
        QCOMPARE(rec.boxes()[0].icon, MsgIcon::Question);
        QCOMPARE(rec.boxes()[1].title, QStringLiteral("No COM ports found!"));
    }

    void defaultAnswerFollowsDefaultButton_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("def");
        QTest::addColumn<int>("answer");
        // def counts buttons from 1 in the order the set names them: YesNo with 2 gives No, and
        // YesNoCancel with 3 gives Cancel.
        QTest::newRow("ok") << int(MsgButtons::OK) << 1 << int(MsgAnswer::OK);
        QTest::newRow("yesno-2") << int(MsgButtons::YesNo) << 2 << int(MsgAnswer::No);
        QTest::newRow("okcancel-1") << int(MsgButtons::OKCancel) << 1 << int(MsgAnswer::OK);
        QTest::newRow("ync-3") << int(MsgButtons::YesNoCancel) << 3 << int(MsgAnswer::Cancel);
        // A number past the last button falls back to the first one, Retry.
        QTest::newRow("out-of-range") << int(MsgButtons::RetryCancel) << 9 << int(MsgAnswer::Retry);
    }
    void defaultAnswerFollowsDefaultButton()
    {
        QFETCH(int, buttons);
        QFETCH(int, def);
        QFETCH(int, answer);
        QCOMPARE(int(defaultAnswer(MsgButtons(buttons), def)), answer);
    }

    // The real box, driven from a timer: markup and CR LF stay plain text,
    // icons, buttons and the default button map as the callers expect.
    void realBoxShowsPlainText_data()
    {
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("defaultButton");
        QTest::addColumn<int>("qtIcon");
        QTest::addColumn<int>("qtDefault");
        QTest::addColumn<int>("press");  // the answer whose button is clicked
        // defaultButton counts from 1 and must become the matching Qt default: the second button
        // of RetryCancel is Cancel. press differs from the default in most rows, so the answer
        // must come from the clicked button.
        QTest::newRow("none") << int(MsgIcon::None) << int(MsgButtons::OK) << 1 << int(QMessageBox::NoIcon)
                              << int(QMessageBox::Ok) << int(MsgAnswer::OK);
        QTest::newRow("information") << int(MsgIcon::Information) << int(MsgButtons::OKCancel) << 1
                                     << int(QMessageBox::Information) << int(QMessageBox::Ok) << int(MsgAnswer::Cancel);
        QTest::newRow("exclamation") << int(MsgIcon::Exclamation) << int(MsgButtons::RetryCancel) << 2
                                     << int(QMessageBox::Warning) << int(QMessageBox::Cancel) << int(MsgAnswer::Retry);
        QTest::newRow("critical") << int(MsgIcon::Critical) << int(MsgButtons::AbortRetryIgnore) << 3
                                  << int(QMessageBox::Critical) << int(QMessageBox::Ignore) << int(MsgAnswer::Abort);
        QTest::newRow("question") << int(MsgIcon::Question) << int(MsgButtons::YesNoCancel) << 2
                                  << int(QMessageBox::Question) << int(QMessageBox::No) << int(MsgAnswer::No);
    }
    void realBoxShowsPlainText()
    {
        QFETCH(int, icon);
        QFETCH(int, buttons);
        QFETCH(int, defaultButton);
        QFETCH(int, qtIcon);
        QFETCH(int, qtDefault);
        QFETCH(int, press);
        const QString text = QStringLiteral("<b>COM1</b> &amp; <i>x</i>\r\nsecond line");
        const QMap<int, QMessageBox::StandardButton> qtButton{
            {int(MsgAnswer::OK), QMessageBox::Ok},         {int(MsgAnswer::Cancel), QMessageBox::Cancel},
            {int(MsgAnswer::Abort), QMessageBox::Abort},   {int(MsgAnswer::Retry), QMessageBox::Retry},
            {int(MsgAnswer::Ignore), QMessageBox::Ignore}, {int(MsgAnswer::Yes), QMessageBox::Yes},
            {int(MsgAnswer::No), QMessageBox::No}};
        QString seenText, seenTitle;
        int seenFormat = -1, seenIcon = -1, seenDefault = -1;
        // showMessageBox blocks in the box's modal loop, so the box is read and answered from a
        // timer that fires inside that loop.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Stopped first so that no later tick acts on the box again while it closes.
            poll.stop();
            seenText = box->text();
            seenTitle = box->windowTitle();
            seenFormat = int(box->textFormat());
            seenIcon = int(box->icon());
            // -1 marks a box without a default button, which no row expects.
            seenDefault = box->defaultButton() ? int(box->standardButton(box->defaultButton())) : -1;
            box->button(qtButton.value(press))->click();
        });
        poll.start(10);
        const MsgAnswer answer =
            showMessageBox(text, MsgIcon(icon), MsgButtons(buttons), QStringLiteral("Title"), defaultButton);
        QCOMPARE(int(answer), press);
        QCOMPARE(seenText, text);
        QCOMPARE(seenTitle, QStringLiteral("Title"));
        // Markup and entities such as &amp; must be shown as typed, not rendered.
        QCOMPARE(seenFormat, int(Qt::PlainText));
        QCOMPARE(seenIcon, qtIcon);
        QCOMPARE(seenDefault, qtDefault);
    }

    void pumpEventsForWakesOnAnEvent()
    {
        bool fired = false;
        QTimer::singleShot(20, [&] { fired = true; });
        QElapsedTimer t;
        t.start();
        // pumpEventsFor must return once an event has been handled rather than sit the full 5000
        // ms. The loop only guards against a return before the timer fires; the 2500 ms bound
        // catches a full-length wait.
        while (!fired && t.elapsed() < 5000)
            pumpEventsFor(5000);
        QVERIFY(fired);
        QVERIFY2(t.elapsed() < 2500, qPrintable(QString::number(t.elapsed())));
    }

    void pumpingWaitWakesOnEventAndWaitMsRunsFullLength()
    {
        bool fired = false;
        QTimer::singleShot(20, [&] { fired = true; });
        QElapsedTimer t;
        t.start();
        QVERIFY(waitUntil([&] { return fired; }, 2000));
        QVERIFY(t.elapsed() < 1000);

        // A condition that never holds gives false once the 50 ms run out.
        QVERIFY(!waitUntil([] { return false; }, 50));

        t.restart();
        int ticks = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
        tick.start(5);
        // waitMs keeps handling events, so the 5 ms timer ticks, and it still lasts the full 100
        // ms.
        waitMs(100);
        QVERIFY(t.elapsed() >= 100);
        QVERIFY(ticks > 2);  // events ran during the wait
    }

    void sleepMsHandlesNoEvents()
    {
        bool fired = false;
        // A zero-delay timer is due at once, but sleepMs handles no events, so the timer only runs
        // once pumpEvents is called.
        QTimer::singleShot(0, [&] { fired = true; });
        sleepMs(30);
        QVERIFY(!fired);
        pumpEvents();
        QVERIFY(fired);
    }

    void stopWatchCountsFromReset()
    {
        StopWatch sw;
        // The time before Reset must not count.
        sleepMs(20);
        sw.Reset();
        QVERIFY(sw.Elapsed() < 15);
        sleepMs(100);
        const qint32 e = sw.Elapsed();
        QVERIFY2(e >= 100 && e < 300, qPrintable(QString::number(e)));
        sw.Reset();
        QVERIFY(sw.Elapsed() < 50);
    }

    void timerTicksWhilePumpingAndStopsWhenDisabled()
    {
        // The handler receives the interval in milliseconds and is called only while events are
        // handled, here inside waitMs.
        TimerObject timer;
        int ticks = 0;
        qint32 seenArg = -1;
        timer.setInterval(50);
        timer.setHandler([&](qint32 ms) {
            ++ticks;
            seenArg = ms;
        });
        timer.setEnabled(true);
        waitMs(230);
        // 230 ms at a 50 ms interval could give four ticks; only two are required, so a slow run
        // still passes.
        QVERIFY2(ticks >= 2, qPrintable(QString::number(ticks)));
        QCOMPARE(seenArg, 50);
        timer.setEnabled(false);
        const int before = ticks;
        waitMs(150);
        QCOMPARE(ticks, before);
    }

    void timerHandlerNeverNests()
    {
        TimerObject timer;
        int depth = 0, maxDepth = 0, runs = 0;
        timer.setInterval(10);
        // The handler itself pumps for 30 ms, three intervals, during which the timer comes due
        // again; the depth must still never pass 1.
        timer.setHandler([&](qint32) {
            ++depth;
            ++runs;
            maxDepth = qMax(maxDepth, depth);
            waitMs(30);  // three intervals of pumping
            --depth;
        });
        // No setEnabled(true) call is made: setting the handler and a positive interval is enough
        // for this timer to tick.
        waitMs(200);
        timer.setEnabled(false);
        QVERIFY(runs >= 2);
        QCOMPARE(maxDepth, 1);
    }

    void timerWithoutHandlerOrIntervalStartsNothing()
    {
        TimerObject timer;
        // The timer runs only when enabled, with a handler and a positive interval; each step
        // below lacks one of these until the last.
        timer.setInterval(0);
        timer.setEnabled(true);
        QVERIFY(!timer.isRunning());
        timer.setHandler([](qint32) {});
        QVERIFY(!timer.isRunning());  // 0 ms fires nothing
        timer.setInterval(-5);
        QVERIFY(!timer.isRunning());
        timer.setInterval(20);
        QVERIFY(timer.isRunning());
    }

    void windowPaintsAtMostOncePerFrameAndShowsTheLastState()
    {
        // A button toggled on every pass of a fast loop: its state follows at
        // once, its pixels once a frame, and the last state is what is shown.
        QWidget window;
        auto* button = new QPushButton(QStringLiteral("Single"), &window);
        new platform::WindowPaintPacer(&window);
        window.resize(200, 80);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Lets the first paints after showing finish before the log is installed.
        platform::waitMs(100);

        struct PaintLog : QObject {
            QList<bool> enabledWhenPainted;
            bool eventFilter(QObject* o, QEvent* e) override
            {
                if (e->type() == QEvent::Paint)
                    enabledWhenPainted << static_cast<QWidget*>(o)->isEnabled();
                return false;
            }
        } log;
        button->installEventFilter(&log);

        QElapsedTimer clock;
        clock.start();
        int toggles = 0;
        while (clock.elapsed() < 200) {
            button->setEnabled(!button->isEnabled());
            ++toggles;
            platform::pumpEvents();
        }
        const bool last = button->isEnabled();
        // One frame is taken as at least 4 ms, plus two more for the first and last, so 200 ms
        // allows at most 52 paints.
        const qint64 frames = clock.elapsed() / 4 + 2;  // the shortest frame there is
        QVERIFY2(toggles > 2 * frames, "the loop must outrun the screen for this test to mean anything");
        QVERIFY(log.enabledWhenPainted.size() <= frames);
        // Lets the last pending paint happen, so the shown state can be compared with the final
        // toggle.
        platform::waitMs(100);
        QVERIFY(!log.enabledWhenPainted.isEmpty());
        QCOMPARE(log.enabledWhenPainted.last(), last);

        // Once the window has been still for a frame, a change paints at once.
        const qsizetype before = log.enabledWhenPainted.size();
        button->setEnabled(!last);
        // A single pass of event handling is enough to paint, with no wait for the next frame.
        platform::pumpEvents();
        QCOMPARE(log.enabledWhenPainted.size(), before + 1);
        QCOMPARE(log.enabledWhenPainted.last(), !last);
    }

    void settingsStoreRoundTripsValuesWithCommas()
    {
        testsupport::TestEnvironment env;
        QCOMPARE(
            GetSetting(QStringLiteral("Panelcast"), QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("def")),
            QStringLiteral("def"));
        // A value with commas, as a serial port setting has, must come back whole, not split at
        // the commas.
        QVERIFY(SaveSetting(QStringLiteral("Panelcast"), QStringLiteral("S"), QStringLiteral("k"),
                            QStringLiteral("9600,N,8,1")));
        QCOMPARE(GetSetting(QStringLiteral("Panelcast"), QStringLiteral("S"), QStringLiteral("k")),
                 QStringLiteral("9600,N,8,1"));
        QCOMPARE(GetAllSettings(QStringLiteral("Panelcast"), QStringLiteral("S")).size(), 1);
        // Deleting the section removes all of its keys.
        QVERIFY(DeleteSetting(QStringLiteral("Panelcast"), QStringLiteral("S")));
        QVERIFY(GetAllSettings(QStringLiteral("Panelcast"), QStringLiteral("S")).isEmpty());
    }

    void portMapTakesSettingsEntries()
    {
        testsupport::TestEnvironment env;
        SaveSetting(QStringLiteral("Panelcast"), QStringLiteral("SerialPorts"), QStringLiteral("COM7"),
                    QStringLiteral("/dev/pts/7"));
        SaveSetting(QStringLiteral("Panelcast"), QStringLiteral("SerialPorts"), QStringLiteral("COM2"),
                    QStringLiteral("/dev/pts/2"));
        // A key not of the COMn form is left out of the map.
        SaveSetting(QStringLiteral("Panelcast"), QStringLiteral("SerialPorts"), QStringLiteral("bogus"),
                    QStringLiteral("/dev/null"));
        const auto map = serialPortMap();
        // Entries come out sorted by port number: COM2 comes first even though COM7 was saved
        // first.
        QCOMPARE(map.size(), 2);
        QCOMPARE(map[0].number, 2);
        QCOMPARE(map[1].devicePath, QStringLiteral("/dev/pts/7"));
        QCOMPARE(serialDevicePath(7), QStringLiteral("/dev/pts/7"));
        QVERIFY(serialDevicePath(3).isEmpty());

        // A program with its own store reads its own map.
        SaveSetting(QStringLiteral("Echobench"), QStringLiteral("SerialPorts"), QStringLiteral("COM3"),
                    QStringLiteral("/dev/pts/3"));
        // Switches which program's store the map reads; Panelcast's COM7 is then unknown.
        setSerialPortMapApplication(QStringLiteral("Echobench"));
        QCOMPARE(serialDevicePath(3), QStringLiteral("/dev/pts/3"));
        QVERIFY(serialDevicePath(7).isEmpty());
        setSerialPortMapApplication(QStringLiteral("Panelcast"));
    }
};

QTEST_MAIN(TstPlatform)
#include "tst_platform.moc"
