#include "services/VDStandard.h"

#include "services/RootDebuggerHolder.h"
#include "services/RootDebug.h"

namespace VDStandard {
namespace {

std::function<QDateTime()>& clockSlot()
{
    static std::function<QDateTime()> clock;
    return clock;
}

QString padded(int value, int width) { return QString::number(value).rightJustified(width, u'0'); }

}  // namespace

void setClock(std::function<QDateTime()> clock) { clockSlot() = std::move(clock); }

QDateTime currentDateTime()
{
    if (clockSlot())
        return clockSlot()();
    return QDateTime::currentDateTime();
}

SYSTEMTIME GetCurrentSystemTime()
{
    // One reading: two would straddle a second (or midnight) now and then.
    const QDateTime now = currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    SYSTEMTIME st;
    st.Year = static_cast<qint16>(d.year());
    st.Month = static_cast<qint16>(d.month());
    st.DayOfWeek = 0;
    st.Day = static_cast<qint16>(d.day());
    st.Hour = static_cast<qint16>(t.hour());
    st.Minute = static_cast<qint16>(t.minute());
    st.Second = static_cast<qint16>(t.second());
    st.Milliseconds = static_cast<qint16>(t.msec());
    return st;
}

QString GetISOTimeString(const SYSTEMTIME& t)
{
    RootDebug& log = KVX3Variables::UseRootDebugger();
    log.Push(QStringLiteral("VDStandard"), QString(), QStringLiteral("GetISOTimeString"));
    const QString text = padded(t.Year, 4) + u'-' + padded(t.Month, 2) + u'-' + padded(t.Day, 2) + u' '
                         + padded(t.Hour, 2) + u':' + padded(t.Minute, 2) + u':' + padded(t.Second, 2)
                         + u'.' + padded(t.Milliseconds, 4);
    log.Pop();
    return text;
}

}  // namespace VDStandard
