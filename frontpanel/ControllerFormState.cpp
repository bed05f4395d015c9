/*
 * Resizes the trace's paired x and y lists together, from an upper bound.
 */
#include "frontpanel/ControllerFormState.h"

void ControllerFormState::resizeXYVectors(qsizetype upperBound)
{
    // An upper bound of 300 gives 301 points; any negative bound gives none.
    const qsizetype n = upperBound < 0 ? 0 : upperBound + 1;
    XVector.resize(n);
    YVector.resize(n);
}
