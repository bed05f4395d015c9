#pragma once
// The time record of the time procedures: local date and time as eight
// 16-bit fields, in the order of the Windows record of that name.
#include <QtGlobal>

struct SYSTEMTIME {
    qint16 Year = 0;
    qint16 Month = 0;
    qint16 DayOfWeek = 0;
    qint16 Day = 0;
    qint16 Hour = 0;
    qint16 Minute = 0;
    qint16 Second = 0;
    qint16 Milliseconds = 0;
};
