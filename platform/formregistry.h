#pragma once
// Which windows exist, and their unload handlers, by form name. A form
// registers itself when it is created and unregisters when destroyed, so the
// shutdown can call the unload handlers of exactly the windows that exist
// (calling a handler must never create its window). The quitting flag tells
// windows that the program is ending: their close events then skip their own
// unload questions. GUI thread only.
#include <QString>
#include <functional>

namespace platform {

void registerForm(const QString& formName, std::function<void()> unloadHandler);
void unregisterForm(const QString& formName);
bool formExists(const QString& formName);
// Runs the form's unload handler when the form exists; false otherwise.
bool callFormUnload(const QString& formName);

void setQuitting(bool on);
bool isQuitting();

}  // namespace platform
