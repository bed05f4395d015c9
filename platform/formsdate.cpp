/*
 * Converts local date-times to day counts whose fraction is the time of day, reads "now" through a
 * replaceable clock, and formats that fraction as a clock time.
 */
#include "platform/formsdate.h"

#include <cmath>

namespace platform {
namespace {
std::function<QDateTime()>& nowSource()
{
    static std::function<QDateTime()> source;
    return source;
}
constexpr double kSecondsPerDay = 86400.0;
}  // namespace

FormsDate formsDateFromDateTime(const QDateTime& local)
{
    static const QDate epoch(1899, 12, 30);
    const QDateTime t = local.toLocalTime();
    // Whole days from the epoch plus milliseconds since midnight over 86,400,000; for example,
    // noon on 31 December 1899 gives 1 + 0.5 = 1.5.
    return double(epoch.daysTo(t.date())) + double(t.time().msecsSinceStartOfDay()) / 86400000.0;
}

FormsDate formsNow() { return formsDateFromDateTime(formsNowDateTime()); }

QDateTime formsNowDateTime()
{
    const auto& source = nowSource();
    return source ? source() : QDateTime::currentDateTime();
}

void setFormsNowSource(std::function<QDateTime()> source) { nowSource() = std::move(source); }

QString formatTimeHhNnSs(FormsDate date)
{
    // A negative Date keeps its time part as a positive fraction of the day.
    double fraction = std::fabs(date - std::trunc(date));
    long long seconds = std::llround(fraction * kSecondsPerDay);
    // Rounding can reach a full day: a fraction of 0.999999 gives 86400 seconds, which wraps to
    // 00:00:00.
    if (seconds >= 86400)
        seconds = 0;
    const int h = int(seconds / 3600);
    const int m = int((seconds / 60) % 60);
    const int s = int(seconds % 60);
    auto two = [](int v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); };
    return two(h) + QLatin1Char(':') + two(m) + QLatin1Char(':') + two(s);
}

}  // namespace platform
