#pragma once
// The system debugger output: one sink for every line a program hands to the
// debugger (the protocol layer's traffic lines, the diagnostic log's lines).
// Like a debugger that is not attached, the sink shows nothing by default.
// To see the lines on standard error, start the program with the
// environment variable PANELCAST_DEBUG_OUTPUT=1 (or turn on the logging
// category "panelcast.debugger" at debug level through QT_LOGGING_RULES).
// Tests install a handler to capture them. GUI thread only.
#include <QLoggingCategory>
#include <QString>
#include <functional>

namespace platform {

Q_DECLARE_LOGGING_CATEGORY(lcDebugger)

using DebugOutputHandler = std::function<void(const QString& line)>;

// Passes one line to the debugger output.
void outputDebugString(const QString& line);

// Whether a line passed now goes anywhere; callers that build a line only
// for the sink skip the work when it does not.
bool debugOutputEnabled();

// Installs a replacement for the logging category; an empty handler restores it.
void setDebugOutputHandler(DebugOutputHandler handler);

}  // namespace platform
