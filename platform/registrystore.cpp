/*
 * Emulates a registry on one JSON file. Each call loads the whole file into a Store and works on
 * it; a write then saves the store back. Nothing is kept between calls except the store path and
 * the writes switch. Keys are held flat, indexed by root and lower-cased path, so sub-keys are
 * found by comparing parent paths, and createKey stores each missing level. The serial-comm key
 * and its two parents count as present without being stored, and the serial-comm values are built
 * from the serial-port map on each read. An unreadable store file blocks every write.
 */
#include "platform/registrystore.h"

#include "platform/serialportmap.h"
#include "platform/settingsstore.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSaveFile>
#include <QSet>
#include <algorithm>

namespace platform::registry {
namespace {

// Empty means the default file in the settings folder; see storeFile.
QString g_storeFile;
bool g_writesRefused = false;

// Lower-case because it is compared with lower-cased paths; subKeyNames lists its parts in an
// upper-case spelling instead.
const QString kSerialComm = QStringLiteral("hardware\\devicemap\\serialcomm");

// One stored key. Its case-preserving path is what subKeyNames lists, while the map indexes it by
// the lower-cased id.
struct Key {
    quint32 root = 0;
    QString path;  // as first written
    QList<Value> values;
};

// The whole store, keyed by root and lower-case path.
struct Store {
    QMap<QString, Key> keys;
    bool readable = true;  // false: the file exists but could not be read
};

// Accepts every handle from 0x80000000 to 0x80000006, including two the header names no constant
// for.
bool knownRoot(quint32 root) { return root >= 0x80000000u && root <= 0x80000006u; }

// A known root and a path without empty names: "a\\b", "\a" and "a\"
// address no key; "" is the root itself.
bool validPlace(quint32 root, const QString& path)
{
    if (!knownRoot(root))
        return false;
    if (path.isEmpty())
        return true;
    const QStringList parts = path.split(QLatin1Char('\\'));
    return std::none_of(parts.begin(), parts.end(), [](const QString& part) { return part.isEmpty(); });
}

// Root in decimal plus the lower-cased path. HKEY_CURRENT_USER with "Soft\\App" gives
// "2147483649:soft\\app", so differently cased paths meet in one entry.
QString id(quint32 root, const QString& path) { return QString::number(root) + QLatin1Char(':') + path.toLower(); }

QString parentOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('\\'));
    // No backslash means a top-level key, whose parent is the root "".
    return slash < 0 ? QString() : path.left(slash);
}

bool isGenerated(quint32 root, const QString& path)
{
    return root == HKEY_LOCAL_MACHINE && path.toLower() == kSerialComm;
}

// HARDWARE and HARDWARE\DEVICEMAP hold the generated key.
bool isGeneratedParent(quint32 root, const QString& path)
{
    const QString lower = path.toLower();
    // "HARDWARE" gives "hardware\\", a prefix of the serial-comm path, so it counts. The
    // serial-comm path itself is no strict prefix, and "" is excluded because the root is handled
    // apart.
    return root == HKEY_LOCAL_MACHINE && !path.isEmpty() && kSerialComm.startsWith(lower + QLatin1Char('\\'));
}

Store load()
{
    Store store;
    QFile f(storeFile());
    // A missing file is an empty, readable store, so the first write creates it.
    if (!f.exists())
        return store;
    QJsonParseError error{};
    const QJsonDocument doc =
        f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll(), &error) : QJsonDocument();
    // An open or parse failure, or a top level that is not an object, marks the store unreadable.
    // save then refuses, so a damaged file is never replaced.
    if (!doc.isObject()) {
        store.readable = false;
        return store;
    }
    for (const QJsonValue& k : doc.object().value(QStringLiteral("keys")).toArray()) {
        const QJsonObject ko = k.toObject();
        Key key;
        // Root and type are written as JSON doubles, which hold any 32-bit value exactly.
        key.root = quint32(ko.value(QStringLiteral("root")).toDouble());
        key.path = ko.value(QStringLiteral("path")).toString();
        // Entries with an unknown root or an empty name in the path are dropped without notice.
        if (!validPlace(key.root, key.path))
            continue;
        for (const QJsonValue& v : ko.value(QStringLiteral("values")).toArray()) {
            const QJsonObject vo = v.toObject();
            // Value data round-trips as hex text, the form save writes.
            key.values.append({vo.value(QStringLiteral("name")).toString(),
                               quint32(vo.value(QStringLiteral("type")).toDouble()),
                               QByteArray::fromHex(vo.value(QStringLiteral("data")).toString().toLatin1())});
        }
        // A later entry with the same id replaces an earlier one.
        store.keys.insert(id(key.root, key.path), key);
    }
    return store;
}

bool save(const Store& store)
{
    if (!store.readable)
        return false;  // never overwrite a store we could not read
    QJsonArray keys;
    for (const Key& key : store.keys) {
        QJsonArray values;
        for (const Value& v : key.values)
            values.append(QJsonObject{{QStringLiteral("name"), v.name},
                                      {QStringLiteral("type"), double(v.type)},
                                      {QStringLiteral("data"), QString::fromLatin1(v.data.toHex())}});
        keys.append(QJsonObject{{QStringLiteral("root"), double(key.root)},
                                {QStringLiteral("path"), key.path},
                                {QStringLiteral("values"), values}});
    }
    const QString file = storeFile();
    // Creates the folder, so the first save into a fresh settings folder can succeed.
    QDir().mkpath(QFileInfo(file).absolutePath());
    // QSaveFile replaces the target only on commit, so a failed write leaves the old store as it
    // was.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(QJsonDocument(QJsonObject{{QStringLiteral("keys"), keys}}).toJson());
    return out.commit();
}

QList<Value> serialCommValues()
{
    QList<Value> values;
    QSet<QString> names;
    for (const SerialPortEntry& e : serialPortMap()) {
        // Device paths that differ only in case keep only their first port, matching the
        // case-insensitive value lookup.
        if (names.contains(e.devicePath.toLower()))
            continue;
        names.insert(e.devicePath.toLower());
        // Port 3 gives "COM3" as 10 bytes of UTF-16LE, the NUL included.
        values.append({e.devicePath, REG_SZ, textData(QStringLiteral("COM%1").arg(e.number))});
    }
    return values;
}

bool exists(const Store& store, quint32 root, const QString& path)
{
    // The root, the generated key and its parents exist whether or not the store holds them.
    return path.isEmpty() || isGenerated(root, path) || isGeneratedParent(root, path)
           || store.keys.contains(id(root, path));
}

std::optional<QList<Value>> valuesOf(quint32 root, const QString& path)
{
    if (!validPlace(root, path))
        return std::nullopt;
    // The generated key is answered before the file is loaded, so it reads even when the store is
    // unreadable.
    if (isGenerated(root, path))
        return serialCommValues();
    const Store store = load();
    if (!exists(store, root, path))
        return std::nullopt;
    // For the root or a generated parent that is not stored, value() gives an empty Key, so the
    // list is empty.
    return store.keys.value(id(root, path)).values;
}

qsizetype indexOf(const QList<Value>& values, const QString& name)
{
    for (qsizetype i = 0; i < values.size(); ++i)
        if (values[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

}  // namespace

QByteArray textData(const QString& text)
{
    QByteArray data;
    // Two bytes per UTF-16 unit plus two for the NUL: "ab" gives 61 00 62 00 00 00.
    data.reserve((text.size() + 1) * 2);
    for (QChar c : text) {
        data.append(char(c.unicode() & 0xFF));
        data.append(char(c.unicode() >> 8));
    }
    data.append('\0');
    data.append('\0');
    return data;
}

bool keyExists(quint32 root, const QString& path) { return validPlace(root, path) && exists(load(), root, path); }

bool keyWritable(quint32 root, const QString& path)
{
    if (!validPlace(root, path) || g_writesRefused || isGenerated(root, path))
        return false;
    const Store store = load();
    // An unreadable store makes every key unwritable, matching save's refusal.
    return store.readable && exists(store, root, path);
}

bool createKey(quint32 root, const QString& path)
{
    if (!validPlace(root, path) || g_writesRefused || isGenerated(root, path))
        return false;
    Store store = load();
    if (!store.readable)
        return false;
    bool changed = false;
    // Walks up until it meets an existing ancestor, storing each missing level. For "a\\b\\c" with
    // only "a" stored, it adds "a\\b\\c" and "a\\b".
    for (QString at = path; !at.isEmpty(); at = parentOf(at)) {
        if (exists(store, root, at))
            break;
        store.keys.insert(id(root, at), Key{root, at, {}});
        changed = true;
    }
    // When nothing was added the key was there already, so success needs no save.
    return !changed || save(store);
}

bool deleteKey(quint32 root, const QString& path)
{
    if (!validPlace(root, path) || path.isEmpty() || g_writesRefused || isGenerated(root, path)
        || isGeneratedParent(root, path))
        return false;
    Store store = load();
    if (!store.readable || !store.keys.contains(id(root, path)))
        return false;
    // Sub-keys are found through their parent path, so deleting a parent here would leave its
    // children stored beneath a missing key.
    const auto children = subKeyNames(root, path);
    if (children && !children->isEmpty())
        return false;
    store.keys.remove(id(root, path));
    return save(store);
}

std::optional<Value> queryValue(quint32 root, const QString& path, const QString& name)
{
    const auto values = valuesOf(root, path);
    if (!values)
        return std::nullopt;
    const qsizetype i = indexOf(*values, name);
    if (i < 0)
        return std::nullopt;
    return values->at(i);
}

bool setValue(quint32 root, const QString& path, const QString& name, quint32 type, const QByteArray& data)
{
    if (!keyWritable(root, path))
        return false;
    Store store = load();
    auto it = store.keys.find(id(root, path));
    if (it == store.keys.end())  // the root itself, or a key above the generated one
        it = store.keys.insert(id(root, path), Key{root, path, {}});
    Key& key = *it;
    // Rewriting a value keeps the name spelling and the list position it was first written with.
    const qsizetype i = indexOf(key.values, name);
    if (i < 0)
        key.values.append({name, type, data});
    else
        key.values[i] = {key.values[i].name, type, data};
    return save(store);
}

bool deleteValue(quint32 root, const QString& path, const QString& name)
{
    if (!keyWritable(root, path))
        return false;
    Store store = load();
    auto it = store.keys.find(id(root, path));
    // The root or a generated parent may have no stored entry; it then holds no value to delete.
    if (it == store.keys.end())
        return false;
    const qsizetype i = indexOf(it->values, name);
    if (i < 0)
        return false;
    it->values.removeAt(i);
    return save(store);
}

std::optional<QStringList> valueNames(quint32 root, const QString& path)
{
    const auto values = valuesOf(root, path);
    if (!values)
        return std::nullopt;
    QStringList names;
    for (const Value& v : *values)
        names.append(v.name);
    return names;
}

std::optional<QStringList> subKeyNames(quint32 root, const QString& path)
{
    if (!validPlace(root, path))
        return std::nullopt;
    const Store store = load();
    if (!exists(store, root, path))
        return std::nullopt;
    QStringList names;
    QSet<QString> seen;
    const auto add = [&](const QString& child) {
        // The last path part. For a top-level path lastIndexOf gives -1, so mid(0) returns the
        // whole path.
        const QString leaf = child.mid(child.lastIndexOf(QLatin1Char('\\')) + 1);
        // Names equal apart from case are listed once, in the spelling met first.
        if (!seen.contains(leaf.toLower())) {
            seen.insert(leaf.toLower());
            names.append(leaf);
        }
    };
    for (const Key& key : store.keys)
        if (key.root == root && !key.path.isEmpty() && parentOf(key.path).toLower() == path.toLower())
            add(key.path);
    // The requested path plus a backslash, or empty for the root, so startsWith tells whether the
    // generated key lies below it.
    const QString prefix = path.isEmpty() ? QString() : path.toLower() + QLatin1Char('\\');
    if (root == HKEY_LOCAL_MACHINE && kSerialComm.startsWith(prefix)) {
        const QString generated = QStringLiteral("HARDWARE\\DEVICEMAP\\SERIALCOMM");
        // Cuts the generated path at the next backslash after the prefix, giving the next level
        // down. For the root that is "HARDWARE"; for "hardware" it is "HARDWARE\\DEVICEMAP", of
        // which add lists "DEVICEMAP".
        const qsizetype end = generated.indexOf(QLatin1Char('\\'), prefix.size());
        add(generated.left(end < 0 ? generated.size() : end));
    }
    // Sorted without regard to case, so stored and generated names share one order.
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

QString storeFile()
{
    if (!g_storeFile.isEmpty())
        return g_storeFile;
    return QDir(settingsFolder()).filePath(QStringLiteral("registry.json"));
}

void setStoreFile(const QString& path) { g_storeFile = path; }

void setWritesRefused(bool refused) { g_writesRefused = refused; }

}  // namespace platform::registry
