/*
 * Runs the TCP side of Echobench as a listening server. Form_Load shows the local address data,
 * and ListenButton_Click validates the port, starts listening on TCPSocket and switches the main
 * window to its TCP layout. From then on the socket's signals drive everything: a connection
 * request is accepted on the same control, and each data arrival is parsed by Parser::ParseCommand
 * and answered through SendAnswer. A close event closes the socket and starts listening again.
 * Unlike the serial side, every parsed answer is sent as is, with no modem or error-text handling.
 */
#include "echobench/TCPConnectionForm.h"

#include "echobench/DisplayText.h"
#include "echobench/EchobenchMain.h"
#include "echobench/Parser.h"
#include "echobench/TCPIPOps.h"
#include "echobench/modNetwork.h"
#include "echobench/readNetwork.h"
#include "link/common/TCPIPOps.h"
#include "link/common/WireContract.h"
#include "platform/apperror.h"
#include "platform/messagebox.h"
#include "platform/runtime/VbRuntime.h"
#include "platform/socketcontrol.h"
#include "platform/waits.h"
#include "services/HelpContextIds.h"
#include "services/HelpFile.h"
#include "services/HelpKeyFilter.h"
#include "services/RoboHelp_CSH.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace echobench {
namespace {

constexpr qint32 kBlack = 0;

// A display-only field for the address data that Form_Load fills in.
QLineEdit* readOnlyBox(QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setReadOnly(true);
    return box;
}

}  // namespace

// Creates the socket as a child of the dialog, builds the fields, and wires the buttons and socket
// signals. The address data is loaded last.
TCPConnectionForm::TCPConnectionForm(EchobenchMain& main, QWidget* parent) : QDialog(parent), m_main(main)
{
    setWindowTitle(QStringLiteral("TCP/IP Connection"));
    TCPSocket = new platform::SocketControl(this);

    // The port field starts with WireContract's default Echobench port and stays editable.
    LocalPortTextBox = new QLineEdit(QString::fromLatin1(WireContract::ECHOBENCH_DEFAULT_PORT), this);
    LocalIPTextBox = readOnlyBox(this);
    localHostNameTextBox = readOnlyBox(this);
    txtSubnet = readOnlyBox(this);
    txtPhysAddr = readOnlyBox(this);
    listComputers = new QListWidget(this);
    ListenButton = new QPushButton(QStringLiteral("Listen"), this);
    QuitTCPButton = new QPushButton(QStringLiteral("Quit"), this);
    cmdEnumServers = new QPushButton(QStringLiteral("Enumerate Servers"), this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Local Port:"), LocalPortTextBox);
    form->addRow(QStringLiteral("Local IP:"), LocalIPTextBox);
    form->addRow(QStringLiteral("Computer Name:"), localHostNameTextBox);
    form->addRow(QStringLiteral("Subnet Mask:"), txtSubnet);
    form->addRow(QStringLiteral("Physical Address:"), txtPhysAddr);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ListenButton);
    buttons->addWidget(QuitTCPButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("List available workstatsions:"), this));
    layout->addWidget(listComputers);
    layout->addWidget(cmdEnumServers);
    layout->addLayout(buttons);

    connect(ListenButton, &QPushButton::clicked, this, &TCPConnectionForm::ListenButton_Click);
    connect(QuitTCPButton, &QPushButton::clicked, this, &TCPConnectionForm::QuitTCPButton_Click);
    connect(cmdEnumServers, &QPushButton::clicked, this, &TCPConnectionForm::cmdEnumServers_Click);
    connect(TCPSocket, &platform::SocketControl::ConnectionRequest, this,
            &TCPConnectionForm::TCPSocket_ConnectionRequest);
    connect(TCPSocket, &platform::SocketControl::DataArrival, this, &TCPConnectionForm::TCPSocket_DataArrival);
    connect(TCPSocket, &platform::SocketControl::CloseEvent, this, &TCPConnectionForm::TCPSocket_Close);

    LocalPortTextBox->setObjectName(QStringLiteral("LocalPortTextBox"));
    LocalIPTextBox->setObjectName(QStringLiteral("LocalIPTextBox"));
    localHostNameTextBox->setObjectName(QStringLiteral("localHostNameTextBox"));
    txtSubnet->setObjectName(QStringLiteral("txtSubnet"));
    txtPhysAddr->setObjectName(QStringLiteral("txtPhysAddr"));
    listComputers->setObjectName(QStringLiteral("listComputers"));
    ListenButton->setObjectName(QStringLiteral("ListenButton"));
    QuitTCPButton->setObjectName(QStringLiteral("QuitTCPButton"));
    cmdEnumServers->setObjectName(QStringLiteral("cmdEnumServers"));

    // F1 anywhere in the window opens its help topic.
    auto* help = new HelpKeyFilter([this] { ShowHelp(); }, this);
    help->watch(this);
    // findChildren searches recursively, so every widget created above is watched, the label
    // included; a widget added after this point would get no F1 help.
    for (QWidget* child : findChildren<QWidget*>())
        help->watch(child);
    Form_Load();
}

TCPConnectionForm::~TCPConnectionForm() = default;

// Fills the read-only fields: the IP and host name come from the socket, and the mask and physical
// address come from readNetwork by parameter name.
void TCPConnectionForm::Form_Load()
{
    LocalIPTextBox->setText(TCPSocket->LocalIP());
    localHostNameTextBox->setText(TCPSocket->LocalHostName());
    txtSubnet->setText(readNetwork::ReadNetworkParam(QStringLiteral("subnetMask")));
    txtPhysAddr->setText(readNetwork::ReadNetworkParam(QStringLiteral("physicalAddress")));
}

// Also run by TCPSocket_Close. Each peer disconnect therefore restarts listening on the port in
// the field, hides the dialog again and rewrites the title.
void TCPConnectionForm::ListenButton_Click()
{
    try {
        const QString portText = LocalPortTextBox->text();
        // An invalid port returns before any socket call, leaving the connected state as it was.
        if (!vb::IsLocaleNumber(portText)) {
            unsetCursor();
            platform::pumpEvents();
            platform::showMessageBox(QStringLiteral("Please enter a valid TCP port!"));
            return;
        }
        ::TCPIPOps::StartListening(*TCPSocket, portText);
        m_main.setWindowTitle(QStringLiteral("Echobench TCP/IP: ") + portText + QStringLiteral(": ")
                              + TCPSocket->LocalHostName());
        hide();
        m_main.ShowTcpLayout();
        m_main.isConnected = true;
        m_main.txtLocalNetIP->setText(TCPSocket->LocalIP());
        m_main.txtLocalNetPort->setText(QString::number(TCPSocket->LocalPort()));
        m_main.txtLocalNetMask->setText(txtSubnet->text());
    } catch (const platform::AppError& e) {
        // When StartListening throws, nothing after it runs, so the title, layout and connected
        // flag stay as they were and the dialog stays shown.
        platform::showMessageBox(e.description(), platform::MsgIcon::Exclamation);
    }
}

// Closes the socket only when it is open, then hides the dialog; the main window's connected flag
// is not touched here.
void TCPConnectionForm::QuitTCPButton_Click()
{
    ::TCPIPOps::CloseSocketIfOpen(*TCPSocket);
    hide();
    Form_Unload();
}

void TCPConnectionForm::TCPSocket_ConnectionRequest(qint32 requestID)
{
    try {
        // The listening control itself becomes the connection, so no
        // second client gets in meanwhile.
        ::TCPIPOps::AcceptConnection(*TCPSocket, requestID);
        // The remote address fields are filled only after the accept succeeded.
        m_main.txtRemoteNetIP->setText(TCPSocket->RemoteHostIP());
        m_main.txtRemoteNetPort->setText(QString::number(TCPSocket->RemotePort()));
    } catch (const platform::AppError&) {
        // The control refuses the client when it is not accepted.
    }
}

// bytesTotal is unused: TCPReceiveString takes what the socket holds, and a receive error drops
// the event silently.
void TCPConnectionForm::TCPSocket_DataArrival(qint32 /*bytesTotal*/)
{
    QByteArray chunk;
    try {
        chunk = TCPIPOps::TCPReceiveString(*TCPSocket);
    } catch (const platform::AppError&) {
        return;
    }
    // A data event that finds the buffer drained is no event: an empty
    // chunk would otherwise be answered with the baud-rate text.
    if (chunk.isEmpty())
        return;
    m_main.txtReceive->setText(DisplayText(chunk));
    // ParseCommand may upper-case chunk and drop a leading CR, so txtReceive shows the raw bytes
    // and the log below shows the normalised ones.
    const QByteArray answer = Parser::ParseCommand(chunk);
    m_main.txtSend->setText(DisplayText(answer));
    m_main.AddText(QStringLiteral("Received:"), true, kBlack, true);
    m_main.AddText(Parser::MarkCarriageReturns(DisplayText(chunk)), false, kBlack, true);
    // Every non-empty chunk leads to a send, even when the parsed answer is empty.
    SendAnswer(answer);
}

// Sends first and logs after, so a failed send leaves no "Sent:" entry in the log.
void TCPConnectionForm::SendAnswer(const QByteArray& answer)
{
    // The bytes themselves go out, never the text box's copy: the trace
    // answer holds bytes that no text round trip keeps.
    try {
        TCPIPOps::TCPSendString(*TCPSocket, answer);
    } catch (const platform::AppError&) {
        // The peer has just gone; its close event follows.
        return;
    }
    m_main.AddText(QStringLiteral("Sent:"), true, kBlack, true);
    m_main.AddText(Parser::MarkCarriageReturns(DisplayText(answer)), false, kBlack, true);
    m_main.AddText(QStringLiteral(" "), false, kBlack, true);
}

// Closes the socket without a test and goes straight back to listening through ListenButton_Click.
void TCPConnectionForm::TCPSocket_Close()
{
    ::TCPIPOps::CloseSocket(*TCPSocket);
    ListenButton_Click();
}

// Clears the list first, so a failed enumeration leaves it empty; the names are added in the order
// EnumNetServers returns them.
void TCPConnectionForm::cmdEnumServers_Click()
{
    setCursor(Qt::WaitCursor);
    listComputers->clear();
    quint32 everyType = 0xFFFFFFFFu;
    const modNetwork::NetServerList list = modNetwork::EnumNetServers(everyType);
    if (list.Success) {
        for (const modNetwork::NetServerRecord& server : list.Servers)
            listComputers->addItem(server.Name);
    }
    unsetCursor();
}

// Opens the EchobenchTcp topic in Echobench's help file for F1 anywhere in the dialog.
void TCPConnectionForm::ShowHelp()
{
    RoboHelp_CSH launcher;
    qint32 command = RoboHelp_CSH::HH_HELP_CONTEXT;
    launcher.RH_ShowHelp(this, HelpFile::EchobenchHelpFile(), command, HelpContextIds::EchobenchTcp);
}

}  // namespace echobench
