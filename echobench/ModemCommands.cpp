// The modem commands of the main window: the generic command with its answer
// wait, factory reset, dial and cancel, auto-answer, and the serial half of
// Disconnect. They all go through the serial window's one port.
#include "echobench/EchobenchMain.h"

#include "echobench/DisplayText.h"
#include "echobench/ModemConnectionForm.h"
#include "echobench/Parser.h"
#include "echobench/RS232Ops.h"
#include "link/common/RS232Ops.h"
#include "platform/apperror.h"
#include "platform/messagebox.h"
#include "platform/serialcontrol.h"
#include "platform/waits.h"

#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

namespace echobench {
namespace {

constexpr int kBlack = 0;
constexpr int kRed = 255;
constexpr int kDarkRed = 188;
constexpr int kPauseBeforeAnswerMs = 100;

}  // namespace

QString EchobenchMain::CommandModem(const QString& Command)
{
    // After Yes to the close question the program is ending: nothing more
    // goes to the modem, and the caller sees an empty answer.
    if (m_exiting)
        return {};
    // Commands nest when a button is pressed during a wait; the receive
    // handler stays out until the outermost one has returned.
    struct Running {
        int& depth;
        explicit Running(int& d) : depth(d) { ++depth; }
        ~Running() { --depth; }
    } running(m_modemCommandDepth);
    setCursor(Qt::WaitCursor);
    platform::pumpEvents();
    txtSend->setText(Command);
    ModemConnectionForm& serial = SerialForm();
    if (ConnectionMode == MODEM) {
        try {
            ::RS232Ops::WriteComPort(*serial.SystemCommPort, Command + QLatin1Char('\r'));
        } catch (const platform::AppError&) {
            // A closed port sends nothing; the wait then finds no answer.
        }
    }
    AddText(QStringLiteral("Sent: "), true, kBlack, true);
    // The command's comment stands on its line, after the added CR's marker.
    const QString marked = Parser::MarkCarriageReturns(txtSend->text());
    AddText(marked + QStringLiteral("-CR-"), false, kBlack, false);
    AddText(Parser::DescribeModemCommand(marked), false, kRed, true);

    platform::sleepMs(kPauseBeforeAnswerMs);
    const QByteArray answer = RS232Ops::WaitForModemResponse(*serial.SystemCommPort, [this] { return m_exiting; });
    if (m_exiting) {
        unsetCursor();
        return {};
    }

    AddText(QStringLiteral("Received: "), true, kBlack, true);
    const QString markedAnswer = Parser::MarkCarriageReturns(DisplayText(answer));
    AddText(markedAnswer, false, kBlack, true);
    unsetCursor();
    platform::pumpEvents();
    return markedAnswer;
}

void EchobenchMain::cmdResetM_Click()
{
    setCursor(Qt::WaitCursor);
    platform::pumpEvents();
    QString answer;
    if (ConnectionMode == MODEM) {
        txtSend->setText(QStringLiteral("AT&F"));
        answer = CommandModem(QStringLiteral("AT&F"));
    }
    if (m_exiting)
        return;
    if (answer == QLatin1String(RS232Ops::kNoResponse)) {
        logNoModemAdvice();
    } else {
        // Factory settings leave auto-answer off.
        AutoAnswerOn = false;
        setAutoAnswerLabels(false);
    }
    unsetCursor();
    platform::pumpEvents();
}

void EchobenchMain::logNoModemAdvice()
{
    ModemConnectionForm& serial = SerialForm();
    AddText(QStringLiteral("*** POSSIBLE REASONS"), true, kRed, true);
    AddText(QStringLiteral("*** ---------------- "), false, kBlack, true);
    AddText(QStringLiteral("*** 1. The device on the selected COM port:"), true, kRed, true);
    AddText(QStringLiteral("***    1.1 The device is not available/has not been switched on."), false, kRed, true);
    AddText(QStringLiteral("***    1.2 COM ") + QString::number(serial.SystemCommPort->CommPort())
                + QStringLiteral(" is not the correct location of your device."),
            false, kRed, true);
    AddText(QStringLiteral("***         Other available COM ports in your system are:"), false, kRed, true);
    for (const QString& name : serial.CommPorts)
        AddText(QStringLiteral("***        ") + name + QStringLiteral("; "), false, kDarkRed, true);
    AddText(QStringLiteral("***2. The cable between the PC and the modem:"), true, kRed, true);
    AddText(QStringLiteral("***    It must not be a null modem (cross link) cable,"), false, kRed, true);
    AddText(QStringLiteral("***    but a normal one"), false, kRed, true);
    AddText(QStringLiteral("***    Please note: "), true, kRed, true);
    AddText(QStringLiteral("***    If you connect the modem with the KVX instrument"), false, kRed, true);
    AddText(QStringLiteral("***    you have to use a null modem (cross link) cable."), false, kRed, true);
    AddText(QStringLiteral("***    If you wish to connect the modem with a PC"), false, kRed, true);
    AddText(QStringLiteral("***    you have to use a direct cable"), false, kRed, true);
    AddText(QStringLiteral("***    or connect an additional null modem adapter to a cross link cable."), false, kRed,
            true);
    AddText(QStringLiteral("***    --------------"), false, kBlack, true);
    AddText(QStringLiteral(" "), false, kBlack, true);
}

void EchobenchMain::cmdDial_Click()
{
    // A press that starts a dial allows one automatic redial again.
    if (!txtNumber->text().isEmpty() && !Dialing)
        m_redialUsed = false;
    dial();
}

void EchobenchMain::Redial()
{
    m_redialUsed = true;
    dial();
}

void EchobenchMain::EndDialing()
{
    Dialing = false;
    setDialPicture(false);
}

void EchobenchMain::dial()
{
    setCursor(Qt::WaitCursor);
    platform::pumpEvents();
    if (!txtNumber->text().isEmpty() && !Dialing) {
        Dialing = true;
        setDialPicture(true);
        const QString command = QStringLiteral("ATDT") + txtNumber->text();
        txtSend->setText(command);
        const QString answer = CommandModem(command);
        if (m_exiting)
            return;
        if (answer.contains(QStringLiteral("DIALTONE"))) {
            if (m_redialUsed) {
                // The one automatic redial is spent; the modem's answer is in the log.
                EndDialing();
            } else {
                AddText(QStringLiteral("*** Sending an ATX3 command to the modem"), false, kRed, true);
                CommandModem(QStringLiteral("ATX3"));
                if (m_exiting)
                    return;
                AddText(QStringLiteral("*** Trying to dial again..."), false, kRed, true);
                Dialing = false;
                Redial();
            }
        }
    } else if (txtNumber->text().isEmpty()) {
        platform::showMessageBox(QStringLiteral("Please enter a number to dial"), platform::MsgIcon::Information,
                                 platform::MsgButtons::OK, QStringLiteral("No number"));
        EndDialing();
    } else {
        // Any character aborts a dialling modem.
        txtSend->setText(QStringLiteral("AT"));
        CommandModem(QStringLiteral("AT"));
        EndDialing();
        AddText(QStringLiteral("Cancel Dialing"), false, kBlack, true);
    }
    unsetCursor();
    platform::pumpEvents();
}

void EchobenchMain::cmdStandBy_Click()
{
    AutoAnswerOn = !AutoAnswerOn;
    setAutoAnswerLabels(AutoAnswerOn);
    const QString command = AutoAnswerOn ? QStringLiteral("ATS0=1") : QStringLiteral("ATS0=0");
    setCursor(Qt::WaitCursor);
    platform::pumpEvents();
    txtSend->setText(command);
    CommandModem(command);
    unsetCursor();
    platform::pumpEvents();
}

ModemConnectionForm& EchobenchMain::SerialForm()
{
    if (!m_serialForm)
        m_serialForm = new ModemConnectionForm(*this, this);
    return *m_serialForm;
}

void EchobenchMain::ShowSerialWindow()
{
    // Hiding the window on a successful connect ends exec().
    SerialForm().exec();
}

void EchobenchMain::CloseSerialLink()
{
    ModemConnectionForm& serial = SerialForm();
    // A port lost meanwhile is already closed: nothing to send or close.
    if (!serial.SystemCommPort->PortOpen())
        return;
    try {
        // Result codes off; the write leaves before the close.
        ::RS232Ops::WriteComPort(*serial.SystemCommPort, QStringLiteral("ATQ1\r"));
    } catch (const platform::AppError&) {
    }
    serial.CloseCommPort();
}

bool EchobenchMain::SendOverSerial(const QByteArray& bytes)
{
    try {
        SerialForm().SendToCommPort(bytes);
    } catch (const platform::AppError&) {
        return false;
    }
    return true;
}

void EchobenchMain::setAutoAnswerLabels(bool on)
{
    // Green marks the state last commanded; the other label shows the
    // button face, as in the serial layout.
    for (QLabel* label : {aaOnLabel, aaOffLabel}) {
        const bool green = (label == aaOnLabel) == on;
        label->setAutoFillBackground(true);
        if (green) {
            QPalette palette = label->palette();
            palette.setColor(QPalette::Window, QColor(0, 255, 0));
            label->setPalette(palette);
            label->setBackgroundRole(QPalette::Window);
        } else {
            label->setBackgroundRole(QPalette::Button);
        }
    }
}

void EchobenchMain::setDialPicture(bool cancel)
{
    cmdDial->setProperty("picture", cancel ? QStringLiteral("cancel") : QStringLiteral("dial"));
    cmdDial->setText(cancel ? QStringLiteral("Cancel") : QStringLiteral("Dial"));
}

}  // namespace echobench
