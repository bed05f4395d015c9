#pragma once
// The debug switch: a flag that start-up code sets and other code reads, with
// a line logger that appends to a file while the flag is on. GUI thread only.
#include <QString>

class DebugIf {
public:
    // Deletes the debug file when it is named and exists.
    void KillOld();
    // While STAT is on, appends one line (CR LF, Windows-1252) to the debug
    // file: with TimeSamping the seconds since midnight as "00,049,507.123:",
    // then the header and a blank when the header is not blank, then Text.
    void OutputDebug(const QString& Text);

    // Plain fields: each only stores what is written to it.
    QString DebugFileName;
    bool STAT = false;
    QString DebugHeader;
    bool TimeSamping = false;
};
