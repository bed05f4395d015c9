// The about dialog: support text, "CVI" command line, rich-text groups,
// toggles and lifecycle, copying, links, the bus logger's start and the
// version lines of both programs.
#include "echobench/EchobenchAbout.h"
#include "frontpanel/PanelcastAbout.h"
#include "platform/forminstance.h"
#include "platform/programfolder.h"
#include "platform/registrystore.h"
#include "platform/settingsstore.h"
#include "services/AboutForm.h"
#include "services/RTFGen.h"
#include "services/RegAccess.h"
#include "services/RootDebug.h"
#include "services/RootDebuggerHolder.h"
#include "services/VersionInfo.h"
#include "tests/support/messageboxrecorder.h"
#include "tests/support/peimage.h"
#include "tests/support/recordingstarter.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QUrlQuery>

namespace reg = platform::registry;
using testsupport::VersionFields;

namespace {

// Fixed program file time for the system hooks and the clock, so every date and time in the
// expected texts is predictable.
const QDateTime kFileTime(QDate(2024, 12, 22), QTime(13, 45, 7));
const QString kCrLf = QStringLiteral("\r\n");
// Each support-text row pads its label to 22 characters and ends with CR LF. For example,
// rowLine("Admin rights", "NO") gives the 12-character label, 10 spaces, NO and CR LF.
QString rowLine(const QString& label, const QString& value) { return label.leftJustified(22, u' ') + value + kCrLf; }
// Closes each section. It equals rowLine with an empty label and an empty value.
const QString kBlank = QString(22, u' ') + QStringLiteral("\r\n");

// Profile of the remote-control program, version 2.12.4. The command line is empty unless a test
// passes a CVI line.
AboutProfile panelcastProfile(const QString& commandLine = QString())
{
    AboutProfile p;
    p.productName = QStringLiteral("Panelcast");
    p.comments = QStringLiteral("Remote control");
    p.legalCopyright = QStringLiteral("Valdane");
    p.legalTrademarks = QStringLiteral("AN0031");
    p.major = 2;
    p.minor = 12;
    p.revision = 4;
    p.commandLine = commandLine;
    return p;
}

// Simulator profile. Its version style and ownVersionInCvi make the version read 1.1 instead of a
// CVI field, as the cviCommandLine table expects. Its paste line keeps the plural wording that the
// clipboard test checks.
AboutProfile echobenchProfile(const QString& commandLine = QString())
{
    AboutProfile p;
    p.productName = QStringLiteral("Echobench");
    p.comments = QStringLiteral("Simulator");
    p.legalCopyright = QStringLiteral("Valdane");
    p.major = 1;
    p.minor = 1;
    p.revision = 1;
    p.versionStyle = VDStandard::AboutVersionStyle::Echobench;
    p.ownVersionInCvi = true;
    p.pasteLine = QStringLiteral("Use <CTRL-V> to paste the informations in your mail program or a text editor.");
    p.commandLine = commandLine;
    return p;
}

// The key is created first so that the REG_SZ value has a key to be written into.
void setRegText(quint32 root, const QString& key, const QString& name, const QString& value)
{
    reg::createKey(root, key);
    reg::setValue(root, key, name, reg::REG_SZ, reg::textData(value));
}

}  // namespace

class TestAboutForm : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestEnvironment> m_env;
    // Captures program starts instead of launching anything. It is reset in init.
    testsupport::RecordingStarter m_starter;
    // Counts endProgram calls, which only the stand-alone Close path makes.
    int m_ended = 0;
    // Answers for the activation hook, taken in order. Once the list is empty, every poll reports
    // NotYet.
    QList<AboutSystem::Activation> m_activations;
    // Keys sent to a process, each recorded as pid:keys.
    QStringList m_keys;

    // The profile is taken by value, so each use gets endProgram bound to this test object before
    // it is installed.
    void useProfile(AboutProfile p)
    {
        p.endProgram = [this] { ++m_ended; };
        AboutForm::setProfile(p);
    }

    // The same single form object comes back until it is destroyed. ensureLoaded is called on
    // every use.
    AboutForm& loaded()
    {
        AboutForm& f = aboutForm();
        f.ensureLoaded();
        return f;
    }

private Q_SLOTS:
    void init()
    {
        // A fresh temporary environment per test, so registry values and files from one test do
        // not reach the next.
        m_env = std::make_unique<testsupport::TestEnvironment>();
        m_starter = {};
        m_ended = 0;
        m_activations.clear();
        m_keys.clear();
        AboutSystem s;
        // The hooks replace the file time, the admin check, process start, window activation and
        // key sending, so no real process or window is touched.
        s.programFileTime = [] { return kFileTime; };
        s.isAdmin = [] { return false; };
        s.starter = m_starter.starter();
        s.activate = [this](qint64) {
            return m_activations.isEmpty() ? AboutSystem::Activation::NotYet : m_activations.takeFirst();
        };
        s.sendKeys = [this](qint64 pid, const QString& keys) { m_keys << QString::number(pid) + u':' + keys; };
        // A short activation limit keeps the never-activated case near 300 ms. The logger start
        // test checks that against 250 ms.
        s.activationTimeoutMs = 300;
        AboutForm::setSystem(s);
        // OS version 5.1, build 2600, with a service pack text gives the fixed operating-system
        // row below.
        VersionInfo::OSVersionRecord xp{2, 5, 1, 2600, QStringLiteral("Service Pack 3")};
        VersionInfo::setOSVersionRecordProvider([xp] { return std::optional(xp); });
        useProfile(panelcastProfile());
    }

    void cleanup()
    {
        // Destroying the single form makes the next test build it again inside its own
        // environment.
        platform::FormInstance<AboutForm>::destroy();
        VersionInfo::setOSVersionRecordProvider({});
        // The environment goes last, after the form that read its paths is gone.
        m_env.reset();
    }

    void supportTextWithNothingInstalled()
    {
        AboutForm& f = loaded();
        const QString nf = QStringLiteral(" not found!");
        // With an empty tree every lookup fails. Files are looked up under empty system folders,
        // so paths begin with '/', registry texts stay blank and the install time falls back to
        // zero.
        const QString expected =
            QStringLiteral("*** GLOBAL SETUP ***\r\n") + rowLine("Product:", "Panelcast")
            + rowLine("Version:", "2.12.4") + rowLine("Date:", "12/22/2024")
            + rowLine("Operating system:", "Windows XP / .NET Server, Service Pack 3, build 2600")
            + rowLine("Installed", "01.01.1970 00:00:00") + rowLine("Admin rights", "NO") + kBlank
            + "***LANGUAGE SETTINGS***\r\n" + rowLine("Country", "") + rowLine("Language", "") + rowLine("Local ID", "")
            + kBlank + "***DLL AND EXE VERSIONS***\r\n" + rowLine("Qt runtime", qVersion())
            + rowLine("CVI runtime", "File /cvirte.dll" + nf) + rowLine("MSI service", "File /msi.dll" + nf)
            + rowLine("Internet Explorer", "File " + nf) + kBlank + "***NI ACTIVEX VERSIONS***\r\n"
            + rowLine("NI Analysis", "File /cwanalysis.ocx" + nf) + rowLine("NI UI", "File /cwui.ocx" + nf)
            + rowLine("NI 3D graph", "File /cw3dgrph.ocx" + nf) + kBlank + "***REMOTE CONTROL***\r\n"
            + rowLine("IEEE driver", "IEEE BUS IS NOT INSTALLED") + kBlank + rowLine("VISA", "VISA IS NOT INSTALLED")
            + kBlank + rowLine("QLNK", "QLNK NOT INSTALLED") + kBlank + "***VD USB DRIVERS***\r\n"
            + rowLine("VT Control", "V&D Vantric USB NOT INSTALLED")
            + rowLine("PWX Control2", "V&D PWX USB NOT INSTALLED") + kBlank;
        // The whole support text is compared, so any change in order, padding or line ends fails
        // here.
        QCOMPARE(f.SS, expected);
        // No drivers were found, so the driver box stays empty.
        QCOMPARE(f.DriverInfoValue->toPlainText(), QString());
        QCOMPARE(f.windowTitle(), QStringLiteral("Information about Panelcast"));
        QCOMPARE(f.AppVersion->text(), QStringLiteral("version 2.12.4  from 22.12.2024 13:45:07"));
        QCOMPARE(f.AppCopy->text(), QStringLiteral("Copyright: Valdane"));
        // The system box shows the service pack after a run of 20 spaces.
        QVERIFY(f.SysInfoValue->toPlainText().contains(QString(20, u' ') + QStringLiteral("Service Pack 3")));
    }

    void supportTextWithAWindowsTree()
    {
        // The system and Windows folders come from saved settings, so every file lookup below goes
        // into the temporary tree.
        const QString win = QDir(m_env->root()).filePath(QStringLiteral("Windows"));
        const QString sys = QDir(win).filePath(QStringLiteral("System32"));
        const QString vxi = QDir(m_env->root()).filePath(QStringLiteral("VXI"));
        platform::SaveSetting(QStringLiteral("Panelcast"), QStringLiteral("System"), QStringLiteral("WindowsDir"), win);
        platform::SaveSetting(QStringLiteral("Panelcast"), QStringLiteral("System"), QStringLiteral("SystemDir"), sys);
        // The framework path registry value points the driver search at a folder inside the
        // temporary tree.
        setRegText(reg::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\VXIPNP_Alliance\\VXIPNP\\CurrentVersion"),
                   QStringLiteral("FRAMEWORK_PATH"), vxi);
        setRegText(reg::HKEY_CURRENT_USER, QStringLiteral("Control Panel\\International"), QStringLiteral("sCountry"),
                   QStringLiteral("Germany {DE}"));
        // InstallDate is a number of seconds. The Installed row checked below shows those seconds
        // as UTC.
        RegAccess::RegWriteValue(reg::HKEY_LOCAL_MACHINE,
                                 QStringLiteral("SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion"),
                                 QStringLiteral("InstallDate"), 1700000000);
        VersionFields visa;
        visa.fileMS = 0x00050001;
        visa.strings = {{QStringLiteral("CompanyName"), QStringLiteral("VisaCo")}};
        testsupport::writeProgramFile(QDir(sys).filePath(QStringLiteral("VISA32.DLL")), visa);
        VersionFields sicl;
        sicl.productMS = 0x00020003;
        sicl.strings = {{QStringLiteral("CompanyName"), QStringLiteral("Sicl")}};
        testsupport::writeProgramFile(QDir(sys).filePath(QStringLiteral("sicl32.dll")), sicl);
        // The driver's OriginalFileName is the name listed in the drivers section, padded to 20
        // characters.
        VersionFields driver;
        driver.fileMS = 0x00030004;
        driver.strings = {{QStringLiteral("OriginalFileName"), QStringLiteral("VDX.DLL")}};
        testsupport::writeProgramFile(QDir(vxi).filePath(QStringLiteral("bin/vdx.dll")), driver);
        testsupport::writeProgramFile(QDir(win).filePath(QStringLiteral("inf/vda.inf")), {});
        testsupport::writeProgramFile(QDir(win).filePath(QStringLiteral("inf/VDY.INF")), {});
        VersionFields sysFile;
        sysFile.fileMS = 0x00090000;
        testsupport::writeProgramFile(QDir(win).filePath(QStringLiteral("System32/drivers/vdy.sys")), sysFile);

        AboutForm& f = loaded();
        // On failure the whole support text is printed.
        QVERIFY2(f.SS.contains(rowLine("Country", "Germany {DE}")), qPrintable(f.SS));
        QVERIFY(f.SS.contains(rowLine("Installed", "14.11.2023 22:13:20")));
        QVERIFY(f.SS.contains(rowLine("IEEE driver", "2.3.0.0") + rowLine("", "(Sicl)")));
        QVERIFY(f.SS.contains(rowLine("VISA", "5.1.0.0 (type: DLL)") + rowLine("", "(VisaCo)")
                              + rowLine("QLNK", "QLNK NOT INSTALLED")));
        // The runtime file is still missing, but is now looked for under the system folder.
        QVERIFY(f.SS.contains(rowLine("CVI runtime", "File " + sys + "/cvirte.dll not found!")));
        const QString drivers = QStringLiteral("***INSTALLED V&D VXI PNP DRIVERS***\r\n")
                                + rowLine("(PATH)", vxi + "/bin/") + rowLine("VDX.DLL             ", "3.4.0.0") + kBlank
                                + "***INSTALLED V&D USB DRIVERS***\r\n" + rowLine("(PATH)", win + "/")
                                + rowLine("VDY.INF             ", "9.0.0.0") + kBlank;
        // The driver sections are the last part of the text. On failure, the last 400 characters
        // are shown.
        QVERIFY2(f.SS.endsWith(drivers), qPrintable(f.SS.right(400)));
        // Braces of a registry text stay text in the box.
        QVERIFY(f.SysInfoValue->toPlainText().contains(QStringLiteral("Germany {DE}")));
        QVERIFY(f.DriverInfoValue->toPlainText().contains(QStringLiteral("  VDX.DLL")));
    }

    void cviCommandLine_data()
    {
        QTest::addColumn<bool>("echobench");
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("copy");
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("standAlone");
        const QString six = QStringLiteral("CVI \"A\",\"B\",\"C\",\"D\",\"E\",\"F\"");
        const QString five = QStringLiteral("CVI \"A\",\"B\",\"C\",\"D\",\"E\"");
        for (bool eb : {false, true}) {
            const char* n = eb ? "echobench " : "panelcast ";
            const QString own = eb ? QStringLiteral("Echobench") : QStringLiteral("Panelcast");
            QTest::addRow("%ssix fields", n) << eb << six << "Information about A"
                                             << "Copyright: E" << (eb ? "1.1" : "C") << true;
            QTest::addRow("%sfive fields", n) << eb << five << "Info"
                                              << "AppCopy" << (eb ? "1.1" : "AppVersion") << true;
            // Lower case is not taken as CVI, so the profile's own texts stay and the form is not
            // stand-alone.
            QTest::addRow("%slower case", n) << eb << QStringLiteral("cvi \"A\"") << "Information about " + own
                                             << "Copyright: Valdane" << (eb ? "1.1.1" : "2.12.4") << false;
            // Five fields, or a bare CVI, leave the designer texts Info, AppCopy and AppVersion
            // but still make the form stand-alone.
            QTest::addRow("%salone", n) << eb << QStringLiteral("CVI") << "Info"
                                        << "AppCopy" << (eb ? "1.1" : "AppVersion") << true;
        }
    }

    void cviCommandLine()
    {
        QFETCH(bool, echobench);
        QFETCH(QString, commandLine);
        QFETCH(QString, title);
        QFETCH(QString, copy);
        QFETCH(QString, version);
        QFETCH(bool, standAlone);
        useProfile(echobench ? echobenchProfile(commandLine) : panelcastProfile(commandLine));
        AboutForm& f = loaded();
        QCOMPARE(f.windowTitle(), title);
        QCOMPARE(f.AppCopy->text(), copy);
        QVERIFY(f.SS.contains(rowLine("Version:", version)));
        QCOMPARE(f.StandAlone, standAlone);
        // A stand-alone form has an empty Date row.
        if (standAlone)
            QVERIFY(f.SS.contains(rowLine("Date:", "")));
        // When stand-alone, Close ends the program through the profile hook and leaves the window
        // shown. Otherwise it only hides the window and nothing ends.
        f.show();
        f.Close->click();
        QCOMPARE(m_ended, standAlone ? 1 : 0);
        QCOMPARE(f.isVisible(), standAlone);
        // An unclosed quote yields no fields at all.
        QCOMPARE(AboutForm::CviFields(QStringLiteral("CVI \"")), QStringList());
    }

    void richTextGroups()
    {
        // The colour table is compared as fixed bytes, so any change to it shows here.
        QCOMPARE(QByteArray(RTFGen::kColorTable),
                 QByteArray("{\\colortbl ;\\red0\\green0\\blue0;\\red255\\green0\\blue0;\\red0\\green255\\blue0;"
                            "\\red0\\green0\\blue255;\\red127\\green127\\blue127;\\red0\\green127\\blue0;"
                            "\\red255\\green128\\blue0;\\red255\\green255\\blue255;}"));
        QCOMPARE(RTFGen::GroupOf(QStringLiteral("  Installed         "), false, false, true, false, 0, 0,
                                 RTFGen::NoHighlight)
                     + RTFGen::GroupOf(QStringLiteral("01.01.1970 00:00:00"), true, false, false, false, 0, 0,
                                       RTFGen::NoHighlight),
                 QByteArray("{\\i\\cf1\\ql   Installed         }{\\cf1\\ql 01.01.1970 00:00:00\\par}"));
        // Backslash and braces in the text are escaped, so text cannot open or close an RTF group.
        QCOMPARE(RTFGen::GroupOf(QStringLiteral("a\\b{c}"), false, true, true, true, 255, 2, 0),
                 QByteArray("{\\b\\i\\ul\\cf2\\highlight1\\qc a\\\\b\\{c\\}}"));
        QTextEdit box;
        QByteArray rtf;
        // After adding one heading line, the box shows it followed by a paragraph break.
        RTFGen::InitRTFBox(&box, rtf, QStringLiteral("Monospace"), 20);
        RTFGen::AddRTFText(&box, rtf, QStringLiteral("Head"), true, true, false, false, 0, 0, -1, true);
        QCOMPARE(box.toPlainText(), QStringLiteral("Head\n"));
        // characterCount includes the document's final paragraph separator, so minus one is the
        // end of the text, where the cursor is left.
        QCOMPARE(box.textCursor().position(), box.document()->characterCount() - 1);
        QCOMPARE(RTFGen::RTFFontSize(), qint16(20));
    }

    void togglesAndLifecycle()
    {
        AboutForm& f = loaded();
        f.show();
        // The info buttons act as a group. Showing driver info hides the system box and the legal
        // notes, and a second click hides all, with every button's Tag back to "show".
        f.ShowSystemInfo->click();
        f.ShowDriverInfo->click();
        QVERIFY(f.DriverInfoValue->isVisible() && !f.SysInfoValue->isVisible() && !f.LizText->isVisible());
        f.ShowDriverInfo->click();
        QVERIFY(!f.DriverInfoValue->isVisible() && !f.SysInfoValue->isVisible() && !f.LizText->isVisible());
        for (QPushButton* b : {f.ShowLegalNotes, f.ShowSystemInfo, f.ShowDriverInfo})
            QCOMPARE(b->property("Tag").toString(), QStringLiteral("show"));

        f.ShowSystemInfo->click();
        // The text is not rebuilt for a form that is only hidden. A registry change after loading
        // is not seen when the same form is shown again.
        const QString before = f.SS;
        setRegText(reg::HKEY_CURRENT_USER, QStringLiteral("Control Panel\\International"), QStringLiteral("sLanguage"),
                   QStringLiteral("DEU"));
        // Close without a CVI line only hides the form. loaded() returns the same object with the
        // system box still open.
        f.Close->click();
        QVERIFY(!f.isVisible());
        AboutForm& again = loaded();
        again.show();
        QCOMPARE(&again, &f);
        QCOMPARE(again.SS, before);
        QVERIFY(again.SysInfoValue->isVisible());

        // Esc does not hide; the title-bar close unloads.
        QTest::keyClick(&again, Qt::Key_Escape);
        QVERIFY(again.isVisible());
        again.close();
        // close() schedules deletion. The zero wait and the flush of deferred deletes let the
        // deletion happen before the existence check.
        QTest::qWait(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!platform::FormInstance<AboutForm>::exists());
        AboutForm& fresh = loaded();
        // The new form reads the registry again and sees the language written earlier. It starts
        // with its system box closed.
        QVERIFY(fresh.SS.contains(rowLine("Language", "DEU")));
        QVERIFY(!fresh.SysInfoValue->isVisibleTo(&fresh));
    }

    void copyPutsTheSupportTextOnTheClipboard()
    {
        for (bool eb : {false, true}) {
            // The form is destroyed first, so the next loaded() builds it with the profile set
            // just after.
            platform::FormInstance<AboutForm>::destroy();
            useProfile(eb ? echobenchProfile() : panelcastProfile());
            AboutForm& f = loaded();
            testsupport::MessageBoxRecorder boxes;
            boxes.answer(platform::MsgAnswer::OK);
            f.CreateSupportString->click();
            QCOMPARE(QGuiApplication::clipboard()->text(), f.SS);
            QCOMPARE(boxes.boxes().size(), 1);
            // The simulator's paste line carries the plural wording; the other profile uses the
            // default sentence.
            QCOMPARE(boxes.boxes()[0].text,
                     QStringLiteral("Support information copied to clipboard.\r\nUse <CTRL-V> to paste the ")
                         + (eb ? "informations" : "information") + " in your mail program or a text editor.");
        }
    }

    // Each program's Help > About, as shown: every button's caption is
    // drawn whole, line by line inside the button's face, on buttons that
    // keep their order and stay apart inside the dialog.
    void buttonCaptionsShowWhole_data()
    {
        QTest::addColumn<bool>("echobench");
        QTest::newRow("panelcast") << false;
        QTest::newRow("echobench") << true;
    }

    void buttonCaptionsShowWhole()
    {
        QFETCH(bool, echobench);
        QImage shot;
        QStringList faults;
        // Checks run on the shown form and collect faults instead of stopping at the first one, so
        // a single run reports every bad button. The form is hidden afterwards.
        const auto look = [&shot, &faults] {
            AboutForm& f = aboutForm();
            QVERIFY(QTest::qWaitForWindowExposed(&f));
            const QList<std::pair<QPushButton*, QString>> row{
                {f.ShowLegalNotes, "legal information"},
                {f.ShowDriverInfo, "driver information"},
                {f.ShowSystemInfo, "system information"},
                {f.CreateSupportString, "copy support information to clipboard"},
                {f.StartNISpy, "start NI SPY"},
                {f.Close, "OK"}};
            int previousRight = 0;
            for (const auto& [b, caption] : row) {
                // Captions may break over lines with \n. Joined with spaces, they must equal the
                // expected caption.
                const QStringList lines = b->text().split(u'\n');
                if (lines.join(u' ') != caption)
                    faults << caption + ": reads " + b->text();
                QStyleOptionButton option;
                option.initFrom(b);
                option.text = b->text();
                // The contents rect is the area the style leaves for text inside the button's
                // frame.
                const QRect face = b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b);
                const QFontMetrics metrics(b->font());
                for (const QString& line : lines) {
                    if (metrics.horizontalAdvance(line) > face.width())
                        faults << QStringLiteral("%1: \"%2\" is %3 px wide, the face %4")
                                      .arg(caption, line)
                                      .arg(metrics.horizontalAdvance(line))
                                      .arg(face.width());
                }
                // Every line must fit: n lines need n times the line spacing in height.
                if (lines.size() * metrics.lineSpacing() > face.height())
                    faults << QStringLiteral("%1: %2 lines in a face %3 px high")
                                  .arg(caption)
                                  .arg(lines.size())
                                  .arg(face.height());
                if (b->width() < b->sizeHint().width() || b->height() < b->sizeHint().height())
                    faults << QStringLiteral("%1: %2x%3 below its size hint %4x%5")
                                  .arg(caption)
                                  .arg(b->width())
                                  .arg(b->height())
                                  .arg(b->sizeHint().width())
                                  .arg(b->sizeHint().height());
                // Buttons are checked left to right. Each must lie inside the dialog and start
                // right of the previous button's right edge.
                if (!f.rect().contains(b->geometry()) || b->x() <= previousRight)
                    faults << caption + ": outside the dialog or over its neighbour";
                previousRight = b->geometry().right();
            }
            shot = f.grab().toImage();
            f.hide();
        };
        if (echobench) {
            // Echobench shows it modally: the look is taken inside.
            QTimer::singleShot(0, &aboutForm(), [&look] {
                look();
                aboutForm().done(0);
            });
            echobench::showEchobenchAbout();
        } else {
            PanelcastAbout::showAbout();
            look();
        }
        // The screenshot is saved beside the test binary, named by the data tag.
        QDir dir(QCoreApplication::applicationDirPath());
        dir.mkpath(QStringLiteral("screenshots"));
        QVERIFY(!shot.isNull());
        QVERIFY(shot.save(dir.filePath(QStringLiteral("screenshots/about_%1.png").arg(QTest::currentDataTag()))));
        // One line each: a long joined message would be cut short.
        for (const QString& fault : faults)
            qWarning().noquote() << fault;
        QVERIFY2(faults.isEmpty(), qPrintable(QString::number(faults.size()) + " faults, each in a warning above"));
    }

    void mailLinkIsEncoded()
    {
        AboutForm& f = loaded();
        // The mail is opened through xdg-open. Its subject runs the version and the date row's
        // text together with no separator between them.
        f.SupportMail_Click();
        QCOMPARE(m_starter.started.size(), 1);
        QCOMPARE(m_starter.started[0].program, QStringLiteral("/usr/bin/xdg-open"));
        QUrl url(m_starter.started[0].arguments.value(0));
        QCOMPARE(url.scheme(), QStringLiteral("mailto"));
        QCOMPARE(QUrlQuery(url).queryItemValue(QStringLiteral("SUBJECT"), QUrl::FullyDecoded),
                 QStringLiteral("Question to Panelcast, version 2.12.412/22/2024"));

        platform::FormInstance<AboutForm>::destroy();
        m_starter.started.clear();
        // A product name containing &body=hi must stay inside the subject, so the query decodes to
        // a single SUBJECT item.
        useProfile(panelcastProfile(QStringLiteral("CVI \"X&body=hi\",\"B\",\"C\",\"D\",\"E\",\"F\"")));
        loaded().SupportMail_Click();
        url = QUrl(m_starter.started.value(0).arguments.value(0));
        const auto items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
        QCOMPARE(items.size(), 1);
        QCOMPARE(items[0].first, QStringLiteral("SUBJECT"));
        QCOMPARE(items[0].second, QStringLiteral("Question to X&body=hi, version 2.12"));
    }

    void productLinkOpensOnlyWebPages_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("opened");
        // Only a web page in the sixth field is opened; a program path or a file URL opens
        // nothing. The exact name Helpmate replaces the link with a fixed download page, while
        // HELPMATE in capitals does not.
        QTest::newRow("web") << "A"
                             << "https://example.com/p"
                             << "https://example.com/p";
        QTest::newRow("program") << "A"
                                 << "/usr/bin/xterm"
                                 << "";
        QTest::newRow("file url") << "A"
                                  << "file:///etc/passwd"
                                  << "";
        QTest::newRow("Helpmate") << "Helpmate"
                                  << "https://example.com/p"
                                  << "https://www.valdane.com/download/helpmate/";
        QTest::newRow("HELPMATE") << "HELPMATE"
                                  << "https://example.com/p"
                                  << "https://example.com/p";
    }

    void productLinkOpensOnlyWebPages()
    {
        QFETCH(QString, name);
        QFETCH(QString, field);
        QFETCH(QString, opened);
        useProfile(panelcastProfile(QStringLiteral("CVI \"%1\",\"B\",\"C\",\"D\",\"E\",\"%2\"").arg(name, field)));
        loaded().ProductLink_Click();
        if (opened.isEmpty()) {
            QVERIFY(m_starter.started.isEmpty());
        } else {
            QCOMPARE(m_starter.started.size(), 1);
            QCOMPARE(m_starter.started[0].arguments, QStringList{opened});
        }
    }

    // Without the logger's install key, the click only shows an information box. It neither writes
    // options nor starts anything.
    void niSpyNotInstalled()
    {
        testsupport::MessageBoxRecorder boxes;
        boxes.answer(platform::MsgAnswer::OK);
        loaded().StartNISpy_Click();
        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes()[0].text, QStringLiteral("NI Spy is not installed."));
        QCOMPARE(boxes.boxes()[0].title, QStringLiteral("NI Spy not found."));
        QCOMPARE(boxes.boxes()[0].icon, platform::MsgIcon::Information);
        QVERIFY(
            !reg::keyExists(reg::HKEY_CURRENT_USER, QStringLiteral("SOFTWARE\\National Instruments\\NI Spy\\Options")));
        QVERIFY(m_starter.started.isEmpty());
    }

    void niSpyStart_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QList<AboutSystem::Activation>>("activations");
        QTest::addColumn<QStringList>("keys");
        using A = AboutSystem::Activation;
        // Activation answers are taken in order. NotYet then Activated sends F8 to the started
        // process, 4242 here. An empty list never activates and waits out the limit. Unsupported
        // ends the wait at once without sending keys.
        QTest::newRow("No") << false << QList<A>{} << QStringList{};
        QTest::newRow("activated") << true << QList<A>{A::NotYet, A::Activated} << QStringList{"4242:{F8}"};
        QTest::newRow("never") << true << QList<A>{} << QStringList{};
        QTest::newRow("unsupported") << true << QList<A>{A::Unsupported} << QStringList{};
    }

    void niSpyStart()
    {
        QFETCH(bool, yes);
        QFETCH(QList<AboutSystem::Activation>, activations);
        QFETCH(QStringList, keys);
        m_activations = activations;
        // An empty executable in the temporary tree, registered under the install key, is enough
        // to count as installed.
        const QString instDir = QDir(m_env->root()).filePath(QStringLiteral("NISpy"));
        QDir().mkpath(instDir);
        QFile exe(QDir(instDir).filePath(QStringLiteral("NISpy.exe")));
        QVERIFY(exe.open(QIODevice::WriteOnly));
        exe.close();
        setRegText(reg::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\National Instruments\\NI Spy"),
                   QStringLiteral("InstDir"), instDir);
        // The clock is fixed only around the click, so the log name built from it is predictable.
        // It is reset right after.
        VDStandard::setClock([] { return kFileTime; });
        testsupport::MessageBoxRecorder boxes;
        boxes.answer(yes ? platform::MsgAnswer::Yes : platform::MsgAnswer::No);
        AboutForm& f = loaded();
        QElapsedTimer t;
        t.start();
        f.StartNISpy_Click();
        VDStandard::setClock({});
        const QString log = QDir(platform::programFolder()).filePath(QStringLiteral("NISpy_2024.12.22 13.45.07.spy"));
        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes()[0].buttons, platform::MsgButtons::YesNo);
        QCOMPARE(boxes.boxes()[0].text,
                 QStringLiteral("The National Instruments SPY will start in order to generate an error log.\r\n"
                                "The log will be automatically stored to\r\n      ")
                     + log + QStringLiteral("\r\n\r\nContinue?"));
        const QString options = QStringLiteral("SOFTWARE\\National Instruments\\NI Spy\\Options");
        // Answering No leaves both the registry and the process list untouched.
        if (!yes) {
            QVERIFY(m_starter.started.isEmpty());
            QVERIFY(!reg::keyExists(reg::HKEY_CURRENT_USER, options));
            return;
        }
        // Answering Yes writes the logging options before the start: logging enabled, the log
        // path, and a history depth of 99999.
        QCOMPARE(RegAccess::RegReadValue(reg::HKEY_CURRENT_USER, options, QStringLiteral("Log Enabled")), QVariant(1));
        QCOMPARE(RegAccess::RegReadValue(reg::HKEY_CURRENT_USER, options, QStringLiteral("Log File Name")),
                 QVariant(log));
        QCOMPARE(RegAccess::RegReadValue(reg::HKEY_CURRENT_USER, options, QStringLiteral("History Depth")),
                 QVariant(99999));
        QCOMPARE(m_starter.started.size(), 1);
        QCOMPARE(m_starter.started[0].program, QDir(instDir).filePath(QStringLiteral("NISpy.exe")));
        QCOMPARE(m_starter.started[0].arguments, QStringList());
        QCOMPARE(m_keys, keys);
        // With no activation, the click waits out the 300 ms limit, so at least 250 ms pass. Any
        // answer ends the wait sooner.
        if (activations.isEmpty())
            QVERIFY(t.elapsed() >= 250);
        else
            QVERIFY(t.elapsed() < 250);
    }

    void versionLines_data()
    {
        QTest::addColumn<bool>("echobench");
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("revision");
        QTest::addColumn<QString>("expected");
        // Revision 0 drops the time of day. The simulator style adds BETA n for a nonzero
        // revision, and with major 0 shows only ALPHA and the minor.
        QTest::newRow("panelcast rev") << false << 2 << 12 << 4 << "version 2.12.4  from 22.12.2024 13:45:07";
        QTest::newRow("panelcast rev 0") << false << 2 << 12 << 0 << "version 2.12.0  from 22.12.2024";
        QTest::newRow("echobench beta") << true << 1 << 1 << 1 << "Version 1.1 BETA 1 from 22.12.2024 13:45:07";
        QTest::newRow("echobench release") << true << 1 << 1 << 0 << "Version 1.1 from 22.12.2024";
        QTest::newRow("echobench alpha") << true << 0 << 9 << 3 << "ALPHA 9 from 22.12.2024 13:45:07";
        QTest::newRow("echobench alpha rev 0") << true << 0 << 9 << 0 << "ALPHA 9 from 22.12.2024";
    }

    void versionLines()
    {
        QFETCH(bool, echobench);
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, revision);
        QFETCH(QString, expected);
        const auto style =
            echobench ? VDStandard::AboutVersionStyle::Echobench : VDStandard::AboutVersionStyle::Panelcast;
        QCOMPARE(VDStandard::GetAboutFormVersion(major, minor, revision, kFileTime, style), expected);
    }

    void undatedProgramFileIsLogged()
    {
        // An invalid file time leaves the date empty and reports one debugger error. The
        // debugger's stack is back at depth 0 afterwards.
        QSignalSpy spy(&KVX3Variables::UseRootDebugger(), &RootDebug::DebuggerError);
        QCOMPARE(VDStandard::GetAboutFormVersion(2, 12, 4, QDateTime(), VDStandard::AboutVersionStyle::Panelcast),
                 QStringLiteral("version 2.12.4  from "));
        QCOMPARE(spy.size(), 1);
        QCOMPARE(KVX3Variables::UseRootDebugger().StackDepth(), 0);
    }
};

// QTEST_MAIN creates the application object that the widgets, the clipboard and the event loops in
// these tests need.
QTEST_MAIN(TestAboutForm)
#include "tst_aboutform.moc"
