/*
 * Two of the three texts have a show wrapper that puts them in a message box: connect-first with
 * an information icon, continuous-view with an exclamation icon. The power-sensor text has no
 * wrapper.
 */
#pragma once
// The refusals the menus show, word for word.
#include "platform/messagebox.h"

#include <QString>

namespace PanelMessages {

inline QString connectFirst() { return QStringLiteral("Please connect to the intrument first."); }
inline QString exitContinuousView()
{
    // The CR LF pair splits the message over two lines.
    return QStringLiteral("Please exit the continuous View Mode first\r\n"
                          "Use the red stop button in the upper right corner.");
}
inline QString exitPowerSensorMode() { return QStringLiteral("Please exit the Power Sensor Mode first."); }

inline void showConnectFirst() { platform::showMessageBox(connectFirst(), platform::MsgIcon::Information); }
inline void showExitContinuousView() { platform::showMessageBox(exitContinuousView(), platform::MsgIcon::Exclamation); }

}  // namespace PanelMessages
