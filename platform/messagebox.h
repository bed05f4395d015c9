#pragma once
// The one way any window of either program shows a message box.
// Tests replace the handler to record boxes and script the answers; the real
// box is a QMessageBox with plain text. GUI thread only.
#include <QString>
#include <functional>

namespace platform {

enum class MsgIcon { None, Information, Exclamation, Critical, Question };
enum class MsgButtons { OK, OKCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
// Answers carry the forms runtime's numbers, which callers compare against.
enum class MsgAnswer { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct MessageBoxRequest {
    QString text;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::OK;
    QString title;
    int defaultButton = 1;  // 1-based position among the buttons
};

using MessageBoxHandler = std::function<MsgAnswer(const MessageBoxRequest&)>;

// Shows a box and returns the answer. An empty title takes the program's
// default title (see setDefaultMessageBoxTitle).
MsgAnswer showMessageBox(const QString& text, MsgIcon icon = MsgIcon::None, MsgButtons buttons = MsgButtons::OK,
                         const QString& title = QString(), int defaultButton = 1);

// Installs a replacement for the real box; an empty handler restores it.
void setMessageBoxHandler(MessageBoxHandler handler);

void setDefaultMessageBoxTitle(const QString& title);
QString defaultMessageBoxTitle();

// The answer of the box's default button.
MsgAnswer defaultAnswer(MsgButtons buttons, int defaultButton);

}  // namespace platform
