#pragma once
// Where the maker is reached: the support mail address that the crash-report
// and about dialogs name, and the web addresses of the about dialog. Each is
// a built-in default of the program, overridden by the program's per-user
// settings (section "About"). Panelcast's values unless its start-up names
// Echobench's. GUI thread only.
#include <QString>

namespace SupportInfo {

inline constexpr char16_t PanelcastSupportMail[] = u"panelcast.support@valdane.com";
inline constexpr char16_t EchobenchSupportMail[] = u"echobench.support@valdane.com";
inline constexpr char16_t HomePageDefault[] = u"https://www.valdane.com/";
inline constexpr char16_t AppNoteBaseDefault[] = u"https://www.valdane.com/appnote/";
inline constexpr char16_t HelpmateDownloadDefault[] = u"https://www.valdane.com/download/helpmate/";

// Settings section and keys (per-user store of the running program).
inline constexpr char16_t SettingsSection[] = u"About";
inline constexpr char16_t SupportMailKey[] = u"SupportMail";
inline constexpr char16_t HomePageKey[] = u"HomePage";
inline constexpr char16_t AppNoteBaseKey[] = u"AppNoteBase";
inline constexpr char16_t HelpmateDownloadKey[] = u"HelpmateDownload";

QString SupportMailAddress();
// The program's built-in address; an empty address goes back to Panelcast's.
void SetSupportMailAddress(const QString& address);

QString HomePage();
QString AppNoteBase();
QString HelpmateDownload();

// The application name of the running program's per-user settings store
// ("Panelcast" unless set).
QString SettingsApplication();
void SetSettingsApplication(const QString& appName);

}  // namespace SupportInfo
