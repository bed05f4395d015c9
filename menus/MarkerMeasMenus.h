#pragma once
// The routines of the MARKER and MEAS menus (with the MEAS menu's transducer
// and limit-line sub-menus) that the soft-key panel's dispatch reaches: the
// soft keys' get routines and the set routines of Enter and picks. Each
// takes the column index (0 to 4), tests the open menu itself and does
// nothing in another one. GUI thread only.
//
// Example: with the marker on, soft key 0 of MARKER asks "MARK1"; the answer
// '500,-20.25' shows "500 Hz; -20.25 dBm" in box 0 and "Marker: " and the
// same text above the graph.
namespace Q7GetCommands {

void GetMarkerValue(int Index);
void GetMeasValue(int Index);

}  // namespace Q7GetCommands

namespace Q7SetCommands {

void SetMarkerValue(int Index);
void SetMeasValue(int Index);

}  // namespace Q7SetCommands
