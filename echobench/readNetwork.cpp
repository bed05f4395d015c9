/*
 * Reads local network parameters from a snapshot taken anew on each ReadNetworkParam call, from
 * either a replaceable source or the system. SystemNetwork keeps one record per non-loopback
 * interface, built from that interface's first IPv4 entry. It reads the kernel routing table once
 * per snapshot and takes each record's gateway from it. ReadNetworkParam answers every name from
 * the host name and the first record.
 */
#include "echobench/readNetwork.h"

#include <QFile>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QStringList>

namespace echobench::readNetwork {
namespace {

// The adapter call's status for "no adapter data".
const QString kNoData = QStringLiteral("232");

NetworkSource& sourceSlot()
{
    static NetworkSource source;
    return source;
}

}  // namespace

NetworkSnapshot SystemNetwork()
{
    NetworkSnapshot snapshot;
    snapshot.hostName = QHostInfo::localHostName();
    QByteArray routes;
    QFile routeFile(QStringLiteral("/proc/net/route"));
    // An unreadable route table leaves routes empty, so every gateway reads "".
    if (routeFile.open(QIODevice::ReadOnly))
        routes = routeFile.readAll();
    for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces()) {
        if (iface.flags().testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& entry : iface.addressEntries()) {
            if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol)
                continue;
            AdapterRecord adapter;
            adapter.description = iface.humanReadableName();
            QByteArray hw;
            // The colon-separated hex text becomes raw bytes, so "00:50:56:C0:00:08" gives six
            // bytes. An interface with no hardware address gives an empty array.
            for (const QString& part : iface.hardwareAddress().split(QLatin1Char(':'), Qt::SkipEmptyParts))
                hw.append(char(part.toUInt(nullptr, 16)));
            adapter.hardwareAddress = hw;
            adapter.ipAddress = entry.ip().toString();
            adapter.subnetMask = entry.netmask().toString();
            adapter.defaultGateway = DefaultGatewayFromRouteTable(routes, iface.name());
            snapshot.adapters.append(adapter);
            // Only the first IPv4 entry of an interface is used, so an interface with several
            // addresses adds just one record.
            break;
        }
    }
    return snapshot;
}

void setNetworkSource(NetworkSource source) { sourceSlot() = std::move(source); }

QString ReadNetworkParam(const QString& Name)
{
    const NetworkSnapshot net = sourceSlot() ? sourceSlot()() : SystemNetwork();
    // Both system calls run for every name, so a missing adapter makes even
    // the host name read as the failing status.
    if (net.adapters.isEmpty())
        return kNoData;
    const AdapterRecord& first = net.adapters.first();
    if (Name == QLatin1String("hostName"))
        return net.hostName;
    if (Name == QLatin1String("adapterDescription"))
        return first.description;
    if (Name == QLatin1String("physicalAddress"))
        return HardwareAddressText(first.hardwareAddress);
    if (Name == QLatin1String("ipAdress"))
        return first.ipAddress;
    if (Name == QLatin1String("subnetMask"))
        return first.subnetMask;
    if (Name == QLatin1String("defaultGateWay"))
        return first.defaultGateway;
    // "netBiosScopeId", "dhcpServer", "primaryWinsServer",
    // "secondaryWinsServer" and unknown names.
    return {};
}

QString HardwareAddressText(const QByteArray& bytes)
{
    QStringList parts;
    // The cast keeps bytes above 0x7F positive, so 0xC0 prints as "C0" and not as a negative
    // number.
    for (char b : bytes)
        parts << QString::number(static_cast<unsigned char>(b), 16).toUpper();
    return parts.join(QLatin1Char('-'));
}

QString DefaultGatewayFromRouteTable(const QByteArray& routeTable, const QString& interfaceName)
{
    // Columns: Iface Destination Gateway Flags ...; addresses are 32-bit
    // hex in the kernel's (little-endian) byte order.
    constexpr uint kRouteGateway = 0x2;
    const QList<QByteArray> lines = routeTable.split('\n');
    // Starts at 1 to skip the column header line. An empty trailing line has fewer than four
    // columns and is skipped.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> cols = lines.at(i).simplified().split(' ');
        if (cols.size() < 4 || QString::fromLatin1(cols.at(0)) != interfaceName)
            continue;
        bool okDest = false, okGw = false, okFlags = false;
        const uint dest = cols.at(1).toUInt(&okDest, 16);
        const uint gw = cols.at(2).toUInt(&okGw, 16);
        const uint flags = cols.at(3).toUInt(&okFlags, 16);
        // Only a default route (destination 0) that carries the gateway flag counts, and the first
        // such line for the interface wins.
        if (!okDest || !okGw || !okFlags || dest != 0 || !(flags & kRouteGateway))
            continue;
        // Reverses the four bytes. The text 0101A8C0 parses as 0x0101A8C0, becomes 0xC0A80101 and
        // is shown as 192.168.1.1.
        const quint32 hostOrder = ((gw & 0xFF) << 24) | ((gw & 0xFF00) << 8) | ((gw >> 8) & 0xFF00) | (gw >> 24);
        return QHostAddress(hostOrder).toString();
    }
    return {};
}

}  // namespace echobench::readNetwork
