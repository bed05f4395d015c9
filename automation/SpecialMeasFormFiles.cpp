// Opening, editing and reloading scripts, and choosing the results file.
#include "automation/ScriptEditor.h"
#include "automation/ScriptInterpreter.h"
#include "automation/SpecialMeasForm.h"
#include "frontpanel/FileOps.h"
#include "link/common/StringOp.h"
#include "platform/runtime/TextCodec1252.h"
#include "platform/waits.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
const char kOwner[] = "SpecialMeasForm";
}

void SpecialMeasForm::cmdOpenCommandsFile_Click()
{
    // The dialog starts in the folder FileOps remembers, the script folder
    // at first; relative names in a script are taken against its own folder.
    currFileName = FileOps::ShowOpenDataFileDialog(m_interpreter->CommonDialog1, 2, QLatin1String(kOwner), this);
    CurrScriptFile = currFileName;
    setWindowTitle(QStringLiteral("Special Measurement  ") + QFileInfo(currFileName).fileName());
    const QString text = FileOps::ReadFileToString(currFileName);
    lstCommands->clear();
    FillCommandList(text);
    if (!CurrScriptFile.isEmpty())
        cmdEdit->setEnabled(true);
    chkSave->setChecked(false);
    cmdExecute->setEnabled(true);
    cmdStop->setEnabled(true);
}

void SpecialMeasForm::FillCommandList(const QString& text)
{
    lstCommands->setVisible(false);
    platform::pumpEvents();
    // Scripts written on Linux end their lines with LF alone.
    for (const QString& piece : TextCodec1252::splitLines(text)) {
        if (!StringOp::TrimWhitespace(piece).isEmpty())
            lstCommands->addItem(piece);
    }
    lstCommands->setVisible(true);
    platform::pumpEvents();
}

void SpecialMeasForm::cmdEdit_Click()
{
    // A script that cannot be read is not edited (nor reloaded).
    const QFileInfo info(CurrScriptFile);
    if (CurrScriptFile.isEmpty() || !info.isFile() || !info.isReadable())
        return;
    const QString text = FileOps::ReadFileToString(CurrScriptFile);
    ScriptEditor& editor = scriptEditor();
    editor.CurrScriptFile = CurrScriptFile;
    editor.txtNotepad->setPlainText(text);
    editor.exec();
    ReloadCommands();
}

void SpecialMeasForm::ReloadCommands()
{
    const QString text = FileOps::ReadFileToString(currFileName);
    lstCommands->clear();
    lstCommands->addItems(ParseCommandLines(text));
}

QStringList SpecialMeasForm::ParseCommandLines(const QString& text)
{
    QStringList pieces;
    qsizetype start = 0;
    for (qsizetype k = 0; k <= text.size(); ++k) {
        if (k < text.size() && text.at(k) != QLatin1Char('\r') && text.at(k) != QLatin1Char('\n'))
            continue;
        if (k > start)
            pieces.append(text.mid(start, k - start));
        start = k + 1;
        if ((k & 0xFFF) == 0)
            platform::pumpEvents();
    }
    return pieces;
}

void SpecialMeasForm::cmdSave_Click()
{
    DataFileNameSpec = FileOps::ShowSaveDataFileDialog(m_interpreter->CommonDialog1, 4, QLatin1String(kOwner), this);
}
