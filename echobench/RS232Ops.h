#pragma once
// Echobench's own serial procedures beside the shared ones (::RS232Ops):
// the receive gather, the modem-answer wait and the unconditional close.
// Bytes stay bytes; times in milliseconds. GUI thread only.
#include <QByteArray>
#include <functional>

namespace platform {
class SerialControl;
}

namespace echobench::RS232Ops {

inline constexpr int kGatherMs = 100;
inline constexpr int kModemAnswerLimitMs = 5000;
// What a modem wait returns when nothing at all arrived.
inline constexpr char kNoResponse[] = "No response received";

// After a receive event: a plain 100 ms pause (so a command that arrives in
// pieces is read as one chunk), then everything the device holds. Any other
// last event gives nothing. A closed port shows "Not Connected To Port!".
QByteArray ReadComPort(platform::SerialControl& port);

// Collects the modem's answer until it holds a CR or 5 s pass, handling
// events between polls. A closed port is read as silent. The wait ends at
// once, with what came so far, when abandoned() turns true during it.
QByteArray WaitForModemResponse(platform::SerialControl& port, const std::function<bool()>& abandoned);

// Closes the port without testing it first.
void CloseComPort(platform::SerialControl& port);

}  // namespace echobench::RS232Ops
