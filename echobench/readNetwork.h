#pragma once
// Local network parameters by name, as the TCP window shows them. The
// "first adapter" is the first non-loopback interface with an IPv4 entry;
// of it the first IPv4 address and mask are used, and the default gateway
// is the kernel's IPv4 default route through that interface. NetBIOS, DHCP
// and WINS data have no Linux source and read "". With no such adapter
// every name gives "232", the status of "no adapter data". GUI thread only.
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

namespace echobench::readNetwork {

struct AdapterRecord {
    QString description;
    QByteArray hardwareAddress;
    QString ipAddress;
    QString subnetMask;
    QString defaultGateway;  // "" when none
};

struct NetworkSnapshot {
    QString hostName;
    QList<AdapterRecord> adapters;  // usable adapters, first one first
};

using NetworkSource = std::function<NetworkSnapshot()>;

// The running system's data (Qt's network classes and the routing table).
NetworkSnapshot SystemNetwork();
// Tests pass a fixed snapshot; an empty function restores the system.
void setNetworkSource(NetworkSource source);

// One parameter by its exact (case-sensitive) name: "hostName",
// "netBiosScopeId", "adapterDescription", "physicalAddress", "ipAdress",
// "subnetMask", "defaultGateWay", "dhcpServer", "primaryWinsServer",
// "secondaryWinsServer"; any other name gives "".
QString ReadNetworkParam(const QString& Name);

// Upper-case hex bytes without leading zeros, joined by "-":
// 00 50 56 C0 00 08 gives "0-50-56-C0-0-8".
QString HardwareAddressText(const QByteArray& bytes);

// The IPv4 default gateway of an interface from /proc/net/route text.
QString DefaultGatewayFromRouteTable(const QByteArray& routeTable, const QString& interfaceName);

}  // namespace echobench::readNetwork
