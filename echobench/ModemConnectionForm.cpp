/*
 * Runs the serial side of Echobench as a modal dialog. Form_Load fills the port list from the
 * enumerated serial ports and the rate list from a fixed set. ConnectButton_Click validates both,
 * opens SystemCommPort, optionally probes a modem and switches the main window to its serial
 * layout. After that, each receive event of the port flows through SystemCommPort_OnComm into
 * receive, which hands the chunk to Parser::ParseCommand and writes the answer back through
 * SendToCommPort. All logging and modem commands go through the EchobenchMain reference, whose
 * Exiting and ModemCommandRunning states gate the handlers.
 */
#include "echobench/ModemConnectionForm.h"

#include "echobench/DisplayText.h"
#include "echobench/EchobenchMain.h"
#include "echobench/Parser.h"
#include "echobench/RS232Ops.h"
#include "link/common/RS232Ops.h"
#include "platform/apperror.h"
#include "platform/messagebox.h"
#include "platform/runtime/VbRuntime.h"
#include "platform/serialcontrol.h"
#include "platform/waits.h"
#include "services/HelpContextIds.h"
#include "services/HelpFile.h"
#include "services/HelpKeyFilter.h"
#include "services/RoboHelp_CSH.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace echobench {
namespace {

constexpr int kBlack = 0;
constexpr int kRed = 255;
// The rates offered in BaudList. The combo box stays editable, so a typed rate not in this list
// still reaches the open call once it passes the number check.
const char* const kBaudRates[] = {"9600", "19200", "38400", "57600", "115200"};
constexpr int kDefaultBaudIndex = 1;  // "19200"

}  // namespace

// Builds the widgets as children of the dialog, lays them out in a four-row grid, and wires the
// buttons and the port's OnComm signal. Only then does it load the lists, so Form_Load finds every
// widget in place.
ModemConnectionForm::ModemConnectionForm(EchobenchMain& main, QWidget* parent) : QDialog(parent), m_main(main)
{
    setObjectName(QStringLiteral("ModemConnectionForm"));
    setWindowTitle(QStringLiteral("RS232 Connection"));
    setModal(true);

    PortLabel = new QLabel(QStringLiteral("Select a COM Port:"), this);
    BaudRateLabel = new QLabel(QStringLiteral("Select Baud Rate:"), this);
    COMList = new QComboBox(this);
    COMList->setObjectName(QStringLiteral("COMList"));
    COMList->setEditable(true);
    BaudList = new QComboBox(this);
    BaudList->setObjectName(QStringLiteral("BaudList"));
    BaudList->setEditable(true);
    chkModemDetect = new QCheckBox(QStringLiteral("Detect modem"), this);
    chkModemDetect->setObjectName(QStringLiteral("chkModemDetect"));
    ConnectButton = new QPushButton(QStringLiteral("Connect"), this);
    ConnectButton->setObjectName(QStringLiteral("ConnectButton"));
    DisconnectButton = new QPushButton(QStringLiteral("Cancel"), this);
    DisconnectButton->setObjectName(QStringLiteral("DisconnectButton"));
    // The serial control is a child of this dialog; the device set-up behind Utility > Set Device
    // reaches the same object through the public SystemCommPort member.
    SystemCommPort = new platform::SerialControl(this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(PortLabel, 0, 0);
    grid->addWidget(COMList, 0, 1);
    grid->addWidget(BaudRateLabel, 1, 0);
    grid->addWidget(BaudList, 1, 1);
    grid->addWidget(chkModemDetect, 2, 0, 1, 2);
    grid->addWidget(ConnectButton, 3, 0);
    grid->addWidget(DisconnectButton, 3, 1);

    // Every control, and the window itself, hands F1 on to the port list's help.
    auto* helpKeys = new HelpKeyFilter([this] { showHelp(); }, this);
    for (QWidget* w :
         {static_cast<QWidget*>(COMList), static_cast<QWidget*>(BaudList), static_cast<QWidget*>(chkModemDetect),
          static_cast<QWidget*>(ConnectButton), static_cast<QWidget*>(DisconnectButton), static_cast<QWidget*>(this)})
        helpKeys->watch(w);

    connect(ConnectButton, &QPushButton::clicked, this, &ModemConnectionForm::ConnectButton_Click);
    connect(DisconnectButton, &QPushButton::clicked, this, &ModemConnectionForm::DisconnectButton_Click);
    connect(SystemCommPort, &platform::SerialControl::OnComm, this, &ModemConnectionForm::SystemCommPort_OnComm);

    Form_Load();
}

ModemConnectionForm::~ModemConnectionForm() = default;

// Refills the port list on every call and selects its first entry when any exists. The rate list
// is filled only while it is empty, so a later load keeps the rates and the chosen one.
void ModemConnectionForm::Form_Load()
{
    CommPorts.clear();
    ::RS232Ops::EnumerateSerialPorts(CommPorts);
    COMList->clear();
    COMList->addItems(CommPorts);
    if (COMList->count() > 0)
        COMList->setCurrentIndex(0);
    if (BaudList->count() == 0) {
        for (const char* rate : kBaudRates)
            BaudList->addItem(QString::fromLatin1(rate));
        BaudList->setCurrentIndex(kDefaultBaudIndex);
    }
}

// Validates the typed port and rate, then opens the port. Only on success does it hide the dialog
// and mark the main window connected; every early return leaves isConnected untouched.
void ModemConnectionForm::ConnectButton_Click()
{
    try {
        // "COM" is removed as typed; the opening procedure upper-cases on its own.
        QString portNumber = COMList->currentText();
        // The stripped copy serves only the number check: "COM3" becomes "3" and passes, while the
        // full text "COM3" goes to OpenComPortByName. The removal is case-sensitive, so "com3"
        // keeps its letters for the check.
        portNumber.remove(QStringLiteral("COM"));
        if (!vb::IsLocaleNumber(portNumber)) {
            // The cursor is reset and pending events run before the blocking message box appears.
            unsetCursor();
            platform::pumpEvents();
            platform::showMessageBox(QStringLiteral("Please enter a valid COM port!"));
            return;
        }
        if (!vb::IsLocaleNumber(BaudList->currentText())) {
            unsetCursor();
            platform::pumpEvents();
            platform::showMessageBox(QStringLiteral("Please enter a valid baud rate!"));
            return;
        }
        if (!::RS232Ops::OpenComPortByName(*SystemCommPort, COMList->currentText(), BaudList->currentText())) {
            platform::showMessageBox(QStringLiteral("Could not connect to the specified port!"),
                                     platform::MsgIcon::Information);
            return;
        }
        // The connected picture is shown and the dialog hidden before the modem probe, so the
        // probe's log lines appear in the main window with the dialog gone.
        m_main.ConnectedPic->show();
        hide();

        if (chkModemDetect->isChecked()) {
            m_main.txtSend->setText(QStringLiteral("ATQ0"));
            const QString answer = m_main.CommandModem(QStringLiteral("ATQ0"));
            // Closed during the wait: no question and no further command.
            if (m_main.Exiting())
                return;
            // Only the exact text kNoResponse counts as no modem; any other answer, partial or
            // not, takes the detected branch.
            if (answer == QLatin1String(RS232Ops::kNoResponse)) {
                m_main.AddText(QStringLiteral("No modem found at the specified COM port!"), false, kRed, true);
                const auto reply = platform::showMessageBox(
                    QStringLiteral("Do you want to try reset the modem to its factory settings?"),
                    platform::MsgIcon::None, platform::MsgButtons::OKCancel, QStringLiteral("No modem found!"));
                // Only the OK button of the question starts the reset, through the main window's
                // own handler.
                if (reply == platform::MsgAnswer::OK)
                    m_main.cmdResetM_Click();
            } else {
                m_main.AddText(QStringLiteral("Modem successfully detected: "), true, kBlack, true);
                // The ATI6 answer is cleaned for the log by removing the visible CR markers, the
                // OK result and raw CRs, so "INFO\rOK\r" would log as "INFO".
                QString info = m_main.CommandModem(QStringLiteral("ATI6"));
                info.remove(QStringLiteral("-CR-"));
                info.remove(QStringLiteral("OK"));
                info.remove(QLatin1Char('\r'));
                m_main.AddText(info, true, kRed, true);
            }
        }

        // The title and the connected state are set last, so a return during the modem probe
        // because the program is exiting skips them.
        m_main.setWindowTitle(QStringLiteral("Echobench (v1.0.0): ") + COMList->currentText() + QStringLiteral(", ")
                              + BaudList->currentText());
        m_main.ShowSerialLayout();
        m_main.isConnected = true;
    } catch (const std::exception&) {
        // A failure inside the connect ends it silently.
    }
}

void ModemConnectionForm::DisconnectButton_Click()
{
    hide();
    Form_Unload();
}

// Filters the port's events: only receive events reach receive, and any std::exception from it is
// swallowed here.
void ModemConnectionForm::SystemCommPort_OnComm()
{
    if (SystemCommPort->CommEvent() != platform::SerialControl::comEvReceive)
        return;
    // A running modem command waits for this data itself; a program that
    // is ending answers nothing.
    if (m_main.ModemCommandRunning() || m_main.Exiting())
        return;
    try {
        receive();
    } catch (const std::exception&) {
        // Nothing may leave the event handler.
    }
}

// Reads one gathered chunk, shows it raw, parses it, then picks what to send. The error path sends
// a fixed status, modem result codes send nothing, and any other non-empty answer is sent as is.
void ModemConnectionForm::receive()
{
    QByteArray chunk = RS232Ops::ReadComPort(*SystemCommPort);
    // A receive event that finds the data already taken is no event.
    if (chunk.isEmpty())
        return;
    // txtReceive is set before parsing because ParseCommand rewrites chunk in place. The log line
    // below therefore shows the upper-cased chunk, with a leading CR dropped when the chunk is
    // longer than 3 bytes.
    m_main.txtReceive->setText(DisplayText(chunk));
    const QByteArray answer = Parser::ParseCommand(chunk);
    m_main.txtSend->setText(DisplayText(answer));

    m_main.AddText(QStringLiteral("Received: "), true, kBlack, true);
    m_main.AddText(Parser::MarkCarriageReturns(DisplayText(chunk)), false, kBlack, true);

    // Among the parser's table and error answers, only BaudRateErrorText holds both "ERROR" and
    // "baud rate". An answer with "ERROR" alone still sends the status but skips the advice.
    if (answer.contains("ERROR")) {
        if (answer.contains("baud rate"))
            logBaudRateAdvice();
        // The instrument's status for differing baud rates.
        SendToCommPort(QByteArrayLiteral("7\r"));
    } else if (chunk.contains("RING") || chunk.contains("OK") || chunk.contains("CARRIER")
               || chunk.contains("DIALTONE")) {
        // A modem result, not a command.
        if (chunk.contains("DIALTONE"))
            RedialWithoutDialTone();
    } else if (!answer.isEmpty()) {
        // Reached only for chunks that are neither error answers nor modem results, so table
        // answers and the "0\r" acknowledgements go out here.
        SendToCommPort(answer);
    }

    // The log depends on the answer alone. The fixed "7\r" of the error path is not logged, and an
    // answer computed for a modem result is logged although that branch sent nothing.
    if (!answer.isEmpty() && !answer.contains("baud rate")) {
        m_main.AddText(QStringLiteral("Sent:"), true, kBlack, true);
        m_main.AddText(Parser::MarkCarriageReturns(DisplayText(answer)), false, kBlack, true);
        m_main.AddText(QStringLiteral(" "), true, kBlack, true);
    }
}

// Writes the advice as ten log lines, all in the same colour, with only the two heading lines
// bold.
void ModemConnectionForm::logBaudRateAdvice()
{
    struct Line {
        const char* text;
        bool bold;
    };
    static const Line lines[] = {
        {"Wrong baud rate for the connection", true},
        {"*** Please note that the baud rates of the DTE and the DCE must be the same", false},
        {"POSSIBLE SOLUTION:", true},
        {"*** 1.  If you are using Echobench to connect to the KVX instrument", false},
        {"***      set the KVX to the 19200 baud rate", false},
        {"*** 2.  Set the diagnostic program (the KVX instrument respectively)", false},
        {"***      to another baud rate so that it matches the baud rate of the connection", false},
        {"*** 3.  Set the modem to a fixed baud rate", false},
        {"***      Consult its manual for further instructions", false},
        {"***      (Example: AT+IPR=19200 or AT%B=19200)", false},
    };
    for (const Line& line : lines)
        m_main.AddText(QString::fromLatin1(line.text), line.bold, kRed, true);
}

void ModemConnectionForm::SendToCommPort(const QByteArray& text)
{
    // One character per byte: the answer's bytes go out unchanged.
    ::RS232Ops::WriteComPort(*SystemCommPort, QString::fromLatin1(text));
}

// Handles a DIALTONE result. On the first report for a dial it sends ATX3 through the main window
// and redials; once that dial's redial is used up, it ends the dialing instead.
void ModemConnectionForm::RedialWithoutDialTone()
{
    // One automatic redial per dial the user starts: a modem that keeps
    // reporting no dial tone must not make an endless dial loop.
    if (m_main.RedialUsed()) {
        m_main.EndDialing();
        return;
    }
    // Both windows show the wait cursor and events are pumped, so the notice lines are painted
    // before CommandModem blocks.
    m_main.setCursor(Qt::WaitCursor);
    platform::pumpEvents();
    m_main.AddText(QStringLiteral("*** There was no dial tone."), false, kRed, true);
    m_main.AddText(QStringLiteral("*** Setting the modem to ATX3..."), false, kRed, true);
    setCursor(Qt::WaitCursor);
    platform::pumpEvents();
    m_main.CommandModem(QStringLiteral("ATX3"));
    unsetCursor();
    // A program that began exiting during the modem wait gets no redial.
    if (m_main.Exiting())
        return;
    platform::pumpEvents();
    m_main.AddText(QStringLiteral("***Dialing again...***"), false, kRed, true);
    m_main.Dialing = false;
    m_main.Redial();
    m_main.unsetCursor();
    platform::pumpEvents();
}

// Closes through Echobench's own procedure, which swallows an AppError from setting the port
// closed.
void ModemConnectionForm::CloseCommPort() { RS232Ops::CloseComPort(*SystemCommPort); }

// Opens the EchobenchSerial topic in Echobench's help file; F1 on every watched control lands
// here.
void ModemConnectionForm::showHelp()
{
    RoboHelp_CSH help;
    qint32 command = RoboHelp_CSH::HH_HELP_CONTEXT;
    help.RH_ShowHelp(this, HelpFile::EchobenchHelpFile(), command, HelpContextIds::EchobenchSerial);
}

}  // namespace echobench
