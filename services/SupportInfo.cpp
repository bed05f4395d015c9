#include "services/SupportInfo.h"

namespace SupportInfo {
namespace {
QString& addressSlot()
{
    static QString address;
    return address;
}
}  // namespace

QString SupportMailAddress()
{
    if (addressSlot().isEmpty())
        return QString::fromUtf16(PanelcastSupportMail);
    return addressSlot();
}

void SetSupportMailAddress(const QString& address) { addressSlot() = address; }

}  // namespace SupportInfo
