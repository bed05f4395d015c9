// The SWEEP menu's set routines: sweep time, automatic sweep time, sweep
// mode, trigger source and trigger level or delay.
#include "frontpanel/ControllerForm.h"
#include "link/KVX3Variables.h"
#include "menus/MenuRoutines.h"
#include "menus/Q7GetCommands.h"
#include "menus/Q7SetCommands.h"
#include "platform/graph/CWGraph.h"
#include "platform/lockablecombobox.h"
#include "platform/runtime/VbRuntime.h"

using namespace MenuRoutines;
using S = ControllerFormState;

namespace {

void setTriggerFlag(qint32 shown)
{
    if (CWAnnotation* trigger = controllerForm().CWGraph1->Annotations(QStringLiteral("Trigger")))
        trigger->setVisible(shown);
}

void typedSweepTime()
{
    const std::optional<double> t = typedValue(0, QStringLiteral("s"));
    if (!t)
        return;
    controllerForm().SetSoftButtonsColor(0);
    hourglass();
    if (sendValue(QStringLiteral("SWPTIME"), *t)) {
        rec().SweepTime = *t;
        // "Off", also for 0, which the instrument takes as automatic.
        controllerForm().ChoiceBox[1]->setCurrentIndex(1);
    }
    defaultPointer();
}

void autoSweepShown()
{
    ControllerForm& f = controllerForm();
    f.SetButtonColor(0, QStringLiteral("gray"));
    f.SetButtonColor(1, QStringLiteral("green"));
    hourglass();
    Q7GetCommands::GetValueToTextBox(QStringLiteral("SWPTIME"), 0, QStringLiteral("s"));
    defaultPointer();
}

void pickedSweepMode()
{
    ControllerForm& f = controllerForm();
    f.SetButtonColor(2, QStringLiteral("green"));
    f.SetButtonColor(3, QStringLiteral("gray"));
    hourglass();
    const std::optional<quint8> n = vb::ToByte(listPosition(2));
    if (n && sendValue(QStringLiteral("SWPCONT"), *n == 0 ? 0 : 1)) {
        rec().SweepContinuous = *n;
        f.SingleSweepModeActive = *n == 0;
    } else {
        showEntry(2, rec().SweepContinuous);
    }
    defaultPointer();
}

// The trigger list's pick. Free run and video choose what box 4 sets (delay
// or level); the external edges leave it. "Delay" is no instrument source:
// nothing is sent, box 4 sets the delay and the line stays shown.
void pickedTrigger()
{
    ControllerForm& f = controllerForm();
    f.SetButtonColor(3, QStringLiteral("red"));
    const std::optional<qint16> n = vb::ToInt16(listPosition(3));
    if (!n || *n < 0)
        return;
    hourglass();
    if (*n < 4 && !sendValue(QStringLiteral("TRIGSRC"), *n)) {
        showEntry(3, rec().TriggerSource);
        defaultPointer();
        return;
    }
    InstrumentSettings& s = rec();
    if (*n == 2 || *n == 3) {
        s.ExtTriggerActive = true;
    } else if (*n == 1 || *n == 4) {
        s.ExtTriggerActive = false;
        f.setSoftKeyCaption(4, triggerLevelCaption());
        setTriggerFlag(1);
    } else {
        s.ExtTriggerActive = false;
        f.setSoftKeyCaption(4, triggerDelayCaption());
        setTriggerFlag(0);
    }
    if (*n >= 4)
        f.setSoftKeyCaption(4, triggerDelayCaption());
    s.TriggerSource = *n;
    defaultPointer();
}

// Box 4: the delay in seconds under the DELAY caption, the level in percent
// under any other. A level whose line could not be drawn (beyond 16 bits)
// is not sent.
void typedLevelOrDelay()
{
    ControllerForm& f = controllerForm();
    const bool delay = f.softKeyCaption(4) == triggerDelayCaption();
    const std::optional<double> v = typedValue(4, delay ? QStringLiteral("s") : QStringLiteral("%"));
    if (!v)
        return;
    const std::optional<qint16> line = vb::ToInt16(*v);
    if (!delay && !line) {
        refuseOutOfRange(4);
        return;
    }
    f.SetSoftButtonsColor(4);
    hourglass();
    if (delay)
        sendValue(QStringLiteral("TRIGDEL"), *v);
    else if (sendValue(QStringLiteral("TRIGLVL"), *v))
        drawTriggerLine(*line);
    defaultPointer();
}

}  // namespace

namespace Q7SetCommands {

void SetSweepValue(int Index)
{
    if (setBlockFor(S::SWEEP, Index, 0))
        typedSweepTime();
    // Reached by no pick (the list is locked); acts in either panel mode.
    if (blockFor(S::SWEEP, Index, 1))
        autoSweepShown();
    if (setBlockFor(S::SWEEP, Index, 2))
        pickedSweepMode();
    if (setBlockFor(S::SWEEP, Index, 3))
        pickedTrigger();
    if (setBlockFor(S::SWEEP, Index, 4))
        typedLevelOrDelay();
}

}  // namespace Q7SetCommands
