#pragma once
// Colours of the forms runtime are numbers in blue-green-red order
// (0xBBGGRR): 255 is red, 0xFFFF00 cyan, 0x00FF00 green. Every conversion
// goes through these two functions.
#include <QColor>
#include <QtGlobal>

namespace platform {

inline QColor colorFromBgr(qint32 bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

inline qint32 bgrFromColor(const QColor& c)
{
    return qint32(c.red()) | (qint32(c.green()) << 8) | (qint32(c.blue()) << 16);
}

}  // namespace platform
