/*
 * Builds the trace answer bytes. The levels become little-endian 32-bit words followed by one pad
 * byte, and then each CR in that block turns into ";" to give the file form. DemoLevels makes a
 * fixed trace from a seeded generator and three Gaussian carriers over a noise floor. It moves
 * each level so that no word holds a 0x3B byte, and DemoFileBytes chains the three steps.
 */
#include "echobench/TraceDat.h"

#include <QtEndian>
#include <cmath>

namespace echobench::TraceDat {
namespace {

// Tests each of the four bytes, low byte first, for 0x3B. The cast to unsigned keeps the shifts
// logical for negative levels.
bool holdsSemicolon(qint32 level)
{
    const auto word = static_cast<quint32>(level);
    for (int shift = 0; shift < 32; shift += 8) {
        if (((word >> shift) & 0xFFu) == 0x3Bu)
            return true;
    }
    return false;
}

// A small linear congruential generator keeps the shipped file identical on
// every build.
quint32 nextRandom(quint32& state)
{
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

}  // namespace

QByteArray EncodeTraceBlock(const QList<qint32>& levels, char pad)
{
    QByteArray block;
    block.reserve(levels.size() * 4 + 1);
    for (qint32 level : levels) {
        char word[4];
        qToLittleEndian<qint32>(level, word);
        block.append(word, 4);
    }
    block.append(pad);
    return block;
}

QByteArray ToFileBytes(const QByteArray& wireBlock)
{
    QByteArray file = wireBlock;
    return file.replace('\r', ';');
}

qint32 AvoidSemicolonBytes(qint32 level)
{
    // Step 0 is tried first, so a level that is already clean comes back unchanged. At each step
    // the upward candidate wins over the downward one.
    for (qint32 step = 0; step < 1 << 24; ++step) {
        if (!holdsSemicolon(level + step))
            return level + step;
        if (!holdsSemicolon(level - step))
            return level - step;
    }
    return level;
}

QList<qint32> DemoLevels()
{
    struct Carrier {
        double point;
        double peakDbm;
        double widthPoints;
    };
    const Carrier carriers[] = {{150.0, -58.0, 3.0}, {90.0, -74.0, 2.5}, {228.0, -79.0, 2.5}};
    quint32 seed = 92600u;
    QList<qint32> levels;
    levels.reserve(kTracePoints);
    for (int i = 0; i < kTracePoints; ++i) {
        // The noise lies between -91 and -87.001 dBm, in steps of 0.001 dB.
        const double noiseDbm = -91.0 + double(nextRandom(seed) % 4000u) / 1000.0;
        double power = std::pow(10.0, noiseDbm / 10.0);
        for (const Carrier& c : carriers) {
            const double d = (i - c.point) / c.widthPoints;
            power += std::pow(10.0, c.peakDbm / 10.0) * std::exp(-d * d);
        }
        // Powers add in milliwatts before converting back. At a carrier's centre point 150, noise
        // near -90 dBm gives about 10*log10(10^-5.8 + 10^-9), which is roughly -57.997 dBm, stored
        // as about -57997.
        const auto milliDbm = static_cast<qint32>(std::lround(10.0 * std::log10(power) * 1000.0));
        levels.append(AvoidSemicolonBytes(milliDbm));
    }
    return levels;
}

QByteArray DemoFileBytes() { return ToFileBytes(EncodeTraceBlock(DemoLevels())); }

}  // namespace echobench::TraceDat
