#pragma once
// The forms runtime's Date: a count of days since 30 December 1899, 00:00
// local time, whose fraction is the time of day. A Date of 0 formatted as a
// time reads "00:00:00". "Now" comes from a replaceable clock so that tests
// can fix it. GUI thread only.
#include <QDateTime>
#include <QString>
#include <functional>

namespace platform {

using FormsDate = double;

FormsDate formsDateFromDateTime(const QDateTime& local);
// The current local time as a Date.
FormsDate formsNow();
// The same moment as a local date and time.
QDateTime formsNowDateTime();
// Replaces the clock that formsNow reads; an empty function restores the
// system clock.
void setFormsNowSource(std::function<QDateTime()> source);

// The time-of-day part of a Date as "hh:mm:ss" (24-hour, rounded to the
// second); whole days are dropped, so 25 hours read "01:00:00".
QString formatTimeHhNnSs(FormsDate date);

}  // namespace platform
