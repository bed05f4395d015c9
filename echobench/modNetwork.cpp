/*
 * Collects the server list through a replaceable enumerator and turns error numbers into texts or
 * an error box. The enumerator is a function-local static, so it is created on first use. With
 * none installed, every call reports kNoBrowserServers. EnumNetServers keeps calling while the
 * status is kMoreData and appends each call's entries.
 */
#include "echobench/modNetwork.h"

#include "platform/messagebox.h"

#include <QApplication>

namespace echobench::modNetwork {
namespace {

ServerEnumerator& enumeratorSlot()
{
    static ServerEnumerator enumerator;
    return enumerator;
}

}  // namespace

EnumCallResult NetServerEnum(int level, quint32 serverType)
{
    if (enumeratorSlot())
        return enumeratorSlot()(level, serverType);
    return {kNoBrowserServers, {}};
}

void setServerEnumerator(ServerEnumerator enumerator) { enumeratorSlot() = std::move(enumerator); }

NetServerList EnumNetServers(quint32& ServerType)
{
    NetServerList list;
    qint32 status = kMoreData;
    while (status == kMoreData) {
        const EnumCallResult call = NetServerEnum(101, ServerType);
        status = call.status;
        if (status != 0 && status != kMoreData) {
            // Not silent, so the box is shown; its empty return is discarded.
            NetErrorText(status);
            list.Success = false;
            list.ErrorCode = status;
            break;
        }
        list.Servers += call.entries;
        // Success is set from the entries of the latest call alone.
        list.Success = !call.entries.isEmpty();
    }
    return list;
}

QByteArray ServerNameToBytes(const QString& Name)
{
    QString name = Name;
    // A name that holds a double backslash anywhere is left unchanged. "srv" becomes "\\srv" plus
    // NUL, which is six units or 12 bytes.
    if (!name.isEmpty() && !name.contains(QLatin1String("\\\\")))
        name.prepend(QLatin1String("\\\\"));
    name.append(QChar(0));
    // utf16() yields code units in host order, so the bytes follow the machine's endianness.
    return QByteArray(reinterpret_cast<const char*>(name.utf16()), name.size() * 2);
}

QString NetErrorText(qint32 ErrorCode, bool Silent)
{
    QString text;
    switch (ErrorCode) {
    case 5: text = QStringLiteral("Access Denied!"); break;
    case 1326: text = QString::fromUtf16(u"Sie besitzen nicht die Berechtigungen dafür"); break;
    case 1722: text = QStringLiteral("Server not accessible!"); break;
    case 6118: text = QStringLiteral("The list of servers for this workgroup is not currently available"); break;
    default: text = QStringLiteral("Error Nr. (") + QString::number(ErrorCode) + QStringLiteral(") !"); break;
    }
    if (Silent)
        return text;
    QApplication::beep();
    platform::showMessageBox(text, platform::MsgIcon::Critical, platform::MsgButtons::OK, QStringLiteral("Net Error"));
    return {};
}

QString PtrToStringW(const char16_t* p)
{
    if (!p)
        return {};
    return QString::fromUtf16(p);
}

}  // namespace echobench::modNetwork
