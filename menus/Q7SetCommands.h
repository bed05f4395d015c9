#pragma once
// The parameter menus' set routines, run by Enter in a soft box or a pick in
// a choice list while the panel is in set mode. Index is the column (0 to 4);
// each routine serves its menu's columns and does nothing for others.
//
// A setting reaches the settings record, the boxes and labels only when the
// instrument accepted it; a refused or unanswered exchange (reported by the
// protocol layer) changes nothing, and a refused pick puts its list back. A
// typed text that is no number sends nothing. GUI thread only.
namespace Q7SetCommands {

// FREQ: 0 centre, 1 span, 2 start, 3 stop, 4 frequency offset (Hz).
void SetFrequencyValue(int Index);
// SPAN: 0 span (Hz).
void SetSpanValue(int Index);
// AMPT: 0 reference level, 1 range, 2 unit, 3 reference level offset (dB),
// 4 RF input.
void SetAmplitudeValue(int Index);
// BW: 0 resolution, 2 video bandwidth (list positions).
void SetBWValue(int Index);
// SWEEP: 0 sweep time (s), 1 automatic sweep time, 2 sweep mode, 3 trigger
// source, 4 trigger level (%) or delay (s) as soft key 4's caption says.
void SetSweepValue(int Index);
// TRACE: 0 trace mode, 1 detector (list positions).
void SetTraceValue(int Index);

}  // namespace Q7SetCommands
