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

// Queries Command and shows the answer in soft box Index: "LENUNIT" as
// received, anything else as a number with Unit and a metric prefix (a failed
// query shows 0). An answer too large for a number leaves the box as it was.
// No pointer, message or mode change. True when the query succeeded and its
// answer was shown.
bool GetValueToTextBox(const QString& Command, int Index, const QString& Unit);

}  // namespace Q7GetCommands
