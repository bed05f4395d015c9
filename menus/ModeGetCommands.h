#pragma once
// The measurement-mode menus' soft keys: in get mode a key reads its
// parameter from the instrument into its soft box (and, for several keys,
// into the settings record); a key of an enumerated parameter then turns the
// box's number into its label and list entry, in both modes. Three menus have
// a level-adjust key ("LVLADJUST", get mode only). A failed query stores
// nothing and changes no label or list. Index is the key (0 to 4). GUI thread
// only.
//
// Example: channel power key 2 with the answer '1' sets ChannelPowerUnit to 1,
// ChannelPowerUnitText to "dBmV" and box 2 to "dBmV ( 1)".
#include <QString>

namespace Q7GetCommands {

// The unit the channel-power reading is shown in: "dBm", "dBmV", "dBuV" (or
// empty for a unit code that names none).
extern QString ChannelPowerUnitText;

// TRACKINGGEN: 0-3 calibration states, 4 tracking generator level.
void GetTrackValue(int Index);
// POWER: 0 power, 1 frequency, 3 measurement time, 4 reflected level.
void GetPwrValue(int Index);
// CHNPOWER: 0 reading, 1 standard, 2 unit, 3 bandwidth, 4 level adjust.
void GetChnPwrValue(int Index);
// OCCBW: 0 reading, 1 standard, 2 channel bandwidth, 3 level adjust.
void GetOccBWValue(int Index);
// TDMA: 0 reading, 1 standard, 2 measurement time, 3 level adjust.
void GetTDMAValue(int Index);
// DISTFAULT: 0 cable model, 1 cable length, 2 mode, 3 length unit.
void GetDistFaultValue(int Index);

}  // namespace Q7GetCommands
