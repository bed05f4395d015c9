/*
 * Keeps a table from form name to unload handler and a quitting flag, both process-wide statics;
 * registering a name again replaces its handler.
 */
#include "platform/formregistry.h"

#include <QHash>

namespace platform {
namespace {
QHash<QString, std::function<void()>>& forms()
{
    static QHash<QString, std::function<void()>> table;
    return table;
}
bool quitting = false;
}  // namespace

void registerForm(const QString& formName, std::function<void()> unloadHandler)
{
    forms().insert(formName, std::move(unloadHandler));
}

void unregisterForm(const QString& formName) { forms().remove(formName); }

bool formExists(const QString& formName) { return forms().contains(formName); }

bool callFormUnload(const QString& formName)
{
    const auto it = forms().constFind(formName);
    if (it == forms().constEnd())
        return false;
    // The handler is copied first because it may remove its own entry, which would destroy a
    // handler that was only referenced.
    auto handler = it.value();  // the handler may unregister its form
    if (handler)
        handler();
    return true;
}

void setQuitting(bool on) { quitting = on; }
bool isQuitting() { return quitting; }

}  // namespace platform
