/*
 * Every message box goes through showMessageBox. It fills in the default title and logs the text.
 * It then hands the request to an installed handler, or to realBox when no handler is set. The
 * handler and the default title live in function-local statics reached through handlerSlot and
 * titleSlot, so the setters and the readers share one copy. realBox maps the icon and button set
 * onto a QMessageBox, marks the default button and turns the clicked standard button back into a
 * MsgAnswer.
 */
#include "platform/messagebox.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPushButton>
#include <vector>

namespace platform {
namespace {

// Every box's text, so a run without a screen to look at still tells what
// it said.
Q_LOGGING_CATEGORY(lcMessageBox, "panelcast.messagebox")

MessageBoxHandler& handlerSlot()
{
    static MessageBoxHandler handler;
    return handler;
}

QString& titleSlot()
{
    static QString title = QStringLiteral("Panelcast");
    return title;
}

// Buttons in the order the box shows them. defaultAnswer's 1-based position indexes this list, so
// reordering a case changes which button a caller's defaultButton picks.
std::vector<MsgAnswer> answersOf(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::OK: return {MsgAnswer::OK};
    case MsgButtons::OKCancel: return {MsgAnswer::OK, MsgAnswer::Cancel};
    case MsgButtons::AbortRetryIgnore: return {MsgAnswer::Abort, MsgAnswer::Retry, MsgAnswer::Ignore};
    case MsgButtons::YesNoCancel: return {MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Cancel};
    case MsgButtons::YesNo: return {MsgAnswer::Yes, MsgAnswer::No};
    case MsgButtons::RetryCancel: return {MsgAnswer::Retry, MsgAnswer::Cancel};
    }
    // Reached only for a value outside the enum, which then behaves as a lone OK.
    return {MsgAnswer::OK};
}

QMessageBox::StandardButton standardButton(MsgAnswer a)
{
    switch (a) {
    case MsgAnswer::OK: return QMessageBox::Ok;
    case MsgAnswer::Cancel: return QMessageBox::Cancel;
    case MsgAnswer::Abort: return QMessageBox::Abort;
    case MsgAnswer::Retry: return QMessageBox::Retry;
    case MsgAnswer::Ignore: return QMessageBox::Ignore;
    case MsgAnswer::Yes: return QMessageBox::Yes;
    case MsgAnswer::No: return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon qtIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::None: return QMessageBox::NoIcon;
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

MsgAnswer realBox(const MessageBoxRequest& req)
{
    QMessageBox box(qtIcon(req.icon), req.title, req.text, QMessageBox::NoButton, QApplication::activeWindow());
    // Text from the instrument or a file must never be read as markup.
    box.setTextFormat(Qt::PlainText);
    const auto answers = answersOf(req.buttons);
    for (MsgAnswer a : answers)
        box.addButton(standardButton(a));
    box.setDefaultButton(standardButton(defaultAnswer(req.buttons, req.defaultButton)));
    const int result = box.exec();
    // exec returns the clicked StandardButton's value, so it is matched back to its answer. With
    // no match, a one-button box answers that button, YesNo answers No since it has no Cancel, and
    // every other set answers Cancel.
    for (MsgAnswer a : answers)
        if (result == standardButton(a))
            return a;
    // Closing the box with Escape or the window button.
    return answers.size() == 1 ? answers.front()
                               : (req.buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Cancel);
}

}  // namespace

MsgAnswer defaultAnswer(MsgButtons buttons, int defaultButton)
{
    const auto answers = answersOf(buttons);
    // defaultButton is 1-based: YesNoCancel with 2 gives i = 1, which is No; 0, or 4 for
    // YesNoCancel, falls back to the first button.
    const int i = defaultButton - 1;
    if (i >= 0 && i < static_cast<int>(answers.size()))
        return answers[static_cast<size_t>(i)];
    return answers.front();
}

MsgAnswer showMessageBox(const QString& text, MsgIcon icon, MsgButtons buttons, const QString& title, int defaultButton)
{
    // The title is resolved before dispatch, so a test handler sees the same title the real box
    // would show.
    MessageBoxRequest req{text, icon, buttons, title.isEmpty() ? titleSlot() : title, defaultButton};
    // Logged before dispatch, so the text is recorded under a test handler too.
    qCInfo(lcMessageBox).noquote() << text;
    if (handlerSlot())
        return handlerSlot()(req);
    return realBox(req);
}

void setMessageBoxHandler(MessageBoxHandler handler) { handlerSlot() = std::move(handler); }

void setDefaultMessageBoxTitle(const QString& title) { titleSlot() = title; }

QString defaultMessageBoxTitle() { return titleSlot(); }

}  // namespace platform
