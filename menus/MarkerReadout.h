#pragma once
// The texts of the marker readouts, built from the instrument's marker
// answers or from cursor positions. Pure functions; any thread.
//
// The instrument answers "MARK1" and "DELTA1" with x, "," and the level:
// '1500000000,-20.5' (x in Hz, s in zero span, m in distance-to-fault mode;
// level in dBm; the delta's values are offsets from marker 1).
#include <QString>

namespace MarkerReadout {

struct Answer {
    QString x;  // the text before the first ","
    QString level;  // the text after it
    bool complete = false;  // the answer has a ","
};

// An answer without "," gives an empty x and the whole answer as level.
Answer split(const QString& answer);

// '1.5 GHz; -20.5 dBm': x with the x-axis unit, the level in dBm, both with
// a metric prefix.
QString markerText(const Answer& a, const QString& xUnit);
// As markerText, with the level never scaled: '100 Hz; -0.5 dBm'.
QString deltaText(const Answer& a, const QString& xUnit);
// The readout after a typed position: one blank between the two parts
// ('1.5 GHz -20.5 dBm').
QString typedText(const Answer& a, const QString& xUnit);
// The readout of a cursor position: each number rounded to three decimals,
// then written with a metric prefix and two decimals at most
// ('1.5 GHz; -20.46 dBm').
QString cursorText(double x, double level, const QString& xUnit);

}  // namespace MarkerReadout
