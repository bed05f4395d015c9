/*
 * Resolves each support value by reading the per-user setting in section About and falling back to
 * a built-in value when the stored one is empty. The mail address and the settings application
 * name each have a built-in that can be replaced at run time, held in a function-local static.
 */
#include "services/SupportInfo.h"

#include "platform/settingsstore.h"

namespace SupportInfo {
namespace {
QString& addressSlot()
{
    static QString address;
    return address;
}
QString& applicationSlot()
{
    static QString app;
    return app;
}

QString setting(const char16_t* key, const QString& builtIn)
{
    const QString stored =
        platform::GetSetting(SettingsApplication(), QString::fromUtf16(SettingsSection), QString::fromUtf16(key));
    // An empty stored value counts as unset, so the built-in one is returned.
    return stored.isEmpty() ? builtIn : stored;
}
}  // namespace

QString SupportMailAddress()
{
    // An empty override, the starting state, selects Panelcast's address.
    const QString builtIn = addressSlot().isEmpty() ? QString::fromUtf16(PanelcastSupportMail) : addressSlot();
    return setting(SupportMailKey, builtIn);
}

void SetSupportMailAddress(const QString& address) { addressSlot() = address; }

QString HomePage() { return setting(HomePageKey, QString::fromUtf16(HomePageDefault)); }
QString AppNoteBase() { return setting(AppNoteBaseKey, QString::fromUtf16(AppNoteBaseDefault)); }
QString HelpmateDownload() { return setting(HelpmateDownloadKey, QString::fromUtf16(HelpmateDownloadDefault)); }

QString SettingsApplication() { return applicationSlot().isEmpty() ? QStringLiteral("Panelcast") : applicationSlot(); }

void SetSettingsApplication(const QString& appName) { applicationSlot() = appName; }

}  // namespace SupportInfo
