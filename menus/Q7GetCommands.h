#pragma once
// The menus' shared query of one value into a soft value box. GUI thread
// only.
//
// Example: GetValueToTextBox("SPAN", 0, "Hz") with the answer 3000 shows
// "3 kHz" in box 0.
#include <QString>

namespace Q7GetCommands {

// Raw answer of the last GetValueToTextBox query ("" when it failed).
extern QString LastAnswerText;

// Queries Command and shows the answer in soft box Index: the names
// ("LENUNIT", "TRD1", "TRD2", "LIMLOW", "LIMUPP", "CABLEMOD") as received,
// anything else as a number with Unit and a metric prefix (a failed query
// shows 0). An answer too large for a number leaves the box as it was.
// No pointer, message or mode change. True when the query succeeded and its
// answer was shown.
bool GetValueToTextBox(const QString& Command, int Index, const QString& Unit);

// The parameter menus' get routines, run by soft key Index (0 to 4) while
// the panel is in get mode: each shows the instrument's value in the key's
// box, with its unit or its label, and keeps the settings record in step. A
// failed query stores nothing and changes no label, list or caption. The
// fixed keys (full, zero, last span; the automatic bandwidths and sweep time)
// send their setting and change the record only when it was accepted.
// FREQ: 0 centre, 1 span, 2 start, 3 stop, 4 frequency offset.
void GetFrequencyValue(int Index);
// SPAN: 0 span, 1 full span, 2 zero span, 3 last span.
void GetSpanValue(int Index);
// AMPT: 0 reference level, 1 range, 2 unit, 3 offset, 4 RF input.
void GetAmplitudeValue(int Index);
// BW: 0 resolution, 1 automatic resolution, 2 video, 3 automatic video.
void GetBWValue(int Index);
// SWEEP: 0 sweep time, 1 automatic sweep time, 2 sweep mode, 3 trigger
// source, 4 trigger level or delay (by soft key 4's caption).
void GetSweepValue(int Index);
// TRACE: 0 trace mode, 1 detector.
void GetTraceValue(int Index);

}  // namespace Q7GetCommands
