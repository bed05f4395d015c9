// The main window's side of the TCP link: opening its window, closing the
// link on Disconnect, and the manual send. The serial side is with the modem
// commands.
#include "echobench/EchobenchMain.h"

#include "echobench/TCPConnectionForm.h"
#include "echobench/TCPIPOps.h"
#include "platform/apperror.h"
#include "platform/socketcontrol.h"

namespace echobench {

TCPConnectionForm& EchobenchMain::TCPForm()
{
    if (!m_tcpForm)
        m_tcpForm = new TCPConnectionForm(*this, this);
    return *m_tcpForm;
}

void EchobenchMain::ShowTcpWindow()
{
    // Hiding the window on listening ends exec().
    TCPForm().exec();
}

void EchobenchMain::CloseTcpLink()
{
    // Our own close raises no close event, so nothing listens again.
    TCPForm().TCPSocket->Close();
}

bool EchobenchMain::SendOverTcp(const QByteArray& bytes)
{
    try {
        TCPIPOps::TCPSendString(*TCPForm().TCPSocket, bytes);
    } catch (const platform::AppError&) {
        return false;
    }
    return true;
}

}  // namespace echobench
