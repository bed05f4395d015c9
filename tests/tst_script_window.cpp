// The special-measurement window and the script editor: loading scripts,
// the title, the editor's saves, the Save Results box, F1, closing and
// Cancel, and a command file run end to end against Echobench.
#include "automation/AutomationWindows.h"
#include "automation/ScriptEditor.h"
#include "automation/ScriptInterpreter.h"
#include "automation/SpecialMeasForm.h"
#include "frontpanel/ControllerForm.h"
#include "frontpanel/FileOps.h"
#include "frontpanel/WaterfallForm.h"
#include "services/HelpContextIds.h"
#include "services/VDStandard.h"
#include "tests/support/echobenchlink.h"
#include "tests/support/endlessfiles.h"
#include "tests/support/filedialogrecorder.h"
#include "tests/support/messageboxrecorder.h"
#include "tests/support/recordinghelplayer.h"
#include "tests/support/testenv.h"

#include <QAction>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

QString writeFile(const QString& path, const QByteArray& bytes)
{
    // Creates any missing parent folders before writing. A failed open writes nothing and raises
    // no error, and the path is returned either way, so a bad write only shows up when a later
    // comparison reads the file.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

// Returns the literal "missing" for a file that cannot be opened, so a comparison against expected
// bytes fails with a readable value.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing");
}

// Snapshot of the command list's item texts in row order; the loading tests compare whole lists
// through it.
QStringList entries(const SpecialMeasForm& form)
{
    QStringList out;
    for (int i = 0; i < form.lstCommands->count(); ++i)
        out.append(form.lstCommands->item(i)->text());
    return out;
}

// A fresh window state in a fresh program folder.
struct Window {
    // Declared before form, so the per-test program folder exists before the window is touched and
    // outlives the destructor's close.
    testsupport::TestEnvironment env;
    // Reference to the window returned by specialMeasForm(); every Window in the run drives that
    // same object, which is why the constructor resets state first.
    SpecialMeasForm& form = specialMeasForm();
    Window()
    {
        // Clears controller and file-operation state that an earlier test may have left behind.
        controllerForm().resetState();
        FileOps::resetState();
        // Closing before show makes the reopen go through the close path even when an earlier test
        // left the form visible.
        form.close();
        form.show();  // after the close box: the load state
        // A failed QVERIFY here only returns from the constructor, but the failure is still
        // recorded against the running test.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
    }
    ~Window() { form.close(); }
    // Script folder under the program folder; openingSetsTitleAndButtons checks that the open
    // dialog starts here.
    QString scriptFolder() const { return QDir(env.programFolder()).filePath(QStringLiteral("specialMeas")); }
    // Opens the file through the window's open dialog.
    void open(const QString& path)
    {
        // The recorder answers the window's next file dialog with path;
        // cancelledOpenLeavesAnEmptyList passes an empty one.
        testsupport::FileDialogRecorder dialogs;
        dialogs.answer(path);
        // Goes through the button handler, so the dialog request, list, title and buttons are all
        // exercised together.
        form.cmdOpenCommandsFile_Click();
    }
};

}  // namespace

class TstScriptWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Registers the automation windows once, before any test calls specialMeasForm() or
    // scriptEditor().
    void initTestCase() { registerAutomationWindows(); }

    void loading_data()
    {
        // Each row gives the raw file bytes, the list after opening through the dialog, and the
        // list after ReloadCommands on the same file.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<QStringList>("reloaded");
        // The two loaders differ here: opening drops the empty, tab-only and space-only lines,
        // while reloading drops only the empty one and keeps "\t" and "  " as entries.
        QTest::newRow("CR LF, blank and tab lines")
            << QByteArray("CMD A\r\n\r\n\t\r\n  \r\nGET FREQ\r\n")
            << QStringList{"CMD A", "GET FREQ"} << QStringList{"CMD A", "\t", "  ", "GET FREQ"};
        QTest::newRow("LF only") << QByteArray("CMD A\nCMD B\n") << QStringList{"CMD A", "CMD B"}
                                 << QStringList{"CMD A", "CMD B"};
        // A lone CR also ends a line, and a last line with no break at all is still loaded.
        QTest::newRow("CR only") << QByteArray("CMD A\rCMD B") << QStringList{"CMD A", "CMD B"}
                                 << QStringList{"CMD A", "CMD B"};
        // Both loaders keep leading and trailing spaces and tabs; only the line break is removed.
        QTest::newRow("kept as written") << QByteArray("  cmd a \t\r\n") << QStringList{"  cmd a \t"}
                                         << QStringList{"  cmd a \t"};
        // The leading byte-order mark does not become part of the first command, and the byte \xB5
        // must come out as U+00B5 in both lists.
        QTest::newRow("byte-order mark and code page")
            << QByteArray("\xEF\xBB\xBFPAUSE 5 \xB5s\r\n") << QStringList{"PAUSE 5 \u00B5s"}
            << QStringList{"PAUSE 5 \u00B5s"};
    }
    void loading()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, opened);
        QFETCH(QStringList, reloaded);
        Window w;
        const QString path = writeFile(QDir(w.scriptFolder()).filePath(QStringLiteral("run.txt")), bytes);
        w.open(path);
        QCOMPARE(entries(w.form), opened);
        // Reloads the file already open, with no dialog, so the second comparison isolates the
        // reload path.
        w.form.ReloadCommands();
        QCOMPARE(entries(w.form), reloaded);
    }

    // Each row supplies a kind that endlessFile turns into a path under the program folder.
    void openingAnEndlessFileLoadsNothing_data() { testsupport::addEndlessFileRows(); }
    void openingAnEndlessFileLoadsNothing()
    {
        QFETCH(QString, kind);
        testsupport::MessageBoxRecorder boxes;
        Window w;
        // A one-command file is loaded first, so the empty list afterwards proves that the second
        // open replaced the list rather than leaving it alone.
        w.open(writeFile(QDir(w.scriptFolder()).filePath(QStringLiteral("run.txt")), "CMD A\r\n"));
        QCOMPARE(entries(w.form), QStringList{"CMD A"});
        const QString path = testsupport::endlessFile(kind, w.env.programFolder());
        QVERIFY(!path.isEmpty());
        QElapsedTimer clock;
        clock.start();
        w.open(path);
        // The open must return within five seconds; on failure the message shows the elapsed
        // milliseconds.
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        // As for a file that cannot be read: an empty list.
        QCOMPARE(entries(w.form), QStringList());
        // The file name is still recorded, and no message box is raised.
        QCOMPARE(w.form.currFileName, path);
        QVERIFY(boxes.boxes().isEmpty());
    }

    void openingSetsTitleAndButtons()
    {
        testsupport::MessageBoxRecorder boxes;
        Window w;
        // Starting state from the load state: Execute is shown but disabled, Edit is disabled, and
        // Stop is hidden.
        QVERIFY(w.form.cmdExecute->isVisibleTo(&w.form));
        QVERIFY(!w.form.cmdExecute->isEnabled());
        QVERIFY(!w.form.cmdEdit->isEnabled());
        QVERIFY(!w.form.cmdStop->isVisibleTo(&w.form));
        // A checked Save box and a results name are set beforehand, so the open's effect on both
        // can be seen.
        w.form.chkSave->setChecked(true);
        w.form.DataFileNameSpec = QStringLiteral("/x/res.txt");
        const QString path = writeFile(QDir(w.scriptFolder()).filePath(QStringLiteral("TEST.TXT")), "CMD A\r\n");
        testsupport::FileDialogRecorder dialogs;
        dialogs.answer(path);
        // Taken before the open to prove that the dialog leaves the working directory unchanged.
        const QString currentFolder = QDir::currentPath();
        w.form.cmdOpenCommandsFile_Click();
        QCOMPARE(QDir::currentPath(), currentFolder);
        QCOMPARE(dialogs.requests().size(), 1);
        // Exactly one dialog, an open rather than a save, with filter index 2, starting in the
        // script folder.
        QCOMPARE(dialogs.requests()[0].filterIndex, 2);
        QCOMPARE(dialogs.requests()[0].startFolder, w.scriptFolder());
        QVERIFY(!dialogs.requests()[0].save);
        // The title is the fixed caption, two spaces, then the file name without its folder.
        QCOMPARE(w.form.windowTitle(), QStringLiteral("Special Measurement  TEST.TXT"));
        QCOMPARE(w.form.currFileName, path);
        QCOMPARE(w.form.CurrScriptFile, path);
        QVERIFY(w.form.cmdEdit->isEnabled());
        QVERIFY(w.form.cmdExecute->isEnabled());
        QVERIFY(w.form.cmdStop->isEnabled());
        // The box was checked: its handler ran.
        QVERIFY(!w.form.chkSave->isChecked());
        // The open unchecked the box, and that branch of the handler clears the results name and
        // sets RecordDataFlag; saveResultsBox shows the same outcome for a click that unchecks.
        QVERIFY(w.form.DataFileNameSpec.isEmpty());
        QVERIFY(controllerForm().RecordDataFlag);
        QVERIFY(boxes.boxes().isEmpty());
    }

    void cancelledOpenLeavesAnEmptyList()
    {
        Window w;
        // An empty answer leaves the list empty and Edit disabled, yet Execute and Stop are
        // enabled as after a real open, and no file name is recorded.
        w.open(QString());
        QCOMPARE(w.form.lstCommands->count(), 0);
        QVERIFY(!w.form.cmdEdit->isEnabled());
        QVERIFY(w.form.cmdExecute->isEnabled());
        QVERIFY(w.form.cmdStop->isEnabled());
        QVERIFY(w.form.currFileName.isEmpty());
    }

    void editorSavesCrLfInTheCodePage()
    {
        testsupport::MessageBoxRecorder boxes;
        Window w;
        const QString path = writeFile(QDir(w.scriptFolder()).filePath(QStringLiteral("Edit.txt")), "CMD A\r\n");
        w.open(path);
        // cmdEdit_Click does not return until the editor closes, so the editor is checked and
        // driven from a timer that fires inside that call.
        QTimer::singleShot(50, [] {
            // The editor shows LF breaks and keeps the trailing break that the file's CR LF
            // became.
            QCOMPARE(scriptEditor().txtNotepad->toPlainText(), QStringLiteral("CMD A\n"));
            // The last line is left without a break; the saved file still ends in CR LF.
            scriptEditor().txtNotepad->setPlainText(QStringLiteral("PAUSE 5 \u00B5s\nCMD B"));
            scriptEditor().cmdClose->click();
        });
        w.form.cmdEdit_Click();
        QVERIFY(!scriptEditor().isVisible());
        // Close saves and writes the µ as the single byte \xB5, not as UTF-8, with every line
        // ending in CR LF.
        QCOMPARE(readAll(path), QByteArray("PAUSE 5 \xB5s\r\nCMD B\r\n"));
        // Closing also refreshes the window's list from the saved file.
        QCOMPARE(entries(w.form), (QStringList{QStringLiteral("PAUSE 5 \u00B5s"), QStringLiteral("CMD B")}));
        // Each save without changes adds one line break; blank lines are not loaded.
        for (int k = 0; k < 2; ++k) {
            QTimer::singleShot(50, [] { scriptEditor().cmdClose->click(); });
            w.form.cmdEdit_Click();
        }
        QCOMPARE(readAll(path), QByteArray("PAUSE 5 \xB5s\r\nCMD B\r\n\r\n\r\n"));
        QCOMPARE(w.form.lstCommands->count(), 2);
        // Cancel keeps the file as it is.
        QTimer::singleShot(50, [] {
            // Edited text followed by Cancel must leave the file exactly as the previous save
            // wrote it.
            scriptEditor().txtNotepad->setPlainText(QStringLiteral("lost"));
            scriptEditor().cmdCancel->click();
        });
        w.form.cmdEdit_Click();
        QCOMPARE(readAll(path), QByteArray("PAUSE 5 \xB5s\r\nCMD B\r\n\r\n\r\n"));
        QVERIFY(boxes.boxes().isEmpty());
    }

    void failedEditorSaveKeepsTheText_data()
    {
        // The rows make a save fail in two ways: a character with no byte in the code page, and
        // the script's folder removed before Close. reason is text the box must contain.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("removeFolder");
        QTest::addColumn<QString>("reason");
        QTest::newRow("character the code page lacks") << "CMD \u03A9" << false << "Windows-1252";
        QTest::newRow("folder gone") << "CMD B" << true << "";
    }
    void failedEditorSaveKeepsTheText()
    {
        QFETCH(QString, text);
        QFETCH(bool, removeFolder);
        QFETCH(QString, reason);
        testsupport::MessageBoxRecorder boxes;
        // The single expected box is answered OK, so the test never waits on it.
        boxes.answer(platform::MsgAnswer::OK);
        Window w;
        // The script sits in its own folder under the root, so removing that folder cannot touch
        // the script folder.
        const QString folder = QDir(w.env.root()).filePath(QStringLiteral("gone"));
        const QString path = writeFile(QDir(folder).filePath(QStringLiteral("s.txt")), "CMD A\r\n");
        w.open(path);
        bool stillOpen = false;
        // Captures by reference, which holds because the lambda runs inside cmdEdit_Click while
        // these locals are alive.
        QTimer::singleShot(50, [&] {
            scriptEditor().txtNotepad->setPlainText(text);
            if (removeFolder)
                QDir(folder).removeRecursively();
            scriptEditor().cmdClose->click();
            // After the failed save the editor must still be open with the edited text intact;
            // this is read before Cancel closes it.
            stillOpen = scriptEditor().isVisible() && scriptEditor().txtNotepad->toPlainText() == text;
            // Cancel closes without a second save attempt, so exactly one box is expected.
            scriptEditor().cmdCancel->click();
        });
        w.form.cmdEdit_Click();
        QVERIFY(stillOpen);
        QCOMPARE(boxes.boxes().size(), 1);
        QVERIFY(boxes.texts()[0].contains(path));
        QVERIFY(boxes.texts()[0].contains(reason));
        // Only the code-page row still has a file; it must keep its old contents.
        if (!removeFolder)
            QCOMPARE(readAll(path), QByteArray("CMD A\r\n"));
    }

    void saveResultsBox()
    {
        Window w;
        ControllerForm& panel = controllerForm();
        w.form.DataFileNameSpec = QStringLiteral("/x/res.txt");
        panel.RecordDataFlag = false;
        // Setting the value the box already has emits no change, so the handler does not run and
        // nothing moves.
        w.form.chkSave->setChecked(false);  // the same value: nothing runs
        QCOMPARE(w.form.DataFileNameSpec, QStringLiteral("/x/res.txt"));
        QVERIFY(!panel.RecordDataFlag);
        // Checking the box leaves both the name and the flag alone.
        w.form.chkSave->click();
        QVERIFY(!panel.RecordDataFlag);
        QCOMPARE(w.form.DataFileNameSpec, QStringLiteral("/x/res.txt"));
        // Unchecking it sets RecordDataFlag and clears the results name.
        w.form.chkSave->click();
        QVERIFY(panel.RecordDataFlag);
        QVERIFY(w.form.DataFileNameSpec.isEmpty());
        // The save button chooses a name and leaves the box alone.
        testsupport::FileDialogRecorder dialogs;
        dialogs.answer(QStringLiteral("/y/Chosen.csv"));
        // cmdSave asks through a save dialog with filter index 4 and stores the answer as given.
        w.form.cmdSave->click();
        QCOMPARE(w.form.DataFileNameSpec, QStringLiteral("/y/Chosen.csv"));
        QCOMPARE(dialogs.requests()[0].filterIndex, 4);
        QVERIFY(dialogs.requests()[0].save);
        QVERIFY(!w.form.chkSave->isChecked());
    }

    void helpKey()
    {
        Window w;
        // Records viewer calls under the environment root instead of showing help.
        testsupport::RecordingHelpLayer layer(w.env.root());
        // Walks the shared help-context table and keeps only the rows for the two windows under
        // test; each row lists controls by object name.
        for (const HelpContextIds::Row& row : HelpContextIds::Table()) {
            if (row.window != QLatin1String("SpecialMeasForm") && row.window != QLatin1String("ScriptEditor"))
                continue;
            QWidget* window = row.window == QLatin1String("SpecialMeasForm") ? static_cast<QWidget*>(&w.form)
                                                                              : &scriptEditor();
            for (const QString& name : row.controls) {
                QWidget* control = window->findChild<QWidget*>(name);
                // Every listed control must exist under its window, so a renamed control fails
                // here by name.
                QVERIFY2(control, qPrintable(name));
                const qsizetype before = layer.viewerCalls.size();
                QTest::keyClick(control, Qt::Key_F1);
                // F1 on a control calls the viewer once when its row opens a topic, and not at all
                // otherwise.
                QCOMPARE(layer.viewerCalls.size(), before + (row.opensTopic ? 1 : 0));
                if (row.opensTopic) {
                    QCOMPARE(layer.viewerCalls.last().data, qint32(4111));
                    QCOMPARE(layer.viewerCalls.last().parent, window);
                }
            }
        }
        // Total over both windows: nine presses that open a topic; adding or dropping such a
        // control in the table changes this count.
        QCOMPARE(layer.viewerCalls.size(), 9);
    }

    void closeBoxAndCancel()
    {
        Window w;
        ControllerForm& panel = controllerForm();
        QVERIFY(panel.cmdSpecial->isEnabled());
        // The controller's Special button shows the window and sets isSpecMeas.
        panel.cmdSpecial->click();
        QVERIFY(panel.isSpecMeas);
        QVERIFY(w.form.isVisible());
        w.form.chkWaterfall->setChecked(true);
        panel.RecordDataFlag = true;
        // Cancel hides the window and clears isSpecMeas, RecordDataFlag and the waterfall box.
        w.form.cmdCancel->click();
        QVERIFY(!w.form.isVisible());
        QVERIFY(!panel.isSpecMeas);
        QVERIFY(!panel.RecordDataFlag);
        QVERIFY(!w.form.chkWaterfall->isChecked());
        // Cancel keeps the list; the close box starts the next opening afresh.
        w.open(writeFile(QDir(w.scriptFolder()).filePath(QStringLiteral("a.txt")), "CMD A\r\n"));
        panel.cmdSpecial->click();
        QCOMPARE(w.form.lstCommands->count(), 1);
        // The close box also clears isSpecMeas, but the window object stays, and the next Special
        // starts from the load state: an empty list, Execute disabled and the bare title.
        w.form.close();
        QVERIFY(!panel.isSpecMeas);
        QVERIFY(specialMeasFormExists());
        panel.cmdSpecial->click();
        QCOMPARE(w.form.lstCommands->count(), 0);
        QVERIFY(!w.form.cmdExecute->isEnabled());
        QCOMPARE(w.form.windowTitle(), QStringLiteral("Special Measurement"));
    }

    void buttonsDuringARun()
    {
        testsupport::MessageBoxRecorder boxes;
        Window w;
        w.open(writeFile(QDir(w.scriptFolder()).filePath(QStringLiteral("p.txt")),
                         "NOSAVE\r\nCOMMENT a\r\nPAUSE 60\r\nCOMMENT b\r\n"));
        // Step mode is on, and stepReleased is false, so the interpreter waits at the first line
        // until Next.
        w.form.chkStep->click();
        QVERIFY(w.form.interpreter().isStepMode);
        w.form.interpreter().stepReleased = false;
        QStringList seen;
        // Both timers fire inside cmdExecute_Click, which returns only when the run ends.
        QTimer::singleShot(100, [&] {
            // While waiting at a step, Next and Stop are shown and Execute is hidden, giving "step
            // 1 0 1".
            seen << QStringLiteral("step %1 %2 %3")
                        .arg(w.form.cmdNext->isVisibleTo(&w.form))
                        .arg(w.form.cmdExecute->isVisibleTo(&w.form))
                        .arg(w.form.cmdStop->isVisibleTo(&w.form));
            // Step mode off from the next line on; Next releases this one.
            w.form.chkStep->click();
            w.form.cmdNext->click();
            QTimer::singleShot(200, [&] {
                // By now the run is in the PAUSE line: Execute is disabled, Stop is enabled and
                // the cursor is the wait cursor, giving "pause 0 1 1".
                seen << QStringLiteral("pause %1 %2 %3")
                            .arg(w.form.cmdExecute->isEnabled())
                            .arg(w.form.cmdStop->isEnabled())
                            .arg(w.form.cursor().shape() == Qt::WaitCursor);
                // Stop must end the run well inside the five-second limit checked below.
                w.form.cmdStop->click();
            });
        });
        QElapsedTimer t;
        t.start();
        w.form.cmdExecute_Click();
        QVERIFY(t.elapsed() < 5000);
        QCOMPARE(seen, (QStringList{QStringLiteral("step 1 0 1"), QStringLiteral("pause 0 1 1")}));
        // After the run, Execute is shown and enabled, Next and Stop are hidden, the cursor is
        // restored, and the waterfall's VewClear is enabled again.
        QVERIFY(w.form.cmdExecute->isVisibleTo(&w.form));
        QVERIFY(w.form.cmdExecute->isEnabled());
        QVERIFY(!w.form.cmdNext->isVisibleTo(&w.form));
        QVERIFY(!w.form.cmdStop->isVisibleTo(&w.form));
        QVERIFY(w.form.cursor().shape() != Qt::WaitCursor);
        QVERIFY(waterfallForm().VewClear->isEnabled());
        QVERIFY(boxes.boxes().isEmpty());
    }

    void commandFileRunsAgainstEchobench()
    {
        testsupport::MessageBoxRecorder boxes;  // any box fails the test
        Window w;
        // Starts a link to Echobench in this environment; the test stops if it is not ready.
        testsupport::EchobenchLink link(w.env);
        QVERIFY(link.ready());
        // A fixed clock and the en_US locale make the timestamps in the results file exact.
        VDStandard::setClock([] { return QDateTime(QDate(2026, 12, 14), QTime(10, 32, 7, 250)); });
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));

        // The command file is copied from the source tree named by PANELCAST_SOURCE_DIR into the
        // script folder, under a name that contains a space.
        const QDir fixtures(qEnvironmentVariable("PANELCAST_SOURCE_DIR") + QStringLiteral("/tests/scripts"));
        const QString script = QDir(w.scriptFolder()).filePath(QStringLiteral("Echobench Run.txt"));
        writeFile(script, readAll(fixtures.filePath(QStringLiteral("echobench_run.txt"))));
        w.open(script);
        QCOMPARE(w.form.lstCommands->count(), 10);
        w.form.cmdExecute->click();

        // The run writes results_VALUES.txt into the script folder.
        const QByteArray results = readAll(QDir(w.scriptFolder()).filePath(QStringLiteral("results_VALUES.txt")));
        // Each record is the stamp, the command padded with underscores to 15 characters, then ">"
        // and the values separated by "; ". For example "get freq" is 8 characters plus 7
        // underscores, and "loopcount" is 9 plus 6.
        const QByteArray stamp("12/14/2026; 10:32:07 AM.250;  <");
        QCOMPARE(results, stamp + "get freq_______>; 92600000\r\n" + stamp + "get span_______>; 10000000\r\n" + stamp +
                              "loopcount______>; 1; PASSX\r\n" + stamp + "loopcount______>; 2; PASSX\r\n" + stamp +
                              "comment________>; DONE\r\n");
        const QString log = link.log();
        // The link's log must show each of these commands as it was sent to Echobench.
        for (const char* line : {"INIT<CR>", "FREQ<CR>", "SPAN<CR>"})
            QVERIFY2(log.contains(QLatin1String(line)), line);
        // After the run, Execute is enabled again, Stop is hidden and the interpreter is idle.
        QVERIFY(w.form.cmdExecute->isEnabled());
        QVERIFY(!w.form.cmdStop->isVisibleTo(&w.form));
        QVERIFY(!w.form.interpreter().running());
        QVERIFY(boxes.boxes().isEmpty());

        VDStandard::setClock({});
        QLocale::setDefault(QLocale::system());
    }
};

QTEST_MAIN(TstScriptWindow)
#include "tst_script_window.moc"
