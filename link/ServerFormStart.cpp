// The relay's start: listening, opening the instrument's port, and the
// probe that finds the instrument and its rate.
#include "link/ServerForm.h"

#include "link/KVXBas.h"
#include "link/MainForm.h"
#include "link/RelayServerPanel.h"
#include "link/common/RS232Ops.h"
#include "link/common/StringOp.h"
#include "link/common/TCPIPOps.h"
#include "link/common/WireContract.h"
#include "platform/apperror.h"
#include "platform/messagebox.h"
#include "platform/serialcontrol.h"
#include "platform/settingsstore.h"
#include "platform/socketcontrol.h"
#include "platform/timerlib.h"
#include "platform/waitcursor.h"
#include "platform/waits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// BaudList index the rate search resumes at once the switch command has gone out.
constexpr int kRateAfterSwitch = 2;  // "38400"
// BaudList index at which an identified instrument is kept as it is: identification here ends the
// probe without SET and BAUD,2.
constexpr int kFinalRateIndex = 3;  // "57600"
// Reads that empty the port after identification, so leftover probe answers do not stay in its
// buffer.
constexpr int kDrainReads = 5;

// Stores one value in the server form's settings section. It is called only after a start
// succeeds, so a failed start keeps the last good values.
void store(const char* key, const QString& value)
{
    platform::SaveSetting(QLatin1String(MainFormKeys::App), QLatin1String(ServerFormKeys::Section), QLatin1String(key),
                          value);
}

}  // namespace

// Listens first, then opens and probes the instrument's port. A failure closes what the earlier
// steps opened. While m_starting is set, checkInstrumentPort stays silent as the rate search
// closes and reopens the port.
void ServerForm::cmdConnect_Click()
{
    // The probe pumps events: a second start on the listening socket and the
    // open port must not begin inside this one.
    if (m_starting)
        return;
    m_starting = true;
    // Cleared here. If it is set while the start pumps events, the probe stops and the form is
    // deleted only at the end of this method, not under it.
    m_closeRequested = false;
    cmdConnect->setEnabled(false);
    // A loss notice of the last run gives way to the new start.
    picConnected->hide();
    hideClient();
    bool started = false;
    {
        // The busy cursor lasts for this scope only, so it is gone before the button is enabled
        // again.
        platform::WaitCursor busy;
        try {
            platform::pumpEvents();
            if (!StartTCPServer()) {
                TCPIPOps::CloseSocket(*TCPSocket);
            } else if (!ConnectToInstrument()) {
                CloseCommPort();
                TCPIPOps::CloseSocket(*TCPSocket);
            } else {
                setCancelPicture(QStringLiteral("disconnect"));
                m_serverConnected = true;
                // The port text is stored as typed, but COM port and rate are stored as list
                // indices. With the rate search on, the stored rate index is the one the search
                // ended at.
                store(ServerFormKeys::LocalTCPPort, localPortTextBox->text());
                store(ServerFormKeys::COMPort, QString::number(COMList->currentIndex()));
                store(ServerFormKeys::BaudRate, QString::number(BaudList->currentIndex()));
                m_instrumentPort = COMList->currentText();
                picConnected->setText(QStringLiteral("KVX: ") + m_instrumentPort + QStringLiteral(", ")
                                      + BaudList->currentText());
                picConnected->show();
                started = true;
            }
        } catch (const platform::AppError& e) {
            platform::showMessageBox(e.description(), platform::MsgIcon::Exclamation);
            // Like an ordinary failed start: nothing half-open is left behind.
            try {
                CloseCommPort();
                TCPIPOps::CloseSocket(*TCPSocket);
            } catch (const platform::AppError&) {
            }
        }
    }
    // Cleared for every outcome, including the early returns of ConnectToInstrument, which sets it
    // and never clears it.
    m_probing = false;
    m_starting = false;
    if (!started)
        cmdConnect->setEnabled(true);
    // deleteLater lets this handler and its callers return before the form goes.
    if (m_closeRequested)
        deleteLater();
}

// Checks the port and rate texts, then opens the port. When chkBaudRate is checked it probes rate
// after rate. Example: start at index 0, no answer; then index 1, where SET and BAUD,2 go out
// (Switched); the port reopens at kRateAfterSwitch and identification there ends the loop.
bool ServerForm::ConnectToInstrument()
{
    // Set first, so SystemCommPort_OnComm leaves every read to the probe from the first open on.
    m_probing = true;
    QString com = COMList->currentText();
    // "COM5" becomes "5"; a name without the prefix is checked as it stands.
    com.remove(QStringLiteral("COM"));
    if (!StringOp::IsNumberText(com)) {
        platform::pumpEvents();
        platform::showMessageBox(QStringLiteral("Please enter a valid COM port!"));
        return false;
    }
    if (!StringOp::IsNumberText(BaudList->currentText())) {
        platform::pumpEvents();
        platform::showMessageBox(QStringLiteral("Please enter a valid baud rate!"));
        return false;
    }
    // The search begins at the list's first rate; without it the port opens
    // at the rate the list shows, so an unattended relay serves an
    // instrument at the rate stored for it.
    if (chkBaudRate->isChecked())
        BaudList->setCurrentIndex(0);
    bool switched = false;
    for (;;) {
        // Each pass reopens the port at the rate the list now shows, since the pass before closed
        // it.
        if (!RS232Ops::OpenComPortByName(*SystemCommPort, COMList->currentText(), BaudList->currentText())) {
            platform::showMessageBox(QStringLiteral("Could not connect to the specified COM port!"),
                                     platform::MsgIcon::Information);
            return false;
        }
        if (!chkBaudRate->isChecked())
            break;
        const ProbeResult result = probeAtCurrentRate(switched);
        if (result == ProbeResult::Identified)
            break;
        if (result == ProbeResult::Failed)
            return false;
        // Every path that goes round the loop again closes the port here first, so the next open
        // takes the new rate.
        CloseCommPort();
        // The instrument takes "BAUD,2" at a rate of its own; the search goes
        // on from 38400 and ends at the first identification after it, so the
        // switch goes out at most once.
        if (result == ProbeResult::Switched) {
            switched = true;
            BaudList->setCurrentIndex(kRateAfterSwitch);
            continue;
        }
        // The last rate failed too: with four rates, a miss at index 3 ends the search here.
        if (BaudList->currentIndex() + 1 >= BaudList->count()) {
            platform::showMessageBox(QStringLiteral("No instrument found at the specified COM port!"),
                                     platform::MsgIcon::Exclamation);
            return false;
        }
        BaudList->setCurrentIndex(BaudList->currentIndex() + 1);
    }
    setCaptions(relayServerPanel().caption() + QStringLiteral(" | KVX: ") + COMList->currentText()
                + QStringLiteral(", ") + BaudList->currentText());
    return true;
}

// Sends CR/LF, GET and IDN? in turn; below the final rate, and before any switch, it also sends
// SET and BAUD,2. After each step it checks m_closeRequested, because probeStep pumps events.
// m_probeSilent decides whether a failed check means the next rate or giving up.
ServerForm::ProbeResult ServerForm::probeAtCurrentRate(bool switched)
{
    QString answer = probeStep(QStringLiteral("\r\n"), kCrLfProbeMs);
    if (m_closeRequested)
        return ProbeResult::Failed;
    // A wrong answer means try the next rate. Silence after the first rate (m_probeSilent set)
    // means no instrument at all.
    if (!CheckProbeAnswer(answer)) {
        if (!m_probeSilent)
            return ProbeResult::NextRate;
        platform::showMessageBox(QStringLiteral("No instrument found at the specified COM port!"),
                                 platform::MsgIcon::Exclamation);
        return ProbeResult::Failed;
    }
    answer = probeStep(QStringLiteral("GET\r"), kProbeMs);
    if (m_closeRequested)
        return ProbeResult::Failed;
    // When the port has gone silent, the later steps go on despite a failed check: silence alone
    // does not rule the instrument out.
    if (!CheckProbeAnswer(answer) && !m_probeSilent)
        return ProbeResult::NextRate;
    answer = probeStep(QStringLiteral("IDN?\r"), kProbeMs);
    if (m_closeRequested)
        return ProbeResult::Failed;
    if (!CheckProbeAnswer(answer) && !m_probeSilent)
        return ProbeResult::NextRate;
    // An empty IDN answer counts as identified; otherwise the maker's name must appear in it.
    const bool identified = answer.isEmpty() || answer.contains(QLatin1String(WireContract::MAKER));
    if (!identified)
        return m_probeSilent ? ProbeResult::Failed : ProbeResult::NextRate;
    if (BaudList->currentIndex() == kFinalRateIndex || switched) {
        for (int i = 0; i < kDrainReads; ++i) {
            bool binary = false;
            RS232Ops::ReadComPort(*SystemCommPort, binary);
        }
        return ProbeResult::Identified;
    }
    answer = probeStep(QStringLiteral("SET\r"), kProbeMs);
    if (m_closeRequested)
        return ProbeResult::Failed;
    if (!CheckProbeAnswer(answer) && !m_probeSilent)
        return ProbeResult::NextRate;
    // Its answer is not judged; the caller closes the port and reopens it at kRateAfterSwitch.
    probeStep(QStringLiteral("BAUD,2\r"), kProbeMs);
    return m_closeRequested ? ProbeResult::Failed : ProbeResult::Switched;
}

// Writes the text, then pumps events for kPollMs and reads, again and again. It stops at the first
// non-empty read, a close request, a closed port or limitMs on its own watch. On timeout it
// returns an empty string.
QString ServerForm::probeStep(const QString& text, int limitMs)
{
    RS232Ops::WriteComPort(*SystemCommPort, text);
    // A watch of the probe's own: the shared stopwatch times other exchanges.
    platform::StopWatch watch;
    QString answer;
    for (;;) {
        platform::pumpEventsFor(kPollMs);
        if (m_closeRequested || !SystemCommPort->PortOpen())
            return answer;
        bool binary = false;
        answer = RS232Ops::ReadComPort(*SystemCommPort, binary).toString();
        if (!answer.isEmpty() || watch.Elapsed() > limitMs)
            return answer;
    }
}

// True only for a non-empty, plausible answer. A wrong answer clears m_probeSilent. Silence sets
// it at any rate but the first; silence at index 0 leaves it as it is.
bool ServerForm::CheckProbeAnswer(const QString& answer)
{
    if (!answer.isEmpty()) {
        if (KVXBas::IsPlausibleResponse(answer))
            return true;
        m_probeSilent = false;
        return false;
    }
    if (BaudList->currentIndex() != 0)
        m_probeSilent = true;
    return false;
}
