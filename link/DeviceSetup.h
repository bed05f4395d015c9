#pragma once
// Panelcast's device set-up (Utility > "Set Device..."): the shared device
// window, run on the connection window's serial port. The chosen device's
// initialisation commands from settings.ini in the program folder go out
// one by one, each followed by CR, and each (but the no-reply commands)
// must be answered "OK" within its limit. The waits pump events; the
// window's buttons are disabled meanwhile. Milliseconds. GUI thread only.
#include <QString>
#include <QStringList>

class DevicesChoiceForm;

namespace DeviceSetup {

inline constexpr int kFirstCommandPauseMs = 1000;
inline constexpr int kAfterWritePauseMs = 50;

// The device names of the program folder's settings.ini, or ["NONE"].
QStringList ReadCommunicationDevices();

// Panelcast's device window, created hidden on first use with this set-up
// and the help key; its unload handler is registered as "DevicesChoiceForm".
DevicesChoiceForm& devicesChoiceForm();
bool devicesChoiceFormExists();

// Fills the device list on first use and shows the window modally.
void SetDevice_Click();

// Opens the chosen port, sends the device's commands, closes the port,
// hides the window and shows "Device configured." when every command went
// out and was acknowledged.
void SetCommunicationDevice(DevicesChoiceForm& form, const QString& Name);
// True when every awaited "OK" came; a time-out shows its own box and
// closes the port; a port failure ends it silently with false.
bool SendDeviceInitCommands(DevicesChoiceForm& form, const QString& Name);

}  // namespace DeviceSetup
