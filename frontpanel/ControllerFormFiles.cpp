// The File menu's savers: trace files, the power log, the graph image,
// Record Data and Delete Log File.
#include "frontpanel/ControllerForm.h"
#include "frontpanel/FileOps.h"
#include "frontpanel/MeasurementWindows.h"
#include "frontpanel/PowerAndReflForm.h"
#include "frontpanel/ProgramInfo.h"
#include "link/KVX3Variables.h"
#include "link/KVXBas.h"
#include "platform/formsdate.h"
#include "platform/graph/CWGraph.h"
#include "platform/messagebox.h"
#include "platform/programfolder.h"
#include "platform/runtime/VbRuntime.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {
const QString kOwner = QStringLiteral("ControllerForm");
}

void ControllerForm::connectFileMenu()
{
    connect(SaveCurrentView, &QAction::triggered, this, &ControllerForm::SaveCurrentView_Click);
    connect(MenuFileSaveImage, &QAction::triggered, this, &ControllerForm::MenuFileSaveImage_Click);
    connect(RecordData, &QAction::triggered, this, [this](bool checked) {
        // The action has flipped its own mark; the handler decides by the
        // mark as it was and sets it itself.
        RecordData->setChecked(!checked);
        RecordData_Click();
    });
    connect(RecordData, &QAction::toggled, this, &ControllerForm::updateLoadDataEnabled);
    connect(DelLogFile, &QAction::triggered, this, &ControllerForm::DelLogFile_Click);
    connect(LoadData, &QAction::triggered, this, &ControllerForm::LoadData_Click);
}

void ControllerForm::reportFileError(const QString& error)
{
    platform::showMessageBox(error, platform::MsgIcon::None, platform::MsgButtons::OK);
}

void ControllerForm::SaveCurrentView_Click()
{
    // A cancelled dialog keeps the file a running recording writes to.
    const QString name = isSpecMeas ? measurementWindows().resultsFileName()
                                    : FileOps::ShowSaveDataFileDialog(CommonDialog1, 4, kOwner, this);
    if (name.isEmpty())
        return;
    DataFileName = name;
    SaveView(InstrumentMode == POWERSENSOR ? QStringLiteral("power") : QStringLiteral("trace"));
}

void ControllerForm::SaveView(const QString& kind)
{
    if (kind == QLatin1String("trace"))
        SaveTraceView(!TraceFile::isNoHeaderCommandLine(ProgramInfo::commandLineUpper()));
    else if (kind == QLatin1String("power"))
        savePowerValues();
}

void ControllerForm::SaveTraceView(bool withHeader)
{
    const bool append =
        (measurementWindows().recordingWindowLoaded() && measurementWindows().recordingRunning()) || isSpecMeas;
    saveTraceFile(withHeader, append);
}

void ControllerForm::saveRecordedView()
{
    if (InstrumentMode == POWERSENSOR) {
        savePowerValues();
        return;
    }
    // A recording only ever grows: a trace read that stopped a triggered
    // recording must not cut the file down to one trace.
    saveTraceFile(!TraceFile::isNoHeaderCommandLine(ProgramInfo::commandLineUpper()), true);
}

void ControllerForm::saveTraceFile(bool withHeader, bool append)
{
    QStringList lines;
    if (withHeader) {
        TraceFile::BandwidthQuery query;
        query.connected = isConnected;
        query.get = [](const QString& keyword) {
            QString value;
            KVXBas::SendGetCommand(keyword, value);
            return value;
        };
        lines = TraceFile::headerLines(KVX3Variables::Settings, InstrumentMode, platform::formsNowDateTime(), query);
    }
    lines +=
        TraceFile::dataLines(m_traceForFile, KVX3Variables::Settings.TraceDetector, KVX3Variables::Settings.SweepTime);
    // Always the data file: the dialogs of Save Image or Load Data must not
    // redirect a running recording.
    const QString error = FileOps::writeTextLines(DataFileName, lines, append);
    if (!error.isEmpty())
        reportFileError(error);
}

void ControllerForm::savePowerValues()
{
    const bool withReflection = powerAndReflFormExists() && powerAndReflForm().ReadPowerAndRefl;
    const QStringList lines =
        TraceFile::powerLogLines(platform::formsNowDateTime(), LastPowerText, withReflection, LastReflText);
    const QString error = FileOps::writeTextLines(DataFileName, lines, true);
    if (!error.isEmpty())
        reportFileError(error);
}

void ControllerForm::RecordData_Click()
{
    ReadTriggerSource();
    if (!RecordData->isChecked()) {
        measurementWindows().showRecordingWindow();
        return;
    }
    RecordDataFlag = false;
    RecordData->setChecked(false);
}

void ControllerForm::ReadTriggerSource()
{
    if (InstrumentMode == POWERSENSOR)
        return;
    auto& s = KVX3Variables::Settings;
    QString answer;
    KVXBas::SendGetCommand(QStringLiteral("TRIGSRC"), answer);
    // An answer beyond the 16-bit range counts as no number at all.
    s.TriggerSource = vb::ToInt16(vb::Val(answer)).value_or(0);
    s.ExtTriggerActive = s.TriggerSource == 2 || s.TriggerSource == 3;
}

void ControllerForm::MenuFileSaveImage_Click()
{
    const QString path = FileOps::ShowSaveFileDialogForExtension(CommonDialog1, QStringLiteral("wmf"), kOwner, this);
    if (path.isEmpty())
        return;
    // A failed save leaves no half-written picture behind.
    QSaveFile file(path);
    const QByteArray bytes = CWGraph1->Image();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        reportFileError(file.errorString());
}

void ControllerForm::DelLogFile_Click()
{
    // Only a bare name of a file in the program folder: a full path never
    // matches, so a recording elsewhere is never deleted without a question.
    const QDir folder(platform::programFolder());
    if (DataFileName.isEmpty() || !folder.entryList(QDir::Files | QDir::Hidden).contains(DataFileName))
        return;
    QFile file(folder.filePath(DataFileName));
    if (!file.remove())
        reportFileError(file.errorString());
}
