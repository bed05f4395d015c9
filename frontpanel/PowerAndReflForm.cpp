/*
 * The power sensor dialog: two radio buttons in one group box, whose choice is mirrored into the
 * public ReadPowerOnly and ReadPowerAndRefl flags, and an OK button that only hides the dialog.
 * The instance is reached through platform::FormInstance, and the destructor removes it from that
 * registry, so after a close-box deletion powerAndReflForm() builds a fresh one.
 */
#include "frontpanel/PowerAndReflForm.h"

#include "platform/forminstance.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

PowerAndReflForm::PowerAndReflForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PowerAndReflForm"));
    setWindowTitle(QStringLiteral("Power Sensor"));
    ReadPowerQuery = new QGroupBox(this);
    ReadPowerQuery->setObjectName(QStringLiteral("ReadPowerQuery"));
    PowerOnlyOption = new QRadioButton(QStringLiteral("Read Power Only"), ReadPowerQuery);
    PowerOnlyOption->setObjectName(QStringLiteral("PowerOnlyOption"));
    PowerAndLeflOption = new QRadioButton(QStringLiteral("Read Power and Reflection"), ReadPowerQuery);
    PowerAndLeflOption->setObjectName(QStringLiteral("PowerAndLeflOption"));
    auto* options = new QVBoxLayout(ReadPowerQuery);
    options->addWidget(PowerOnlyOption);
    options->addWidget(PowerAndLeflOption);
    ClosePwrForm = new QPushButton(QStringLiteral("OK"), this);
    ClosePwrForm->setObjectName(QStringLiteral("ClosePwrForm"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ReadPowerQuery);
    layout->addWidget(ClosePwrForm);
    // Checked before the connect, so the lambda does not run here; the flags' defaults already
    // match this state.
    PowerOnlyOption->setChecked(true);
    // Both buttons share a parent and are auto-exclusive, so this one signal covers both choices
    // and keeps the two flags opposite.
    connect(PowerOnlyOption, &QRadioButton::toggled, this, [this](bool on) {
        ReadPowerOnly = on;
        ReadPowerAndRefl = !on;
    });
    connect(ClosePwrForm, &QPushButton::clicked, this, &PowerAndReflForm::ClosePwrForm_Click);
}

// Removes this dialog from the FormInstance registry as it is destroyed.
PowerAndReflForm::~PowerAndReflForm() { platform::FormInstance<PowerAndReflForm>::forget(this); }

void PowerAndReflForm::ClosePwrForm_Click()
{
    // Hiding also ends a modal run.
    hide();
    Form_Unload();
}

void PowerAndReflForm::closeEvent(QCloseEvent* event)
{
    QDialog::closeEvent(event);
    // The close box unloads the dialog: the next use starts afresh.
    if (event->isAccepted())
        deleteLater();
}

PowerAndReflForm& powerAndReflForm() { return platform::FormInstance<PowerAndReflForm>::get(); }
bool powerAndReflFormExists() { return platform::FormInstance<PowerAndReflForm>::exists(); }
