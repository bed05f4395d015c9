/*
 * Builds one results-file line from a time, an upper-cased key and a value text. The date is the
 * locale's short date widened to a four-digit year, and the time is the locale's long time format
 * without its zone letters. Then come the zero-padded milliseconds, the key padded or cut to 15
 * characters, and the value, rewritten in Numeric's number form unless it is a comment or loop
 * count. The helpers only rewrite Qt format patterns; QLocale does the actual date and time
 * formatting.
 */
#include "automation/ResultsFormat.h"

#include "link/common/Numeric.h"

#include <QDateTime>
#include <QLocale>

namespace {
QString number(const QString& text) { return Numeric::FormatValueWithUnit(text, {}, {}, false, false, 0); }

// Drops the pattern letters outside quotes that name the time zone.
QString withoutZone(const QString& pattern)
{
    QString result;
    bool quoted = false;
    // A quote flips the quoted state before the check, so quotes are kept and a "t" between quotes
    // passes through. Example: "HH:mm:ss t" becomes "HH:mm:ss" after trimming.
    for (const QChar c : pattern) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t'))
            continue;
        result += c;
    }
    return result.trimmed();
}

// Qt's short dates have two-digit years; the results file has four.
QString withFullYear(const QString& pattern)
{
    // A pattern that already holds "yyyy" stays as it is. Otherwise each "yy" becomes "yyyy", for
    // example "dd.MM.yy" becomes "dd.MM.yyyy".
    if (pattern.contains(QLatin1String("yyyy")))
        return pattern;
    QString result = pattern;
    return result.replace(QLatin1String("yy"), QLatin1String("yyyy"));
}
}  // namespace

namespace ResultsFormat {

QString keyField(const QString& key)
{
    // Example: "GET SPAN" (8 characters) gains 7 "_" and becomes "get span_______"; a 20-character
    // key keeps only its first 15.
    return QString(key + QString(15, QLatin1Char('_'))).left(15).toLower();
}

QString valueField(const QString& upperKey, const QString& value)
{
    if (upperKey == QLatin1String("COMMENT") || upperKey == QLatin1String("LOOPCOUNT"))
        return value;
    const qsizetype p = value.indexOf(QLatin1Char(';'));
    // Only the first ";" splits the value; any later ";" stays in the right part handed to
    // number().
    if (p < 0)
        return number(value);
    // A value starting with ";" splits like any other: "0; " and the rest.
    return number(value.left(p)) + QLatin1String("; ") + number(value.mid(p + 1));
}

QString timeStamp(const QDateTime& now)
{
    const QLocale locale;
    const QString date = locale.toString(now.date(), withFullYear(locale.dateFormat(QLocale::ShortFormat)));
    const QString time = locale.toString(now.time(), withoutZone(locale.timeFormat(QLocale::LongFormat)));
    // Width 3 with fill '0' turns 7 ms into "007".
    return date + QLatin1String("; ") + time + QLatin1Char('.') +
           QStringLiteral("%1").arg(now.time().msec(), 3, 10, QLatin1Char('0'));
}

QString line(const QDateTime& now, const QString& upperKey, const QString& value)
{
    return timeStamp(now) + QLatin1String(";  <") + keyField(upperKey) + QLatin1String(">; ") +
           valueField(upperKey, value);
}

}  // namespace ResultsFormat
