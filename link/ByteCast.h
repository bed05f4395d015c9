#pragma once
// Four-byte groups of a received block as numbers: little-endian, signed
// 32-bit. Text holds one byte per character (Latin-1), as the link reads it.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace ByteCast {

// The first 4 characters as bytes; 0 when there are fewer.
qint32 StringToLong(const QString& Text);
// The 4 bytes as a number; Value = 0 unless the array holds exactly 4 bytes.
void BytesToLong(const QByteArray& Bytes, qint32& Value);
// The word at a byte offset of a block (offset + 3 must lie inside it).
qint32 WordAt(const QByteArray& block, qsizetype offset);

}  // namespace ByteCast
