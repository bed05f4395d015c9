/*
 * Builds in memory a minimal Windows PE image whose only section holds a resource tree with one
 * version resource, and writes it to a file. versionBlock lays out the version-info tree from the
 * given fields, peImage wraps a block in resource directories, a section header and file headers,
 * and writeProgramFile chains the two.
 */
#include "tests/support/peimage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace testsupport {
namespace {

// Little-endian writes over existing bytes; add16 and add32 append instead.
void put16(QByteArray& b, qsizetype at, quint32 v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char((v >> 8) & 0xFF);
}
void put32(QByteArray& b, qsizetype at, quint32 v)
{
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}
void add16(QByteArray& b, quint32 v)
{
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
}
void add32(QByteArray& b, quint32 v)
{
    add16(b, v & 0xFFFF);
    add16(b, v >> 16);
}
void pad4(QByteArray& b)
{
    while (b.size() % 4)
        b.append('\0');
}
QByteArray utf16z(const QString& s)
{
    QByteArray out;
    for (QChar c : s)
        add16(out, c.unicode());
    add16(out, 0);
    return out;
}

// wLength, wValueLength, wType, key, padding, value, padding, children.
QByteArray node(const QString& key, const QByteArray& value, quint32 valueLength, quint32 type,
                const QList<QByteArray>& children)
{
    // Six header bytes are reserved and filled at the end, once the node's full size with children
    // is known. Example: key "A" takes 4 bytes, making 10, padded to 12.
    QByteArray b(6, '\0');
    b += utf16z(key);
    pad4(b);
    b += value;
    for (const QByteArray& child : children) {
        pad4(b);
        b += child;
    }
    put16(b, 0, quint32(b.size()));
    put16(b, 2, valueLength);
    put16(b, 4, type);
    return b;
}

}  // namespace

QByteArray versionBlock(const VersionFields& s)
{
    QByteArray fixed;
    for (quint32 w : {s.signature, 0x00010000u, s.fileMS, s.fileLS, s.productMS, s.productLS, s.flagsMask, s.flags,
                      s.os, s.type, s.subtype, 0u, 0u})
        add32(fixed, w);
    // The fixed part is 13 words, 52 bytes; fixedBytes can cut it shorter, and a larger value
    // leaves it whole.
    fixed.truncate(s.fixedBytes);
    QList<QByteArray> children;
    QList<QByteArray> strings;
    for (const auto& [name, value] : s.strings) {
        const QByteArray v = utf16z(value);
        // String values give their length in 16-bit units including the terminator, unlike the
        // byte counts of the fixed part and the translation pairs.
        strings.append(node(name, v, quint32(v.size() / 2), 1, {}));
    }
    children.append(node(QStringLiteral("StringFileInfo"), {}, 0, 1, {node(s.tableKey, {}, 0, 1, strings)}));
    if (!s.translations.isEmpty()) {
        QByteArray pairs;
        for (const auto& [language, codePage] : s.translations) {
            add16(pairs, language);
            add16(pairs, codePage);
        }
        children.append(node(QStringLiteral("VarFileInfo"), {}, 0, 1,
                             {node(QStringLiteral("Translation"), pairs, quint32(pairs.size()), 0, {})}));
    }
    return node(QStringLiteral("VS_VERSION_INFO"), fixed, quint32(fixed.size()), 0, children);
}

QByteArray peImage(const QByteArray& block, bool pe32plus)
{
    constexpr quint32 kRawOffset = 0x200;
    constexpr quint32 kSectionRva = 0x1000;
    // 0x58 bytes hold three one-entry directories (root, name, language) at 0x00, 0x18 and 0x30
    // and the data entry at 0x48; the block follows at 0x58, hence its address kSectionRva + 0x58.
    QByteArray rsrc(0x58, '\0');
    put16(rsrc, 0x0E, 1);  // root: one id entry
    put32(rsrc, 0x10, 16);  // RT_VERSION
    // The high bit marks an offset to a subdirectory rather than to a data entry.
    put32(rsrc, 0x14, 0x80000000u | 0x18);  // -> name directory
    put16(rsrc, 0x18 + 0x0E, 1);
    put32(rsrc, 0x28, 1);
    put32(rsrc, 0x2C, 0x80000000u | 0x30);  // -> language directory
    put16(rsrc, 0x30 + 0x0E, 1);
    put32(rsrc, 0x40, 0x0409);
    put32(rsrc, 0x44, 0x48);  // -> data entry
    put32(rsrc, 0x48, kSectionRva + 0x58);
    put32(rsrc, 0x4C, quint32(block.size()));
    rsrc += block;
    pad4(rsrc);

    const quint32 optionalSize = pe32plus ? 240 : 224;
    QByteArray img(kRawOffset, '\0');
    img[0] = 'M';
    img[1] = 'Z';
    put32(img, 0x3C, 0x40);
    img.replace(0x40, 4, QByteArray("PE\0\0", 4));
    const qsizetype coff = 0x44;
    put16(img, coff, pe32plus ? 0x8664 : 0x14C);
    put16(img, coff + 2, 1);
    put16(img, coff + 16, optionalSize);
    const qsizetype opt = coff + 20;
    put16(img, opt, pe32plus ? 0x20B : 0x10B);
    // opt is 0x44 + 20 = 0x58; the data directories start 96 or 112 bytes in, and the resource
    // entry is the third, 16 bytes on. For PE32 the section header then sits at 0x58 + 224 =
    // 0x138.
    const qsizetype dirs = opt + (pe32plus ? 112 : 96);
    put32(img, dirs - 4, 16);  // NumberOfRvaAndSizes
    put32(img, dirs + 16, kSectionRva);
    put32(img, dirs + 20, quint32(rsrc.size()));
    const qsizetype sec = opt + optionalSize;
    img.replace(sec, 5, ".rsrc");
    put32(img, sec + 8, quint32(rsrc.size()));
    put32(img, sec + 12, kSectionRva);
    put32(img, sec + 16, quint32(rsrc.size()));
    // The resource bytes are appended at offset 0x200, right after this header area.
    put32(img, sec + 20, kRawOffset);
    return img + rsrc;
}

QString writeProgramFile(const QString& path, const VersionFields& want)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // When the file cannot be opened nothing is written and the path is still returned.
    if (f.open(QIODevice::WriteOnly))
        f.write(peImage(versionBlock(want)));
    return path;
}

}  // namespace testsupport
