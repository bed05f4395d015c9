#include "echobench/RS232Ops.h"

#include "platform/apperror.h"
#include "platform/messagebox.h"
#include "platform/serialcontrol.h"
#include "platform/timerlib.h"
#include "platform/waits.h"

namespace echobench::RS232Ops {
namespace {
// Between polls of a modem wait: events run, and arriving data ends the
// slice early.
constexpr int kModemPollSliceMs = 10;
}  // namespace

QByteArray ReadComPort(platform::SerialControl& port)
{
    if (!port.PortOpen()) {
        platform::showMessageBox(QStringLiteral("Not Connected To Port!"), platform::MsgIcon::Critical);
        return {};
    }
    if (port.CommEvent() != platform::SerialControl::comEvReceive)
        return {};
    // A plain pause, not an early-waking wait: pieces of one command that
    // arrive meanwhile must end up in the same chunk.
    platform::sleepMs(kGatherMs);
    if (!port.PortOpen())
        return {};
    return port.InputBytes();
}

QByteArray WaitForModemResponse(platform::SerialControl& port, const std::function<bool()>& abandoned)
{
    QByteArray collected;
    platform::StopWatch clock;
    while (true) {
        if (port.PortOpen()) {
            try {
                collected += port.InputBytes();
            } catch (const platform::AppError&) {
                // The port went away under the wait; it is silent from now on.
            }
        }
        if (collected.contains('\r') || clock.Elapsed() > kModemAnswerLimitMs)
            break;
        platform::pumpEventsFor(kModemPollSliceMs);
        if (abandoned())
            break;
    }
    return collected.isEmpty() ? QByteArray(kNoResponse) : collected;
}

void CloseComPort(platform::SerialControl& port)
{
    try {
        port.setPortOpen(false);
    } catch (const platform::AppError&) {
    }
}

}  // namespace echobench::RS232Ops
