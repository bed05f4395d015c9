/*
 * Supplies paths that never end. The zero device is a fixed path, while the FIFO is made afresh in
 * the given folder on each call.
 */
#include "tests/support/endlessfiles.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <sys/stat.h>

namespace testsupport {

QStringList endlessFileKinds() { return {QStringLiteral("zero device"), QStringLiteral("fifo")}; }

void addEndlessFileRows()
{
    QTest::addColumn<QString>("kind");
    for (const QString& kind : endlessFileKinds())
        QTest::newRow(qPrintable(kind)) << kind;
}

QString endlessFile(const QString& kind, const QString& folder)
{
    if (kind == QLatin1String("zero device"))
        return QStringLiteral("/dev/zero");
    if (kind != QLatin1String("fifo"))
        return {};
    const QString path = QDir(folder).filePath(QStringLiteral("endless.fifo"));
    // A FIFO left by an earlier call would make mkfifo fail, so it is removed first; mode 0600
    // limits it to the owner.
    QFile::remove(path);
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0 ? path : QString();
}

}  // namespace testsupport
