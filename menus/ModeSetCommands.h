#pragma once
// The measurement-mode menus' set routines, run by Enter in a soft box or a
// pick in a choice list while the panel is in set mode. Index is the column
// (0 to 4); each routine serves its menu's columns and does nothing for the
// others. A setting is stored in the settings record only when the
// instrument accepted it. A typed number that the reader does not take, that
// does not fit its conversion, or a typed name that is empty sends nothing
// and marks no key; such a number's box shows its text from before the edit
// again. GUI thread only.
//
// Example: "GSM/EDGE" picked in the TDMA standard list sends
//   "set" CR -> "0" CR;  "TDMASTD, 1" CR -> "0" CR
// and stores 1 in TDMAStandard.
namespace Q7SetCommands {

// TRACKINGGEN: 4 tracking generator level (dBm, whole numbers).
void SetTrackValue(int Index);
// POWER: 1 frequency (Hz), 3 measurement time (list position).
void SetPwrValue(int Index);
// CHNPOWER: 1 standard, 2 unit (list positions); the reading (0) and the
// bandwidth (3) have no setting.
void SetChnPwrValue(int Index);
// OCCBW: 1 standard (list position), 2 channel bandwidth (Hz, whole numbers).
void SetOccBWValue(int Index);
// TDMA: 1 standard (list position), 2 measurement time (s, whole numbers).
void SetTDMAValue(int Index);
// DISTFAULT: 0 cable model (name), 1 cable length (the instrument's length
// unit), 2 mode (list position), 3 length unit (name).
void SetDistFaultValue(int Index);

}  // namespace Q7SetCommands
