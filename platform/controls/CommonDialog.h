#pragma once
// The front panel's file-dialog object: it keeps the settings of the last
// file dialog and the file name last chosen, which the recording window
// takes as its data file. GUI thread only.
#include <QString>

struct CommonDialog {
    QString FileName;
    QString Filter;
    QString InitDir;
    QString DialogTitle;
};
