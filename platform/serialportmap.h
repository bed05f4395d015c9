#pragma once
// Serial ports by number (COM1, COM2, ...). Entries of the per-user settings
// section "SerialPorts" (key "COM7", value "/dev/ttyUSB0") come first; then
// the system's serial ports in order of their device path take the numbers
// from 1 that are still free.
#include <QList>
#include <QString>

namespace platform {

struct SerialPortEntry {
    int number = 0;  // 1 for COM1
    QString devicePath;  // e.g. "/dev/ttyUSB0"
};

QList<SerialPortEntry> serialPortMap();
// Empty when the number is not mapped.
QString serialDevicePath(int number);
// Tests leave the system's own ports out of the map.
void setSystemPortsIncluded(bool included);
// The per-user store whose "SerialPorts" section is read: "Panelcast"
// unless a program keeps its own (Echobench does).
void setSerialPortMapApplication(const QString& appName);

}  // namespace platform
