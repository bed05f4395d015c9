// Echobench for the trace-rate bench, in a process of its own as in real
// use: its main and TCP windows hidden, listening on a port of the system's
// choice, which it prints as one line ("port 40123") once it listens.
// Run: echobenchhost FOLDER   (FOLDER holds TRACE.DAT; settings.ini is read
// from its parent, as Echobench does beside Panelcast). The bench ends it.
#include "echobench/EchobenchMain.h"
#include "echobench/TCPConnectionForm.h"
#include "platform/messagebox.h"
#include "platform/programfolder.h"
#include "platform/serialportmap.h"
#include "services/SupportInfo.h"

#include <QApplication>
#include <QLineEdit>
#include <QTextStream>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        QTextStream(stderr) << "usage: echobenchhost FOLDER\n";
        return 2;
    }
    QApplication::setApplicationName(QStringLiteral("Echobench"));
    platform::setDefaultMessageBoxTitle(QStringLiteral("Echobench"));
    platform::setSerialPortMapApplication(QStringLiteral("Echobench"));
    SupportInfo::SetSettingsApplication(QStringLiteral("Echobench"));
    platform::setProgramFolder(args[1]);
    echobench::EchobenchMain window;
    window.ConnectionMode = echobench::EchobenchMain::TCPIP;
    window.TCPForm().LocalPortTextBox->setText(QStringLiteral("0"));
    window.TCPForm().ListenButton_Click();
    const QString port = window.txtLocalNetPort->text();
    if (port.toUInt() == 0) {
        QTextStream(stderr) << "echobenchhost: not listening\n";
        return 1;
    }
    QTextStream(stdout) << "port " << port << Qt::endl;
    return QApplication::exec();
}
