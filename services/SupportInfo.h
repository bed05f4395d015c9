#pragma once
// The support mail address that the crash-report and about dialogs name. One
// value per program: Panelcast's by default, Echobench's set by its start-up.
#include <QString>

namespace SupportInfo {

inline constexpr char16_t PanelcastSupportMail[] = u"panelcast.support@valdane.com";
inline constexpr char16_t EchobenchSupportMail[] = u"echobench.support@valdane.com";

QString SupportMailAddress();
// An empty address goes back to Panelcast's.
void SetSupportMailAddress(const QString& address);

}  // namespace SupportInfo
