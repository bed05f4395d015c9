#include "tests/support/tcpdialogconnect.h"

#include "link/ConnectionMenu.h"
#include "link/TCPConnectionForm.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace testsupport {

void connectThroughTcpDialog(quint16 port)
{
    // The dialog is modal: the typing runs from the event loop it starts.
    QTimer::singleShot(0, [port] {
        TCPConnectionForm& f = tcpConnectionForm();
        f.IPAdressTextBox->setText(QStringLiteral("127.0.0.1"));
        f.RemotePortTextBox->setText(QString::number(port));
        f.ConnectTCPButton->click();
    });
    ConnectionMenu::TCPConnection_Click();
}

}  // namespace testsupport
