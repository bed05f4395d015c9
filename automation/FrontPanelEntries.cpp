// The front panel's entries into the measurement automation: the
// special-measurement button.
#include "automation/ScriptMeasurementsSetup.h"
#include "automation/SpecialMeasForm.h"
#include "frontpanel/ControllerForm.h"

void ControllerForm::cmdSpecial_Click()
{
    isSpecMeas = true;
    // Runs start from this window only; its run measures with the real rows.
    attachMeasurements(specialMeasForm().interpreter());
    specialMeasForm().show();
}
