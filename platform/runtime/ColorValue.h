#pragma once
// Colour numbers as the windows' texts and logs carry them: red + 256 x
// green + 65536 x blue (255 is red, 188 a dark red, 0xFF00 green).
#include "platform/bgrcolor.h"

#include <QColor>

namespace ColorValue {

inline QColor ToQColor(qint32 value) { return platform::colorFromBgr(value); }

}  // namespace ColorValue
