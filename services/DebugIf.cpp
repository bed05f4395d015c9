/*
 * Appends lines to a debug file while STAT is set. Each line may start with the time since
 * midnight and a non-blank DebugHeader, and is written in Windows-1252 with CR LF. The file opens
 * for each line, so no handle is kept between calls. KillOld removes the file.
 */
#include "services/DebugIf.h"

#include "platform/runtime/TextCodec1252.h"
#include "services/VDStandard.h"

#include <QFile>

namespace {

// "00,000,000.000": eight integer digits grouped by "," and three decimals,
// whatever the locale.
QString secondsSinceMidnight(qint64 msecs)
{
    // For example, 3723456 ms gives 3723 s, then "00003723", then "00,003,723.456". A day's 86399
    // seconds fit the eight digits.
    const QString digits = QString::number(msecs / 1000).rightJustified(8, u'0');
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        const qsizetype fromEnd = digits.size() - i;
        if (i > 0 && fromEnd % 3 == 0)
            grouped += u',';
        grouped += digits.at(i);
    }
    return grouped + u'.' + QString::number(msecs % 1000).rightJustified(3, u'0');
}

}  // namespace

void DebugIf::KillOld()
{
    if (!DebugFileName.isEmpty() && QFile::exists(DebugFileName))
        QFile::remove(DebugFileName);
}

void DebugIf::OutputDebug(const QString& Text)
{
    // With STAT off nothing is written, not even the file's creation. A failed open drops the line
    // silently.
    if (!STAT)
        return;
    QString line;
    if (TimeSamping)
        line += secondsSinceMidnight(VDStandard::currentDateTime().time().msecsSinceStartOfDay()) + u':';
    if (!DebugHeader.trimmed().isEmpty())
        line += DebugHeader + u' ';
    line += Text;
    QFile file(DebugFileName);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(TextCodec1252::encode(line) + QByteArrayLiteral("\r\n"));
}
