/*
 * Keeps the current run-time error in one function-local static, so each setter overwrites the
 * same record and readers always see the latest one.
 */
#include "services/RuntimeError.h"

#include "platform/apperror.h"

namespace {
RuntimeError& errorSlot()
{
    static RuntimeError error;
    return error;
}
}  // namespace

const RuntimeError& CurrentRuntimeError() { return errorSlot(); }

void SetRuntimeError(qint32 number, const QString& source, const QString& description)
{
    errorSlot() = RuntimeError{number, source, description};
}

void SetRuntimeError(const platform::AppError& error)
{
    errorSlot() = RuntimeError{error.number(), error.source(), error.description()};
}

// Resets to number 0 with empty texts.
void ClearRuntimeError() { errorSlot() = RuntimeError{}; }
