#pragma once
// The line format of the special measurements' results file, one line per
// value:
//
//     14.12.2026; 10:32:07.250;  <get span_______>; 1000000
//
// date and time in the user's locale (QLocale(), four-digit year, whole
// seconds), the milliseconds after a literal ".", the key in lower case cut
// or padded with "_" to 15 characters, then the value. Stateless; any thread.
#include <QString>

class QDateTime;

namespace ResultsFormat {

// The key field: upper-cased key and 15 "_", cut to 15, in lower case.
QString keyField(const QString& key);

// The value as written: under the keys "COMMENT" and "LOOPCOUNT" as given;
// otherwise the leading number of the text (0 when none) in the general
// number form, and when the text holds ";" the parts before and after the
// first ";" each so, joined by "; ".
QString valueField(const QString& upperKey, const QString& value);

// The date and time part, up to and including the milliseconds.
QString timeStamp(const QDateTime& now);

// The whole line without its line end.
QString line(const QDateTime& now, const QString& upperKey, const QString& value);

}  // namespace ResultsFormat
