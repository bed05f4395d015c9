#pragma once
// Key codes and shift states as the forms runtime's key-down events pass
// them: F1 is 112, Return 13, letters their upper-case code; shift state
// bits are Shift 1, Ctrl 2, Alt 4.
#include <QtGlobal>
#include <qnamespace.h>

class QKeyEvent;

namespace platform {

constexpr int KeyF1 = 112;

// The runtime's code of the event's key, 0 for keys it has no code for.
int keyCodeOf(const QKeyEvent& event);
int shiftStateOf(Qt::KeyboardModifiers modifiers);

}  // namespace platform
