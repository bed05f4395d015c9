// The shutdown: the closing question, the link's disconnect, the other
// windows' unload handlers in their order, then the end of the program.
#include "frontpanel/ControllerForm.h"
#include "frontpanel/WaterfallForm.h"
#include "link/KVXBas.h"
#include "platform/formregistry.h"
#include "platform/messagebox.h"
#include "platform/waits.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QTimer>

namespace {
// Windows whose unload handlers the shutdown calls, in this order, when
// they exist.
const char* const kUnloadOrder[] = {"MainForm", "AboutForm", "DevicesChoiceForm", "TimeForm", "ScriptEditor"};
constexpr int kPendingPollMs = 20;
}  // namespace

bool ControllerForm::askClose()
{
    return platform::showMessageBox(QStringLiteral("Are you sure you want to close Panelcast?"),
                                    platform::MsgIcon::Question, platform::MsgButtons::YesNo, windowTitle())
           == platform::MsgAnswer::Yes;
}

void ControllerForm::ExitObject_Click()
{
    if (m_shuttingDown)
        return;
    if (askClose())
        runShutdown();
}

void ControllerForm::closeEvent(QCloseEvent* event)
{
    // The program ends through the shutdown, never by closing this window.
    event->ignore();
    if (m_shuttingDown || platform::isQuitting())
        return;
    if (askClose())
        runShutdown();
}

bool ControllerForm::waitPending() const
{
    // Exit chosen inside a wait (an exchange, a continuous view or a
    // playback pumping events) must let that wait return first.
    return platform::pumpDepth() > 0 || KVXBas::exchangeRunning() || ContinuosLoopActive;
}

void ControllerForm::runShutdown()
{
    m_shuttingDown = true;
    // A running view is stopped first, so the disconnect is not refused.
    if (!StopButton->isHidden())
        StopButton->click();
    if (waitPending()) {
        // Exit came from inside a wait: let the exchange or loop return, then
        // go on from the top-level event loop.
        m_shutdownPending = true;
        auto* poll = new QTimer(this);
        poll->setInterval(kPendingPollMs);
        connect(poll, &QTimer::timeout, this, [this, poll] {
            if (waitPending())
                return;
            poll->stop();
            poll->deleteLater();
            finishShutdown();
        });
        poll->start();
        return;
    }
    finishShutdown();
}

void ControllerForm::finishShutdown()
{
    m_shutdownPending = false;
    if (isConnected)
        Disconnect_Click();
    // From here on no other window may ask its own closing question.
    platform::setQuitting(true);
    STOPFlag = false;
    for (const char* name : kUnloadOrder)
        platform::callFormUnload(QLatin1String(name));
    Form_Unload();
    m_shuttingDown = false;
    endProgram(0);
}

void ControllerForm::Form_Unload() { waterfallForm().Form_Unload(); }
