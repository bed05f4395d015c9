#pragma once
// The communication devices of settings.ini and the reply rules of their
// initialisation commands, shared by both programs' device set-up.
//
// settings.ini: section "DEVICES" names the devices (INIT1, INIT2, ...); a
// section per device, named exactly as listed, holds its commands (INIT1,
// INIT2, ...). A list ends at the first value that reads as the number 1; a
// missing file, section or key reads as " 1". Milliseconds. GUI thread only.
#include <QString>
#include <QStringList>
#include <optional>

namespace platform {
class SerialControl;
}

namespace DeviceList {

inline constexpr int kReplyLimitMs = 15000;
inline constexpr int kAttachReplyLimitMs = 20000;

// The device names of the file, or ["NONE"]. Reads the file each call.
QStringList ReadCommunicationDevices(const QString& settingsIni);

// Command n (from 1) of a device's section, as written; none once the list
// has ended.
std::optional<QString> InitCommand(const QString& settingsIni, const QString& device, int n);

// Commands sent without waiting for "OK" (exact, case-sensitive).
bool IsNoReplyCommand(const QString& command);
// How long "OK" is awaited after the command.
int ReplyLimitMs(const QString& command);

// Opens the set-up port: "COMn" (any case) at "<baud>,N,8,1", RTS/CTS and
// XON/XOFF, 1024-byte buffers, DTR and RTS on. Raises when it cannot open.
void OpenSetUpPort(platform::SerialControl& port, const QString& portText, const QString& baudText);
// Closes the port when open; a failure to close is of no interest here.
void ClosePortQuietly(platform::SerialControl& port);

}  // namespace DeviceList
