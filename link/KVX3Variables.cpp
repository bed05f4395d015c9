/*
 * Defines the process's one settings record and two helpers: a visit counter per menu name, kept
 * in the record's MenuVisitCount, and the text for a channel-power unit index.
 */
#include "link/KVX3Variables.h"

#include <limits>

namespace KVX3Variables {

InstrumentSettings Settings;

bool MenuVisitedBefore(const QString& MenuName)
{
    // The counters' order; each name has its own.
    static const char* const kMenus[] = {
        "FREQ",   "SPAN",        "AMPT",  "BW",           "SWEEP",        "TRACE",     "MEAS",
        "MARKER", "TRACKINGGEN", "POWER", "CHANNELPOWER", "OCCBANDWIDTH", "TDMAPOWER", "DTF",
    };
    // A name's position in kMenus picks its counter, so this list must keep the order of
    // MenuVisitCount's 14 entries; for example, "BW" uses entry 3.
    for (size_t i = 0; i < std::size(kMenus); ++i) {
        if (MenuName != QLatin1String(kMenus[i]))
            continue;
        qint16& count = Settings.MenuVisitCount[i];
        // The counter stops at 32767 instead of overflowing.
        if (count < std::numeric_limits<qint16>::max())
            ++count;
        // The first visit raises 0 to 1 and gives false; the second reaches 2 and gives true.
        return count >= 2;
    }
    return false;
}

QString GetChannelPowerUnitText(qint16 UnitIndex, const QString& Mode)
{
    if (Mode != QLatin1String("CHNPWR"))
        return {};
    switch (UnitIndex) {
    case 0: return QStringLiteral("dBm");
    case 1: return QStringLiteral("dBmV");
    case 2: return QStringLiteral("dBuV");
    default: return {};
    }
}

}  // namespace KVX3Variables
