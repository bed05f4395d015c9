#include "frontpanel/ControllerForm.h"

#include <QCoreApplication>

namespace {
ControllerForm*& instanceSlot()
{
    static ControllerForm* form = nullptr;
    return form;
}

// Widgets must go before the application object does.
void destroyInstance()
{
    delete instanceSlot();
    instanceSlot() = nullptr;
}
}  // namespace

ControllerForm::ControllerForm(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("ControllerForm"));
}

ControllerForm::~ControllerForm()
{
    if (instanceSlot() == this)
        instanceSlot() = nullptr;
}

void ControllerForm::resetState() { static_cast<ControllerFormState&>(*this) = ControllerFormState{}; }

ControllerForm& controllerForm()
{
    if (!instanceSlot()) {
        instanceSlot() = new ControllerForm;
        qAddPostRoutine(destroyInstance);
    }
    return *instanceSlot();
}

bool controllerFormExists() { return instanceSlot() != nullptr; }
