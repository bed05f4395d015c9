#pragma once
// The soft-key panel's dispatch to the open menu's routines: fourteen rows in
// a fixed order, each naming the menu ids it serves, the get routine a soft
// key reaches and the set routine an Enter or a pick reaches. The rows are
// tested one after another, each reading the open menu anew, so a routine
// that opens another menu (a mode picked in MEAS) lets a later row run in the
// same event with the same index. Each routine takes the column index (0 to
// 4) and tests the open menu, the index and the panel mode itself.
//
// The table names each menu's routines; an empty routine does nothing.
// Tests may replace routines with recorders. GUI thread only.
#include <QList>
#include <QString>
#include <QtGlobal>
#include <functional>

namespace SoftKeyDispatch {

using Procedure = std::function<void(int index)>;

struct Row {
    QString name;  // the menu's name in messages and tests
    QList<qint16> menus;  // the menu ids this row serves
    Procedure get;  // reached by a soft key, in get mode
    Procedure set;  // reached by Enter or a pick, in set mode
};

// The rows in dispatch order: Freq, SPAN, AMPT, BW, SWEEP, TRACE, Marker,
// MEAS (with MEAS_TRD and MEAS_LLINES), TRACKINGGEN, POWER, CHNPOWER,
// OCCBW, TDMA, DISTFAULT.
QList<Row>& rows();
// Empties every row's routines (tests).
void clearProcedures();

// Runs the get (false) or set (true) routine of every row whose menu is the
// open one at the moment the row is tested.
void run(bool set, int index);

}  // namespace SoftKeyDispatch
