/*
 * Reads the local clock, which tests can replace through setClock, and formats what it reads.
 * GetCurrentSystemTime splits one reading into a SYSTEMTIME. GetISOTimeString turns such a record
 * into fixed-width text, and GetAboutFormVersion builds the about dialog's version line. Both
 * formatters push their name on the process-wide RootDebug log and pop it before they return. The
 * clock slot is a function-local static that every caller shares.
 */
#include "services/VDStandard.h"

#include "services/RootDebug.h"
#include "services/RootDebuggerHolder.h"
#include "services/RuntimeError.h"

namespace VDStandard {
namespace {

// Being a function-local static, the slot exists on first use whatever the order of static
// initialisation, and it starts empty, which means the system clock.
std::function<QDateTime()>& clockSlot()
{
    static std::function<QDateTime()> clock;
    return clock;
}

// Left-pads with zeros up to width and keeps a longer number whole: padded(7, 2) gives "07",
// padded(123, 2) gives "123".
QString padded(int value, int width) { return QString::number(value).rightJustified(width, u'0'); }

}  // namespace

void setClock(std::function<QDateTime()> clock) { clockSlot() = std::move(clock); }

QDateTime currentDateTime()
{
    // An empty function, the initial state or one set through setClock, tests false and falls
    // through to the system clock.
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
    // Year 987 becomes "0987" and 123 ms becomes "0123"; every other field takes two digits.
    const QString text = padded(t.Year, 4) + u'-' + padded(t.Month, 2) + u'-' + padded(t.Day, 2) + u' '
                         + padded(t.Hour, 2) + u':' + padded(t.Minute, 2) + u':' + padded(t.Second, 2) + u'.'
                         + padded(t.Milliseconds, 4);
    log.Pop();
    return text;
}

QString GetAboutFormVersion(int major, int minor, int revision, const QDateTime& fileTime, AboutVersionStyle style)
{
    RootDebug& log = KVX3Variables::UseRootDebugger();
    log.Push(QStringLiteral("VDStandard"), QString(), QStringLiteral("GetAboutFormVersion"));
    QString text;
    // Major 2, minor 12 and revision 4 give "version 2.12.4  from ", with two spaces before
    // "from".
    if (style == AboutVersionStyle::Panelcast) {
        text = QStringLiteral("version %1.%2.%3  from ").arg(major).arg(minor).arg(revision);
    } else {
        if (major == 0)
            text = QStringLiteral("ALPHA ") + QString::number(minor);
        else
            text = QStringLiteral("Version %1.%2").arg(major).arg(minor);
        // BETA needs a non-zero major as well, so an ALPHA line never carries it.
        if (major != 0 && revision != 0)
            text += QStringLiteral(" BETA ") + QString::number(revision);
        text += QStringLiteral(" from ");
    }
    // Both styles end in "from " here; a revision of 0 leaves only the dd.MM.yyyy date.
    if (fileTime.isValid()) {
        text += fileTime.toString(QStringLiteral("dd.MM.yyyy"));
        if (revision != 0)
            text += u' ' + fileTime.toString(QStringLiteral("HH:mm:ss"));
    } else {
        // The program file could not be dated: the rest of the line is
        // missing, as after a resumed run-time error.
        SetRuntimeError(53, QStringLiteral("VDStandard"), QStringLiteral("File not found"));
        // The text goes back as built so far, ending in "from ", after the error is set and
        // logged.
        log.LogRuntimeError(QStringLiteral("VDStandard"), QString(), QStringLiteral("GetAboutFormVersion"));
    }
    log.Pop();
    return text;
}

}  // namespace VDStandard
