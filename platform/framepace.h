#pragma once
// The display frame of the screen a widget is on, for pacing redraws of data
// that may arrive faster than the screen shows it. Milliseconds; GUI thread.
#include <QScreen>
#include <QWidget>
#include <QtGlobal>
#include <algorithm>

namespace platform {

inline qint64 displayFrameMs(const QWidget& widget)
{
    const QScreen* s = widget.screen();
    const double hz = s && s->refreshRate() > 0 ? s->refreshRate() : 60.0;
    return std::clamp<qint64>(qint64(1000.0 / hz), 4, 50);
}

}  // namespace platform
