#pragma once
// Colour numbers as the windows' texts and logs carry them: red + 256 x
// green + 65536 x blue (255 is red, 188 a dark red, 0xFF00 green).
#include <QColor>

namespace ColorValue {

inline QColor ToQColor(qint32 value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

}  // namespace ColorValue
