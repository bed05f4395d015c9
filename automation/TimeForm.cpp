#include "automation/TimeForm.h"

#include "platform/forminstance.h"
#include "platform/formregistry.h"

namespace {
const char kName[] = "TimeForm";
}

TimeForm::TimeForm(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QLatin1String(kName));
    setAttribute(Qt::WA_QuitOnClose, false);
    platform::registerForm(QLatin1String(kName), [this] { Form_Unload(); });
}

TimeForm::~TimeForm()
{
    platform::unregisterForm(QLatin1String(kName));
    platform::FormInstance<TimeForm>::forget(this);
}

void TimeForm::RecordExtTrigger(qint32, bool) {}

TimeForm& timeForm() { return platform::FormInstance<TimeForm>::get(); }
bool timeFormExists() { return platform::FormInstance<TimeForm>::exists(); }
