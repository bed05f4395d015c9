#pragma once
// The list of servers on the network and the texts of network errors.
// Linux has no server enumeration of the workgroup kind: the system call
// stand-in reports status 6118 ("list of servers not available"), so the
// window shows the failure instead of an empty list. GUI thread only.
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

namespace echobench::modNetwork {

// One server as the enumeration reports it (information level 101).
struct NetServerRecord {
    qint32 PlatformId = 0;
    QString Name;
    qint32 VersionMajor = 0;
    qint32 VersionMinor = 0;
    quint32 Type = 0;  // server-type bit mask
    QString Comment;
};

struct NetServerList {
    bool Success = false;
    qint32 ErrorCode = 0;  // the failing call's status
    QList<NetServerRecord> Servers;
};

// One call of the system's server enumeration: a status (0 done, 234 more
// data to come, anything else an error) and the entries of this call.
struct EnumCallResult {
    qint32 status = 0;
    QList<NetServerRecord> entries;
};
using ServerEnumerator = std::function<EnumCallResult(int level, quint32 serverType)>;

inline constexpr qint32 kMoreData = 234;
inline constexpr qint32 kNoBrowserServers = 6118;

// The system's enumeration (status 6118 on Linux); tests replace it, an
// empty function restores it.
EnumCallResult NetServerEnum(int level, quint32 serverType);
void setServerEnumerator(ServerEnumerator enumerator);

// Enumerates the servers of the given types; a failure shows the "Net
// Error" box and returns Success false with the status.
NetServerList EnumNetServers(quint32& ServerType);

// "\\" + name (unless it holds "\\" already) + NUL as UTF-16 bytes; the
// empty name gives just the NUL (this computer).
QByteArray ServerNameToBytes(const QString& Name);

// The text of an error number. Unless Silent: a beep and a critical box
// titled "Net Error", and the result is "".
QString NetErrorText(qint32 ErrorCode, bool Silent = false);

// The NUL-terminated UTF-16 text at p; "" for a null pointer.
QString PtrToStringW(const char16_t* p);

}  // namespace echobench::modNetwork
