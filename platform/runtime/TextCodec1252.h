#pragma once
// The Windows-1252 code page of the text files both programs write and read
// (trace files, logs, results, settings). Written lines end in CR LF;
// readers accept CR LF, LF or CR.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace TextCodec1252 {

// Characters the code page lacks become "?" (one per character, surrogate
// pairs included).
QByteArray encode(const QString& text);

// Whether every character of the text has a byte in the code page, so that
// encode loses nothing.
bool canEncode(const QString& text);

// Every byte maps to one character; the five bytes the code page leaves
// undefined map to U+0081, U+008D, U+008F, U+0090 and U+009D and back.
QString decode(const QByteArray& bytes);

// Each line followed by CR LF, encoded.
QByteArray encodeLines(const QStringList& lines);

// Splits at CR LF, LF or CR. A line end at the very end starts no further
// line; an empty text has no lines.
QStringList splitLines(const QString& text);

}  // namespace TextCodec1252
