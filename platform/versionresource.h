#pragma once
// The version resource of a Windows program file (DLL, EXE, OCX, SYS), read
// from the file's bytes: the PE image's resource tree gives the
// VS_VERSIONINFO block, and the queries walk that block as the Windows
// version calls do. Every offset and length is checked against the buffer, so
// a truncated or malformed file only ever gives "no resource".
//
// Example: query(block, "\\StringFileInfo\\040904B0\\CompanyName") gives the
// company text; query(block, "\\") the 52-byte fixed information.
#include <QByteArray>
#include <QString>
#include <optional>

namespace platform::versionresource {

// The VS_VERSIONINFO block of a PE image, empty when the bytes are not a PE
// image or hold no version resource.
std::optional<QByteArray> versionBlockOfImage(const QByteArray& image);

// The value of a node of the block, by its path of keys below the root
// ("\\" is the root's own value). Keys compare without regard to case. A
// binary value comes as its bytes; a text value as UTF-16LE bytes up to its
// first NUL. Empty when a node on the path is missing.
std::optional<QByteArray> query(const QByteArray& block, const QString& path);

// The fixed information of the root (VS_FIXEDFILEINFO), in the order of its
// 32-bit words.
struct FixedFileInfo {
    quint32 signature = 0;
    quint32 structVersion = 0;
    quint32 fileVersionMS = 0;
    quint32 fileVersionLS = 0;
    quint32 productVersionMS = 0;
    quint32 productVersionLS = 0;
    quint32 fileFlagsMask = 0;
    quint32 fileFlags = 0;
    quint32 fileOS = 0;
    quint32 fileType = 0;
    quint32 fileSubtype = 0;
    quint32 fileDateMS = 0;
    quint32 fileDateLS = 0;
};

inline constexpr quint32 kFixedInfoSignature = 0xFEEF04BDu;

// Empty when the root value is shorter than 52 bytes or lacks the signature.
std::optional<FixedFileInfo> fixedInfo(const QByteArray& block);

}  // namespace platform::versionresource
