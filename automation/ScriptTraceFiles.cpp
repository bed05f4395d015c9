// The script rows that save and load traces and save the graph's picture.
#include "automation/ScriptHost.h"
#include "automation/ScriptInterpreter.h"
#include "automation/ScriptMeasurementCommands.h"
#include "frontpanel/ControllerForm.h"
#include "frontpanel/FileOps.h"
#include "frontpanel/TraceFileFormat.h"
#include "platform/apperror.h"
#include "platform/messagebox.h"

#include <QFileInfo>

namespace {

// Source name carried by the AppErrors these rows throw.
const char kSource[] = "SpecialMeasForm";
// The forms runtime's "Path/File access error".
constexpr qint32 kPathFileAccess = 75;

// "*" is a legal character in a Linux file name, but a name that still
// holds one is an unexpanded template and never a file the user meant.
bool isUsableName(const QString& name) { return !name.isEmpty() && !name.contains(QLatin1Char('*')); }

// Semicolons in the loaded text become carriage returns before the front panel parses it.
QString contentsWithLineBreaks(QString text) { return text.replace(QLatin1Char(';'), QLatin1Char('\r')); }

}  // namespace

QString ScriptMeasurementCommands::rowFileName(ScriptInterpreter& run, const QString& keyword)
{
    QString name = run.fileNameArgument(keyword);
    // Any LOADTRACE or SAVESCREEN row marks the run as using a file name template, whether or not
    // it runs inside a loop.
    run.hasFileNameTemplate = true;
    if (run.isInLoop) {
        // Example: "trace*.txt" in pass 3 gives "trace3.txt". Outside a loop the "*" stays, and
        // isUsableName then rejects the name.
        name.replace(QLatin1Char('*'), QString::number(run.run.loopPass));
        name = ScriptInterpreter::removeBlanksFromFileName(name);
    }
    return name;
}

void ScriptMeasurementCommands::saveSweep(ScriptInterpreter& run)
{
    // Without a results file name, SAVESWEEP does nothing.
    if (run.DataFileNameSpec.isEmpty())
        return;
    QString none;
    // The output name is built for the current pass only for this save and restored afterwards, so
    // later rows see the name as it was.
    run.BuildOutputFileName(run.run.loopPass, false, QString(), none);
    run.frontPanel().SaveCurrentView_Click();
    run.RestoreOutputFileName();
}

void ScriptMeasurementCommands::loadTrace(ScriptInterpreter& run)
{
    const QString name = rowFileName(run, QStringLiteral("LOADTRACE"));
    // An empty or template name gives empty contents without touching the disk. The empty text
    // still goes on to the panel's loader below.
    const QString contents = isUsableName(name) ? FileOps::ReadFileToString(name) : QString();
    ScriptRunState& r = run.run;
    // Same row counting as waterfallRow, but on the run's own loadedTraceRow counter: up by one
    // per loaded trace with the waterfall on, otherwise 0.
    if (run.host().option(ScriptHost::Option::Waterfall))
        r.loadedTraceRow = ScriptInterpreter::toInt16(double(r.loadedTraceRow) + 1);
    else
        r.loadedTraceRow = 0;
    // The file's own content tells its format, never its name.
    if (FileOps::isOlderLogFormat(contents)) {
        run.frontPanel().LoadTheDataForOlderVersions(contentsWithLineBreaks(contents));
        return;
    }
    // The date of the file loaded, not of whatever a dialog chose last.
    const QFileInfo info(name);
    // With no usable or existing file, a single blank is passed as the date.
    const QString date = isUsableName(name) && info.exists() ? TraceFile::dateTimeText(info.lastModified())
                                                             : QStringLiteral(" ");
    run.frontPanel().LoadTheData(contentsWithLineBreaks(contents), date, r.loadedTraceRow);
}

void ScriptMeasurementCommands::saveScreen(ScriptInterpreter& run)
{
    QString name = rowFileName(run, QStringLiteral("SAVESCREEN"));
    // The question comes only while no earlier answer was No. No sets skipFileQuestion, so later
    // SAVESCREEN rows without a name return silently. Cancel, or closing the box, stops the run.
    if (name.isEmpty() && !run.skipFileQuestion) {
        const platform::MsgAnswer answer = platform::showMessageBox(
            QStringLiteral("There are instructions to save data in the script, but no WMF file has been selected.\r\n"
                           "Do you want to select a file now?\r\n\r\n"
                           "Please note that you can save images only in WMF format."),
            platform::MsgIcon::None, platform::MsgButtons::YesNoCancel, QStringLiteral("No output file specified"));
        if (answer == platform::MsgAnswer::No) {
            run.skipFileQuestion = true;
            return;
        }
        if (answer != platform::MsgAnswer::Yes) {
            run.cmdStop_Click();
            return;
        }
        name = FileOps::ShowSaveFileDialogForExtension(run.CommonDialog1, QStringLiteral("wmf"),
                                                       QStringLiteral("SpecialMeasForm"));
    }
    // The check is only that "WMF" occurs somewhere in the name, in any case. A failing name leads
    // to a second save dialog, owned by the controller window.
    if (!name.contains(QLatin1String("WMF"), Qt::CaseInsensitive)) {
        platform::showMessageBox(QStringLiteral("The file you specified is not a WMF file."), platform::MsgIcon::None,
                                 platform::MsgButtons::OK, QStringLiteral("Wrong file type"));
        ControllerForm& f = controllerForm();
        name = FileOps::ShowSaveFileDialogForExtension(f.CommonDialog1, QStringLiteral("wmf"),
                                                       QStringLiteral("ControllerForm"), &f);
    }
    // A dialog cancelled with no name, or a name still holding "*", ends the row with error 75.
    if (!isUsableName(name))
        throw platform::AppError(kPathFileAccess, QLatin1String(kSource), QStringLiteral("Path/File access error"));
    // saveGraphImage reports a failure as text, with empty meaning success. Any text is thrown as
    // the same error code with that message.
    const QString error = run.frontPanel().saveGraphImage(name);
    if (!error.isEmpty())
        throw platform::AppError(kPathFileAccess, QLatin1String(kSource), error);
}
