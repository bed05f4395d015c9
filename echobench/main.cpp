// Echobench: plays the instrument's side of the remote-control link.
#include "echobench/EchobenchMain.h"

#include "platform/messagebox.h"
#include "platform/serialportmap.h"
#include "services/SupportInfo.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Echobench"));
    platform::setDefaultMessageBoxTitle(QStringLiteral("Echobench"));
    // Its COM numbers come from its own per-user store.
    platform::setSerialPortMapApplication(QStringLiteral("Echobench"));
    SupportInfo::SetSettingsApplication(QStringLiteral("Echobench"));
    SupportInfo::SetSupportMailAddress(QString::fromUtf16(SupportInfo::EchobenchSupportMail));
    echobench::EchobenchMain window;
    window.show();
    return QApplication::exec();
}
