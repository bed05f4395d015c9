/*
 * Builds the numbered serial-port list from two sources. First come the entries of the settings
 * section "SerialPorts", read through GetAllSettings. Then, when system ports are included, come
 * the ports Qt reports that no entry already names. serialDevicePath rebuilds the whole map on
 * each call, so a lookup follows the current settings and devices. The two setters change
 * module-wide state that every later call reads.
 */
#include "platform/serialportmap.h"

#include "platform/settingsstore.h"

#include <QSerialPortInfo>
#include <QSet>
#include <algorithm>

namespace platform {
namespace {
bool g_systemPorts = true;

QString& mapApplication()
{
    static QString name = QStringLiteral("Panelcast");
    return name;
}
}  // namespace

void setSystemPortsIncluded(bool included) { g_systemPorts = included; }

void setSerialPortMapApplication(const QString& appName) { mapApplication() = appName; }

QList<SerialPortEntry> serialPortMap()
{
    QList<SerialPortEntry> map;
    QSet<int> taken;
    QSet<QString> paths;
    for (const auto& [key, value] : GetAllSettings(mapApplication(), QStringLiteral("SerialPorts"))) {
        if (!key.startsWith(QStringLiteral("COM"), Qt::CaseInsensitive) || value.isEmpty())
            continue;
        bool ok = false;
        const int n = key.mid(3).toInt(&ok);
        // Keys without a positive number after "COM", and repeats of a number already taken, are
        // skipped. The first key in the store's order wins, so "COM3" followed by "com3" keeps the
        // first path.
        if (!ok || n < 1 || taken.contains(n))
            continue;
        map.append({n, value});
        taken.insert(n);
        paths.insert(value);
    }
    // System ports fill the lowest free numbers in path order: with COM1 and COM3 configured, two
    // system ports get 2 and 4.
    if (g_systemPorts) {
        QStringList system;
        for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
            if (!paths.contains(info.systemLocation()))
                system.append(info.systemLocation());
        std::sort(system.begin(), system.end());
        int next = 1;
        for (const QString& path : system) {
            while (taken.contains(next))
                ++next;
            map.append({next, path});
            taken.insert(next);
        }
    }
    std::sort(map.begin(), map.end(),
              [](const SerialPortEntry& a, const SerialPortEntry& b) { return a.number < b.number; });
    return map;
}

QString serialDevicePath(int number)
{
    for (const SerialPortEntry& e : serialPortMap())
        if (e.number == number)
            return e.devicePath;
    return {};
}

}  // namespace platform
