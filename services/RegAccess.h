#pragma once
// One registry value read or written at a time, with the result code of the
// last registry step kept process-wide (0 success, 2 not found, 5 access
// denied, 13 invalid data). Failures are silent: a read gives the empty text,
// a write does nothing. GUI thread only.
#include <QString>
#include <QVariant>

namespace RegAccess {

// A REG_SZ value as text (up to its first NUL), a REG_DWORD value as
// qint32; any other type and a missing key or value give the empty text.
// An empty name reads the key's default value.
QVariant RegReadValue(quint32 root, const QString& subKey, const QString& name);

// A number, or a text that reads as one in the user's locale, is written as
// REG_DWORD (rounded, halves to even); one outside the 32-bit range writes
// nothing (code 13). Anything else is written as REG_SZ, trimmed of blanks.
// The key is created when missing.
void RegWriteValue(quint32 root, const QString& subKey, const QString& name, const QVariant& value);

qint32 LastRegResult();

}  // namespace RegAccess
