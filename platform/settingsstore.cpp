/*
 * Keeps settings as one INI file per application name, in a folder that tests can redirect. Each
 * section is a QSettings group and each key a child of it. Every call opens the file afresh
 * through open and drops it on return, so the folder override is the only state shared between
 * calls. Writers sync before reading the status, so write failures show in the returned bool.
 */
#include "platform/settingsstore.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <memory>

namespace platform {
namespace {

QString& folderSlot()
{
    static QString folder;
    return folder;
}

std::unique_ptr<QSettings> open(const QString& appName)
{
    const QString file = QDir(settingsFolder()).filePath(appName + QStringLiteral(".ini"));
    return std::make_unique<QSettings>(file, QSettings::IniFormat);
}

QString groupKey(const QString& section, const QString& key) { return section + QLatin1Char('/') + key; }

}  // namespace

QString settingsFolder()
{
    // An empty override counts as none, so setSettingsFolder with an empty path restores the
    // default location.
    if (!folderSlot().isEmpty())
        return folderSlot();
    // GenericConfigLocation is shared by all programs, which is why each application gets its own
    // file name inside it.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

void setSettingsFolder(const QString& path) { folderSlot() = path; }

QString GetSetting(const QString& appName, const QString& section, const QString& key, const QString& defaultValue)
{
    auto s = open(appName);
    const QVariant v = s->value(groupKey(section, key));
    if (!v.isValid())
        return defaultValue;
    // An unquoted value with commas ("0,,5551234" edited by hand) comes back
    // as a list; the caller wants the whole text.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1Char(','));
    return v.toString();
}

bool SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value)
{
    // The folder is created first so that the very first save can write its file.
    QDir().mkpath(settingsFolder());
    auto s = open(appName);
    s->setValue(groupKey(section, key), value);
    s->sync();
    // The status is read only after sync, because until then the write may not have reached the
    // file.
    return s->status() == QSettings::NoError;
}

bool DeleteSetting(const QString& appName, const QString& section, const QString& key)
{
    auto s = open(appName);
    // An empty key removes the section's whole group, with all its keys.
    s->remove(key.isEmpty() ? section : groupKey(section, key));
    s->sync();
    return s->status() == QSettings::NoError;
}

QList<QPair<QString, QString>> GetAllSettings(const QString& appName, const QString& section)
{
    auto s = open(appName);
    QList<QPair<QString, QString>> out;
    s->beginGroup(section);
    // Only the section's direct keys are listed; keys of deeper groups are not.
    for (const QString& k : s->childKeys())
        out.append({k, s->value(k).toString()});
    s->endGroup();
    return out;
}

}  // namespace platform
