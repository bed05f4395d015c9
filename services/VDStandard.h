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

// The two programs' forms of the about dialog's version line.
enum class AboutVersionStyle {
    // "version 2.12.4  from 22.12.2024 13:45:07"; the time only when the
    // revision is not 0.
    Panelcast,
    // "Version 1.1 BETA 1 from 22.12.2024 13:45:07", "ALPHA 9 from ..." for
    // major 0; BETA and the time only when the revision is not 0.
    Echobench,
};

// The version line from the program's numbers and its file's local time. An
// invalid time is logged as a run-time error on the process-wide diagnostic
// log and leaves the date and time out. Pushes itself on that log.
QString GetAboutFormVersion(int major, int minor, int revision, const QDateTime& fileTime, AboutVersionStyle style);

// The local date and time the procedures read; an empty function goes back to
// the system clock.
void setClock(std::function<QDateTime()> clock);
QDateTime currentDateTime();

}  // namespace VDStandard
