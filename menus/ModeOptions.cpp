// The option buttons beside the mode keys: one exclusive group whose ids are
// the modes. A button that becomes checked runs its mode key, whether the user
// or code checked it (the connection sequence and the mode keys themselves
// check them), so the group is watched on toggled, never on clicked.
#include "frontpanel/ControllerForm.h"
#include "menus/PanelAction.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QSignalBlocker>

namespace {
// The option that lost its check in the change under way (0: none); the
// group reports the loss before the new check.
int g_optionLeft = 0;
}  // namespace

void ControllerForm::AnalyzerCheck_Click()
{
    if (AnalyzerCheck->isChecked())
        AnalyzerButton_Click();
}

void ControllerForm::modeOptionToggled(int id, bool checked)
{
    if (!checked) {
        g_optionLeft = id;
        return;
    }
    const int left = g_optionLeft;
    g_optionLeft = 0;
    // A user's pick that lands inside another panel action's wait: the mode
    // key runs its refusals and returns quietly, and the pick is taken back
    // as after a refused switch.
    const bool nested = PanelAction::nestedUserEvent();
    using Handler = void (ControllerForm::*)();
    static constexpr Handler handlers[] = {
        &ControllerForm::AnalyzerCheck_Click,   &ControllerForm::TrackButton_Click, &ControllerForm::PwrButton_Click,
        &ControllerForm::ChnPwrButton_Click,    &ControllerForm::OccBWButton_Click, &ControllerForm::TDMAButton_Click,
        &ControllerForm::DistFaultButton_Click,
    };
    if (id < ANALYZER || id > DISTTOFAULTMEASURE)
        return;
    (this->*handlers[id - ANALYZER])();
    // A refused switch (no link, the instrument said no) leaves the mode as
    // it was, and the options must still show it.
    if (!nested && InstrumentMode == id)
        return;
    const QSignalBlocker groupBlocker(modeGroup);
    QAbstractButton* picked = modeGroup->button(id);
    QAbstractButton* previous = left ? modeGroup->button(left) : nullptr;
    const QSignalBlocker pickedBlocker(picked);
    modeGroup->setExclusive(false);
    picked->setChecked(false);
    if (previous) {
        const QSignalBlocker previousBlocker(previous);
        previous->setChecked(true);
    }
    modeGroup->setExclusive(true);
}
