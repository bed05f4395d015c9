// The dial-up connection: the Hayes dialogue with the PC's modem or phone,
// the dial, the answer check and the cancel.
//
// Example (analog modem on the PC; every PC line ends in CR alone):
//   "AT&F" -> "OK"   "AT&F0"   "ATX3"   "ATDT5551234" -> "CONNECT 19200"
#include "link/ConnectionPanel.h"
#include "link/KVX3Variables.h"
#include "link/MainForm.h"
#include "platform/apperror.h"
#include "platform/messagebox.h"
#include "platform/runtime/VbRuntime.h"
#include "platform/serialcontrol.h"
#include "platform/timerlib.h"
#include "platform/waits.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>

namespace {
constexpr int kOkWaitMs = 7000;
// How long the OK waits block on the device between reads; they handle no
// events.
constexpr int kPollMs = 5;
// The raw reads after the answer, each returning at once.
constexpr int kTrailingReads = 3001;

KVXBasPanelState& link() { return connectionPanel().linkState(); }

void criticalBox(const QString& text) { platform::showMessageBox(text, platform::MsgIcon::Critical); }
}  // namespace

void MainForm::waitForOk(QString& answer, const platform::StopWatch& since)
{
    while (m_comm->PortOpen()) {
        answer += KVXBas::ReadLinkInput(true);
        if (answer.contains(QLatin1String("OK")) || since.Elapsed() > kOkWaitMs)
            return;
        // The limit is kept on the waits' clock: a quiet poll ends in one of
        // its plain pauses, not only in a block on the device.
        if (m_comm->waitForInput(kPollMs) == 0)
            platform::sleepMs(1);
    }
}

bool MainForm::EnableModemResponses()
{
    KVXBas::SendString(QStringLiteral("ATQ0\r"));
    platform::sleepMs(500);
    QString text;
    if (m_comm->PortOpen())
        waitForOk(text, m_modemStart);
    return text.contains(QLatin1String("OK"));
}

bool MainForm::CheckAnswer(const QString& answer)
{
    static const std::pair<const char*, const char*> kFailures[] = {
        {"12000", "The speed of the connection was lower than 19200!"},
        {"BUSY", "The line was busy!"},
        {"NO DIALTONE", "No Dialtone!"},
        {"NO CARRIER", "The carrier did not respond!"},
    };
    bool ok = true;
    for (const auto& [word, message] : kFailures) {
        if (!answer.contains(QLatin1String(word)))
            continue;
        criticalBox(QLatin1String(message) + QStringLiteral("\r\nPlease try again"));
        if (m_comm->PortOpen())
            CloseComPort();
        DialButton->show();
        CancelButton->hide();
        ok = false;
        break;
    }
    unsetCursor();
    platform::pumpEvents();
    return ok;
}

void MainForm::DialButton_Click()
{
    const QScopedValueRollback<bool> connecting(m_connecting, true);
    KVX3Variables::Settings.CancelPressed = false;
    ConnectionPanel& panel = connectionPanel();
    auto finish = [this] {
        DisconnectButton2->setEnabled(true);
        unsetCursor();
        platform::pumpEvents();
    };
    try {
        if (m_comm->PortOpen()) {
            if (!link().ErrorFlag) {
                criticalBox(QStringLiteral("Port already opened!"));
                link().ErrorFlag = true;
            }
            finish();
            return;
        }
        KVXButton_Click();
        DialButton->hide();
        CancelButton->show();
        DisconnectButton2->setEnabled(false);
        setCursor(Qt::WaitCursor);
        platform::pumpEvents();

        // Every answer goes into one text: after the first "OK" the later
        // waits end after one read.
        QString answer;
        const qint16 kind = link().ConnectionState;
        if (kind == KVXBasPanelState::MODEMCON || kind == KVXBasPanelState::MODEMGSMCON) {
            for (const char* command : {"AT&F", "AT&F0", "ATX3"}) {
                platform::sleepMs(100);
                KVXBas::SendString(QLatin1String(command) + QLatin1Char('\r'));
                const platform::StopWatch sent;
                waitForOk(answer, sent);
            }
        } else {
            KVXBas::SendString(QStringLiteral("AT\r"));
            const platform::StopWatch sent;
            platform::sleepMs(500);
            waitForOk(answer, sent);
        }

        m_modemStart.Reset();
        if (!answer.contains(QLatin1String("OK")) && !EnableModemResponses()) {
            criticalBox(QStringLiteral("No modem found at this port!"));
            if (m_comm->PortOpen())
                CloseComPort();
            DialButton->show();
            CancelButton->hide();
            finish();
            return;
        }
        platform::sleepMs(100);
        KVXBas::SendString(QStringLiteral("ATDT") + vb::Trim(TelNumberBox->text()) + QLatin1Char('\r'));
        platform::sleepMs(1000);
        // Drains leftover "OK"s and the echo that "AT&F" switches on.
        KVXBas::ReadLinkInput(false);
        answer.clear();
        InitTimer(QStringLiteral("start"));

        // No time-out of its own: Cancel closes the port.
        do {
            if (!m_comm->PortOpen()) {
                finish();
                return;
            }
            answer += KVXBas::ReadLinkInput(true);
            platform::pumpEventsFor(10);
            KVXBas::ShowDebugText(QString::number(answer.size()));
            if (answer.size() > 1) {
                platform::sleepMs(1000);
                KVXBas::ShowDebugText(QStringLiteral("----->") + answer);
                KVXBas::ShowDebugText(QString::number(answer.size()));
            }
        } while (answer.size() < 5);
        for (int i = 0; i < kTrailingReads; ++i) {
            if (!m_comm->PortOpen()) {
                finish();
                return;
            }
            answer += KVXBas::ReadLinkInput(true);
        }
        AirBaudRateText->setText(QString(answer).replace(QLatin1String("\r\n"), QLatin1String(" ")));

        if (CheckAnswer(answer)) {
            KVXBas::ShowDebugText(answer);
            platform::sleepMs(2000);
            KVXBas::ReadLinkInput(false);
            InitConnection();
            // No trace read follows a failed identification or a power sensor.
            if (link().isConnected && panel.instrumentMode() != PanelIds::POWERSENSOR)
                panel.readFirstTrace();
            DisconnectButton2->setEnabled(true);
        }
        finish();
    } catch (const platform::AppError&) {
        unsetCursor();
        platform::pumpEvents();
        if (!link().ErrorFlag) {
            criticalBox(QStringLiteral("Failure while establishing the connection!"));
            link().ErrorFlag = true;
        }
        DialButton->show();
        CancelButton->hide();
        if (m_comm->PortOpen())
            CloseComPort();
    }
}

void MainForm::CancelButton_Click()
{
    connectionPanel().stopClock();
    connectionPanel().showClockZero();
    if (m_comm->PortOpen())
        CloseComPort();
    DialButton->show();
    CancelButton->hide();
    DisconnectButton2->setEnabled(true);
    KVX3Variables::Settings.CancelPressed = true;
}
