/*
 * Forwards each call of the script interpreter's front-panel interface to the window that owns the
 * state: the front panel returned by controllerForm(), the waterfall window or the recording
 * window. The class holds no state of its own. Every read therefore sees the window's current
 * field, and every write changes that field directly. Only saveGraphImage adds logic of its own:
 * it writes the main graph's picture to a file and reports the outcome as text.
 */
#include "automation/ControllerScriptPanel.h"

#include "automation/TimeForm.h"
#include "frontpanel/ControllerForm.h"
#include "frontpanel/Graph3dOps.h"
#include "frontpanel/WaterfallForm.h"
#include "platform/graph/CWGraph.h"
#include "platform/graph/CWGraph3D.h"

#include <QAction>
#include <QSaveFile>

bool ControllerScriptPanel::isConnected() const { return controllerForm().isConnected; }
bool ControllerScriptPanel::recordDataFlag() const { return controllerForm().RecordDataFlag; }
void ControllerScriptPanel::setRecordDataFlag(bool on) { controllerForm().RecordDataFlag = on; }
qint32 ControllerScriptPanel::yVectorVal() const { return controllerForm().YVectorVal; }
void ControllerScriptPanel::setYVectorVal(qint32 row) { controllerForm().YVectorVal = row; }
void ControllerScriptPanel::setDialogFileName(const QString& name) { controllerForm().CommonDialog1.FileName = name; }
void ControllerScriptPanel::PlaySingleButton_Click() { controllerForm().PlaySingleButton_Click(); }

bool ControllerScriptPanel::ReadSingleTrace2(bool readFreq, bool readSpan, bool readRefLevel, bool readRange,
                                             bool readTraceDet)
{
    return controllerForm().ReadSingleTrace2(readFreq, readSpan, readRefLevel, readRange, readTraceDet);
}

void ControllerScriptPanel::SaveCurrentView_Click() { controllerForm().SaveCurrentView_Click(); }

void ControllerScriptPanel::LoadTheData(const QString& text, const QString& fileDateText, qint32 startRow)
{
    controllerForm().LoadTheData(text, fileDateText, startRow);
}

void ControllerScriptPanel::LoadTheDataForOlderVersions(const QString& text)
{
    controllerForm().LoadTheDataForOlderVersions(text);
}

// The picture bytes come from CWGraph1->Image() and are written as they are; the function adds no
// format conversion.
QString ControllerScriptPanel::saveGraphImage(const QString& path)
{
    // A failed save leaves no half-written picture behind.
    QSaveFile file(path);
    const QByteArray bytes = controllerForm().CWGraph1->Image();
    // Comparing the written count with bytes.size() also catches a short write. An empty return
    // means success; otherwise the text is QSaveFile's error, and the target file keeps its
    // earlier content because commit() never ran.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString();
    return {};
}

void ControllerScriptPanel::clearWaterfall() { Graph3dOps::ClearWaterfall(*waterfallForm().Graph3D); }
void ControllerScriptPanel::showWaterfall() { waterfallForm().show(); }
void ControllerScriptPanel::hideWaterfall() { waterfallForm().hide(); }
void ControllerScriptPanel::setWaterfallClearEnabled(bool enabled) { waterfallForm().VewClear->setEnabled(enabled); }
// The timeout is passed through unchanged, and the second argument is always true.
void ControllerScriptPanel::recordExtTrigger(qint32 timeoutSeconds) { timeForm().RecordExtTrigger(timeoutSeconds, true); }
