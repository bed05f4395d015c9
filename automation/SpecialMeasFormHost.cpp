// What the script interpreter uses of the special-measurement window.
#include "automation/SpecialMeasForm.h"

#include "platform/programfolder.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>

// The number of rows now in the command list; entry() below reads them one at a time.
int SpecialMeasForm::entryCount() const { return lstCommands->count(); }

// Returns an empty string for any index with no row, such as -1 or one past the last row.
QString SpecialMeasForm::entry(int index) const
{
    // The list may be replaced while a run reads it.
    const QListWidgetItem* item = lstCommands->item(index);
    return item ? item->text() : QString();
}

void SpecialMeasForm::selectEntry(int index) { lstCommands->setCurrentRow(index); }

// GetSweep, and any value outside the listed cases, falls through to chkGetSweep.
QCheckBox* SpecialMeasForm::box(Option option) const
{
    switch (option) {
    case Option::Waterfall:
        return chkWaterfall;
    case Option::Step:
        return chkStep;
    case Option::Save:
        return chkSave;
    case Option::GetSweep:
        break;
    }
    return chkGetSweep;
}

// Stop, and any value outside the listed cases, falls through to cmdStop.
QPushButton* SpecialMeasForm::button(Button button) const
{
    switch (button) {
    case Button::Execute:
        return cmdExecute;
    case Button::Next:
        return cmdNext;
    case Button::Stop:
        break;
    }
    return cmdStop;
}

// These four go through box() and button(), so the same fallbacks apply to them.
bool SpecialMeasForm::option(Option option) const { return box(option)->isChecked(); }
void SpecialMeasForm::setOption(Option option, bool checked) { box(option)->setChecked(checked); }
void SpecialMeasForm::setButtonVisible(Button b, bool visible) { button(b)->setVisible(visible); }
void SpecialMeasForm::setButtonEnabled(Button b, bool enabled) { button(b)->setEnabled(enabled); }

// Repeated busy calls need only one unset, since each setCursor replaces the last.
void SpecialMeasForm::setBusyPointer(bool busy)
{
    // On the window, not the application: override pointers stack.
    if (busy)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

// Example: a script opened as /data/s/run.txt gives /data/s; with none opened, the specialMeas
// folder under the program folder.
QString SpecialMeasForm::scriptFolder() const
{
    if (!currFileName.isEmpty())
        return QFileInfo(currFileName).absolutePath();
    return QDir(platform::programFolder()).filePath(QStringLiteral("specialMeas"));
}
