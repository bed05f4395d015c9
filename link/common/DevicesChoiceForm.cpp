/*
 * Builds the "Set Device" dialog: a grid with a device list, a COM port list, a baud list and two
 * buttons. Form_Load fills the port and baud lists once. Set passes the trimmed device name to the
 * set-up procedure the program injected. Cancel only hides the window, so the lists and the user's
 * choices stay for the next showing. F1 reaches the injected help handler from the window and,
 * through the event filter, from each of the three lists.
 */
#include "link/common/DevicesChoiceForm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {
// Ten ports, COM1 to COM10, are offered whatever ports the machine has.
constexpr int kPortCount = 10;
const char* const kBaudRates[] = {"1200", "2400", "9600", "19200", "38400", "57600", "115200"};
// An index into kBaudRates, so reordering the table changes the default.
constexpr int kDefaultBaudIndex = 3;  // "19200"
}  // namespace

DevicesChoiceForm::DevicesChoiceForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DevicesChoiceForm"));
    setWindowTitle(QStringLiteral("Set Device"));
    setModal(true);

    AvailableDevicesChoice = new QComboBox(this);
    AvailableDevicesChoice->setObjectName(QStringLiteral("AvailableDevicesChoice"));
    DevicesPortList = new QComboBox(this);
    DevicesPortList->setObjectName(QStringLiteral("DevicesPortList"));
    DevicesBaudList = new QComboBox(this);
    DevicesBaudList->setObjectName(QStringLiteral("DevicesBaudList"));
    SetDeviceButton = new QPushButton(QStringLiteral("Set"), this);
    SetDeviceButton->setObjectName(QStringLiteral("SetDeviceButton"));
    CancelSetDeviceButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelSetDeviceButton->setObjectName(QStringLiteral("CancelSetDeviceButton"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Device:"), this), 0, 0);
    grid->addWidget(AvailableDevicesChoice, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("COM Port:"), this), 1, 0);
    grid->addWidget(DevicesPortList, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Baud Rate:"), this), 2, 0);
    grid->addWidget(DevicesBaudList, 2, 1);
    grid->addWidget(SetDeviceButton, 3, 0);
    grid->addWidget(CancelSetDeviceButton, 3, 1);

    // The filter lets eventFilter see F1 before a list handles the key itself.
    for (QComboBox* list : {AvailableDevicesChoice, DevicesPortList, DevicesBaudList})
        list->installEventFilter(this);

    connect(SetDeviceButton, &QPushButton::clicked, this, &DevicesChoiceForm::SetDeviceButton_Click);
    connect(CancelSetDeviceButton, &QPushButton::clicked, this, &DevicesChoiceForm::CancelSetDeviceButton_Click);

    // On this first call the lists are empty, so Form_Load fills them.
    Form_Load();
}

void DevicesChoiceForm::Form_Load()
{
    // The count checks let Form_Load run again without adding items twice or resetting the user's
    // choice.
    if (DevicesPortList->count() == 0) {
        for (int n = 1; n <= kPortCount; ++n)
            DevicesPortList->addItem(QStringLiteral("COM") + QString::number(n));
        DevicesPortList->setCurrentIndex(0);
    }
    if (DevicesBaudList->count() == 0) {
        for (const char* rate : kBaudRates)
            DevicesBaudList->addItem(QString::fromLatin1(rate));
        DevicesBaudList->setCurrentIndex(kDefaultBaudIndex);
    }
}

void DevicesChoiceForm::SetCommunicationDevice(const QString& name)
{
    // With no set-up injected, pressing Set does nothing visible.
    if (m_setUp)
        m_setUp(*this, name);
}

void DevicesChoiceForm::SetDeviceButton_Click()
{
    // Trimmed so that blanks around the shown name never reach the set-up procedure.
    SetCommunicationDevice(AvailableDevicesChoice->currentText().trimmed());
}

// Hiding rather than closing keeps the widgets and their selections for the next use.
void DevicesChoiceForm::CancelSetDeviceButton_Click() { hide(); }

void DevicesChoiceForm::keyPressEvent(QKeyEvent* event)
{
    // Without a help handler, F1 goes to QDialog's normal key handling.
    if (event->key() == Qt::Key_F1 && m_help) {
        m_help();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool DevicesChoiceForm::eventFilter(QObject* watched, QEvent* event)
{
    // The lists hand F1 to the window, as their key handlers do.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1 && m_help) {
        m_help();
        // Returning true stops the list from also handling F1.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
