// The front panel's entries into the measurement automation: the
// special-measurement button.
#include "automation/SpecialMeasForm.h"
#include "frontpanel/ControllerForm.h"

void ControllerForm::cmdSpecial_Click()
{
    isSpecMeas = true;
    specialMeasForm().show();
}
