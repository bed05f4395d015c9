#pragma once
// The project's rich-text (RTF) converter, shared by every window that
// saves, loads or copies rich text. It carries plain text, paragraphs, line
// breaks and tabs, bold, italic, text colour (through a colour table) and
// font size. The writer escapes backslash, braces, control characters and
// every character above 0x7F (as \uN with a "?" fallback), and ends its
// lines with CR LF. The reader takes files from other writers too: it skips
// unknown control words and destinations, survives unbalanced braces and a
// bogus \binN, and decodes \'hh through Windows-1252.
//
// Example: a bold red "Sent:" and a plain "0" in two paragraphs is written
//   {\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fnil Sans;}}
//   {\colortbl ;\red255\green0\blue0;}
//   \uc1\pard{\b\i0\cf1 Sent:}\par
//   {\b0\i0 0}}
// GUI thread only (QTextDocument).
#include <QByteArray>
#include <QString>

class QTextCursor;
class QTextDocument;

namespace RtfText {

// The document (or the characters from..to of it; to < 0: up to the end)
// as RTF.
QByteArray FromDocument(const QTextDocument& doc, int from = 0, int to = -1);

// Appends text as RTF text: backslash and braces escaped, tabs and line
// separators as control words, control characters as \'hh and every
// character above 0x7F as \uN with a "?" fallback.
void AppendEscaped(QByteArray& out, const QString& text);

// True when the bytes start like an RTF file ("{\rtf").
bool IsRtf(const QByteArray& bytes);

// Inserts the formatted content of rtf at the cursor; "\par" starts a new
// block. Never fails: what cannot be read is skipped.
void InsertRtf(QTextCursor& cursor, const QByteArray& rtf);
// Replaces the document's content by the RTF content.
void ToDocument(const QByteArray& rtf, QTextDocument& doc);

// Windows-1252 text, any line ends (CR LF, LF, CR), as the document's
// plain content.
void PlainTextToDocument(const QByteArray& text, QTextDocument& doc);

// Writes the whole document as RTF; false when the file cannot be written
// (an existing file is then left as it was).
bool SaveDocument(const QTextDocument& doc, const QString& path);
// Replaces the document's content by the file's: RTF when the file starts
// like RTF, else plain Windows-1252 text. False (document unchanged) when
// the file cannot be read.
bool LoadDocument(QTextDocument& doc, const QString& path);

}  // namespace RtfText
