#pragma once
// Time procedures shared by both programs. The clock behind them can be
// replaced, so that log names and time lines are predictable in tests.
// GUI thread only.
#include "services/SystemTime.h"

#include <QDateTime>
#include <QString>
#include <functional>

namespace VDStandard {

// The current local time; DayOfWeek is always 0. All fields come from one
// reading of the clock.
SYSTEMTIME GetCurrentSystemTime();

// "yyyy-MM-dd hh:mm:ss.mmmm": year and milliseconds with four digits, the
// rest with two; 13:45:07 and 123 ms read "13:45:07.0123". Pushes itself on
// the process-wide diagnostic log while it runs.
QString GetISOTimeString(const SYSTEMTIME& t);

// The local date and time the procedures read; an empty function goes back to
// the system clock.
void setClock(std::function<QDateTime()> clock);
QDateTime currentDateTime();

}  // namespace VDStandard
