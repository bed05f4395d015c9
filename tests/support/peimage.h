#pragma once
// Builds Windows program files in memory for the version-resource tests: a
// VS_VERSIONINFO block from its parts, wrapped in a minimal PE image (one
// resource section holding the tree type 16 / name 1 / language 0x409).
// Written from the file formats, independently of the reader under test.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace testsupport {

struct VersionFields {
    quint32 fileMS = 0x00010000;
    quint32 fileLS = 0;
    quint32 productMS = 0x00010000;
    quint32 productLS = 0;
    quint32 flagsMask = 0x3F;
    quint32 flags = 0;
    quint32 os = 0x00040004;
    quint32 type = 2;
    quint32 subtype = 0;
    quint32 signature = 0xFEEF04BDu;
    int fixedBytes = 52;  // shorter: a cut fixed part
    // Language and code page pairs; none: no VarFileInfo block.
    QList<QPair<quint16, quint16>> translations{{0x0409, 1200}};
    QString tableKey = QStringLiteral("040904B0");
    QList<QPair<QString, QString>> strings;
};

QByteArray versionBlock(const VersionFields& want);
// pe32plus: the 64-bit optional header.
QByteArray peImage(const QByteArray& versionBlock, bool pe32plus = false);
// Both at once, written to path; returns path.
QString writeProgramFile(const QString& path, const VersionFields& want);

}  // namespace testsupport
