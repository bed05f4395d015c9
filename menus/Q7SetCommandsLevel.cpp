// The AMPT, BW and TRACE menus' set routines: reference level and offset,
// and the picks of the range, unit, RF input, bandwidth, trace mode and
// detector lists.
#include "frontpanel/ControllerForm.h"
#include "link/KVX3Variables.h"
#include "menus/MenuRoutines.h"
#include "menus/PanelFill.h"
#include "menus/PanelText.h"
#include "menus/Q7SetCommands.h"
#include "platform/runtime/VbRuntime.h"

#include <QLineEdit>

using namespace MenuRoutines;
using S = ControllerFormState;

namespace {

void typedLevel(int column, const QString& unit, const QString& keyword, double& field)
{
    const std::optional<double> v = typedValue(column, unit);
    if (!v)
        return;
    controllerForm().SetSoftButtonsColor(column);
    hourglass();
    if (sendValue(keyword, *v))
        field = *v;
    defaultPointer();
}

// A pick sent as its list position; refused, the list goes back to the
// field's entry. Returns whether the instrument took it.
template <typename Field>
bool pickedEntry(int column, const QString& keyword, Field& field)
{
    const int position = listPosition(column);
    if (position < 0)
        return false;
    hourglass();
    const bool accepted = sendValue(keyword, position);
    if (accepted)
        field = Field(position);
    else
        showEntry(column, double(field));
    defaultPointer();
    return accepted;
}

// Both bandwidth lists mark their keys alike: key 0 red, key 3 green.
void pickedBandwidth(int column, const QString& keyword, double& field, int valueBox)
{
    ControllerForm& f = controllerForm();
    f.SetSoftButtonsColor(0);
    f.SetButtonColor(3, QStringLiteral("green"));
    if (pickedEntry(column, keyword, field))
        f.SoftTextBox[std::size_t(valueBox)]->setText(field == 0 ? QStringLiteral("Auto") : QStringLiteral("Manual"));
}

}  // namespace

namespace Q7SetCommands {

void SetAmplitudeValue(int Index)
{
    if (setBlockFor(S::AMPT, Index, 0))
        typedLevel(0, PanelText::levelUnitText(rec().LevelUnit), QStringLiteral("REFLVL"), rec().ReferenceLevel);
    if (setBlockFor(S::AMPT, Index, 1)) {
        controllerForm().SetSoftButtonsColor(1);
        pickedEntry(1, QStringLiteral("RANGE"), rec().RangeIndex);
    }
    if (setBlockFor(S::AMPT, Index, 2)) {
        controllerForm().SetSoftButtonsColor(2);
        // The instrument turns its reference level into the new unit; the
        // record keeps it in the unit the panel writes it in.
        if (pickedEntry(2, QStringLiteral("UNIT"), rec().LevelUnit))
            PanelFill::store(rec().ReferenceLevel, PanelFill::query(QStringLiteral("REFLVL")));
    }
    if (setBlockFor(S::AMPT, Index, 3))
        typedLevel(3, QStringLiteral("dB"), QStringLiteral("REFLVLOFFS"), rec().ReferenceLevelOffset);
    if (setBlockFor(S::AMPT, Index, 4)) {
        controllerForm().SetSoftButtonsColor(4);
        pickedEntry(4, QStringLiteral("RFINPUT"), rec().RFInput);
    }
}

void SetBWValue(int Index)
{
    if (setBlockFor(S::BW, Index, 0))
        pickedBandwidth(0, QStringLiteral("RBW"), rec().RBWIndex, 1);
    if (setBlockFor(S::BW, Index, 2))
        pickedBandwidth(2, QStringLiteral("VBW"), rec().VBWIndex, 3);
}

void SetTraceValue(int Index)
{
    if (setBlockFor(S::TRACE, Index, 0)) {
        controllerForm().SetSoftButtonsColor(0);
        pickedEntry(0, QStringLiteral("TRACEMODE"), rec().TraceMode);
    }
    if (setBlockFor(S::TRACE, Index, 1)) {
        controllerForm().SetSoftButtonsColor(1);
        pickedEntry(1, QStringLiteral("TRACEDET"), rec().TraceDetector);
    }
}

}  // namespace Q7SetCommands
