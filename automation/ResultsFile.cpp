// The results file of the special measurements: one line appended per value,
// the name template's "*" expanded per value.
#include "automation/ResultsFormat.h"
#include "automation/ScriptInterpreter.h"
#include "frontpanel/FileOps.h"
#include "platform/messagebox.h"
#include "services/VDStandard.h"

namespace {
QString L(const char* text) { return QLatin1String(text); }
}  // namespace

void ScriptInterpreter::saveValue(const QString& command, const QString& Answer)
{
    // The upper-cased key picks the file. "CTRACE_TEMP" turns "*" into TEMP_ and the measurement
    // number; a key holding ":" turns it into the measurement number; "CTRACE" keeps the current
    // name; any other key turns it into VALUES. Example: with "res*.txt" and ctraceMeasurementNo
    // 3, "3:meanLVL" goes to "res3.txt".
    const QString key = upperCase(command);
    QString none;
    if (key == L("CTRACE_TEMP"))
        BuildOutputFileName(0, false, L("TEMP_") + QString::number(ctraceMeasurementNo), none);
    else if (key.contains(QLatin1Char(':')))
        BuildOutputFileName(ctraceMeasurementNo, false, {}, none);
    else if (key != L("CTRACE"))
        BuildOutputFileName(0, false, L("VALUES"), none);

    // The question is asked only while no file is set and the user has not already answered No. No
    // sets skipFileQuestion, so later values are dropped without asking. Any answer other than Yes
    // or No stops the run.
    if (DataFileNameSpec.isEmpty() && !skipFileQuestion) {
        const auto answer = platform::showMessageBox(
            L("There are instructions to save data in the script, but no file has been selected.\r\n"
              "Do you want to select a file now?"),
            platform::MsgIcon::None, platform::MsgButtons::YesNoCancel, L("No output file specified"));
        if (answer == platform::MsgAnswer::No) {
            skipFileQuestion = true;
            return;
        }
        if (answer != platform::MsgAnswer::Yes) {
            cmdStop_Click();
            return;
        }
        DataFileNameSpec = FileOps::ShowSaveDataFileDialog(CommonDialog1, 4, L("SpecialMeasForm"));
    }
    // Nothing chosen: the value is dropped on purpose.
    if (DataFileNameSpec.isEmpty())
        return;
    // A "*" left over names no file the user meant.
    if (DataFileNameSpec.contains(QLatin1Char('*'))) {
        reportWriteFailure(DataFileNameSpec, L("The name still holds a \"*\"."));
        return;
    }
    // Example: key "3:MEANLVL" gives the key field "3:meanlvl______".
    const QString text = ResultsFormat::line(VDStandard::currentDateTime(), key, Answer);
    // The line is appended; a non-empty return is the error text.
    const QString error = FileOps::writeTextLines(DataFileNameSpec, {text}, true);
    if (!error.isEmpty()) {
        reportWriteFailure(DataFileNameSpec, error);
        return;
    }
    // Reached only after a successful write; the early returns above leave the expanded name in
    // DataFileNameSpec.
    RestoreOutputFileName();
}

void ScriptInterpreter::reportWriteFailure(const QString& path, const QString& error)
{
    // Only the first write failure of this interpreter shows a message. Later failures return
    // silently because m_writeFailureShown stays set.
    if (m_writeFailureShown)
        return;
    m_writeFailureShown = true;
    platform::showMessageBox(L("The results could not be written to ") + path + L(":\r\n") + error,
                             platform::MsgIcon::Exclamation, platform::MsgButtons::OK);
}

// The first matching case applies. A non-empty templ becomes the saved template and, with "*"
// replaced by text, the new name. Otherwise a non-empty text replaces "*" in the current name,
// which is saved as the template first. Otherwise "*" becomes the index, and templ receives the
// template when returnTemplate is set. Example: name "run*.txt" with text "VALUES" becomes
// "runVALUES.txt", and the template keeps "run*.txt".
void ScriptInterpreter::BuildOutputFileName(qint16 index, bool returnTemplate, const QString& text, QString& templ)
{
    if (!templ.isEmpty()) {
        fileNameTemplate = templ;
        DataFileNameSpec = templ;
        DataFileNameSpec.replace(QLatin1Char('*'), text);
    } else if (!text.isEmpty()) {
        fileNameTemplate = DataFileNameSpec;
        // replace() changes every "*" in the name, not only the first.
        DataFileNameSpec.replace(QLatin1Char('*'), text);
    } else {
        fileNameTemplate = DataFileNameSpec;
        DataFileNameSpec.replace(QLatin1Char('*'), QString::number(index));
        if (returnTemplate)
            templ = fileNameTemplate;
    }
    // Blanks in a folder's name are part of the path the user chose.
    DataFileNameSpec = removeBlanksFromFileName(DataFileNameSpec);
}

// Without hasFileNameTemplate, the expanded name stays in DataFileNameSpec.
void ScriptInterpreter::RestoreOutputFileName()
{
    if (hasFileNameTemplate)
        DataFileNameSpec = fileNameTemplate;
}
