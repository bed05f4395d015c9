#include "automation/ScriptEditor.h"

#include "platform/forminstance.h"
#include "platform/formregistry.h"

namespace {
const char kName[] = "ScriptEditor";
}

ScriptEditor::ScriptEditor(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QLatin1String(kName));
    setAttribute(Qt::WA_QuitOnClose, false);
    platform::registerForm(QLatin1String(kName), [this] { Form_Unload(); });
}

ScriptEditor::~ScriptEditor()
{
    platform::unregisterForm(QLatin1String(kName));
    platform::FormInstance<ScriptEditor>::forget(this);
}

ScriptEditor& scriptEditor() { return platform::FormInstance<ScriptEditor>::get(); }
bool scriptEditorExists() { return platform::FormInstance<ScriptEditor>::exists(); }
