#pragma once
// A process starter that records instead of starting: every program with its
// argument list, in order. The executable lookup finds only the programs it
// is told about (under /usr/bin); starts succeed unless told otherwise, and
// give the scripted process id.
#include "services/SystemHelpLayer.h"

#include <QList>
#include <QStringList>

namespace testsupport {

struct StartedProcess {
    QString program;
    QStringList arguments;
};

struct RecordingStarter {
    QList<StartedProcess> started;
    QStringList installed{QStringLiteral("xchm"), QStringLiteral("xdg-open")};
    bool startSucceeds = true;
    qint64 pid = 4242;

    ProcessStarter starter();
};

}  // namespace testsupport
