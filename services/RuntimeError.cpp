#include "services/RuntimeError.h"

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

void ClearRuntimeError() { errorSlot() = RuntimeError{}; }
