#include "tests/support/tcpdialogconnect.h"

#include "link/ConnectionMenu.h"
#include "link/TCPConnectionForm.h"
#include "tests/support/windowconnect.h"

#include <QLineEdit>
#include <QPushButton>

namespace testsupport {

void connectThroughTcpDialog(quint16 port, const std::function<void()>& openDialog)
{
    // The dialog is modal: the typing runs from the event loop it starts.
    TCPConnectionForm& f = tcpConnectionForm();
    openAndFill(&f, openDialog ? openDialog : std::function<void()>(ConnectionMenu::TCPConnection_Click), [&f, port] {
        f.IPAdressTextBox->setText(QStringLiteral("127.0.0.1"));
        f.RemotePortTextBox->setText(QString::number(port));
        f.ConnectTCPButton->click();
    });
}

}  // namespace testsupport
