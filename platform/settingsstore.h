#pragma once
// The per-user program-settings store: application name, section and key,
// text values. Kept as one INI file per application in the user's
// configuration folder; tests point the folder elsewhere.
#include <QList>
#include <QPair>
#include <QString>

namespace platform {

QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue = QString());
// Returns false when the store cannot be written.
bool SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value);
// An empty key deletes the whole section.
bool DeleteSetting(const QString& appName, const QString& section, const QString& key = QString());
// Key/value pairs of one section, in the store's order.
QList<QPair<QString, QString>> GetAllSettings(const QString& appName, const QString& section);

QString settingsFolder();
// An empty path goes back to the user's configuration folder.
void setSettingsFolder(const QString& path);

}  // namespace platform
