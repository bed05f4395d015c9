#pragma once
// The run-time error that code catching a failure records before it logs the
// failure as fatal; the fatal log entry and the crash-report dialog read it.
// GUI thread only.
#include <QString>
#include <QtGlobal>

namespace platform {
class AppError;
}

struct RuntimeError {
    qint32 number = 0;
    QString source;
    QString description;
};

// The current error (number 0 when none was recorded).
const RuntimeError& CurrentRuntimeError();
void SetRuntimeError(qint32 number, const QString& source, const QString& description);
// Records a caught error of the programs' one exception type.
void SetRuntimeError(const platform::AppError& error);
void ClearRuntimeError();
