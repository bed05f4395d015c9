#pragma once
// The front panel's terminal for typed remote commands: the command box
// (showing "Enter a Command" until the first key), Send, the answer box and
// Local. A typed line goes out raw with CR; the answer is one status line,
// or a status and a value line for a query keyword typed after "GET", and
// the status answers "0", "1", "2" are marked. The answer colour alternates
// between red and olive so that each new answer shows.
//
//   "GET" -> '<Ack>: 0';  then "FREQ" -> '92.6e6' (status digit dropped)
//
// It lives in the link and reaches the panel's state through the registered
// connection panel; the panel gives it its four controls. GUI thread only.
#include <QObject>
#include <QString>

class QLineEdit;
class QPushButton;

class ManualCommandTerminal : public QObject {
    Q_OBJECT
public:
    ManualCommandTerminal(QLineEdit* commandText, QPushButton* sendButton, QLineEdit* answerText,
                          QPushButton* localButton, QObject* parent = nullptr);

    void ManualCommandText_KeyDown(int keyCode);
    // Only for keys that produce a character; Enter is 13.
    void ManualCommandText_KeyPress(int keyAscii);
    void SendButton_Click();
    void LocalButton_Click();

    // Upper-cases Cmd in place; true for the mode words and the commands
    // answered by a single status line.
    static bool IsValidCommand(QString& Cmd);

    // The last typed line was exactly "SET" or "set": the next line is the
    // keyword-and-value line of a set exchange.
    bool SetCommandTyped = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The exchange and the answer box; false ends as on a runtime failure.
    bool exchange(const QString& cmd);

    QLineEdit* m_command;
    QLineEdit* m_answer;
};
