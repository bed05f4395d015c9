#pragma once
// Echobench on a serial port, driven as a user does it: the connection mode,
// then the port, rate and modem detection in the serial window, and Connect.
// GUI thread only.
#include <QString>

namespace echobench {
class EchobenchMain;
}

namespace testsupport {

// port as the list shows it ("COM7"), baud as text ("19200").
void connectTo(echobench::EchobenchMain& main, const QString& port, const QString& baud, bool detect);

// What the receive log shows, as plain text.
QString logText(const echobench::EchobenchMain& main);

}  // namespace testsupport
