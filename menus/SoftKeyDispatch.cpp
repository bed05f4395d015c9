/*
 * Holds the dispatch table as one function-local static list and walks it for each soft-key or
 * Enter event. rows() builds the fourteen rows on its first call, binding each menu name and its
 * menu ids to a get and a set routine from Q7GetCommands and Q7SetCommands. clearProcedures() and
 * run() reach the table only through rows(), so both act on the same list that tests edit. run()
 * picks the get or set routine by its flag and passes the column index on unchanged.
 */
#include "menus/SoftKeyDispatch.h"

#include "frontpanel/ControllerForm.h"
#include "menus/MarkerMeasMenus.h"
#include "menus/ModeGetCommands.h"
#include "menus/ModeSetCommands.h"
#include "menus/Q7GetCommands.h"
#include "menus/Q7SetCommands.h"

namespace SoftKeyDispatch {

// Returns a reference, not a copy, so a routine replaced through it stays replaced for every later
// run().
QList<Row>& rows()
{
    using S = ControllerFormState;
    // Built on the first call only; the order of the entries is the order run() tests them in.
    // MEAS is the one row that serves three menu ids.
    static QList<Row> table{
        {QStringLiteral("FREQ"), {S::Freq}, Q7GetCommands::GetFrequencyValue, Q7SetCommands::SetFrequencyValue},
        {QStringLiteral("SPAN"), {S::SPAN}, Q7GetCommands::GetSpanValue, Q7SetCommands::SetSpanValue},
        {QStringLiteral("AMPT"), {S::AMPT}, Q7GetCommands::GetAmplitudeValue, Q7SetCommands::SetAmplitudeValue},
        {QStringLiteral("BW"), {S::BW}, Q7GetCommands::GetBWValue, Q7SetCommands::SetBWValue},
        {QStringLiteral("SWEEP"), {S::SWEEP}, Q7GetCommands::GetSweepValue, Q7SetCommands::SetSweepValue},
        {QStringLiteral("TRACE"), {S::TRACE}, Q7GetCommands::GetTraceValue, Q7SetCommands::SetTraceValue},
        {QStringLiteral("MARKER"), {S::Marker}, Q7GetCommands::GetMarkerValue, Q7SetCommands::SetMarkerValue},
        {QStringLiteral("MEAS"),
         {S::MEAS, S::MEAS_TRD, S::MEAS_LLINES},
         Q7GetCommands::GetMeasValue,
         Q7SetCommands::SetMeasValue},
        {QStringLiteral("TRACKINGGEN"), {S::TRACKINGGEN}, Q7GetCommands::GetTrackValue, Q7SetCommands::SetTrackValue},
        {QStringLiteral("POWER"), {S::POWER}, Q7GetCommands::GetPwrValue, Q7SetCommands::SetPwrValue},
        {QStringLiteral("CHNPOWER"), {S::CHNPOWER}, Q7GetCommands::GetChnPwrValue, Q7SetCommands::SetChnPwrValue},
        {QStringLiteral("OCCBW"), {S::OCCBW}, Q7GetCommands::GetOccBWValue, Q7SetCommands::SetOccBWValue},
        {QStringLiteral("TDMA"), {S::TDMA}, Q7GetCommands::GetTDMAValue, Q7SetCommands::SetTDMAValue},
        {QStringLiteral("DISTFAULT"),
         {S::DISTFAULT},
         Q7GetCommands::GetDistFaultValue,
         Q7SetCommands::SetDistFaultValue},
    };
    return table;
}

void clearProcedures()
{
    // Rows are kept and only their routines emptied, so run() still visits every row and skips
    // each one at the null test.
    for (Row& r : rows()) {
        r.get = nullptr;
        r.set = nullptr;
    }
}

void run(bool set, int index)
{
    const QList<Row>& table = rows();
    // Example: with State at MEAS_TRD only the MEAS row matches, unless its routine moves State to
    // a menu that a later row serves, which then runs too with the same index.
    for (qsizetype i = 0; i < table.size(); ++i) {
        // A routine may switch the open menu: every row looks again.
        if (!table[i].menus.contains(controllerForm().State))
            continue;
        // A copy, so a routine that re-installs rows does not pull this one
        // from under the call.
        const Procedure p = set ? table[i].set : table[i].get;
        // A routine emptied by clearProcedures is skipped, not called.
        if (p)
            p(index);
    }
}

}  // namespace SoftKeyDispatch
