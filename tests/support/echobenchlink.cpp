/*
 * Builds the link in a fixed order. TRACE.DAT is written before Echobench listens, and the chosen
 * port is read back from the window. Panelcast's globals are then reset and pointed at this
 * object's window and socket, and only after that does the socket connect. The destructor detaches
 * the globals before it closes the socket and resets the state.
 */
#include "tests/support/echobenchlink.h"

#include "echobench/EchobenchMain.h"
#include "echobench/TCPConnectionForm.h"
#include "frontpanel/ControllerForm.h"
#include "link/KVX3Variables.h"
#include "platform/waits.h"
#include "tests/support/echobenchclient.h"
#include "tests/support/testenv.h"
#include "tests/support/tracedatfixture.h"

#include <QLineEdit>
#include <QTextEdit>

namespace testsupport {

EchobenchLink::EchobenchLink(const TestEnvironment& env) : m_bench(std::make_unique<echobench::EchobenchMain>())
{
    env.writeProgramFile(QStringLiteral("TRACE.DAT"), makeTraceDatFixture().block);
    m_bench->ConnectionMode = echobench::EchobenchMain::TCPIP;
    // Port 0 lets the system choose. A shown port of 0 means listening failed, which leaves the
    // link not ready.
    m_bench->TCPForm().LocalPortTextBox->setText(QStringLiteral("0"));
    m_bench->TCPForm().ListenButton_Click();
    const quint16 port = shownPort(*m_bench);

    KVX3Variables::Settings = InstrumentSettings{};
    controllerForm().resetState();
    KVXBas::InputBuffer.clear();
    KVXBas::NoAnswer = false;
    KVXBas::DataArrived = false;
    KVXBas::setConnectionWindow(&m_window);
    KVXBas::setTCPSocket(&m_socket);
    controllerForm().ConnectionState = ControllerForm::TCPCON;
    if (port == 0)
        return;
    m_socket.Connect(QStringLiteral("127.0.0.1"), port);
    // Ready needs the client side connected and Echobench showing a remote address, i.e. Echobench
    // has accepted the connection.
    m_ready = platform::waitUntil(
        [&] { return m_socket.State() == platform::SocketControl::sckConnected && !m_bench->txtRemoteNetIP->text().isEmpty(); },
        5000);
    controllerForm().isConnected = m_ready;
}

EchobenchLink::~EchobenchLink()
{
    KVXBas::setConnectionWindow(nullptr);
    KVXBas::setTCPSocket(nullptr);
    m_socket.Close();
    controllerForm().resetState();
    KVX3Variables::Settings = InstrumentSettings{};
}

QString EchobenchLink::log() const { return m_bench->listReceive->toPlainText(); }

}  // namespace testsupport
