#pragma once
// The registry: keys below predefined roots, each holding sub-keys and named
// values; a value keeps its type code and its bytes, whatever the type.
// Key and value names match without regard to case. Texts are stored as
// UTF-16LE with a terminating NUL, as the registry keeps them.
//
// Kept in one JSON file beside the per-user settings (tests point it at a
// temporary folder). The local-machine key HARDWARE\DEVICEMAP\SERIALCOMM is
// not stored: it is made from the serial-port map each time it is read, one
// value per port in map order (name: device path, data: REG_SZ "COMn"), and
// it cannot be written. GUI thread only.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform::registry {

// Root handles.
inline constexpr quint32 HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr quint32 HKEY_CURRENT_USER = 0x80000001u;
inline constexpr quint32 HKEY_LOCAL_MACHINE = 0x80000002u;
inline constexpr quint32 HKEY_USERS = 0x80000003u;
inline constexpr quint32 HKEY_CURRENT_CONFIG = 0x80000005u;

// Type codes.
inline constexpr quint32 REG_NONE = 0;
inline constexpr quint32 REG_SZ = 1;
inline constexpr quint32 REG_EXPAND_SZ = 2;
inline constexpr quint32 REG_BINARY = 3;
inline constexpr quint32 REG_DWORD = 4;
inline constexpr quint32 REG_DWORD_BIG_ENDIAN = 5;
inline constexpr quint32 REG_LINK = 6;
inline constexpr quint32 REG_MULTI_SZ = 7;

struct Value {
    QString name;
    quint32 type = REG_NONE;
    QByteArray data;
};

// Key paths are names joined by "\"; "" is the root itself. An unknown root
// or a path with an empty name in it addresses no key.
bool keyExists(quint32 root, const QString& path);
// True when the key exists and may be written (the writes switch is off and
// the key is not generated).
bool keyWritable(quint32 root, const QString& path);
// Creates the key and any missing keys above it; true when it exists
// afterwards and may be written.
bool createKey(quint32 root, const QString& path);
// Fails for the root, a missing key and a key that still has sub-keys.
bool deleteKey(quint32 root, const QString& path);

std::optional<Value> queryValue(quint32 root, const QString& path, const QString& name);
// The key must exist already.
bool setValue(quint32 root, const QString& path, const QString& name, quint32 type, const QByteArray& data);
bool deleteValue(quint32 root, const QString& path, const QString& name);

// Empty when the key does not exist. Values in the order they were first
// written; sub-keys in alphabetical order.
std::optional<QStringList> valueNames(quint32 root, const QString& path);
std::optional<QStringList> subKeyNames(quint32 root, const QString& path);

// UTF-16LE text with its terminating NUL, as REG_SZ data holds it.
QByteArray textData(const QString& text);

QString storeFile();
// An empty path goes back to "registry.json" in the per-user settings folder.
void setStoreFile(const QString& path);
// While on, every write fails as a denied access would (tests' error paths).
void setWritesRefused(bool refused);

}  // namespace platform::registry
