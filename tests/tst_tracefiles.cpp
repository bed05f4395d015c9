// The File menu on the front panel: Save Current View, the recording's
// appends, the power log, Save Image, Delete Log File, Record Data, and
// Load Data with playback into the trace graph and the waterfall.
#include "automation/AutomationWindows.h"
#include "automation/SpecialMeasForm.h"
#include "automation/TimeForm.h"
#include "frontpanel/ControllerForm.h"
#include "frontpanel/FileOps.h"
#include "frontpanel/PowerAndReflForm.h"
#include "frontpanel/ProgramInfo.h"
#include "frontpanel/TraceFileReader.h"
#include "frontpanel/WaterfallForm.h"
#include "link/KVX3Variables.h"
#include "platform/clock.h"
#include "platform/formsdate.h"
#include "platform/graph/CWGraph.h"
#include "platform/graph/CWGraph3D.h"
#include "platform/programfolder.h"
#include "tests/support/endlessfiles.h"
#include "tests/support/fakeinstrument.h"
#include "tests/support/filedialogrecorder.h"
#include "tests/support/kvxlinkfixture.h"
#include "tests/support/messageboxrecorder.h"
#include "tests/support/testenv.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSlider>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

using platform::MsgAnswer;
using S = ControllerFormState;

namespace {
// The forms' time source installed in initTestCase returns this moment, so every header and power
// line written here carries it.
const QDateTime kNow(QDate(2026, 12, 14), QTime(10, 15, 2));

// An unreadable or missing file yields an empty array, so comparisons against it fail without
// stopping the run.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// 301 levels in a repeating 50-step fall: point i is first − (i % 50). With first −21 the first
// two points are −21 and −22, the lowest is −70, and point 300 is −21 again, which is why saved
// files end on "-21; ".
TraceFile::TraceForFile trace(double first)
{
    TraceFile::TraceForFile t;
    t.start = 99.5e6;
    t.stop = 100.5e6;
    t.span = 1e6;
    for (int i = 0; i < 301; ++i)
        t.valuesRounded.append(first - (i % 50));
    return t;
}

// Resets the global instrument settings and sets an analyzer view of 1 MHz around 100 MHz, with
// reference −20 and the sample detector. Each test starts from it, and so does the recording
// child.
void setAnalyzer()
{
    auto& s = KVX3Variables::Settings;
    s = InstrumentSettings{};
    s.InstrumentModelNumber = 3;
    s.CenterFrequency = 100e6;
    s.Span = 1e6;
    s.SweepTime = 0.1;
    s.RBWIndex = 3;
    s.VBWIndex = 3;
    s.ReferenceLevel = -20;
    s.TraceDetector = 3;
}

// The clock's pauses, recorded; each may run a callback. Real time otherwise.
class PauseClock : public platform::Clock {
public:
    // Real elapsed time since the clock was made.
    qint64 nowMs() const override { return m_start.elapsed(); }
    // Records the requested pause and returns at once, so playback never waits. onPause gets the
    // 1-based count, which lets a test act at a given pause.
    void sleepMs(int ms) override
    {
        pauses.append(ms);
        if (onPause)
            onPause(int(pauses.size()));
    }
    QList<int> pauses;
    std::function<void(int)> onPause;

private:
    QElapsedTimer m_start = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
};

// A child run of this program: writes a recording trace by trace, reporting
// each one on its output, until it is killed.
int recordUntilKilled(const QString& path)
{
    // The child drives the program's own controller form. Each trace's first level is −20 − n, so
    // its blocks differ.
    ControllerForm& f = controllerForm();
    f.DataFileName = path;
    setAnalyzer();
    for (int n = 1;; ++n) {
        f.setTraceForFile(trace(-20 - n));
        // The number is printed only after saveRecordedView returns, so a reported n means block n
        // was written. The flush sends it to the parent straight away.
        f.saveRecordedView();
        printf("%d\n", n);
        fflush(stdout);
        QThread::msleep(5);
    }
}
}  // namespace

// The slots share one controller form, reset in init. Each test gets a new test environment and a
// new temporary folder, while the pause clock and the forms' time source stay installed for the
// whole run.
class TstTraceFiles : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void saveCurrentViewWritesTheChosenFile();
    void cancelChangesNothing();
    void qtFiltersShowNamesWithoutADot();
    void recordingSavesAppend();
    void noHeaderCommandLineWritesDataOnly();
    void powerLogFromSaveCurrentView();
    void aFailedWriteShowsTheFileError();
    void saveImageWritesAMetafileUnderTheChosenName();
    void deleteLogFileOnlyABareNameInTheProgramFolder();
    void recordDataTogglesAndShowsTheRecordingWindow();
    void triggerSourceAndBandwidthOverTheLink();
    void killedRecordingKeepsEveryWrittenTrace();

    void loadDataPlaysARecordingBack();
    void rowLabelCarriesTheWholeDate_data();
    void rowLabelCarriesTheWholeDate();
    void stopAfterTheThirdPass();
    void playbackContinuesAtTheStartRow();
    void loadedZeroSpanAndLinFiles();
    void damagedFilesShowOneMessageAndRestoreTheMenus_data();
    void damagedFilesShowOneMessageAndRestoreTheMenus();
    void olderLogLoadsThroughLoadData();
    void fixtureFiles();
    void autoPeakPlaysTwoLevelsPerX();
    void playbackKeepsTheNewestHundredRows();

private:
    // The application's controller form, taken again in each init.
    ControllerForm* f = nullptr;
    std::unique_ptr<testsupport::TestEnvironment> env;
    std::unique_ptr<QTemporaryDir> dir;
    // Installed as the platform clock in initTestCase; it lives as long as the test object.
    PauseClock pauseClock;
};

void TstTraceFiles::initTestCase()
{
    // Every form that asks for the time gets kNow, and every pause goes to pauseClock.
    platform::setFormsNowSource([] { return kNow; });
    platform::setClock(&pauseClock);
    registerAutomationWindows();
}

// Each test starts in German, with settings, state, command line and file operations reset. The
// saved trace starts at −21, and Save Current View replaces its file because continuous recording
// is off. The speed slider at 10 lets playback run without the 1000 ms pauses seen at speed 0.
void TstTraceFiles::init()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    env = std::make_unique<testsupport::TestEnvironment>();
    dir = std::make_unique<QTemporaryDir>();
    f = &controllerForm();
    f->resetState();
    f->RecordData->setChecked(false);
    f->updateLoadDataEnabled();
    FileOps::resetState();
    ProgramInfo::setCommandLineArguments({});
    setAnalyzer();
    f->setTraceForFile(trace(-21));
    timeForm().ContinuousRecording = false;
    specialMeasForm().sldSpeed->setValue(10);
    pauseClock.pauses.clear();
    pauseClock.onPause = nullptr;
}

void TstTraceFiles::cleanup()
{
    // The C locale returns and the test environment is released.
    QLocale::setDefault(QLocale::c());
    env.reset();
}

// Save Current View asks once for a save name, with the controller form as owner. Filters are
// description|pattern pairs, and index 4 selects the fourth, CSV. The dialog starts in the program
// folder.
void TstTraceFiles::saveCurrentViewWritesTheChosenFile()
{
    testsupport::FileDialogRecorder dialogs;
    const QString path = dir->filePath("view");
    dialogs.answer(path);
    f->SaveCurrentView->setEnabled(true);
    f->SaveCurrentView->trigger();
    QCOMPARE(dialogs.requests().size(), 1);
    const auto& r = dialogs.requests().first();
    QVERIFY(r.save);
    QCOMPARE(r.owner, "ControllerForm");
    QCOMPARE(r.filter, "All Files (*.*)|*.*|Text Files(*.txt)|*.txt|Dat Files (*.dat)|*.dat|CSV Files (*.csv)|*.csv");
    QCOMPARE(r.filterIndex, 4);
    QCOMPARE(r.startFolder, platform::programFolder());
    QCOMPARE(f->DataFileName, path);
    QCOMPARE(FileOps::LastFileName(), path);
    const QByteArray bytes = readAll(path);
    // Header, then a blank line, then data, in German number format with CR LF endings.
    QVERIFY(
        bytes.startsWith("Trace Name;Analyzer\r\nDate;14.12.2026\r\nTime;10:15:02\r\nInstrument Model Number; 3\r\n"));
    QVERIFY(bytes.contains("\r\nResolution Bandwidth; 1000\r\n"));
    // The second x is 99.5e6 + 1e6 / 300, written 99503333,333, and its level −22 is the second
    // point of trace(−21).
    QVERIFY(bytes.contains("Trace Write Pointer;301\r\n\r\n99500000,000;-21; \r\n99503333,333;-22; \r\n"));
    // Only data lines end in "; \r\n", so 301 of them means one block.
    QCOMPARE(bytes.count("; \r\n"), 301);
    QVERIFY(bytes.endsWith("100500000,000;-21; \r\n"));
    QVERIFY(!bytes.contains("Panelcast"));
    // Saved again: replaced, not appended.
    dialogs.answer(path);
    f->SaveCurrentView_Click();
    QCOMPARE(readAll(path), bytes);
}

// Save Current View, Save Image and Load Data are each cancelled. The data file name, the last
// file name, the process's folder and the temporary folder all stay as they were.
void TstTraceFiles::cancelChangesNothing()
{
    testsupport::FileDialogRecorder dialogs;
    f->DataFileName = dir->filePath("recording");
    dialogs.cancel();
    f->SaveCurrentView_Click();
    dialogs.cancel();
    f->MenuFileSaveImage_Click();
    dialogs.cancel();
    const QString before = QDir::currentPath();
    f->LoadData_Click();
    QCOMPARE(f->DataFileName, dir->filePath("recording"));
    QCOMPARE(FileOps::LastFileName(), QString());
    QCOMPARE(QDir::currentPath(), before);
    QVERIFY(QDir(dir->path()).entryList(QDir::Files).isEmpty());
    // Save Image offers a wmf filter and preselects it with index 2.
    QCOMPARE(dialogs.requests().at(1).filter, "All Files (*.*)|*.*|Text Files(*.wmf)|*.wmf");
    QCOMPARE(dialogs.requests().at(1).filterIndex, 2);
    // Load Data opens instead of saving, spells its second filter "Data Files" and starts in the
    // program folder's specialMeas subfolder.
    QCOMPARE(dialogs.requests().at(2).filter,
             "All Files (*.*)|*.*|Text Files(*.txt)|*.txt|Data Files (*.dat)|*.dat|CSV Files (*.csv)|*.csv");
    QVERIFY(!dialogs.requests().at(2).save);
    QCOMPARE(dialogs.requests().at(2).startFolder, QDir(platform::programFolder()).filePath("specialMeas"));
}

void TstTraceFiles::qtFiltersShowNamesWithoutADot()
{
    // Only the descriptions are kept, and "*.*" becomes "*" so that names without a dot are
    // listed.
    QCOMPARE(platform::qtNameFilters(FileOps::saveDataFilter()),
             (QStringList{"All Files (*)", "Text Files(*.txt)", "Dat Files (*.dat)", "CSV Files (*.csv)"}));
    QCOMPARE(platform::qtNameFilters(FileOps::saveFilterForExtension("wmf")),
             (QStringList{"All Files (*)", "Text Files(*.wmf)"}));
}

// With continuous recording, each Save Current View appends a whole block with its header.
void TstTraceFiles::recordingSavesAppend()
{
    testsupport::FileDialogRecorder dialogs;
    const QString path = dir->filePath("rec.csv");
    timeForm().ContinuousRecording = true;
    dialogs.answer(path);
    f->SaveCurrentView_Click();
    dialogs.answer(path);
    f->SaveCurrentView_Click();
    QCOMPARE(readAll(path).count("Trace Name;Analyzer"), 2);
    // The trace reads' save appends even when the recording has stopped,
    // and always to the data file, whatever a dialog chose meanwhile.
    timeForm().ContinuousRecording = false;
    dialogs.cancel();
    f->MenuFileSaveImage_Click();
    // saveRecordedView appends to DataFileName even after the cancelled image dialog. Three blocks
    // give 3 × 301 = 903 data lines.
    f->saveRecordedView();
    QCOMPARE(readAll(path).count("Trace Name;Analyzer"), 3);
    QCOMPARE(readAll(path).count("; \r\n"), 903);
}

void TstTraceFiles::noHeaderCommandLineWritesDataOnly()
{
    // The argument matches even though it is lower case and padded.
    ProgramInfo::setCommandLineArguments({" noheader "});
    f->DataFileName = dir->filePath("plain");
    // With the no-header argument the trace save writes only the 301 data lines.
    f->SaveView("trace");
    const QByteArray bytes = readAll(f->DataFileName);
    QVERIFY(bytes.startsWith("99500000,000;-21; \r\n"));
    QCOMPARE(bytes.count("\r\n"), 301);
    f->SaveView("Trace");  // the kind is exact
    QCOMPARE(readAll(f->DataFileName), bytes);
}

void TstTraceFiles::powerLogFromSaveCurrentView()
{
    testsupport::FileDialogRecorder dialogs;
    const QString path = dir->filePath("power.txt");
    // In power-sensor mode, Save Current View writes the power log line instead of a trace.
    f->InstrumentMode = S::POWERSENSOR;
    f->LastPowerText = "-12.3";
    f->LastReflText = "1.2";
    dialogs.answer(path);
    f->SaveCurrentView_Click();
    // The reflection comes with the power when the power-sensor dialog says so.
    powerAndReflForm().PowerAndLeflOption->setChecked(true);
    f->LastPowerText.clear();
    // The second entry has an empty power text, so its line ends after ": ", and the VSWR line
    // carries LastReflText.
    f->saveRecordedView();
    QCOMPARE(readAll(path), QByteArray("Power at: 14.12.2026 10:15:02: -12.3\r\n"
                                       "Power at: 14.12.2026 10:15:02: \r\n"
                                       "VSWR:                          1.2\r\n"));
    delete &powerAndReflForm();
}

// The folder does not exist, so both the trace save and the power save fail. Each shows one
// message box with the file error's text and no icon, and two OK answers are scripted for the two
// boxes.
void TstTraceFiles::aFailedWriteShowsTheFileError()
{
    testsupport::MessageBoxRecorder boxes;
    boxes.answer(MsgAnswer::OK);
    boxes.answer(MsgAnswer::OK);
    f->DataFileName = dir->filePath("missing/folder/file.csv");
    f->SaveView("trace");
    f->InstrumentMode = S::POWERSENSOR;
    f->SaveView("power");
    QCOMPARE(boxes.boxes().size(), 2);
    QVERIFY(!boxes.texts().first().isEmpty());
    QCOMPARE(boxes.boxes().first().icon, platform::MsgIcon::None);
}

// The check needs the wmf2svg tool to turn the metafile into SVG; without the tool the test fails
// instead of being skipped.
void TstTraceFiles::saveImageWritesAMetafileUnderTheChosenName()
{
    if (QStandardPaths::findExecutable("wmf2svg").isEmpty())
        QFAIL("wmf2svg (libwmf-bin) is needed to check the metafiles");
    testsupport::FileDialogRecorder dialogs;
    const QString path = dir->filePath("graph");
    // A fixed graph size, fixed axis ranges and levels cycling from −80 to −41 give the drawing
    // known contents.
    f->CWGraph1->resize(640, 400);
    f->CWGraph1->Axes(1).SetMinMax(0, 300);
    f->CWGraph1->Axes(2).SetMinMax(-100, 0);
    QList<double> values;
    for (int i = 0; i < 301; ++i)
        values.append(-80 + (i % 40));
    f->CWGraph1->PlotY(values, 0, 1);
    dialogs.answer(path);
    f->MenuFileSaveImage->trigger();
    const QByteArray wmf = readAll(path);
    QVERIFY(wmf.startsWith(QByteArray::fromHex("d7cdc69a")));
    // The file is written under the chosen name, with no extension added.
    QVERIFY(!QFile::exists(path + ".wmf"));
    QProcess p;
    p.start("wmf2svg", {"-o", dir->filePath("graph.svg"), path});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    const QByteArray svg = readAll(dir->filePath("graph.svg"));
    QVERIFY(svg.contains("-40"));
    // The trace arrives as one polyline of 301 points.
    bool found = false;
    for (const QByteArray& part : svg.split('<')) {
        // Each point is written as x,y, so a polyline with 301 commas holds 301 points.
        if (part.startsWith("polyline") && part.count(',') == 301)
            found = true;
    }
    QVERIFY(found);
}

void TstTraceFiles::deleteLogFileOnlyABareNameInTheProgramFolder()
{
    // writeProgramFile puts the file in the program folder and returns its full path.
    const QString inFolder = env->writeProgramFile("log.csv", "x");
    f->DataFileName = inFolder;  // a full path never matches
    f->DelLogFile->trigger();
    QVERIFY(QFile::exists(inFolder));
    f->DataFileName = "LOG.csv";  // case-sensitive
    f->DelLogFile_Click();
    QVERIFY(QFile::exists(inFolder));
    f->DataFileName = "log.csv";
    f->DelLogFile_Click();
    QVERIFY(!QFile::exists(inFolder));
}

// Record Data on an unchecked entry shows the recording window but leaves the entry unchecked. On
// a checked entry with the flag set, it stops recording: the entry is unchecked, the flag cleared
// and Load Data enabled again.
void TstTraceFiles::recordDataTogglesAndShowsTheRecordingWindow()
{
    // The power sensor has no trigger source to read.
    f->InstrumentMode = S::POWERSENSOR;
    f->RecordData->setEnabled(true);
    timeForm().hide();
    f->RecordData->trigger();
    QVERIFY(timeForm().isVisible());
    QVERIFY(!f->RecordData->isChecked());
    // The recording window checks the entry and sets the flag.
    f->RecordData->setChecked(true);
    f->RecordDataFlag = true;
    // Load Data stays disabled while a recording is marked as running.
    QVERIFY(!f->LoadData->isEnabled());
    f->RecordData->trigger();
    QVERIFY(!f->RecordData->isChecked());
    QVERIFY(!f->RecordDataFlag);
    QVERIFY(f->LoadData->isEnabled());
    timeForm().hide();
}

// Runs over a link to a fake instrument. The trigger source answer sets TriggerSource and
// ExtTriggerActive, and auto bandwidths are read during a trace save.
void TstTraceFiles::triggerSourceAndBandwidthOverTheLink()
{
    testsupport::FakeInstrument inst;
    testsupport::KvxLinkFixture link(true, inst);
    QVERIFY(link.ready());
    testsupport::MessageBoxRecorder boxes;
    boxes.setAllowUnscripted(true);
    // Boxes may appear, so the test keeps running if one does, but the guard runs on every exit
    // from the test and then requires that none appeared.
    const auto noBoxes = qScopeGuard([&boxes] { QCOMPARE(boxes.texts().join("|"), QString()); });
    auto& s = KVX3Variables::Settings;
    // Sources 2 and 3 are external and 1 is not. 70000 lies beyond the qint16 range and leaves
    // source 0, not external.
    const struct {
        const char* answer;
        qint16 source;
        bool external;
    } rows[] = {{"2", 2, true}, {"1", 1, false}, {"70000", 0, false}, {"3", 3, true}};
    for (const auto& row : rows) {
        inst.setValue("TRIGSRC", row.answer);
        f->ReadTriggerSource();
        QCOMPARE(s.TriggerSource, row.source);
        QCOMPARE(s.ExtTriggerActive, row.external);
    }
    // Auto bandwidths are read from the instrument and kept.
    setAnalyzer();
    s.RBWIndex = 0;
    s.VBWIndex = 0;
    // RBW "3" gives " 1000" and VBW "12" gives " 3000000", the same table values as offline. Both
    // indexes are written back into the settings.
    inst.setValue("RBW", "3");
    inst.setValue("VBW", "12");
    f->DataFileName = dir->filePath("online.csv");
    f->SaveView("trace");
    const QByteArray bytes = readAll(f->DataFileName);
    QVERIFY(bytes.contains("\r\nResolution Bandwidth; 1000\r\nVideo Bandwidth; 3000000\r\n"));
    QCOMPARE(s.RBWIndex, 3.0);
    QCOMPARE(s.VBWIndex, 12.0);
}

// Starts this same test program as a child that records into killed.csv. It waits until the child
// has reported five traces or 20 s have passed, kills it with SIGKILL so nothing can finish, and
// then checks the file.
void TstTraceFiles::killedRecordingKeepsEveryWrittenTrace()
{
    const QString path = dir->filePath("killed.csv");
    QProcess child;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("TRACEFILES_RECORD_TO", path);
    // The child builds the controller form, so it needs a platform that works without a display.
    e.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(e);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForStarted(10000));
    int written = 0;
    QElapsedTimer t;
    t.start();
    // Only the last number reported counts, since each line replaces the previous one.
    while (written < 5 && t.elapsed() < 20000) {
        child.waitForReadyRead(1000);
        while (child.canReadLine())
            written = child.readLine().trimmed().toInt();
    }
    QVERIFY(written >= 5);
    ::kill(pid_t(child.processId()), SIGKILL);
    QVERIFY(child.waitForFinished(10000));
    // Reports that were already sent before the kill are read as well.
    while (child.canReadLine())
        written = child.readLine().trimmed().toInt();
    const QByteArray bytes = readAll(path);
    // Every reported trace is whole in the file; at most one more started.
    const qsizetype blocks = bytes.count("Trace Name;Analyzer");
    QVERIFY2(blocks >= written && blocks <= written + 1, qPrintable(QString("%1 %2").arg(blocks).arg(written)));
    // Each reported block holds its 301 data lines.
    QVERIFY(bytes.count("; \r\n") >= 301 * written);
}

// Ten blocks whose first levels run from −21 to −30 are recorded into Data/rec.dat and then played
// back through Load Data.
void TstTraceFiles::loadDataPlaysARecordingBack()
{
    testsupport::FileDialogRecorder dialogs;
    const QString folder = dir->filePath("Data");
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath("rec.dat");  // names never decide the format
    f->DataFileName = path;
    for (int n = 0; n < 10; ++n) {
        f->setTraceForFile(trace(-21 - n));
        f->saveRecordedView();
    }
    // The record's own values come back after the load.
    auto& s = KVX3Variables::Settings;
    // The settings are changed before the load to show what the load restores and what it takes
    // from the file.
    s.ReferenceLevel = -50;
    s.RangeIndex = 1;
    s.LevelUnit = 2;
    s.TraceDetector = 0;
    s.Span = 0;
    dialogs.answer(path);
    const QString currentFolder = QDir::currentPath();
    f->LoadData_Click();
    // The chosen file's folder is kept as the next open folder.
    QCOMPARE(FileOps::LastOpenFolder(), QFileInfo(path).absolutePath());
    // The dialog remembers the folder; the process's current folder stays.
    QCOMPARE(QDir::currentPath(), currentFolder);
    CWGraph3D* g = waterfallForm().Graph3D;
    // The cleared history's empty plot, then one row per trace.
    QCOMPARE(g->PlotsCount(), 11);
    QCOMPARE(f->YVectorVal, 10);
    // The file's reference of −20 at 10 dB/div puts the graph's bottom at −20 − 100 = −120, and
    // the same range appears on the waterfall's level axis and its labels.
    QCOMPARE(f->CWGraph1->Axes(2).Minimum(), -120.0);
    QCOMPARE(f->CWGraph1->Axes(2).Maximum(), -20.0);
    QCOMPARE(g->Axes(3).Minimum, -120.0);
    QCOMPARE(g->Axes(3).Maximum, -20.0);
    QCOMPARE(g->Axes(3).FormatString, QStringLiteral("k\"dBm\""));
    QCOMPARE(waterfallForm().lblMin->text(), QStringLiteral("-120 dBm"));
    QCOMPARE(waterfallForm().lblMAX->text(), QStringLiteral("-20 dBm"));
    QCOMPARE(g->Axes(2).Minimum, 99.5e6);
    QCOMPARE(g->Axes(2).Maximum, 100.5e6);
    // One counted pair per row; the first carries the file's time and date.
    QCOMPARE(g->ValuePairsCount(1), 10);
    // Pair names start with five spaces. The first pair adds the time, and later ones are only the
    // five spaces. Its value is 1, the first row.
    QVERIFY(g->ValuePairs(1, 1)->Name.startsWith(QStringLiteral("     10:15:02 ")));
    QCOMPARE(g->ValuePairs(1, 1)->Value, 1.0);
    QCOMPARE(g->ValuePairs(1, 10)->Name, QStringLiteral("     "));
    QCOMPARE(f->CWGraph1->Axes(1).Minimum(), 99.5e6);
    // The data kept for the graph is the last block's, whose first level is −30.
    QCOMPARE(f->DataValArrayToLoad.first(), -30.0);  // the last trace
    QCOMPARE(f->CFLabel->text(), "Center: 100 MHz");
    QCOMPARE(f->SpanLabel->text(), "Span: 1 MHz");
    QVERIFY(pauseClock.pauses.isEmpty());
    // Reference, range, unit and detector return to what they were before the load, but Span keeps
    // the file's 1 MHz.
    QCOMPARE(s.ReferenceLevel, -50.0);
    QCOMPARE(s.RangeIndex, 1.0);
    QCOMPARE(s.LevelUnit, 2.0);
    QCOMPARE(s.TraceDetector, quint8(0));
    QCOMPARE(s.Span, 1e6);
    // After playback the Stop button is hidden, the Play button shown, the Connection menu visible
    // and Load Data enabled again.
    QVERIFY(f->StopButton->isHidden());
    QVERIFY(!f->PlayContinuousButton->isHidden());
    QVERIFY(f->Connection->menuAction()->isVisible());
    QVERIFY(f->LoadData->isEnabled());
}

// The label is five spaces, the header's time, a space and the file's modification date in the
// locale's short form. The C row's date is eleven characters long and the en_US row's eight. In
// the C row the file time differs from the label's time, so the time comes from the header, not
// from the file.
void TstTraceFiles::rowLabelCarriesTheWholeDate_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QDateTime>("modified");
    QTest::addColumn<QString>("label");
    // The header's time and the file's modification date, the date longer
    // or shorter than ten characters, in the locale the file was written
    // and is played in.
    QTest::newRow("C") << "C" << QDateTime(QDate(2026, 12, 15), QTime(9, 5, 0)) << "     10:15:02 15 Dec 2026";
    QTest::newRow("en_US") << "en_US" << QDateTime(QDate(2026, 1, 5), QTime(10, 15, 2)) << "     10:15:02 AM 1/5/2026";
    QTest::newRow("de_DE") << "de_DE" << QDateTime(QDate(2026, 1, 5), QTime(10, 15, 2)) << "     10:15:02 05.01.2026";
    // A stored file handed over with the date in the dd.mm.yyyy form.
    QTest::newRow("dd.mm.yyyy") << QString() << QDateTime() << "     10:15:02 14.12.2026";
}

void TstTraceFiles::rowLabelCarriesTheWholeDate()
{
    QFETCH(QString, locale);
    QFETCH(QDateTime, modified);
    QFETCH(QString, label);
    // The fixture row loads its text directly in the C locale, with the date passed as a string.
    // The other rows save, set the file's modification time and load through the menu.
    if (locale.isEmpty()) {
        const QDir fixtures(qEnvironmentVariable("PANELCAST_SOURCE_DIR") + "/tests/tracefiles");
        const QString text = FileOps::ReadFileToString(fixtures.filePath("analyzer_de_DE.csv"));
        QLocale::setDefault(QLocale::c());
        f->LoadTheData(TraceFileReader::loaderText(text), "14.12.2026 10:15:02", 0);
    } else {
        QLocale::setDefault(QLocale(locale));
        f->DataFileName = dir->filePath("dated.csv");
        f->SaveView("trace");
        QFile file(f->DataFileName);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // setFileTime needs the file open.
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
        file.close();
        testsupport::FileDialogRecorder dialogs;
        dialogs.answer(f->DataFileName);
        f->LoadData_Click();
    }
    // The text the waterfall's time axis is given for the file's row.
    CWGraph3D* g = waterfallForm().Graph3D;
    // One block gives one row with one pair.
    QCOMPARE(g->ValuePairsCount(1), 1);
    QCOMPARE(g->ValuePairs(1, 1)->Name, label);
}

// Ten blocks of trace(−21) are played at speed 0, so each row is followed by a recorded 1000 ms
// pause.
void TstTraceFiles::stopAfterTheThirdPass()
{
    const QString path = dir->filePath("rec.csv");
    f->DataFileName = path;
    for (int n = 0; n < 10; ++n)
        f->saveRecordedView();
    specialMeasForm().sldSpeed->setValue(0);
    bool loadDisabledDuringPlayback = false;
    // At each pause Load Data must be disabled and Stop shown. Clearing STOPFlag at the third
    // pause ends playback after three rows.
    pauseClock.onPause = [this, &loadDisabledDuringPlayback](int count) {
        loadDisabledDuringPlayback = !f->LoadData->isEnabled() && !f->StopButton->isHidden();
        if (count == 3)
            f->STOPFlag = false;
    };
    // A single space is passed as the date string.
    f->LoadTheData(TraceFileReader::loaderText(FileOps::ReadFileToString(path)), " ", 0);
    QCOMPARE(pauseClock.pauses, (QList<int>{1000, 1000, 1000}));
    QCOMPARE(waterfallForm().Graph3D->PlotsCount(), 1 + 3);
    QVERIFY(loadDisabledDuringPlayback);
    QVERIFY(f->StopButton->isHidden());
    QVERIFY(f->Utility->menuAction()->isVisible());
}

// Two blocks are played twice into the same history, first from row 0 and then from start 5
// without clearing.
void TstTraceFiles::playbackContinuesAtTheStartRow()
{
    f->DataFileName = dir->filePath("two.csv");
    f->saveRecordedView();
    f->saveRecordedView();
    const QString text = TraceFileReader::loaderText(FileOps::ReadFileToString(f->DataFileName));
    f->LoadTheData(text, " ", 0);
    QCOMPARE(waterfallForm().Graph3D->PlotsCount(), 1 + 2);
    // The second pass adds rows 6 and 7, so the counter ends at 5 + 2 = 7 and YVector begins at 6,
    // with four pairs in all.
    f->LoadTheData(text, " ", 5);
    QCOMPARE(waterfallForm().Graph3D->PlotsCount(), 1 + 4);
    // The history goes on: the counter and its pairs continue too.
    QCOMPARE(waterfallForm().Graph3D->ValuePairsCount(1), 4);
    QCOMPARE(f->YVectorVal, 7);
    QCOMPARE(f->YVector.first(), 6.0);
}

// A zero-span file gives an x axis of 0 to 0.3 s, an empty center label and "Span: 0 Hz".
void TstTraceFiles::loadedZeroSpanAndLinFiles()
{
    auto& s = KVX3Variables::Settings;
    s.Span = 0;
    s.SweepTime = 0.3;
    TraceFile::TraceForFile t = trace(-21);
    t.start = 0;
    t.stop = 0.3;
    t.span = 0;
    f->setTraceForFile(t);
    f->DataFileName = dir->filePath("zero.csv");
    f->saveRecordedView();
    f->LoadTheData(TraceFileReader::loaderText(FileOps::ReadFileToString(f->DataFileName)), " ", 0);
    QCOMPARE(f->CFLabel->text(), "Center: ");
    QCOMPARE(f->SpanLabel->text(), "Span: 0 Hz");
    QCOMPARE(f->CWGraph1->Axes(1).Minimum(), 0.0);
    QCOMPARE(f->CWGraph1->Axes(1).Maximum(), 0.3);

    setAnalyzer();
    // Range index 4 writes a LIN file. Loading it scales levels to 0–100, with the reference level
    // at 100.
    s.RangeIndex = 4;
    f->setTraceForFile(trace(-20));
    f->DataFileName = dir->filePath("lin.csv");
    f->saveRecordedView();
    f->LoadTheData(TraceFileReader::loaderText(FileOps::ReadFileToString(f->DataFileName)), " ", 0);
    QVERIFY(f->IsLINValued);
    QVERIFY(f->isTracewellLinFile);
    QCOMPARE(f->CWGraph1->Axes(2).Minimum(), 0.0);
    QCOMPARE(f->CWGraph1->Axes(2).Maximum(), 100.0);
    QCOMPARE(f->DataValArrayToLoad.first(), 100.0);  // the reference level itself
    // Point 20 of trace(−20) is −40, 20 dB below the reference, and reads as a tenth of 100.
    QVERIFY(std::abs(f->DataValArrayToLoad.at(20) - 10.0) < 1e-9);  // 20 dB below
}

// "-" marks rows that write no bytes: the missing file and each endless kind, whose path comes
// from endlessFile in the temporary folder.
void TstTraceFiles::damagedFilesShowOneMessageAndRestoreTheMenus_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("endless");
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("one point") << QByteArray("1.000;-20; \r\n") << QString();
    QTest::newRow("semicolons only") << QByteArray(";;;;;;") << QString();
    // The last line is cut off after "3;-2".
    QTest::newRow("cut last line") << QByteArray("Trace Write Pointer;301\r\n\r\n1;-20; \r\n2;-21; \r\n3;-2")
                                   << QString();
    QTest::newRow("missing file") << QByteArray("-") << QString();
    for (const QString& kind : testsupport::endlessFileKinds())
        QTest::newRow(qPrintable(kind)) << QByteArray("-") << kind;
}

// Each damaged file shows the single message box, returns within 5 s, and leaves the Stop button
// hidden with the Connection menu and Load Data back on.
void TstTraceFiles::damagedFilesShowOneMessageAndRestoreTheMenus()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, endless);
    testsupport::FileDialogRecorder dialogs;
    testsupport::MessageBoxRecorder boxes;
    boxes.answer(MsgAnswer::OK);
    const QString path = endless.isEmpty() ? dir->filePath("bad.csv") : testsupport::endlessFile(endless, dir->path());
    QVERIFY(!path.isEmpty());
    if (bytes != "-") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    dialogs.answer(path);
    QElapsedTimer clock;
    clock.start();
    f->LoadData_Click();
    QCOMPARE(boxes.texts(), QStringList{"The file could not be read as a trace file."});
    // At once: a device or a pipe is refused before it is read or opened.
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(f->StopButton->isHidden());
    QVERIFY(f->Connection->menuAction()->isVisible());
    QVERIFY(f->LoadData->isEnabled());
}

void TstTraceFiles::olderLogLoadsThroughLoadData()
{
    testsupport::FileDialogRecorder dialogs;
    // A LIN MinMax title (span 1e6, detector 0, range 4), followed by 301 lines each holding x and
    // two levels on the 0–100 scale, then the footer.
    QStringList lines{TraceFile::olderBlockHeaderLines(1e6, 0, 4, kNow).first()};
    for (int i = 0; i < 301; ++i)
        lines.append(QString::number(1000 + i) + ";50;60");
    lines += TraceFile::olderFooterLines(kNow);
    const QString path = dir->filePath("old.txt");
    // writeTextLines returns an empty string when the write succeeds.
    QVERIFY(FileOps::writeTextLines(path, lines, false).isEmpty());
    const int plots = waterfallForm().Graph3D->PlotsCount();
    // A zero-span trace was on the graph before the file.
    f->CWGraph1->Axes(1).setFormatString(QStringLiteral("k\"s\""));
    dialogs.answer(path);
    f->LoadData_Click();
    QCOMPARE(f->DataValArrayToLoad.size(), 602);
    QCOMPARE(f->CWGraph1->Axes(2).Minimum(), 0.0);
    QCOMPARE(f->CWGraph1->Axes(2).Maximum(), 100.0);
    f->CWGraph1->replot();
    const QStringList xLabels = f->CWGraph1->xAxis->tickVectorLabels().toList();
    QVERIFY(!xLabels.isEmpty());
    for (const QString& label : xLabels)
        QVERIFY2(label.endsWith(QLatin1String("Hz")), qPrintable(xLabels.join(QLatin1Char('|'))));
    // An older log adds no row to the waterfall.
    QCOMPARE(waterfallForm().Graph3D->PlotsCount(), plots);
}

// Fixture files are found under the source folder named by PANELCAST_SOURCE_DIR.
void TstTraceFiles::fixtureFiles()
{
    const QDir fixtures(qEnvironmentVariable("PANELCAST_SOURCE_DIR") + "/tests/tracefiles");
    QVERIFY(fixtures.exists("analyzer_de_DE.csv"));
    // The writer's file, byte for byte.
    f->DataFileName = dir->filePath("golden.csv");
    // In German, with trace(−21) and the fixed time, the writer's output matches
    // analyzer_de_DE.csv byte for byte.
    f->SaveView("trace");
    QCOMPARE(readAll(f->DataFileName), readAll(fixtures.filePath("analyzer_de_DE.csv")));

    // For each fixture a preset range code and a reference of −20 are set first. The graph bottom
    // is −20 − 10 × dB/div, so code 0 gives −120 and code 1, at 5 dB/div, gives −70.
    // older_minmax.txt yields two levels per point, 602 in all.
    const struct {
        const char* file;
        double rangeCode;
        double yMin;
        double first;
        qsizetype levels;
    } rows[] = {{"analyzer_lf.csv", 0, -120, -21, 301},
                {"no_range_unit.csv", 1, -70, -21, 301},
                {"older_minmax.txt", 0, -120, -50, 602}};
    for (const auto& row : rows) {
        testsupport::FileDialogRecorder dialogs;
        KVX3Variables::Settings.RangeIndex = row.rangeCode;
        KVX3Variables::Settings.ReferenceLevel = -20;
        dialogs.answer(fixtures.filePath(row.file));
        f->LoadData_Click();
        QCOMPARE(f->CWGraph1->Axes(2).Minimum(), row.yMin);
        QCOMPARE(f->CWGraph1->Axes(2).Maximum(), -20.0);
        QCOMPARE(f->DataValArrayToLoad.first(), row.first);
        QCOMPARE(f->DataValArrayToLoad.size(), row.levels);
    }
}

// Saved with the auto-peak detector and two traces' worth of values, 602. The detector is set back
// to 3 before loading, so only the file's content selects pairs, and the setting is still 3
// afterwards.
void TstTraceFiles::autoPeakPlaysTwoLevelsPerX()
{
    KVX3Variables::Settings.TraceDetector = 0;
    TraceFile::TraceForFile t = trace(-21);
    t.valuesRounded += trace(-30).valuesRounded;
    f->setTraceForFile(t);
    f->DataFileName = dir->filePath("peak.csv");
    f->saveRecordedView();
    KVX3Variables::Settings.TraceDetector = 3;
    f->LoadTheData(TraceFileReader::loaderText(FileOps::ReadFileToString(f->DataFileName)), " ", 0);
    QCOMPARE(f->DataValArrayToLoad.size(), 602);
    QCOMPARE(f->DataXAxisArrayToLoad.size(), 301);
    // Pairs are consecutive values, so index 1 is the second value of trace(−21), −22.
    QCOMPARE(f->DataValArrayToLoad.at(1), -22.0);
    const double fileStep = f->DataXAxisArrayToLoad.at(1) - f->DataXAxisArrayToLoad.at(0);
    // Each file x gives two plotted points, so the plot's x step is half the file's.
    QVERIFY(std::abs((f->XVector.at(1) - f->XVector.at(0)) - fileStep / 2) < 1e-6);
    QCOMPARE(KVX3Variables::Settings.TraceDetector, quint8(3));
}

// 102 blocks, with levels varying by n % 40, played in one load.
void TstTraceFiles::playbackKeepsTheNewestHundredRows()
{
    f->DataFileName = dir->filePath("long.csv");
    for (int n = 0; n < 102; ++n) {
        f->setTraceForFile(trace(-21 - n % 40));
        f->saveRecordedView();
    }
    f->LoadTheData(TraceFileReader::loaderText(FileOps::ReadFileToString(f->DataFileName)), " ", 0);
    CWGraph3D* g = waterfallForm().Graph3D;
    // Trace 101 pushes out the empty plot, trace 102 the first trace.
    QCOMPARE(g->PlotsCount(), 101);
    QCOMPARE(g->Axes(1).Minimum, 2.0);
    QCOMPARE(g->Axes(1).Maximum, 101.0);
    QCOMPARE(f->YVectorVal, 102);
    // The pairs of rows no longer shown go with them.
    QVERIFY(g->ValuePairsCount(1) <= 101);
    // The first remaining pair belongs to row 2.
    QCOMPARE(g->ValuePairs(1, 1)->Value, 2.0);
}

// The widgets need a QApplication. With TRACEFILES_RECORD_TO set, the process becomes the
// recording child of killedRecordingKeepsEveryWrittenTrace and never runs the tests.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString childPath = qEnvironmentVariable("TRACEFILES_RECORD_TO");
    if (!childPath.isEmpty())
        return recordUntilKilled(childPath);
    TstTraceFiles tc;
    // Sets the source path that QTest uses to find test data files.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_tracefiles.moc"
