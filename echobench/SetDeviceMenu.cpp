// Utility > "Set Device": the device list goes into the shared device window,
// which runs Echobench's own set-up on the serial window's port.
#include "echobench/EchobenchMain.h"

#include "echobench/DeviceSetup.h"
#include "echobench/ModemConnectionForm.h"
#include "link/common/DevicesChoiceForm.h"

#include <QComboBox>

namespace echobench {

QStringList EchobenchMain::ReadCommunicationDevices() { return echobench::ReadCommunicationDevices(); }

DevicesChoiceForm& EchobenchMain::DevicesForm()
{
    if (!m_devicesForm) {
        m_devicesForm = new DevicesChoiceForm(this);
        m_devicesForm->setSetUpProcedure([this](DevicesChoiceForm& form, const QString& name) {
            ModemConnectionForm& serial = SerialForm();
            SetCommunicationDevice(form, DeviceSetupPort{serial.SystemCommPort, &serial}, name);
        });
    }
    return *m_devicesForm;
}

void EchobenchMain::UtilitySetDevice_Click()
{
    const QStringList devices = ReadCommunicationDevices();
    DevicesChoiceForm& form = DevicesForm();
    // The first list of the run is kept; later edits of the file need a restart.
    if (form.AvailableDevicesChoice->count() == 0)
        form.AvailableDevicesChoice->addItems(devices);
    form.exec();
}

}  // namespace echobench
