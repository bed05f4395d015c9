// Help launcher: kinds, dispatch, viewer command line, offline backups, web
// help URLs and the redirect page, the context-id table and the F1 filter.
#include "services/HelpContextIds.h"
#include "services/HelpFile.h"
#include "services/HelpKeyFilter.h"
#include "services/RoboHelp_CSH.h"
#include "services/SystemHelpLayer.h"
#include "tests/support/messageboxrecorder.h"
#include "tests/support/recordinghelplayer.h"
#include "tests/support/recordingstarter.h"
#include "tests/support/testenv.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

using testsupport::RecordingHelpLayer;
using testsupport::RecordingStarter;

namespace {

// The target of a redirect page: the text between document.location=" and ";.
QString pageTarget(const QString& path)
{
    // Markers such as "<no page>" and "<no target>" make a failed comparison show which step went
    // wrong, instead of an empty string.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<no page>");
    // fromLatin1 maps each byte to one character, so the extracted target matches the page bytes
    // one to one.
    const QString text = QString::fromLatin1(f.readAll());
    const QString start = QStringLiteral("document.location=\"");
    const qsizetype b = text.indexOf(start);
    const qsizetype e = text.indexOf(QStringLiteral("\";\r\n//-->"));
    if (b < 0 || e < 0)
        return QStringLiteral("<no target>");
    return text.mid(b + start.size(), e - b - start.size());
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // An absent file yields "<missing>", so it never compares equal to an empty page.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

}  // namespace

// Each private slot is one Qt Test function. A slot ending in _data fills the rows that the slot
// of the same name, without the suffix, reads with QFETCH.
class TstHelpLauncher : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void kindTests_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("chm");
        QTest::addColumn<bool>("hlp");
        QTest::addColumn<bool>("http");
        QTest::addColumn<bool>("server");
        QTest::newRow("upper chm") << "HELP.CHM" << true << false << false << true;
        QTest::newRow("chm with window") << "x.chm>main" << true << false << false << true;
        QTest::newRow("hlp") << "x.hlp" << false << true << false << true;
        QTest::newRow("htm") << "a.htm" << false << false << false << false;
        QTest::newRow("HTML") << "index.HTML" << false << false << false << false;
        QTest::newRow("server") << "http://srv/help" << false << false << true << true;
        QTest::newRow("bare scheme") << "http://" << false << false << false << true;
        QTest::newRow("short ext") << "x.ch" << false << false << false << true;
        QTest::newRow("empty") << "" << false << false << false << true;
        QTest::newRow("https") << "https://srv/help" << false << false << false << true;
    }
    void kindTests()
    {
        QFETCH(QString, path);
        QFETCH(bool, chm);
        QFETCH(bool, hlp);
        QFETCH(bool, http);
        QFETCH(bool, server);
        QCOMPARE(RoboHelp_CSH::IsChmFile(path), chm);
        QCOMPARE(RoboHelp_CSH::IsHlpFile(path), hlp);
        QCOMPARE(RoboHelp_CSH::IsHttpPath(path), http);
        QCOMPARE(RoboHelp_CSH::IsServerHelpPath(path), server);
    }

    void dispatchesChmToHtmlHelpWithExactValues_data()
    {
        // A positive viewer result counts as shown, whether 1 or a larger handle; zero and
        // negative results do not.
        QTest::addColumn<qint64>("viewerResult");
        QTest::addColumn<bool>("shown");
        QTest::newRow("started") << qint64(1) << true;
        QTest::newRow("handle") << qint64(4711) << true;
        QTest::newRow("failed") << qint64(0) << false;
        QTest::newRow("negative") << qint64(-1) << false;
    }
    void dispatchesChmToHtmlHelpWithExactValues()
    {
        QFETCH(qint64, viewerResult);
        QFETCH(bool, shown);
        QTemporaryDir tmp;
        // The layer is never passed to RH_ShowHelp. The checks below rely on the launcher reaching
        // it anyway, as the other tests that only construct one also do.
        RecordingHelpLayer layer(tmp.path());
        layer.htmlHelpResult = viewerResult;
        QWidget w;
        const QString file = QDir(tmp.path()).filePath(QStringLiteral("PanelcastHelp.chm"));
        qint32 command = RoboHelp_CSH::HH_HELP_CONTEXT;
        RoboHelp_CSH help;
        // command is passed as a modifiable qint32; offlineBackupsAndFailedSources shows that a
        // call can change it.
        QCOMPARE(help.RH_ShowHelp(&w, file, command, 2111), shown);
        QCOMPARE(layer.viewerCalls.size(), 1);
        QCOMPARE(layer.viewerCalls[0].kind, QStringLiteral("html"));
        QCOMPARE(layer.viewerCalls[0].parent, &w);
        QCOMPARE(layer.viewerCalls[0].source, file);
        // The viewer gets command 15 and the id unchanged. Exactly one log entry means no backup
        // or second attempt followed.
        QCOMPARE(layer.viewerCalls[0].command, 15);
        QCOMPARE(layer.viewerCalls[0].data, 2111);
        // A .chm dispatch leaves command at 15. It changes when a .hlp backup is used, as the
        // q.chm case below checks.
        QCOMPARE(command, 15);
        QCOMPARE(layer.log.size(), 1);
    }

    void viewerCommandLine_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<bool>("viewerInstalled");
        QTest::addColumn<QStringList>("arguments");  // empty: nothing started
        // The last entry, %F, stands for the help file path and is replaced in viewerCommandLine.
        // Context command 15 puts --contextid with the id in front of it.
        const QStringList ctx{QStringLiteral("--contextid=2111"), QStringLiteral("%F")};
        const QStringList plain{QStringLiteral("%F")};
        // Commands 0, 1 and 3 pass only the file, and a >main window suffix is cut from the path.
        // Command 7, a missing viewer and a missing file start nothing.
        QTest::newRow("context") << "" << 15 << true << true << ctx;
        QTest::newRow("topic") << "" << 0 << true << true << plain;
        QTest::newRow("toc") << "" << 1 << true << true << plain;
        QTest::newRow("search") << "" << 3 << true << true << plain;
        QTest::newRow("window stripped") << ">main" << 15 << true << true << ctx;
        QTest::newRow("other command") << "" << 7 << true << true << QStringList();
        QTest::newRow("no viewer") << "" << 15 << true << false << QStringList();
        QTest::newRow("no file") << "" << 15 << false << true << QStringList();
    }
    void viewerCommandLine()
    {
        QFETCH(QString, suffix);
        QFETCH(int, command);
        QFETCH(bool, fileExists);
        QFETCH(bool, viewerInstalled);
        QFETCH(QStringList, arguments);
        testsupport::TestEnvironment env;
        // A blank in the folder name must reach the viewer as part of one argument.
        const QString file = fileExists ? env.writeProgramFile(QStringLiteral("my help/PanelcastHelp.chm"), "ITSF")
                                        : QDir(env.programFolder()).filePath(QStringLiteral("PanelcastHelp.chm"));
        RecordingStarter rec;
        // Removing xchm from the starter's list of installed programs makes the viewer lookup
        // fail, so the "no viewer" row expects no start.
        if (!viewerInstalled)
            rec.installed.removeAll(QStringLiteral("xchm"));
        SystemHelpLayer layer(rec.starter());
        const qint64 result = layer.htmlHelp(nullptr, file + suffix, command, 2111);
        if (arguments.isEmpty()) {
            // Failure is reported as 0, with no process started.
            QCOMPARE(result, 0);
            QVERIFY(rec.started.isEmpty());
            return;
        }
        // The placeholder becomes the real path, which contains "my help/", so the comparison
        // proves the blank stays inside one argument.
        arguments.replace(arguments.size() - 1, file);
        QVERIFY(result > 0);
        QCOMPARE(rec.started.size(), 1);
        // The viewer is started by its resolved absolute path, not by a bare name.
        QCOMPARE(rec.started[0].program, QStringLiteral("/usr/bin/xchm"));
        QCOMPARE(rec.started[0].arguments, arguments);
    }

    void viewerThatDoesNotStartIsAFailure()
    {
        testsupport::TestEnvironment env;
        const QString file = env.writeProgramFile(QStringLiteral("PanelcastHelp.chm"), "ITSF");
        RecordingStarter rec;
        // The viewer is found and the file exists, so only the failed start can produce the 0.
        rec.startSucceeds = false;
        SystemHelpLayer layer(rec.starter());
        QCOMPARE(layer.htmlHelp(nullptr, file, 15, 1110), 0);
    }

    void missingHelpFileFailsQuietlyThroughTheLauncher()
    {
        testsupport::TestEnvironment env;
        testsupport::MessageBoxRecorder boxes;
        RecordingStarter rec;
        SystemHelpLayer system(rec.starter());
        // The launcher now goes through the real system layer, with a recording starter in place
        // of real processes.
        setHelpLayer(&system);
        qint32 command = RoboHelp_CSH::HH_HELP_CONTEXT;
        RoboHelp_CSH help;
        // No help file was written into this environment, so the launcher finds none, starts
        // nothing and shows no message box.
        const bool shown = help.RH_ShowHelp(nullptr, HelpFile::PanelcastHelpFile(), command, 1110);
        // Reset before the checks, because a failing QCOMPARE returns at once and would leave the
        // global layer pointing at system after it is destroyed.
        setHelpLayer(nullptr);
        QCOMPARE(shown, false);
        QVERIFY(rec.started.isEmpty());
        QVERIFY(boxes.boxes().isEmpty());
    }

    void realViewerStartIsNeverThroughAShell()
    {
        // The real starter with a program that does not exist: no shell
        // could rescue the command, and the call returns at once.
        ProcessStarter s = ProcessStarter::system();
        // A shell would split the argument a;b. Here start simply reports false for the missing
        // program.
        QCOMPARE(s.start(QStringLiteral("/nonexistent/xchm"), {QStringLiteral("a;b")}, nullptr), false);
        // findExecutable returns an empty string for a name found nowhere.
        QCOMPARE(s.findExecutable(QStringLiteral("no-such-viewer-xyz")), QString());
    }

    void offlineBackupsAndFailedSources()
    {
        QTemporaryDir tmp;
        RecordingHelpLayer layer(tmp.path());
        // Every viewer call fails, so each show walks through the primary source and then its
        // backup.
        layer.htmlHelpResult = 0;
        RoboHelp_CSH help;
        // Twenty-one associations are accepted: p, q and r here, plus f3 to f20 in the loop. The
        // twenty-second, late.chm, is refused.
        QVERIFY(help.RH_AssociateOfflineHelp(QStringLiteral("p.chm"), QStringLiteral("b.chm")));
        QVERIFY(help.RH_AssociateOfflineHelp(QStringLiteral("q.chm"), QStringLiteral("q.hlp")));
        QVERIFY(help.RH_AssociateOfflineHelp(QStringLiteral("r.chm"), QStringLiteral("s.chm")));
        for (int i = 3; i < 21; ++i)
            QVERIFY(help.RH_AssociateOfflineHelp(QStringLiteral("f%1.chm").arg(i), QStringLiteral("g.chm")));
        QVERIFY(!help.RH_AssociateOfflineHelp(QStringLiteral("late.chm"), QStringLiteral("g.chm")));

        qint32 command = 15;
        // The lookup finds p.chm once the window suffix is removed, and the suffix is carried over
        // to the backup as b.chm>wnd.
        QVERIFY(!help.RH_ShowHelp(nullptr, QStringLiteral("p.chm>wnd"), command, 2111));
        QCOMPARE(layer.log,
                 QStringList({QStringLiteral("html p.chm>wnd 15 2111"), QStringLiteral("html b.chm>wnd 15 2111")}));

        // The failed primary is not tried again by the same launcher.
        layer.log.clear();
        // p.chm failed once and is now skipped; only its backup is tried.
        QVERIFY(!help.RH_ShowHelp(nullptr, QStringLiteral("p.chm>wnd"), command, 2111));
        QCOMPARE(layer.log, QStringList({QStringLiteral("html b.chm>wnd 15 2111")}));

        layer.log.clear();
        // The .hlp backup goes to WinHelp with command 1 and succeeds, and the caller's command is
        // rewritten to 1.
        QVERIFY(help.RH_ShowHelp(nullptr, QStringLiteral("q.chm"), command, 2111));
        QCOMPARE(layer.log,
                 QStringList({QStringLiteral("html q.chm 15 2111"), QStringLiteral("winhelp q.hlp 1 2111")}));
        QCOMPARE(command, 1);

        layer.log.clear();
        // Reset, because the previous call changed it.
        command = 15;
        // Both .chm files fail, so the result is false and command stays 15. Id 0 is passed
        // through as it is.
        QVERIFY(!help.RH_ShowHelp(nullptr, QStringLiteral("r.chm"), command, 0));
        QCOMPARE(layer.log, QStringList({QStringLiteral("html r.chm 15 0"), QStringLiteral("html s.chm 15 0")}));
        QCOMPARE(command, 15);

        // The table lookup is exact: case counts, whole and without the window.
        for (const QString& source : {QStringLiteral("P.chm"), QStringLiteral("P.chm>wnd")}) {
            layer.log.clear();
            // Each spelling that differs from the table entry is tried alone, with no backup.
            QVERIFY(!help.RH_ShowHelp(nullptr, source, command, 2111));
            QCOMPARE(layer.log, QStringList({QStringLiteral("html ") + source + QStringLiteral(" 15 2111")}));
        }
    }

    void failuresBeyondTheListAreTriedAgain()
    {
        QTemporaryDir tmp;
        RecordingHelpLayer layer(tmp.path());
        // Twenty-three distinct sources all fail, and the first pass tries every one.
        layer.htmlHelpResult = 0;
        RoboHelp_CSH help;
        qint32 command = 15;
        for (int i = 0; i < 23; ++i)
            QVERIFY(!help.RH_ShowHelp(nullptr, QStringLiteral("h%1.chm").arg(i), command, 1));
        QCOMPARE(layer.log.size(), 23);
        layer.log.clear();
        // The first 21 are kept as failed; the 22nd and 23rd were not kept.
        for (int i = 0; i < 23; ++i)
            help.RH_ShowHelp(nullptr, QStringLiteral("h%1.chm").arg(i), command, 1);
        // Only sources 21 and 22 are tried again. The launcher keeps at most 21 failed sources and
        // does not record the later ones.
        QCOMPARE(layer.log, QStringList({QStringLiteral("html h21.chm 15 1"), QStringLiteral("html h22.chm 15 1")}));
    }

    void webHelpUrls_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("target");  // empty: nothing opened
        QTest::newRow("server context window")
            << "http://h/x.asp>main" << 15 << 4111 << "http://h/x.asp?ctxid=4111>main";
        QTest::newRow("server toc query") << "http://h/x.asp?a=1" << 1 << 4111 << "http://h/x.asp?a=1&ctxid=0";
        QTest::newRow("server topic") << "http://h/x.asp" << 0 << 9 << "http://h/x.asp?ctxid=0";
        QTest::newRow("server index") << "http://h/x.asp" << 2 << 9 << "http://h/x.asp?ctxid=0";
        QTest::newRow("server search window") << "http://h/x.asp?a=1>w" << 3 << 9 << "http://h/x.asp?a=1&ctxid=0>w";
        QTest::newRow("server context query") << "http://h/x.asp?a=1" << 15 << 7 << "http://h/x.asp?a=1&ctxid=7";
        QTest::newRow("server other") << "http://h/x.asp" << 7 << 9 << "";
        QTest::newRow("https server") << "https://h/x" << 15 << 3 << "https://h/x?ctxid=3";
        QTest::newRow("local context window")
            << "/srv/help/i.htm>main" << 15 << 5 << "file:///srv/help/i.htm#<id=5>>wnd=main";
        QTest::newRow("local topic") << "/srv/help/i.htm" << 0 << 5 << "file:///srv/help/i.htm#<id=0";
        QTest::newRow("local index") << "/srv/help/i.html" << 2 << 5 << "file:///srv/help/i.html#<cmd=idx";
        QTest::newRow("local search") << "/srv/help/i.htm" << 3 << 5 << "file:///srv/help/i.htm#<cmd=fts";
        QTest::newRow("local toc") << "/srv/help/i.htm" << 1 << 5 << "file:///srv/help/i.htm#<cmd=toc";
        QTest::newRow("local other") << "/srv/help/i.htm" << 7 << 5 << "";
        QTest::newRow("backslashes") << "C:\\help\\i.htm" << 15 << 5 << "file://C:/help/i.htm#<id=5";
    }
    void webHelpUrls()
    {
        QFETCH(QString, source);
        QFETCH(int, command);
        QFETCH(int, id);
        QFETCH(QString, target);
        QTemporaryDir tmp;
        RecordingHelpLayer layer(tmp.path());
        RoboHelp_CSH help;
        // RH_ShowHelp needs a modifiable qint32, so the fetched int is copied into one.
        qint32 cmd = command;
        // Opening the page still reports "not shown".
        QCOMPARE(help.RH_ShowHelp(nullptr, source, cmd, id), false);
        if (target.isEmpty()) {
            QVERIFY(layer.openedPages.isEmpty());
            return;
        }
        // The redirect page is written under a fixed name in the folder given to the layer, and is
        // opened exactly once.
        const QString page = QDir(tmp.path()).filePath(QStringLiteral("robohelp_csh.htm"));
        QCOMPARE(layer.openedPages, QStringList{page});
        QCOMPARE(pageTarget(page), target);
    }

    void redirectPageBytes()
    {
        QTemporaryDir tmp;
        RecordingHelpLayer layer(tmp.path());
        RoboHelp_CSH help;
        qint32 cmd = 15;
        help.RH_ShowHelp(nullptr, QStringLiteral("/d/i.htm"), cmd, 5);
        // The page is checked byte for byte: CRLF line ends, the script wrapped in an HTML
        // comment, and no line end after </html>.
        QCOMPARE(readAll(QDir(tmp.path()).filePath(QStringLiteral("robohelp_csh.htm"))),
                 QByteArray("<html>\r\n<script language=\"Javascript\">\r\n<!--\r\n"
                            "document.location=\"file:///d/i.htm#<id=5\";\r\n//-->\r\n</script>\r\n</html>"));
    }

    void redirectPageKeepsHostileUrlInsideTheString()
    {
        QTemporaryDir tmp;
        RecordingHelpLayer layer(tmp.path());
        RoboHelp_CSH help;
        qint32 cmd = 15;
        // The URL holds a quote, a backslash, a closing script tag and a non-ASCII letter.
        help.RH_ShowHelp(nullptr, QStringLiteral("https://h/a\"b\\c</script\u00e9"), cmd, 5);
        const QByteArray page = readAll(QDir(tmp.path()).filePath(QStringLiteral("robohelp_csh.htm")));
        // Quote and backslash are escaped with a backslash, </ becomes <\/, the letter is written
        // as one byte, and ctxid is still appended after all of it.
        QVERIFY2(page.contains("document.location=\"https://h/a\\\"b\\\\c<\\/script\xe9?ctxid=5\";\r\n"),
                 page.constData());
        // A single </script> in the page means the URL cannot end the script element early.
        QCOMPARE(page.count("</script>"), 1);
    }

    void redirectPageReplacesAPlantedLink()
    {
        QTemporaryDir tmp;
        const QString victim = QDir(tmp.path()).filePath(QStringLiteral("victim.txt"));
        QFile v(victim);
        QVERIFY(v.open(QIODevice::WriteOnly));
        v.write("keep");
        v.close();
        const QString page = QDir(tmp.path()).filePath(QStringLiteral("robohelp_csh.htm"));
        // The page path is made a symbolic link to another file before the launcher writes there.
        QVERIFY(QFile::link(victim, page));
        RecordingHelpLayer layer(tmp.path());
        RoboHelp_CSH help;
        qint32 cmd = 15;
        help.RH_ShowHelp(nullptr, QStringLiteral("/d/i.htm"), cmd, 5);
        // The linked file is untouched and the page is now a regular file holding the redirect, so
        // the writer replaces the link instead of writing through it.
        QCOMPARE(readAll(victim), QByteArray("keep"));
        QVERIFY(!QFileInfo(page).isSymLink());
        QCOMPARE(pageTarget(page), QStringLiteral("file:///d/i.htm#<id=5"));
    }

    void httpSourceNeedsOnlineWithoutModemAndAnAnswer_data()
    {
        QTest::addColumn<bool>("online");
        QTest::addColumn<int>("modem");
        QTest::addColumn<bool>("answers");
        QTest::addColumn<QStringList>("log");
        // %P stands for the redirect page path, which the test fills in once the temporary folder
        // is known.
        const QString open = QStringLiteral("open ") + QStringLiteral("%P");
        // The online check always comes first, and offline or modem flag 1 stops there. An
        // unanswered connection check stops after the check. Only an answer leads to the browser
        // attempt and then to opening the page.
        QTest::newRow("offline") << false << 0 << true << QStringList{QStringLiteral("online")};
        QTest::newRow("modem") << true << 1 << true << QStringList{QStringLiteral("online")};
        QTest::newRow("no answer") << true << 0 << false
                                   << QStringList{QStringLiteral("online"), QStringLiteral("check http://srv/help")};
        QTest::newRow("answers") << true << 0 << true
                                 << QStringList{QStringLiteral("online"), QStringLiteral("check http://srv/help"),
                                                QStringLiteral("browser"), open};
    }
    void httpSourceNeedsOnlineWithoutModemAndAnAnswer()
    {
        QFETCH(bool, online);
        QFETCH(int, modem);
        QFETCH(bool, answers);
        QFETCH(QStringList, log);
        QTemporaryDir tmp;
        RecordingHelpLayer layer(tmp.path());
        layer.online = online;
        layer.modemFlag = modem;
        layer.connectionAnswers = answers;
        RoboHelp_CSH help;
        qint32 cmd = 15;
        QCOMPARE(help.RH_ShowHelp(nullptr, QStringLiteral("http://srv/help"), cmd, 3), false);
        // The placeholder becomes the page path in this test's temporary folder.
        log.replaceInStrings(QStringLiteral("%P"), QDir(tmp.path()).filePath(QStringLiteral("robohelp_csh.htm")));
        QCOMPARE(layer.log, log);
    }

    void browserNavigation()
    {
        QTemporaryDir tmp;
        RecordingHelpLayer layer(tmp.path());
        // With a browser offered, pages are navigated in it instead of being handed to the page
        // opener.
        layer.offerBrowser = true;
        {
            // The block ends the launcher's life before the log is compared.
            RoboHelp_CSH help;
            qint32 cmd = 15;
            // The log shows the online and connection checks and the browser creation only for
            // this first call, and later calls reuse the browser. Each navigated URL gets
            // &cmd=newwnd&rtype=iefrm appended, even after the >main window part.
            QVERIFY(help.RH_ShowHelp(nullptr, QStringLiteral("http://h/x.asp>main"), cmd, 4111));
            QVERIFY(help.RH_ShowHelp(nullptr, QStringLiteral("https://h/x.asp?a=1"), cmd, 4111));
            // A local source navigates to the written redirect page, not to the file itself.
            QVERIFY(help.RH_ShowHelp(nullptr, QStringLiteral("/d/i.htm"), cmd, 5));
            // The user closed the browser: one retry on a new one.
            layer.navigateFailures = 1;
            QVERIFY(help.RH_ShowHelp(nullptr, QStringLiteral("https://h/y"), cmd, 1));
            // With two failures, the retry on a new browser also fails, so the call returns false
            // and the log ends with quit.
            layer.navigateFailures = 2;
            QVERIFY(!help.RH_ShowHelp(nullptr, QStringLiteral("https://h/z"), cmd, 1));
        }
        const QString page = QDir(tmp.path()).filePath(QStringLiteral("robohelp_csh.htm"));
        QCOMPARE(layer.log,
                 QStringList(
                     {QStringLiteral("online"), QStringLiteral("check http://h/x.asp>main"), QStringLiteral("browser"),
                      QStringLiteral("navigate http://h/x.asp?ctxid=4111>main&cmd=newwnd&rtype=iefrm"),
                      QStringLiteral("top"),
                      QStringLiteral("navigate https://h/x.asp?a=1&ctxid=4111&cmd=newwnd&rtype=iefrm"),
                      QStringLiteral("top"), QStringLiteral("navigate ") + page, QStringLiteral("top"),
                      QStringLiteral("navigate https://h/y?ctxid=1&cmd=newwnd&rtype=iefrm"), QStringLiteral("browser"),
                      QStringLiteral("navigate https://h/y?ctxid=1&cmd=newwnd&rtype=iefrm"), QStringLiteral("top"),
                      QStringLiteral("navigate https://h/z?ctxid=1&cmd=newwnd&rtype=iefrm"), QStringLiteral("browser"),
                      QStringLiteral("navigate https://h/z?ctxid=1&cmd=newwnd&rtype=iefrm"), QStringLiteral("quit")}));
        // The redirect page still holds the local target from the third call.
        QCOMPARE(pageTarget(page), QStringLiteral("file:///d/i.htm#<id=5"));
    }

    void contextIdTableReachesTheLayer()
    {
        testsupport::TestEnvironment env;
        QTemporaryDir tmp;
        RecordingHelpLayer layer(tmp.path());
        QWidget w;
        QSet<qint32> ids;
        for (const HelpContextIds::Row& row : HelpContextIds::Table()) {
            // Panelcast rows use the help file in the program folder, the others the one in the
            // environment root, as helpFilePaths shows.
            const QString file = row.program == HelpContextIds::Program::Panelcast ? HelpFile::PanelcastHelpFile()
                                                                                   : HelpFile::EchobenchHelpFile();
            QWidget* owner = row.hasOwner ? &w : nullptr;
            layer.viewerCalls.clear();
            // Each row is shown through a fresh launcher, so failures remembered for one row
            // cannot affect the next.
            RoboHelp_CSH help;
            qint32 command = help.HH_HELP_CONTEXT;
            // Every row must succeed and reach the viewer once with command 15, its own id and its
            // owner. The owner is null only where the row says it has none.
            QVERIFY(help.RH_ShowHelp(owner, file, command, row.id));
            QCOMPARE(layer.viewerCalls.size(), 1);
            QCOMPARE(layer.viewerCalls[0].parent, owner);
            QCOMPARE(layer.viewerCalls[0].source, file);
            QCOMPARE(layer.viewerCalls[0].command, 15);
            QCOMPARE(layer.viewerCalls[0].data, row.id);
            // A row must name at least one control.
            QVERIFY(!row.controls.isEmpty());
            ids.insert(row.id);
        }
        // Ten distinct ids result, so rows may share an id, as the front panel rows do.
        QCOMPARE(ids, QSet<qint32>({1110, 2111, 1112, 1113, 1114, 3113, 4111, 5111, 3111, 3112}));
        // Only the front panel's Help menu entry passes no owner.
        for (const HelpContextIds::Row& row : HelpContextIds::Table())
            QCOMPARE(row.hasOwner, row.id != HelpContextIds::FrontPanelHelpMenu);
    }

    void frontPanelRowsHoldTheTwentySevenControls()
    {
        QStringList controls;
        for (const HelpContextIds::Row& row : HelpContextIds::Table())
            if (row.id == HelpContextIds::FrontPanel)
                controls += row.controls;
        // The front panel rows together list 27 controls, with no name listed twice.
        QCOMPARE(controls.size(), 27);
        QCOMPARE(QSet<QString>(controls.begin(), controls.end()).size(), 27);
        QVERIFY(controls.contains(QStringLiteral("SoftTextBox")));
        QVERIFY(controls.contains(QStringLiteral("CWGraph1")));
    }

    void helpFilePaths()
    {
        testsupport::TestEnvironment env;
        // Both files have the same name; only the folder differs, the program folder versus the
        // environment root.
        QCOMPARE(HelpFile::PanelcastHelpFile(), env.programFolder() + QStringLiteral("/PanelcastHelp.chm"));
        QCOMPARE(HelpFile::EchobenchHelpFile(), env.root() + QStringLiteral("/PanelcastHelp.chm"));
    }

    void f1FilterAnswersOncePerPressWhateverTheModifiers()
    {
        int calls = 0;
        QLineEdit watched;
        QLineEdit other;
        // The callback counts how often the filter answers.
        HelpKeyFilter filter([&] { ++calls; });
        filter.watch(&watched);
        for (Qt::KeyboardModifiers mods :
             {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier),
              Qt::KeyboardModifiers(Qt::ControlModifier), Qt::KeyboardModifiers(Qt::AltModifier)}) {
            // F1 with no modifier, Shift, Control or Alt answers once each.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, mods);
            QCoreApplication::sendEvent(&watched, &press);
        }
        QCOMPARE(calls, 4);
        // An autorepeated F1, an F2, and an F1 sent to a widget that was never watched must add
        // nothing.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(&watched, &repeat);
        QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
        QCoreApplication::sendEvent(&watched, &f2);
        QKeyEvent elsewhere(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QCoreApplication::sendEvent(&other, &elsewhere);
        QCOMPARE(calls, 4);
    }

    void systemLayerConnectionCheckAndPageOpener()
    {
        QTcpServer server;
        // Port 0 lets the system pick a free port, which serverPort reads back.
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        RecordingStarter rec;
        SystemHelpLayer layer(rec.starter());
        // checkConnection succeeds while the port listens, fails once it is closed, and fails for
        // text without a host.
        QVERIFY(layer.checkConnection(QStringLiteral("http://127.0.0.1:%1/help").arg(server.serverPort())));
        const quint16 closedPort = server.serverPort();
        server.close();
        QVERIFY(!layer.checkConnection(QStringLiteral("http://127.0.0.1:%1/help").arg(closedPort)));
        QVERIFY(!layer.checkConnection(QStringLiteral("no host")));
        // This layer serves no WinHelp and returns 0, and it cannot create a browser object.
        QCOMPARE(layer.winHelp(nullptr, QStringLiteral("x.hlp"), 1, 1), 0);
        QVERIFY(!layer.createBrowser());
        // The page opener starts xdg-open with the path as its single argument.
        layer.shellOpen(QStringLiteral("/run/user/0/robohelp_csh.htm"));
        QCOMPARE(rec.started.size(), 1);
        QCOMPARE(rec.started[0].program, QStringLiteral("/usr/bin/xdg-open"));
        QCOMPARE(rec.started[0].arguments, QStringList{QStringLiteral("/run/user/0/robohelp_csh.htm")});
        QVERIFY(!layer.privateFolder().isEmpty());
    }
};

QTEST_MAIN(TstHelpLauncher)
#include "tst_helplauncher.moc"
