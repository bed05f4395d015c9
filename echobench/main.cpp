// Echobench: plays the instrument's side of the remote-control link.
#include "echobench/EchobenchMain.h"

#include "platform/messagebox.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Echobench"));
    platform::setDefaultMessageBoxTitle(QStringLiteral("Echobench"));
    echobench::EchobenchMain window;
    window.show();
    return QApplication::exec();
}
