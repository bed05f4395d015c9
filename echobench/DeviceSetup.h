#pragma once
// Echobench's device set-up: the device list of Panelcast's settings.ini and
// the two working procedures of the shared device window, which send a
// device's initialisation commands over Echobench's one serial port and wait
// for "OK" without handling events (the window stays frozen meanwhile).
// Times in milliseconds. GUI thread only.
#include "link/common/DeviceList.h"

#include <QString>
#include <QStringList>

class DevicesChoiceForm;
class QWidget;
namespace platform {
class SerialControl;
}

namespace echobench {

// The device names of section DEVICES (INIT1, INIT2, ... up to the first
// value that reads as the number 1), or ["NONE"]. Reads the file each call.
QStringList ReadCommunicationDevices();

// What the set-up works on: the serial port, and the serial window that is
// hidden while a set-up runs (may be null).
struct DeviceSetupPort {
    platform::SerialControl* port = nullptr;
    QWidget* serialWindow = nullptr;
};

// Opens the port chosen in the window (handshaking 3, 1024-byte buffers),
// sends the device's commands, closes the port, hides the window and shows
// "Device configured." only when every command was acknowledged.
void SetCommunicationDevice(DevicesChoiceForm& form, const DeviceSetupPort& target, const QString& Name);

// Sends the commands of section Name in order; true when every waited-for
// command was answered "OK". A failure shows its own box and closes the port.
bool SendDeviceInitCommands(DevicesChoiceForm& form, platform::SerialControl& port, const QString& Name);

// Reply limits and the commands sent without waiting.
using DeviceList::IsNoReplyCommand;
using DeviceList::kAttachReplyLimitMs;
using DeviceList::kReplyLimitMs;

}  // namespace echobench
