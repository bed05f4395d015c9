#include "automation/SpecialMeasForm.h"

#include "frontpanel/ControllerForm.h"
#include "platform/forminstance.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QSlider>
#include <QVBoxLayout>

SpecialMeasForm::SpecialMeasForm(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("SpecialMeasForm"));
    setAttribute(Qt::WA_QuitOnClose, false);
    auto* v = new QVBoxLayout(this);
    chkWaterfall = new QCheckBox(QStringLiteral("Waterfall"));
    chkWaterfall->setObjectName(QStringLiteral("chkWaterfall"));
    sldSpeed = new QSlider(Qt::Horizontal);
    sldSpeed->setObjectName(QStringLiteral("sldSpeed"));
    sldSpeed->setRange(0, 10);
    sldSpeed->setValue(0);
    v->addWidget(chkWaterfall);
    v->addWidget(sldSpeed);
}

SpecialMeasForm::~SpecialMeasForm() { platform::FormInstance<SpecialMeasForm>::forget(this); }

void SpecialMeasForm::closeEvent(QCloseEvent* event)
{
    controllerForm().isSpecMeas = false;
    QWidget::closeEvent(event);
}

SpecialMeasForm& specialMeasForm() { return platform::FormInstance<SpecialMeasForm>::get(); }
bool specialMeasFormExists() { return platform::FormInstance<SpecialMeasForm>::exists(); }
