/*
 * Reads signed 32-bit little-endian words from byte blocks, either at an offset or from a single
 * four-byte group.
 */
#include "link/ByteCast.h"

#include <QtEndian>

namespace ByteCast {

qint32 WordAt(const QByteArray& block, qsizetype offset)
{
    return qFromLittleEndian<qint32>(block.constData() + offset);
}

qint32 StringToLong(const QString& Text)
{
    const QByteArray bytes = Text.left(4).toLatin1();
    // A 5-character text uses its first 4 characters; a 3-character text gives 0.
    return bytes.size() == 4 ? WordAt(bytes, 0) : 0;
}

void BytesToLong(const QByteArray& Bytes, qint32& Value) { Value = Bytes.size() == 4 ? WordAt(Bytes, 0) : 0; }

}  // namespace ByteCast
