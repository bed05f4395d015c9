#pragma once
// Values both ends of the remote-control wire must agree on: Panelcast's
// identification and relay probe look for the maker's name in the first 13
// characters of the identity answer, and Echobench's identity answer starts
// with it. Keep the name 1 to 13 printable ASCII characters, without a comma
// and without blanks at either end (the answer line is split at ",").
#include <QByteArray>
#include <QString>

namespace WireContract {

inline constexpr char MAKER[] = "Valdane";

// Default listening ports (text, as the port boxes hold them).
inline constexpr char ECHOBENCH_DEFAULT_PORT[] = "1177";
inline constexpr char RELAY_DEFAULT_PORT[] = "2277";

inline QByteArray makerName() { return QByteArray(MAKER); }

}  // namespace WireContract
