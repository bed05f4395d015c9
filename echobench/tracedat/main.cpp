// Writes the demo trace answer file that ships beside the echobench program.
// Usage: tracedatgen <output path>
#include "echobench/TraceDat.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2)
        return 2;
    QSaveFile out(args.at(1));
    if (!out.open(QIODevice::WriteOnly))
        return 1;
    out.write(echobench::TraceDat::DemoFileBytes());
    return out.commit() ? 0 : 1;
}
