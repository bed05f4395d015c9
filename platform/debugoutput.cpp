/*
 * Routes each debug line to the installed handler when there is one, otherwise to the
 * panelcast.debugger logging category, whose debug level is on only when the environment switch
 * was set at first use.
 */
#include "platform/debugoutput.h"

namespace platform {

namespace {

DebugOutputHandler& handlerSlot()
{
    static DebugOutputHandler handler;
    return handler;
}

// The environment switch; "0" and empty leave the sink silent.
bool switchedOn()
{
    const QByteArray v = qgetenv("PANELCAST_DEBUG_OUTPUT");
    return !v.isEmpty() && v != "0";
}

}  // namespace

const QLoggingCategory& lcDebugger()
{
    // The environment is read once, when the category is first built; changing it afterwards has
    // no effect here.
    static const QLoggingCategory category("panelcast.debugger", switchedOn() ? QtDebugMsg : QtInfoMsg);
    return category;
}

void outputDebugString(const QString& line)
{
    // An installed handler takes the line in place of the category, so captured lines never also
    // reach standard error.
    if (handlerSlot()) {
        handlerSlot()(line);
        return;
    }
    qCDebug(lcDebugger).noquote() << line;
}

bool debugOutputEnabled() { return handlerSlot() || lcDebugger().isDebugEnabled(); }

void setDebugOutputHandler(DebugOutputHandler handler) { handlerSlot() = std::move(handler); }

}  // namespace platform
