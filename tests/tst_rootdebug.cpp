// Diagnostic log: defaults, entry layout in the file, the fatal block, the
// call stack, the crash-report dialog, time procedures and the debug switch.
#include "platform/apperror.h"
#include "platform/debugoutput.h"
#include "platform/messagebox.h"
#include "services/DebugIf.h"
#include "services/ErrorForm.h"
#include "services/RootDebug.h"
#include "services/RootDebuggerHolder.h"
#include "services/RuntimeError.h"
#include "services/SupportInfo.h"
#include "services/VDStandard.h"
#include "tests/support/messageboxrecorder.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

// Fixed clock instant: its 123 milliseconds appear as ".0123" in the ISO text, and the default log
// name is built from it down to the second.
const QDateTime kNow(QDate(2024, 12, 22), QTime(13, 45, 7, 123));

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // An empty array for a missing file lets "never created" compare equal to "nothing written".
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Indentation helper for the push, pop and stack lines, which are placed by blank counts.
QByteArray blanks(int n) { return QByteArray(n, ' '); }

// Gathers the crash dialogs currently shown among the top-level widgets; the tests use it to check
// that every dialog has closed.
QList<ErrorForm*> visibleForms()
{
    QList<ErrorForm*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<ErrorForm*>(w); f && f->isVisible())
            out.append(f);
    return out;
}

// Runs an action on the first visible crash dialog other than `except`, from
// a timer, so that the logging call that waits for the dialog can be driven.
// A dialog still open two seconds after its action is closed and reported,
// so a fault never hangs the test.
void whenFormShows(std::function<void(ErrorForm*)> action, ErrorForm* except = nullptr)
{
    // The timer lives on the heap and removes itself with deleteLater, because it must outlive
    // this call while the logging call blocks.
    auto* poll = new QTimer;
    // Shared so that every copy of the lambda reads the same start time.
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    // On each tick the last visible dialog other than except is taken, so the nested test can
    // reach the inner dialog while the outer one is still shown.
    QObject::connect(poll, &QTimer::timeout, poll, [poll, action, except, started] {
        ErrorForm* found = nullptr;
        for (ErrorForm* f : visibleForms())
            if (f != except)
                found = f;
        if (!found) {
            // After five seconds with no dialog, polling ends and the test fails instead of
            // waiting forever.
            if (started->elapsed() > 5000) {
                poll->deleteLater();
                QTest::qFail("no crash dialog appeared", __FILE__, __LINE__);
            }
            return;
        }
        // Polling stops before the action runs, because the action may block in a nested dialog
        // and later ticks would otherwise run it again.
        poll->stop();
        poll->deleteLater();
        // The QPointer lets the watchdog see that a dialog deleted after OK is gone rather than
        // touching freed memory.
        QPointer<ErrorForm> form(found);
        action(found);
        QTimer::singleShot(2000, [form] {
            if (form && form->WaitingForOK()) {
                QTest::qFail("crash dialog still waiting", __FILE__, __LINE__);
                // Clicking OK releases the logging call that still waits, so the test can go on
                // after the failure.
                form->ButtonOK()->click();
            }
        });
    });
    // A 5 ms interval lets the dialog be found soon after it is shown.
    poll->start(5);
}

void clickOnScreen(QWidget* button)
{
    QWidget* window = button->window();
    // Mouse events go to the window's handle, so the window must be exposed first or the click may
    // never arrive.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The button's centre is mapped into window coordinates, so the click travels through ordinary
    // event delivery instead of QAbstractButton::click.
    const QPoint p = button->mapTo(window, button->rect().center());
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, p);
}

}  // namespace

class TstRootDebug : public QObject {
    Q_OBJECT
private:
    // Each test gets its own environment, and m_log points into its root.
    std::unique_ptr<testsupport::TestEnvironment> m_env;
    QString m_log;

    // Uses the process-wide log, switched to file output into m_log; the other settings keep their
    // defaults.
    RootDebug& switchedOnLog()
    {
        RootDebug& log = KVX3Variables::UseRootDebugger();
        log.setFileLogEnabled(true);
        log.setFileName(m_log);
        return log;
    }

private Q_SLOTS:
    void init()
    {
        // The global log is reset so every test starts from a new object with default settings,
        // and any runtime error left by a previous test is cleared.
        m_env = std::make_unique<testsupport::TestEnvironment>();
        m_log = QDir(m_env->root()).filePath(QStringLiteral("test.log"));
        VDStandard::setClock([] { return kNow; });
        KVX3Variables::RootDebugger.reset();
        ClearRuntimeError();
    }
    void cleanup()
    {
        // The global log goes before the environment is released, and the clock and the debug
        // output handler return to their defaults.
        KVX3Variables::RootDebugger.reset();
        VDStandard::setClock({});
        platform::setDebugOutputHandler({});
        m_env.reset();
    }

    void freshObjectsHaveTheirDefaults()
    {
        // A directly constructed object, not the global one, shows the defaults.
        RootDebug log;
        QCOMPARE(log.FileSafeLogMode(), true);
        QCOMPARE(log.FileLogLevel(), 7);
        QCOMPARE(log.FirstCritic(), 4);
        QCOMPARE(log.ShowRuntimeWindow(), true);
        QCOMPARE(log.FileLogEnabled(), false);
        QCOMPARE(log.FileTimeStamping(), false);
        QCOMPARE(log.DebuggerLogEnabled(), false);
        QCOMPARE(log.LogPushPop(), false);
        QCOMPARE(log.StackDepth(), 0);
        const QStringList names{"Debug", "Info", "Notice", "Warning", "Error", "Critical", "Alert", "Fatal"};
        // Indexes 0 to 7 name the eight levels; values outside that range give "Unknown".
        for (int i = 0; i < 8; ++i)
            QCOMPARE(RootDebug::GetLevelText(i), names[i]);
        QCOMPARE(RootDebug::GetLevelText(8), QStringLiteral("Unknown"));
        QCOMPARE(RootDebug::GetLevelText(-1), QStringLiteral("Unknown"));
        DebugIf debug;
        QCOMPARE(debug.STAT, false);
        // Constructing these objects leaves the process-wide log uncreated.
        QVERIFY(!KVX3Variables::RootDebugger);
    }

    void defaultLogOnlyRaisesItsEvent()
    {
        RootDebug& log = KVX3Variables::UseRootDebugger();
        QSignalSpy spy(&log, &RootDebug::DebuggerError);
        // With defaults and no file name set, LogMessage returns false and raises DebuggerError
        // once.
        QCOMPARE(log.LogMessage(4, QStringLiteral("S"), QStringLiteral("D")), false);
        QCOMPARE(spy.size(), 1);
        // The default file name lies in the program folder and is built from the clock down to
        // seconds, yet no file is created there.
        QCOMPARE(spy[0][0].toString(), QStringLiteral("Could not access debugger file ") + m_env->programFolder()
                                           + QStringLiteral("/ELOG_2024_12_22_13_45_07.log"));
        QCOMPARE(QDir(m_env->programFolder()).entryList(QDir::Files), QStringList());
        QCOMPARE(log.StackDepth(), 0);
        // A fatal entry with the defaults opens no dialog either.
        QCOMPARE(log.LogRuntimeError(QStringLiteral("VDStandard"), QString(), QStringLiteral("GetISOTimeString")),
                 false);
        // The fatal call raises the event a second time without showing a dialog.
        QCOMPARE(spy.size(), 2);
        QVERIFY(visibleForms().isEmpty());
    }

    void entryLayout_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("firstCritic");
        QTest::addColumn<bool>("timeStamp");
        QTest::addColumn<QByteArray>("firstLines");
        // The marker is seven characters wide, with as many marks as the level: from FirstCritic
        // upward they are stars, below it dots; error 4 gives three blanks and four stars, info 1
        // gives six blanks and one dot.
        QTest::newRow("error") << 4 << 4 << false << QByteArray("   ****Error\r\n");
        QTest::newRow("notice") << 2 << 4 << false << QByteArray("     ..Notice\r\n");
        QTest::newRow("info") << 1 << 4 << false << QByteArray("      .Info\r\n");
        QTest::newRow("debug") << 0 << 4 << false << QByteArray("       Debug\r\n");
        // With FirstCritic lowered to 2, notice gets stars instead of dots.
        QTest::newRow("critical notice") << 2 << 2 << false << QByteArray("     **Notice\r\n");
        QTest::newRow("alert") << 6 << 4 << false << QByteArray(" ******Alert\r\n");
        // Levels above the range are held to seven stars, while a negative level gets seven
        // blanks; both are named Unknown.
        QTest::newRow("above fatal") << 9 << 4 << false << QByteArray("*******Unknown\r\n");
        QTest::newRow("negative") << -1 << 4 << false << QByteArray("       Unknown\r\n");
        // Time stamping inserts a TIME line after the header, with a four-digit fraction.
        QTest::newRow("time stamped") << 4 << 4 << true
                                      << QByteArray(
                                             "   ****Error\r\n          TIME        : 2024-12-22 13:45:07.0123\r\n");
    }
    void entryLayout()
    {
        QFETCH(int, level);
        QFETCH(int, firstCritic);
        QFETCH(bool, timeStamp);
        QFETCH(QByteArray, firstLines);
        RootDebug& log = switchedOnLog();
        log.setFirstCritic(firstCritic);
        log.setFileTimeStamping(timeStamp);
        // Every header is followed by SOURCE and DESCRIPTION lines indented by ten blanks, each
        // ending in CRLF.
        const QByteArray entry = firstLines + "          SOURCE      : S\r\n          DESCRIPTION : D\r\n";
        // LogMessage returns false even when the entry was written.
        QCOMPARE(log.LogMessage(level, QStringLiteral("S"), QStringLiteral("D")), false);
        QCOMPARE(readAll(m_log), entry);
        // A second entry is appended, and logging leaves no frame on the stack.
        log.LogMessage(level, QStringLiteral("S"), QStringLiteral("D"));
        QCOMPARE(readAll(m_log), entry + entry);
        QCOMPARE(log.StackDepth(), 0);
    }

    void keptOpenLogIsStillOnDiskAfterEachEntry()
    {
        RootDebug& log = switchedOnLog();
        // With safe mode off, the file may stay open between entries; reading after each entry
        // requires each one to reach the disk.
        log.setFileSafeLogMode(false);
        log.LogMessage(3, QStringLiteral("S"), QStringLiteral("caf\u00e9"));
        // "é" is stored as the single byte 0xe9, one byte per character, not UTF-8.
        const QByteArray entry("    ...Warning\r\n          SOURCE      : S\r\n          DESCRIPTION : caf\xe9\r\n");
        QCOMPARE(readAll(m_log), entry);
        log.LogMessage(3, QStringLiteral("S"), QStringLiteral("caf\u00e9"));
        QCOMPARE(readAll(m_log), entry + entry);
    }

    void debuggerOutputGetsTheSameLines()
    {
        QStringList lines;
        platform::setDebugOutputHandler([&](const QString& l) { lines.append(l); });
        RootDebug& log = KVX3Variables::UseRootDebugger();
        // The file name is valid but file output is off, so only the debugger handler receives
        // lines.
        log.setFileName(m_log);  // accessible, but no file output
        log.setDebuggerLogEnabled(true);
        log.LogMessage(1, QStringLiteral("S"), QStringLiteral("D"));
        // The debugger handler gets the same three lines as the file, one call per line, without
        // CRLF.
        QCOMPARE(lines, QStringList({QStringLiteral("      .Info"), QStringLiteral("          SOURCE      : S"),
                                     QStringLiteral("          DESCRIPTION : D")}));
        QVERIFY(!QFile::exists(m_log));
    }

    void unopenableLogDropsTheEntry()
    {
        RootDebug& log = KVX3Variables::UseRootDebugger();
        log.Push(QStringLiteral("A"), QString(), QStringLiteral("f"));
        const QString missing = QDir(m_env->root()).filePath(QStringLiteral("no such folder/x.log"));
        log.setFileLogEnabled(true);
        log.setFileName(missing);
        QSignalSpy spy(&log, &RootDebug::DebuggerError);
        // An unopenable path drops the entry, raises the event once with that path, and creates no
        // folders.
        QCOMPARE(log.LogMessage(4, QStringLiteral("S"), QStringLiteral("D")), false);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy[0][0].toString(), QStringLiteral("Could not access debugger file ") + missing);
        QVERIFY(!QFile::exists(missing));
        // The earlier Push survives the failure; with an empty middle argument, module and
        // procedure are joined by a dot.
        QCOMPARE(log.CallStackText(), QStringList{QStringLiteral("A.f")});
    }

    void fatalEntryWritesTheBlockBeforeTheDialogWaits()
    {
        RootDebug& log = switchedOnLog();
        try {
            // The runtime error is set from a caught exception, so its number 53, source and
            // description feed the fatal block.
            throw platform::AppError(53, QStringLiteral("src"), QStringLiteral("File not found"));
        } catch (const platform::AppError& e) {
            SetRuntimeError(e);
        }
        log.Push(QStringLiteral("A"), QString(), QStringLiteral("f"));
        // The fatal block adds the error number with its description in parentheses and the error
        // source, then the stack: the pushed frame at 24 blanks and the fatal call's own frame one
        // blank deeper.
        const QByteArray block = "*******Fatal\r\n"
                                 "          SOURCE      : GetISOTimeString\r\n"
                                 "          DESCRIPTION : extra\r\n"
                                 "          ERROR NUMBER: 53(File not found)\r\n"
                                 "          ERROR SOURCE: src\r\n"
                                 + blanks(24) + ">A.f\r\n" + blanks(25) + ">VDStandard.GetISOTimeString\r\n";
        QByteArray whileWaiting;
        bool returned = false;
        // waitedAtOk ends up true only if the action ran before LogRuntimeError returned, which
        // proves the call blocks on the dialog.
        bool waitedAtOk = false;
        whenFormShows([&](ErrorForm* form) {
            whileWaiting = readAll(m_log);
            waitedAtOk = !returned;
            form->ButtonOK()->click();
        });
        QCOMPARE(log.LogRuntimeError(QStringLiteral("VDStandard"), QString(), QStringLiteral("GetISOTimeString"),
                                     QStringLiteral("extra")),
                 false);
        returned = true;
        QVERIFY(waitedAtOk);
        // The block is already on disk while the dialog waits, and closing it adds nothing more.
        QCOMPARE(whileWaiting, block);
        QCOMPARE(readAll(m_log), block);
        // Once the dialog closes, the frame pushed for the fatal call is gone again.
        QCOMPARE(log.CallStackText(), QStringList{QStringLiteral("A.f")});
        QVERIFY(visibleForms().isEmpty());
    }

    void deepStackIsListedWhole()
    {
        RootDebug& log = KVX3Variables::UseRootDebugger();
        log.setFileName(m_log);
        // Twelve frames are pushed before the fatal call.
        for (int i = 0; i < 12; ++i)
            log.Push(QStringLiteral("M"), QString(), QStringLiteral("p%1").arg(i));
        QStringList listed;
        QString report;
        whenFormShows([&](ErrorForm* form) {
            for (int i = 0; i < form->CallerList()->count(); ++i)
                listed.append(form->CallerList()->item(i)->text());
            report = form->ReportText();
            form->ButtonOK()->click();
        });
        log.LogRuntimeError(QStringLiteral("M"), QString(), QStringLiteral("p11"));
        // All twelve frames are listed in the dialog, nothing cut; line i starts with i '>' signs,
        // so the first frame has none.
        QCOMPARE(listed.size(), 12);
        QString expectedReport;
        for (int i = 0; i < 12; ++i) {
            const QString line = QString(i, u'>') + QStringLiteral("M.p%1").arg(i);
            QCOMPARE(listed[i], line);
            expectedReport += line + QStringLiteral("\r\n");
        }
        // The report ends with the same lines after the CALLER STACK header, each followed by
        // CRLF.
        QVERIFY(report.endsWith(QStringLiteral("CALLER STACK:\r\n") + expectedReport));
        // The fatal call leaves the twelve frames in place.
        QCOMPARE(log.StackDepth(), 12);
    }

    void pushAndPopLines()
    {
        RootDebug& log = switchedOnLog();
        log.setLogPushPop(true);
        SYSTEMTIME t;
        // GetISOTimeString pushes and pops its own frame; with LogPushPop on, each step writes a
        // line at nine blanks, '>' with module.procedure, '<' alone.
        VDStandard::GetISOTimeString(t);
        QCOMPARE(readAll(m_log), blanks(9) + ">VDStandard.GetISOTimeString\r\n" + blanks(9) + "<\r\n");
        QCOMPARE(log.StackDepth(), 0);
    }

    void popOnEmptyStackDoesNothing()
    {
        RootDebug& log = switchedOnLog();
        log.setLogPushPop(true);
        // Pop on an empty stack writes nothing and leaves the depth at 0.
        log.Pop();
        QCOMPARE(readAll(m_log), QByteArray());
        log.Push(QStringLiteral("A"), QString(), QStringLiteral("f"));
        // The next Push is still written at nine blanks, since the empty Pop changed no depth.
        QCOMPARE(readAll(m_log), blanks(9) + ">A.f\r\n");
        QCOMPARE(log.StackDepth(), 1);
    }

    void pushStartsWithoutAnEarlierInfo()
    {
        RootDebug& log = KVX3Variables::UseRootDebugger();
        log.Push(QStringLiteral("A"), QStringLiteral("ctl"), QStringLiteral("f"));
        log.PushInfo(QStringLiteral("x"));
        // The middle argument is joined to the procedure by an underscore, and PushInfo adds its
        // text in angle brackets to the top frame.
        QCOMPARE(log.CallStackText(), QStringList{QStringLiteral("A.ctl_f <x>")});
        log.Pop();
        log.Push(QStringLiteral("A"), QString(), QStringLiteral("g"));
        // A new Push at the same depth does not inherit the info of the popped frame.
        QCOMPARE(log.CallStackText(), QStringList{QStringLiteral("A.g")});
    }

    void timeStampedEntryWithPushPopLinesFirst()
    {
        RootDebug& log = switchedOnLog();
        log.setLogPushPop(true);
        log.setFileTimeStamping(true);
        log.LogMessage(4, QStringLiteral("S"), QStringLiteral("D"));
        // The time is fetched before the entry, so its push and pop lines come first; LogMessage
        // then frames the entry itself with ">.S", an empty module, and a closing '<'.
        QCOMPARE(readAll(m_log), blanks(9) + ">VDStandard.GetISOTimeString\r\n" + blanks(9) + "<\r\n" + blanks(9)
                                     + ">.S\r\n"
                                     + "   ****Error\r\n          TIME        : 2024-12-22 13:45:07.0123\r\n"
                                       "          SOURCE      : S\r\n          DESCRIPTION : D\r\n"
                                     + blanks(9) + "<\r\n");
    }

    void crashDialogTexts_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("info1");
        QTest::addColumn<QString>("reportNumber");
        // Info shows the number in decimal and as &H hexadecimal, where -1 becomes FFFFFFFF; the
        // report text doubles the ampersand.
        QTest::newRow("53") << 53 << "53 = &H35"
                            << "53 = &&H35";
        QTest::newRow("-1") << -1 << "-1 = &HFFFFFFFF"
                            << "-1 = &&HFFFFFFFF";
    }
    void crashDialogTexts()
    {
        QFETCH(int, number);
        QFETCH(QString, info1);
        QFETCH(QString, reportNumber);
        testsupport::MessageBoxRecorder boxes;
        // Cancel answers the box shown after copying.
        boxes.answer(platform::MsgAnswer::Cancel);
        RootDebug& log = KVX3Variables::UseRootDebugger();
        log.setFileName(m_log);
        SetRuntimeError(number, QStringLiteral("src"), QStringLiteral("File not found"));
        log.Push(QStringLiteral("A"), QString(), QStringLiteral("f"));
        const QString report = QStringLiteral("SOURCE      : src\r\nNUMBER      : ") + reportNumber
                               + QStringLiteral("\r\nDESCRIPTION : File not found\r\nCALLER STACK:\r\nA.f\r\n"
                                                ">VDStandard.GetISOTimeString\r\n");
        // Pre-filling the clipboard proves that Copy replaces its content.
        QGuiApplication::clipboard()->setText(QStringLiteral("old"));
        whenFormShows([&](ErrorForm* form) {
            QCOMPARE(form->windowTitle(), QStringLiteral("Panelcast"));
            QCOMPARE(form->Label(0)->text(),
                     QStringLiteral(
                         "Panelcast has encounted a problem and needs to close. We are sorry for the inconvenience."));
            QCOMPARE(form->Label(7)->text(), QStringLiteral("Please tell Valdane about this problem:"));
            QCOMPARE(form->Label(8)->text(),
                     QStringLiteral("We have created an error report that you can send to help us improve Panelcast."));
            QCOMPARE(form->Label(10)->text(),
                     QStringLiteral("Please press the button \"Copy to clipboard\". You can use any application to "
                                    "paste the report using <Ctrl-V>.\nSend this mail to ")
                         + SupportInfo::SupportMailAddress() + u'.');
            QCOMPARE(form->Label(1)->text(), QStringLiteral("Source"));
            QCOMPARE(form->Label(5)->text(), QStringLiteral("DETAILED ERROR INFORMATION"));
            QCOMPARE(form->Info(0)->text(), QStringLiteral("src"));
            QCOMPARE(form->Info(1)->text(), info1);
            QCOMPARE(form->Info(2)->text(), QStringLiteral("File not found"));
            for (int i = 0; i < 3; ++i)
                QCOMPARE(form->Info(i)->textFormat(), Qt::PlainText);
            QCOMPARE(form->ReportText(), report);
            // Copying puts the report text on the clipboard and then shows an information box with
            // OK and Cancel.
            form->CopyToClipboard()->click();
            QCOMPARE(QGuiApplication::clipboard()->text(), report);
            form->ButtonOK()->click();
        });
        log.LogRuntimeError(QStringLiteral("VDStandard"), QString(), QStringLiteral("GetISOTimeString"));
        QCOMPARE(boxes.boxes().size(), 1);
        const platform::MessageBoxRequest& box = boxes.boxes().first();
        QCOMPARE(box.text, QStringLiteral("Support informations copied to clipboard.\r\n  Please mail to ")
                               + SupportInfo::SupportMailAddress());
        QCOMPARE(box.icon, platform::MsgIcon::Information);
        QCOMPARE(box.buttons, platform::MsgButtons::OKCancel);
        QCOMPARE(box.title, QStringLiteral("Panelcast"));
    }

    void echobenchNamesItselfAndItsAddress()
    {
        // The dialog caption and label texts follow the default message box title and the support
        // address set beforehand.
        platform::setDefaultMessageBoxTitle(QStringLiteral("Echobench"));
        SupportInfo::SetSupportMailAddress(QString::fromUtf16(SupportInfo::EchobenchSupportMail));
        RootDebug& log = KVX3Variables::UseRootDebugger();
        log.setFileName(m_log);
        QString caption, label8, label10;
        whenFormShows([&](ErrorForm* form) {
            caption = form->windowTitle();
            label8 = form->Label(8)->text();
            label10 = form->Label(10)->text();
            form->ButtonOK()->click();
        });
        log.LogRuntimeError(QStringLiteral("X"), QString(), QStringLiteral("y"));
        // Both settings are restored before any comparison, because a failing QCOMPARE returns at
        // once and would leave them changed for later tests.
        platform::setDefaultMessageBoxTitle(QStringLiteral("Panelcast"));
        SupportInfo::SetSupportMailAddress(QString());
        QCOMPARE(caption, QStringLiteral("Echobench"));
        QCOMPARE(label8,
                 QStringLiteral("We have created an error report that you can send to help us improve Echobench."));
        QVERIFY(label10.endsWith(QStringLiteral("Send this mail to echobench.support@valdane.com.")));
    }

    void anyWayOfClosingEndsTheWait_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("ok") << "ok";
        QTest::newRow("close") << "close";
        QTest::newRow("escape") << "escape";
        // Each way of closing must end the blocking wait and leave the stack depth at 0.
        QTest::newRow("mouse on ok") << "mouse";
    }
    void anyWayOfClosingEndsTheWait()
    {
        QFETCH(QString, how);
        RootDebug& log = KVX3Variables::UseRootDebugger();
        log.setFileName(m_log);
        whenFormShows([&](ErrorForm* form) {
            if (how == QLatin1String("ok"))
                form->ButtonOK()->click();
            else if (how == QLatin1String("close"))
                form->close();
            else if (how == QLatin1String("escape"))
                QTest::keyClick(form, Qt::Key_Escape);
            else
                clickOnScreen(form->ButtonOK());
        });
        log.LogRuntimeError(QStringLiteral("X"), QString(), QStringLiteral("y"));
        QVERIFY(visibleForms().isEmpty());
        QCOMPARE(log.StackDepth(), 0);
    }

    void okCanBePressedWhileAModalDialogRuns()
    {
        // An application-modal dialog is active while the fatal call runs.
        QDialog modal;
        modal.setWindowModality(Qt::ApplicationModal);
        modal.show();
        QVERIFY(QTest::qWaitForWindowExposed(&modal));
        QCOMPARE(QApplication::activeModalWidget(), &modal);
        RootDebug& log = KVX3Variables::UseRootDebugger();
        log.setFileName(m_log);
        QWidget* parent = nullptr;
        whenFormShows([&](ErrorForm* form) {
            parent = form->parentWidget();
            clickOnScreen(form->ButtonOK());
        });
        log.LogRuntimeError(QStringLiteral("X"), QString(), QStringLiteral("y"));
        // The crash dialog is parented to the active modal dialog, so its OK still receives a real
        // mouse click; the modal stays open afterwards.
        QCOMPARE(parent, &modal);
        QVERIFY(modal.isVisible());
    }

    void secondFatalEntryNestsAndTheFirstReturnsLast()
    {
        RootDebug& log = KVX3Variables::UseRootDebugger();
        log.setFileName(m_log);
        QStringList events;
        ErrorForm* first = nullptr;
        whenFormShows([&](ErrorForm* form) {
            first = form;
            // A second watcher, told to skip the first dialog, waits for the inner one.
            whenFormShows(
                [&](ErrorForm* second) {
                    // OK on the first dialog comes before OK on the second, yet the event list
                    // shows the inner call returning first and the outer call last.
                    first->ButtonOK()->click();
                    events.append(QStringLiteral("first ok"));
                    second->ButtonOK()->click();
                    events.append(QStringLiteral("second ok"));
                },
                first);
            // This call blocks inside the outer action until the second dialog closes, so the
            // outer dialog waits meanwhile.
            log.LogRuntimeError(QStringLiteral("X"), QString(), QStringLiteral("inner"));
            events.append(QStringLiteral("inner returned"));
        });
        log.LogRuntimeError(QStringLiteral("X"), QString(), QStringLiteral("outer"));
        events.append(QStringLiteral("outer returned"));
        QCOMPARE(events, QStringList({QStringLiteral("first ok"), QStringLiteral("second ok"),
                                      QStringLiteral("inner returned"), QStringLiteral("outer returned")}));
        QVERIFY(visibleForms().isEmpty());
        // Both fatal calls remove their frames, bringing the depth back to 0.
        QCOMPARE(log.StackDepth(), 0);
    }

    void isoTimeText_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("text");
        QTest::newRow("december") << kNow << "2024-12-22 13:45:07.0123";
        // The year is zero-padded to four digits, and 9 milliseconds become ".0009".
        QTest::newRow("year 987") << QDateTime(QDate(987, 1, 2), QTime(3, 4, 5, 9)) << "0987-01-02 03:04:05.0009";
        QTest::newRow("midnight") << QDateTime(QDate(2000, 2, 29), QTime(0, 0)) << "2000-02-29 00:00:00.0000";
    }
    void isoTimeText()
    {
        QFETCH(QDateTime, when);
        QFETCH(QString, text);
        VDStandard::setClock([when] { return when; });
        const SYSTEMTIME t = VDStandard::GetCurrentSystemTime();
        // DayOfWeek stays 0, and the milliseconds pass into SYSTEMTIME unchanged.
        QCOMPARE(t.DayOfWeek, 0);
        QCOMPARE(int(t.Milliseconds), when.time().msec());
        QCOMPARE(VDStandard::GetISOTimeString(t), text);
        // The time text creates the process-wide log and leaves its stack as it was.
        QVERIFY(KVX3Variables::RootDebugger);
        QCOMPARE(KVX3Variables::RootDebugger->StackDepth(), 0);
    }

    void debugSwitchLines()
    {
        const QString file = QDir(m_env->root()).filePath(QStringLiteral("debug.txt"));
        DebugIf debug;
        debug.DebugFileName = file;
        debug.OutputDebug(QStringLiteral("off"));
        // While STAT is false, nothing is written and the file is not created.
        QVERIFY(!QFile::exists(file));
        debug.STAT = true;
        // Without time stamps, the text is written alone with CRLF.
        debug.OutputDebug(QStringLiteral("plain"));
        debug.TimeSamping = true;
        debug.DebugHeader = QStringLiteral("HDR");
        debug.OutputDebug(QStringLiteral("caf\u00e9"));
        // A header of blanks only is left out along with its separator.
        debug.DebugHeader = QStringLiteral("  ");
        debug.OutputDebug(QStringLiteral("x"));
        // The stamp is the time of day in seconds: 13·3600 + 45·60 + 7 = 49507, plus 123
        // milliseconds, written grouped as "00,049,507.123"; "HDR" is followed by a blank, and "é"
        // is the single byte 0xe9.
        QCOMPARE(readAll(file), QByteArray("plain\r\n00,049,507.123:HDR caf\xe9\r\n00,049,507.123:x\r\n"));
        // KillOld deletes the debug file.
        debug.KillOld();
        QVERIFY(!QFile::exists(file));
    }
};

QTEST_MAIN(TstRootDebug)
#include "tst_rootdebug.moc"
