#pragma once
// A trace answer block for TRACE.DAT tests: 301 levels in [-100000, -50000]
// (dBm x 1000) as little-endian words plus a 0x00 pad byte, 1205 bytes. It
// holds 0x00, 0x0D and bytes of 0x80 and above, and never 0x3B (a ";" in the
// file reads back as CR). Fixed seed.
#include <QByteArray>
#include <QList>

namespace testsupport {

struct TraceDatFixture {
    QList<qint32> levels;
    QByteArray block;  // the bytes on the wire after the status line
};

TraceDatFixture makeTraceDatFixture();

}  // namespace testsupport
