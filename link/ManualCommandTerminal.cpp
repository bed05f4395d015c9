/*
 * Turns typed lines into raw exchanges with the instrument. Keys reach the handlers through an
 * event filter on the command box, and Enter takes the same path as the Send button. Send checks
 * the link and the continuous view before exchange writes the line with CR, reads one or two
 * answers and shows them. SetCommandTyped carries over from a lone SET line to the next line,
 * which changes how many answers are read.
 */
#include "link/ManualCommandTerminal.h"

#include "link/ConnectionPanel.h"
#include "link/KVXBas.h"
#include "platform/apperror.h"
#include "platform/messagebox.h"
#include "platform/waitcursor.h"
#include "platform/waits.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Compared with the box's text on each key, so the hint clears before the first typed character
// lands.
const QString kPlaceholder = QStringLiteral("Enter a Command");
const QColor kRed(255, 0, 0);
const QColor kOlive(128, 128, 0);

}  // namespace

ManualCommandTerminal::ManualCommandTerminal(QLineEdit* commandText, QPushButton* sendButton, QLineEdit* answerText,
                                             QPushButton* localButton, QObject* parent)
    : QObject(parent), m_command(commandText), m_answer(answerText)
{
    connect(sendButton, &QPushButton::clicked, this, &ManualCommandTerminal::SendButton_Click);
    connect(localButton, &QPushButton::clicked, this, &ManualCommandTerminal::LocalButton_Click);
    // The filter sees the command box's keys before the box does.
    m_command->installEventFilter(this);
}

bool ManualCommandTerminal::eventFilter(QObject* watched, QEvent* event)
{
    // Every key press runs KeyDown. Return or Enter becomes 13, and any other key with text
    // becomes its first character's code. The event is never consumed, so the key still reaches
    // the box.
    if (watched == m_command && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        ManualCommandText_KeyDown(key->key());
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            ManualCommandText_KeyPress(13);
        else if (!key->text().isEmpty())
            ManualCommandText_KeyPress(key->text().at(0).unicode());
    }
    return QObject::eventFilter(watched, event);
}

void ManualCommandTerminal::ManualCommandText_KeyDown(int /*keyCode*/)
{
    if (m_command->text() == kPlaceholder)
        m_command->clear();
}

void ManualCommandTerminal::ManualCommandText_KeyPress(int keyAscii)
{
    KVXBasPanelState& state = connectionPanel().linkState();
    // While connected only Enter acts, and an AppError escaping Send shows 'Wrong input!'.
    if (state.isConnected) {
        if (keyAscii != 13)
            return;
        try {
            SendButton_Click();
        } catch (const platform::AppError&) {
            platform::showMessageBox(QStringLiteral("Wrong input!"), platform::MsgIcon::Exclamation);
        }
        return;
    }
    // While unconnected the reminder shows once and sets ErrorFlag, which keeps it silent until
    // the flag is cleared, as endIdentification does after a plain failure.
    if (!state.ErrorFlag) {
        platform::showMessageBox(QStringLiteral("Please connect to the intrument first."),
                                 platform::MsgIcon::Information);
        state.ErrorFlag = true;
    }
}

void ManualCommandTerminal::SendButton_Click()
{
    ConnectionPanel& panel = connectionPanel();
    if (!panel.linkState().isConnected) {
        platform::showMessageBox(QStringLiteral("Please connect to the instrument first."),
                                 platform::MsgIcon::Information);
        return;
    }
    if (panel.continuousViewRunning()) {
        platform::showMessageBox(QStringLiteral("Please exit the continuous View Mode first\r\n"
                                                "Use the red stop button in the upper right corner."),
                                 platform::MsgIcon::Exclamation);
        return;
    }
    // The busy pointer is held until busy goes out of scope.
    platform::WaitCursor busy;
    platform::pumpEvents();
    const QString cmd = m_command->text();
    // An AppError anywhere in this block ends silently, with the typed text kept.
    try {
        // Only 'SET' or 'set' raises the flag, and only a line reading SET in any case keeps it.
        // So after 'SET' the next line, such as 'FREQ,1e6', is exchanged as a set line and then
        // clears the flag.
        if (cmd == QLatin1String("SET") || cmd == QLatin1String("set"))
            SetCommandTyped = true;
        if (!panel.linkState().isConnected) {
            platform::showMessageBox(QStringLiteral("Please Connect to the Instrument first."),
                                     platform::MsgIcon::Information);
        } else if (!exchange(cmd)) {
            platform::pumpEvents();
            return;
        }
        if (cmd.toUpper() != QLatin1String("SET"))
            SetCommandTyped = false;
        m_command->clear();
    } catch (const platform::AppError&) {
    }
    platform::pumpEvents();
}

bool ManualCommandTerminal::exchange(const QString& typed)
{
    // One exchange at a time: the send and the reads below are one.
    if (KVXBas::exchangeRunning())
        return false;
    QString cmd = typed;
    KVXBas::SendString(cmd + QLatin1Char('\r'));
    // IsValidCommand upper-cases cmd in place, so the GET, SET and CMD tests below match any typed
    // case.
    const bool known = IsValidCommand(cmd);
    const bool tcp = connectionPanel().linkState().ConnectionState == KVXBasPanelState::TCPCON;
    QString answer;
    // On a non-TCP link, a line that is neither known nor the line after SET is a query keyword,
    // and its status and value come as two answers. After 'GET', 'FREQ' reads '0' and '92.6e6'
    // (each ending in CR); they show as '92.6e6' once CR is removed and the first character
    // dropped.
    if (!(known || SetCommandTyped || tcp)) {
        answer = KVXBas::ReadResponse();
        answer += KVXBas::ReadResponse();
    } else {
        answer = KVXBas::ReadResponse();
        // Over TCP one answer is read, with the raw input buffer appended for anything but the
        // three mode words.
        if (tcp && cmd != QLatin1String("GET") && cmd != QLatin1String("SET") && cmd != QLatin1String("CMD"))
            answer += QString::fromLatin1(KVXBas::InputBuffer);
    }
    answer.remove(QLatin1Char('\r'));
    // Only a whole answer of 0, 1 or 2 gets a label; '0' becomes '<Ack>: 0'.
    if (answer == QLatin1String("0"))
        answer = QStringLiteral("<Ack>: ") + answer;
    else if (answer == QLatin1String("1"))
        answer = QStringLiteral("<Rejected>: ") + answer;
    else if (answer == QLatin1String("2"))
        answer = QStringLiteral("<Wrong Modus>: ") + answer;
    QPalette palette = m_answer->palette();
    // Red turns olive and any other colour turns red, so two answers in a row never look alike.
    palette.setColor(QPalette::Text, palette.color(QPalette::Text) == kRed ? kOlive : kRed);
    m_answer->setPalette(palette);
    // A copy, because IsValidCommand takes its argument by non-const reference.
    QString again = cmd;
    if (IsValidCommand(again) || SetCommandTyped) {
        m_answer->setText(answer);
        return true;
    }
    // A query answer without its status digit; nothing to shorten ends the
    // exchange as a failure would.
    if (answer.isEmpty())
        return false;
    // Drops the status digit in front of the value, as in the FREQ case above.
    m_answer->setText(answer.mid(1));
    return true;
}

void ManualCommandTerminal::LocalButton_Click() { KVXBas::SendCmdCommand(QStringLiteral("LOCAL")); }

// The exact list matches whole words only, so 'GETX' fails. The prefix list lets arguments follow,
// so 'recall,3' upper-cases to 'RECALL,3' and passes.
bool ManualCommandTerminal::IsValidCommand(QString& Cmd)
{
    Cmd = Cmd.toUpper();
    static const QStringList exact = {
        QStringLiteral("GET"),      QStringLiteral("SET"),        QStringLiteral("CMD"),       QStringLiteral("INIT"),
        QStringLiteral("LOCAL"),    QStringLiteral("LVLADJUST"),  QStringLiteral("MARKNXTPK"), QStringLiteral("MARKPK"),
        QStringLiteral("MARKMIN"),  QStringLiteral("MARKTOCENT"), QStringLiteral("MARKTOLVL"), QStringLiteral("PRESET"),
        QStringLiteral("PWRTOREF"), QStringLiteral("RECALL"),     QStringLiteral("REMOTE"),    QStringLiteral("SAVE"),
        QStringLiteral("WAIT"),     QStringLiteral("ZERO")};
    static const QStringList prefixes = {
        QStringLiteral("RECALL"),       QStringLiteral("LVLADJUST"),    QStringLiteral("MARKNXTPK"),
        QStringLiteral("MARKPK"),       QStringLiteral("MARKMIN"),      QStringLiteral("MARKTOCENT"),
        QStringLiteral("LIMDEL"),       QStringLiteral("MARKTOLVL"),    QStringLiteral("PRESET"),
        QStringLiteral("PWRTOREF"),     QStringLiteral("REMOTE"),       QStringLiteral("RESTART"),
        QStringLiteral("SAVE"),         QStringLiteral("THROFF"),       QStringLiteral("TRACETOMEM"),
        QStringLiteral("WAIT"),         QStringLiteral("ZERO"),         QStringLiteral("CAL_DTF"),
        QStringLiteral("CAL_TGSCLRFL"), QStringLiteral("CAL_TGSCLTRN"), QStringLiteral("CAL_TGVECRFL"),
        QStringLiteral("CAL_TGVECTRN")};
    if (exact.contains(Cmd))
        return true;
    for (const QString& p : prefixes)
        if (Cmd.startsWith(p))
            return true;
    return false;
}
