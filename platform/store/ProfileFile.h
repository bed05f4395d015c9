#pragma once
// Profile files ("settings.ini", "3dgraph.ini"): "[section]" lines open a
// section, "name=value" lines hold values, lines starting with ";" are
// comments. Section and key names match without regard to case; the first
// match wins. Files are Windows-1252 text; CR LF, LF and CR all end a line on
// reading, and a UTF-8 byte-order mark at the start is skipped.
//
// Unlike QSettings, a value is one text whatever it holds: "AT+CGDCONT=1,\"IP\""
// stays whole, and a write touches only the line of its key, so comments,
// order and line ends of every other line survive byte for byte.
// GUI thread only (no locking between processes either).
#include <QString>
#include <optional>

namespace ProfileFile {

// The value text (blanks and tabs around it trimmed, one enclosing pair of
// quotes removed), or nothing when the file, the section or the key is missing.
std::optional<QString> ReadString(const QString& file, const QString& section, const QString& key);

// Replaces the key's line in place, or adds the key after the last entry of
// its section, or adds the section at the end; creates the file when missing.
// New lines end in CR LF. Returns false when the file cannot be written.
bool WriteString(const QString& file, const QString& section, const QString& key, const QString& value);

}  // namespace ProfileFile
