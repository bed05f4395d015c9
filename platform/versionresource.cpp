/*
 * Finds the version block by walking a PE image's headers, section table and three-level resource
 * tree, then walks that block's nodes by key. versionBlockOfImage turns each RVA into a file
 * offset through the section list and chooses directory entries with pickEntry. query parses nodes
 * with nodeAt, steps through siblings on 4-byte boundaries, and passes the last node to valueOf.
 * fixedInfo is query of the root, read as thirteen 32-bit words. Every read goes through u16At or
 * u32At, which give nothing for any offset outside the buffer.
 */
#include "platform/versionresource.h"

#include <QStringList>

namespace platform::versionresource {
namespace {

// Little-endian reads that fail instead of reading past the end.
std::optional<quint32> u16At(const QByteArray& b, qint64 off)
{
    // The test is off + 2 > size rather than off >= size, so a 2-byte read starting at the last
    // byte (off = size - 1) is refused instead of running one byte past the end.
    if (off < 0 || off + 2 > b.size())
        return std::nullopt;
    return quint32(quint8(b[off])) | quint32(quint8(b[off + 1])) << 8;
}

std::optional<quint32> u32At(const QByteArray& b, qint64 off)
{
    if (off < 0 || off + 4 > b.size())
        return std::nullopt;
    return quint32(quint8(b[off])) | quint32(quint8(b[off + 1])) << 8 | quint32(quint8(b[off + 2])) << 16
           | quint32(quint8(b[off + 3])) << 24;
}

constexpr quint32 kResourceDirectoryIndex = 2;
constexpr quint32 kVersionType = 16;
constexpr quint32 kHighBit = 0x80000000u;

struct Section {
    quint32 virtualAddress = 0;
    quint32 virtualSize = 0;
    quint32 rawSize = 0;
    quint32 rawOffset = 0;
};

std::optional<qint64> fileOffsetOf(const QList<Section>& sections, quint32 rva)
{
    for (const Section& s : sections) {
        // A section covers the larger of its virtual and raw sizes. With VA 0x1000, virtual size
        // 0x200 and raw size 0x400, RVA 0x1300 maps to rawOffset + 0x300.
        const quint64 extent = qMax(s.virtualSize, s.rawSize);
        // The sum is taken in 64 bits, so a virtual address near the top of the 32-bit range plus
        // its extent cannot wrap around to a small number.
        if (rva >= s.virtualAddress && quint64(rva) < quint64(s.virtualAddress) + extent)
            return qint64(s.rawOffset) + (rva - s.virtualAddress);
    }
    return std::nullopt;
}

// The offset field of the directory entry chosen at one level of the
// resource tree: the entry with the given id, or the first entry.
std::optional<quint32> pickEntry(const QByteArray& img, qint64 dir, std::optional<quint32> id)
{
    // A resource directory has a 16-byte header whose last two words count the named entries (at
    // 12) and the id entries (at 14). Its 8-byte entries follow from offset 16, named ones first,
    // so the loop covers both kinds.
    const auto named = u16At(img, dir + 12);
    const auto ids = u16At(img, dir + 14);
    if (!named || !ids)
        return std::nullopt;
    const quint32 count = *named + *ids;
    for (quint32 i = 0; i < count; ++i) {
        const qint64 entry = dir + 16 + qint64(i) * 8;
        const auto name = u32At(img, entry);
        const auto target = u32At(img, entry + 4);
        if (!name || !target)
            return std::nullopt;
        // With no id, the first entry wins. With an id, an entry matches only when its name word
        // has the high bit clear (an integer id, not a string offset) and equals the id.
        if (!id || (!(*name & kHighBit) && *name == *id))
            return *target;
    }
    return std::nullopt;
}

struct Node {
    QString key;
    qint64 valueStart = 0;
    qint64 valueBytes = 0;  // as the header gives it, before any NUL search
    quint32 type = 0;
    qint64 childrenStart = 0;
    qint64 end = 0;
};

// Rounds up to a multiple of 4: 37 becomes 40, and 40 stays 40.
qint64 align4(qint64 off) { return (off + 3) & ~qint64(3); }

std::optional<Node> nodeAt(const QByteArray& b, qint64 off, qint64 limit)
{
    const auto length = u16At(b, off);
    const auto valueLength = u16At(b, off + 2);
    const auto type = u16At(b, off + 4);
    // A length under 6 cannot hold the three header words. A node reaching past limit, which is
    // its parent's end, is refused.
    if (!length || !valueLength || !type || *length < 6 || off + *length > limit)
        return std::nullopt;
    Node n;
    n.end = off + *length;
    n.type = *type;
    qint64 p = off + 6;
    for (;;) {
        const auto ch = u16At(b, p);
        // A key whose NUL does not fall inside the node makes the whole node unreadable.
        if (!ch || p + 2 > n.end)
            return std::nullopt;
        p += 2;
        if (*ch == 0)
            break;
        n.key += QChar(char16_t(*ch));
    }
    // Example: a node at 0 with the 15-character key VS_VERSION_INFO ends its key and NUL at 38,
    // so its value starts at 40. A 52-byte value then puts its children at align4(92) = 92. Every
    // position is clamped to the node's end.
    n.valueStart = qMin(align4(p), n.end);
    // Type 1 is text, whose length counts UTF-16 units, so a value length of 5 gives 10 bytes.
    n.valueBytes = n.type == 1 ? qint64(*valueLength) * 2 : qint64(*valueLength);
    n.valueBytes = qMin(n.valueBytes, n.end - n.valueStart);
    n.childrenStart = qMin(align4(n.valueStart + n.valueBytes), n.end);
    return n;
}

QByteArray valueOf(const QByteArray& b, const Node& n)
{
    if (n.type != 1)
        return b.mid(n.valueStart, n.valueBytes);
    // The length may or may not count the NUL, and some writers count bytes:
    // the text runs to its first NUL inside the node.
    QByteArray out;
    // The scan is bounded by the node's end rather than by valueBytes, so a length that is too
    // short still yields the whole text.
    for (qint64 p = n.valueStart; p + 2 <= n.end; p += 2) {
        if (b[p] == 0 && b[p + 1] == 0)
            break;
        out += b.mid(p, 2);
    }
    return out;
}

}  // namespace

std::optional<QByteArray> versionBlockOfImage(const QByteArray& img)
{
    // The word at 0x3C of the DOS header gives the offset of the PE signature.
    if (!img.startsWith("MZ"))
        return std::nullopt;
    const auto peOffset = u32At(img, 0x3C);
    if (!peOffset || img.mid(*peOffset, 4) != QByteArray("PE\0\0", 4))
        return std::nullopt;
    // The COFF header follows the 4-byte signature. It holds the section count at +2 and the
    // optional header's size at +16, and the optional header itself begins at +20.
    const qint64 coff = qint64(*peOffset) + 4;
    const auto sectionCount = u16At(img, coff + 2);
    const auto optionalSize = u16At(img, coff + 16);
    const qint64 opt = coff + 20;
    const auto magic = u16At(img, opt);
    if (!sectionCount || !optionalSize || !magic)
        return std::nullopt;
    qint64 directories = 0;
    // 0x10B marks a 32-bit optional header and 0x20B a 64-bit one; their data directories begin at
    // 96 and 112 respectively.
    if (*magic == 0x10B)
        directories = opt + 96;
    else if (*magic == 0x20B)
        directories = opt + 112;
    else
        return std::nullopt;
    // Each data directory is 8 bytes (RVA, size), and resources are index 2. The entry must lie
    // within the optional header's stated size, so an image declaring fewer directories gives
    // nothing.
    const qint64 resourceEntry = directories + kResourceDirectoryIndex * 8;
    if (resourceEntry + 8 > opt + *optionalSize)
        return std::nullopt;
    const auto resourceRva = u32At(img, resourceEntry);
    // An RVA of 0 means the image has no resource directory.
    if (!resourceRva || *resourceRva == 0)
        return std::nullopt;

    QList<Section> sections;
    const qint64 table = opt + *optionalSize;
    // Section headers are 40 bytes each and directly follow the optional header. The virtual size,
    // virtual address, raw size and raw offset sit at +8, +12, +16 and +20.
    for (quint32 i = 0; i < *sectionCount; ++i) {
        const qint64 s = table + qint64(i) * 40;
        const auto vsize = u32At(img, s + 8);
        const auto va = u32At(img, s + 12);
        const auto rawSize = u32At(img, s + 16);
        const auto rawOffset = u32At(img, s + 20);
        if (!vsize || !va || !rawSize || !rawOffset)
            return std::nullopt;
        sections.append({*va, *vsize, *rawSize, *rawOffset});
    }
    const auto root = fileOffsetOf(sections, *resourceRva);
    if (!root)
        return std::nullopt;

    // Type, then the first name, then the first language; offsets inside
    // the tree count from its root.
    qint64 dir = *root;
    std::optional<quint32> target = pickEntry(img, dir, kVersionType);
    for (int level = 0; level < 2 && target; ++level) {
        // At the type and name levels the target must carry the high bit, meaning its low 31 bits
        // are the offset of the next directory.
        if (!(*target & kHighBit))
            return std::nullopt;
        dir = *root + (*target & ~kHighBit);
        target = pickEntry(img, dir, std::nullopt);
    }
    // At the language level the target must lack the high bit: it is the offset of a data entry,
    // not of another directory.
    if (!target || (*target & kHighBit))
        return std::nullopt;
    // A data entry holds an RVA rather than a tree offset, so it is mapped through the sections
    // again. A size running past the buffer gives nothing instead of a short block.
    const qint64 dataEntry = *root + *target;
    const auto dataRva = u32At(img, dataEntry);
    const auto dataSize = u32At(img, dataEntry + 4);
    if (!dataRva || !dataSize)
        return std::nullopt;
    const auto data = fileOffsetOf(sections, *dataRva);
    if (!data || *data + qint64(*dataSize) > img.size())
        return std::nullopt;
    return img.mid(*data, *dataSize);
}

std::optional<QByteArray> query(const QByteArray& block, const QString& path)
{
    // The root is limited to the block. Each key then searches the current node's children in
    // order, and the first case-insensitive match becomes the current node. A path of only
    // backslashes splits into no keys, so "\\" returns the root's own value.
    auto node = nodeAt(block, 0, block.size());
    if (!node)
        return std::nullopt;
    const QStringList keys = path.split(u'\\', Qt::SkipEmptyParts);
    for (const QString& key : keys) {
        std::optional<Node> found;
        for (qint64 p = node->childrenStart; p < node->end;) {
            const auto child = nodeAt(block, p, node->end);
            // An unreadable child ends the search at this level, so siblings after it are never
            // examined.
            if (!child)
                break;
            if (child->key.compare(key, Qt::CaseInsensitive) == 0) {
                found = child;
                break;
            }
            // Siblings start on 4-byte boundaries: a child ending at 90 puts the next one at 92.
            p = align4(child->end);
        }
        if (!found)
            return std::nullopt;
        node = found;
    }
    return valueOf(block, *node);
}

std::optional<FixedFileInfo> fixedInfo(const QByteArray& block)
{
    const auto root = query(block, QStringLiteral("\\"));
    // The fixed information is thirteen 4-byte words, 52 bytes in all. This size check guarantees
    // that each u32At below succeeds.
    if (!root || root->size() < 52)
        return std::nullopt;
    quint32 w[13];
    for (int i = 0; i < 13; ++i)
        w[i] = *u32At(*root, i * 4);
    if (w[0] != kFixedInfoSignature)
        return std::nullopt;
    return FixedFileInfo{w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7], w[8], w[9], w[10], w[11], w[12]};
}

}  // namespace platform::versionresource
