#pragma once
// The crash-report dialog: shows a run-time error and the call stack, copies a
// plain-text report to the clipboard, and keeps its caller waiting until OK
// (or until the dialog is closed in any other way) while the rest of the
// program stays usable. GUI thread only.
#include "services/RuntimeError.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QEventLoop;
class QLabel;
class QListWidget;
class QPushButton;

class ErrorForm : public QDialog {
    Q_OBJECT
public:
    explicit ErrorForm(QWidget* parent = nullptr);
    ~ErrorForm() override;

    // Shows the dialog modeless and returns after OK. CallStack holds one
    // formatted entry per procedure, outermost first.
    void DisplayError(const RuntimeError& EDisc, const QStringList& CallStack);

    // Index 0-10; 6 and 9 carry no text.
    QLabel* Label(int index) const { return m_label.value(index); }
    // Index 0-2: source, number, description.
    QLabel* Info(int index) const { return m_info.value(index); }
    QListWidget* CallerList() const { return m_callerList; }
    QPushButton* ButtonOK() const { return m_buttonOK; }
    QPushButton* CopyToClipboard() const { return m_copyToClipboard; }
    QLabel* ErrirPicture() const { return m_errirPicture; }
    QString ReportText() const { return m_reportText; }
    bool WaitingForOK() const { return m_waitingForOK; }

    void done(int r) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ButtonOK_Click();
    void CopyToClipboard_Click();
    void endWait();

    QList<QLabel*> m_label;
    QList<QLabel*> m_info;
    QListWidget* m_callerList = nullptr;
    QPushButton* m_buttonOK = nullptr;
    QPushButton* m_copyToClipboard = nullptr;
    QLabel* m_errirPicture = nullptr;
    QEventLoop* m_loop = nullptr;
    bool m_waitingForOK = false;
    QString m_reportText;
};
