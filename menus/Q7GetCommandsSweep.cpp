// The SWEEP menu's get routines: sweep time, automatic sweep time, sweep
// mode, trigger source and trigger level or delay.
#include "frontpanel/ControllerForm.h"
#include "link/KVX3Variables.h"
#include "link/KVXBas.h"
#include "menus/MenuRoutines.h"
#include "menus/PanelText.h"
#include "menus/Q7GetCommands.h"
#include "platform/lockablecombobox.h"
#include "platform/runtime/VbRuntime.h"

#include <QLineEdit>

using namespace MenuRoutines;
using S = ControllerFormState;

namespace {

// Automatic sweep time, in either panel mode. The record takes the
// instrument's answer as a number directly: read back through a box it
// would depend on the locale.
void automaticSweepTime()
{
    ControllerForm& f = controllerForm();
    f.SetButtonColor(0, QStringLiteral("gray"));
    f.SetButtonColor(1, QStringLiteral("green"));
    if (!KVXBas::SendSetCommand(QStringLiteral("SWPTIME,0")))
        return;
    QString answer;
    if (KVXBas::SendGetCommand(QStringLiteral("SWPTIME"), answer))
        if (const std::optional<double> t = vb::TryVal(answer))
            rec().SweepTime = *t;
    f.SoftTextBox[1]->setText(QStringLiteral("On"));
    f.ChoiceBox[1]->setCurrentIndex(0);
    Q7GetCommands::GetValueToTextBox(QStringLiteral("SWPTIME"), 0, QStringLiteral("s"));
}

void sweepModeShown()
{
    const std::optional<double> v = readInto(QStringLiteral("SWPCONT"), 2, QString(), rec().SweepContinuous);
    const std::optional<quint8> n = v ? vb::ToByte(*v) : std::nullopt;
    if (!n || *n > 1)
        return;
    ControllerForm& f = controllerForm();
    f.SoftTextBox[2]->setText(*n == 0 ? QStringLiteral("Single") : QStringLiteral("Continuous"));
    f.ChoiceBox[2]->setCurrentIndex(*n);
}

// The source also chooses what box 4 deals with: the level for video, the
// delay for the others. The external-trigger flag stays as it was.
void triggerSourceShown()
{
    const std::optional<double> v = readShown(QStringLiteral("TRIGSRC"), 3, QString());
    const std::optional<qint16> n = v ? vb::ToInt16(*v) : std::nullopt;
    if (!n)
        return;
    rec().TriggerSource = *n;
    showLabel(PanelText::Labels::TriggerSource, 3, *n);
    if (*n == 1)
        controllerForm().setSoftKeyCaption(4, triggerLevelCaption());
    else if (*n == 0 || *n == 2 || *n == 3)
        controllerForm().setSoftKeyCaption(4, triggerDelayCaption());
}

void levelOrDelayShown()
{
    if (controllerForm().softKeyCaption(4) == triggerLevelCaption()) {
        const std::optional<double> v = readShown(QStringLiteral("TRIGLVL"), 4, QStringLiteral("%"));
        if (const std::optional<qint16> line = v ? vb::ToInt16(*v) : std::nullopt)
            drawTriggerLine(*line);
    } else {
        readInto(QStringLiteral("TRIGDEL"), 4, QStringLiteral("s"), rec().TriggerDelay);
    }
}

}  // namespace

namespace Q7GetCommands {

void GetSweepValue(int Index)
{
    if (getBlockFor(S::SWEEP, Index, 0))
        readInto(QStringLiteral("SWPTIME"), 0, QStringLiteral("s"), rec().SweepTime);
    if (blockFor(S::SWEEP, Index, 1))
        automaticSweepTime();
    if (getBlockFor(S::SWEEP, Index, 2))
        sweepModeShown();
    if (getBlockFor(S::SWEEP, Index, 3))
        triggerSourceShown();
    if (getBlockFor(S::SWEEP, Index, 4))
        levelOrDelayShown();
}

}  // namespace Q7GetCommands
