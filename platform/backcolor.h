#pragma once
// The back colour of a control as the forms runtime sets and reads it: a
// blue-green-red number, or the system's button-face colour ButtonFace.
// The number set is the number read. GUI thread only.
#include <QtGlobal>

class QWidget;

namespace platform {

// The runtime's constant for the system button-face colour.
constexpr qint32 ButtonFace = qint32(0x8000000F);

void setBackColor(QWidget* widget, qint32 bgr);
// ButtonFace when never set.
qint32 backColor(const QWidget* widget);

}  // namespace platform
