// The soft-key panel's events: soft keys, keys typed into the value boxes,
// picks in the choice lists, and their dispatch to the open menu.
#include "frontpanel/ControllerForm.h"
#include "menus/MenuRoutines.h"
#include "menus/PanelAction.h"
#include "menus/PanelMessages.h"
#include "menus/SoftKeyDispatch.h"
#include "platform/keycodes.h"
#include "platform/lockablecombobox.h"
#include "platform/waits.h"
#include "services/HelpContextIds.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <exception>

namespace {

// The two key events of a value box: the editing-key part first, then one
// typed character per character the key produces. The box inserts the
// character after the handlers; nothing is suppressed.
class SoftBoxKeys : public QObject {
public:
    SoftBoxKeys(ControllerForm& form, int index)
        : QObject(form.SoftTextBox[std::size_t(index)]), m_form(form), m_index(index)
    {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            keyPress(*static_cast<QKeyEvent*>(event));
        else if (event->type() == QEvent::InputMethod)
            for (QChar c : static_cast<QInputMethodEvent*>(event)->commitString())
                m_form.SoftTextBox_KeyPress(m_index, c.unicode());
        return QObject::eventFilter(watched, event);
    }

private:
    void keyPress(const QKeyEvent& e)
    {
        m_form.SoftTextBox_KeyDown(m_index, platform::keyCodeOf(e), platform::shiftStateOf(e.modifiers()));
        const int key = e.key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_form.SoftTextBox_KeyPress(m_index, 13);
        } else if (key == Qt::Key_Backspace) {
            m_form.SoftTextBox_KeyPress(m_index, 8);
        } else if (key != Qt::Key_Tab && key != Qt::Key_Backtab && key != Qt::Key_Delete) {
            // Tab and Delete type no character the box would take.
            for (QChar c : e.text())
                if (c.unicode() != 0x7f)
                    m_form.SoftTextBox_KeyPress(m_index, c.unicode());
        }
    }

    ControllerForm& m_form;
    int m_index;
};

}  // namespace

void ControllerForm::connectMenuHandlers()
{
    for (int i = 0; i < int(SoftKey.size()); ++i) {
        const std::size_t n = std::size_t(i);
        connect(SoftKey[n], &QPushButton::clicked, this, [this, i] { SoftKey_Click(i); });
        SoftTextBox[n]->installEventFilter(new SoftBoxKeys(*this, i));
        // Only the user's pick: a list changed from code (a fill, a reset)
        // must send nothing.
        connect(ChoiceBox[n], &QComboBox::activated, this, [this, i] { ChoiceBox_Click(i); });
    }
    connect(FrequencyButton, &QToolButton::clicked, this, &ControllerForm::FrequencyButton_Click);
    connect(SpanButton, &QToolButton::clicked, this, &ControllerForm::SpanButton_Click);
    connect(AmplitudeButton, &QToolButton::clicked, this, &ControllerForm::AmplitudeButton_Click);
    connect(BWButton, &QToolButton::clicked, this, &ControllerForm::BWButton_Click);
    connect(SweepButton, &QToolButton::clicked, this, &ControllerForm::SweepButton_Click);
    connect(TraceButton, &QToolButton::clicked, this, &ControllerForm::TraceButton_Click);
    connect(MarkerButton, &QToolButton::clicked, this, &ControllerForm::MarkerButton_Click);
    connect(MeasButton, &QToolButton::clicked, this, &ControllerForm::MeasButton_Click);
}

void ControllerForm::SoftKey_Click(int index)
{
    if (!isConnected) {
        PanelMessages::showConnectFirst();
        setBusyPointer(false);
        return;
    }
    if (ContinuosLoopActive) {
        PanelMessages::showExitContinuousView();
        return;
    }
    if (PanelAction::nestedUserEvent())
        return;
    PanelAction::Scope action;
    try {
        setBusyPointer(true);
        platform::pumpEvents();
        SetSoftButtonsColor(index);
        SoftKeyDispatch::run(false, index);
    } catch (...) {
        // A failed routine ends the press quietly; the panel stays as it
        // left it.
    }
    setBusyPointer(false);
    platform::pumpEvents();
}

void ControllerForm::SoftTextBox_KeyPress(int index, int keyAscii)
{
    if (index < 0 || index >= int(SoftTextBox.size()))
        return;
    MenuRoutines::noteShownText(index);
    if (FirstKeyClears == 1) {
        SoftTextBox[std::size_t(index)]->clear();
        FirstKeyClears = 0;
    }
    if (!isConnected) {
        PanelMessages::showConnectFirst();
        ChoiceBoxActivated = false;
        return;
    }
    QLineEdit* box = SoftTextBox[std::size_t(index)];
    // Enter on a box left empty or blank sends nothing: the box shows again
    // what it showed before the edit, and the next key starts afresh.
    if (keyAscii == 13 && !ChoiceBoxActivated && box->text().trimmed().isEmpty()) {
        MenuRoutines::restoreShownText(index);
        FirstKeyClears = 1;
        return;
    }
    if (keyAscii != 13) {
        ChoiceBoxActivated = false;
        return;
    }
    if (ContinuosLoopActive) {
        PanelMessages::showExitContinuousView();
        ChoiceBoxActivated = false;
        return;
    }
    if (PanelAction::nestedUserEvent()) {
        ChoiceBoxActivated = false;
        return;
    }
    PanelAction::Scope action;
    // An exception must not leave the panel in set mode nor cross the event
    // filter: the panel returns to get mode and the failure is shown.
    bool failed = false;
    QString failure;
    try {
        setPanelSetMode(true);
        SoftKeyDispatch::run(true, index);
    } catch (const std::exception& e) {
        failed = true;
        failure = QString::fromLocal8Bit(e.what());
    } catch (...) {
        failed = true;
        failure = QStringLiteral("Unknown error");
    }
    FirstKeyClears = 1;
    // What the box shows now is what the next edit starts from.
    SoftTextBox[std::size_t(index)]->setModified(false);
    setPanelSetMode(false);
    ChoiceBoxActivated = false;
    if (failed) {
        setBusyPointer(false);
        platform::showMessageBox(failure, platform::MsgIcon::Exclamation);
    }
}

void ControllerForm::SoftTextBox_KeyDown(int index, int keyCode, int /*shift*/)
{
    MenuRoutines::noteShownText(index);
    if (keyCode == 12 || keyCode == 37 || keyCode == 39 || keyCode == 8)
        FirstKeyClears = 0;
    else if (keyCode == platform::KeyF1)
        ShowHelpTopic(HelpContextIds::FrontPanel);
}

void ControllerForm::ChoiceBox_Click(int index)
{
    ChoiceBoxActivated = true;
    SoftTextBox_KeyPress(index, 13);
}
