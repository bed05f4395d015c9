#include "platform/debugoutput.h"

namespace platform {

Q_LOGGING_CATEGORY(lcDebugger, "panelcast.debugger")

namespace {
DebugOutputHandler& handlerSlot()
{
    static DebugOutputHandler handler;
    return handler;
}
}  // namespace

void outputDebugString(const QString& line)
{
    if (handlerSlot()) {
        handlerSlot()(line);
        return;
    }
    qCDebug(lcDebugger).noquote() << line;
}

void setDebugOutputHandler(DebugOutputHandler handler) { handlerSlot() = std::move(handler); }

}  // namespace platform
