#include "frontpanel/WaterfallForm.h"

#include "platform/forminstance.h"

WaterfallForm::WaterfallForm(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("WaterfallForm"));
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("3D Representation (Use \"Shift\"+Left Mouse to move the graph)"));
}

WaterfallForm::~WaterfallForm() { platform::FormInstance<WaterfallForm>::forget(this); }

void WaterfallForm::Form_Unload() { Q_EMIT formUnloaded(); }

WaterfallForm& waterfallForm() { return platform::FormInstance<WaterfallForm>::get(); }
bool waterfallFormExists() { return platform::FormInstance<WaterfallForm>::exists(); }
