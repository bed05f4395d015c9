#pragma once
// The trace reads' state on the front panel: the trace as received and as
// shown, and the settings it was read with. Public, as the trace file writer
// and the playback read it. A value-initialised instance is the start state.
// GUI thread only; never hold a reference into the lists across a call that
// pumps events (a menu refresh may replace them).
#include <QList>
#include <QString>

struct TraceReadState {
    // The trace (301 values), as received and then as shown.
    QList<double> TraceValues;
    // The auto-peak trace (602 values, point j at 2j and 2j+1).
    QList<double> TraceValuesAutoPeak;
    // Each value over TraceDivisor, rounded (the trace file's values).
    QList<double> TraceValuesRounded;
    // 1000, 10^6 (V) or 10^9 (W).
    double TraceDivisor = 1000;
    // Steps between the first and the last point.
    double TracePointCount = 300;
    double TraceCenter = 0;  // Hz
    double TraceSpan = 0;  // Hz
    // x of the first and last point: Hz, or s in zero span, or the cable
    // length's unit in distance-to-fault mode.
    double TraceStart = 0;
    double TraceStop = 0;
    // 0 in zero span, else TraceStart.
    double TraceXOrigin = 0;
    // The answer text of the trace reads' last query.
    QString QueryAnswer;
    // Per point the level's place on the 3-D level axis, percent.
    QList<double> WaterfallLevelColours;
    // Seconds between continuous passes; nothing sets it.
    double ContinuousViewInterval = 0;
};
