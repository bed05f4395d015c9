#pragma once
// The system debugger output: one sink for every line a program hands to the
// debugger (the protocol layer's traffic lines, the diagnostic log's lines).
// Lines go to the logging category "panelcast.debugger"; tests install a
// handler to capture them. GUI thread only.
#include <QLoggingCategory>
#include <QString>
#include <functional>

namespace platform {

Q_DECLARE_LOGGING_CATEGORY(lcDebugger)

using DebugOutputHandler = std::function<void(const QString& line)>;

// Passes one line to the debugger output.
void outputDebugString(const QString& line);

// Installs a replacement for the logging category; an empty handler restores it.
void setDebugOutputHandler(DebugOutputHandler handler);

}  // namespace platform
