#pragma once
// The trace answer file "TRACE.DAT": the bytes Echobench sends after the
// status line of a "TRACEBIN" answer, with every CR stored as ";". A trace
// is 301 levels in dBm x 1000, each a signed 32-bit little-endian word, and
// one pad byte the reader skips: 1205 bytes in all. A byte 0x3B can never
// be sent (it would read back as CR), so no word may contain one.
#include <QByteArray>
#include <QList>

namespace echobench::TraceDat {

inline constexpr int kTracePoints = 301;
inline constexpr int kTraceBlockSize = kTracePoints * 4 + 1;

// The wire block: the words, then the pad byte.
QByteArray EncodeTraceBlock(const QList<qint32>& levels, char pad = '\0');
// The file form of a wire block: CR stored as ";".
QByteArray ToFileBytes(const QByteArray& wireBlock);
// Moves a level by the smallest step that leaves no 0x3B byte in its word.
qint32 AvoidSemicolonBytes(qint32 level);

// The trace shipped beside the program: a noise floor near -90 dBm with the
// carrier at the centre frequency and two weaker neighbours, deterministic.
QList<qint32> DemoLevels();
QByteArray DemoFileBytes();

}  // namespace echobench::TraceDat
