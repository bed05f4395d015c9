#pragma once
// Echobench's command answerer: one received chunk in, the instrument's
// answer out, with fixed values. Works on bytes throughout, because the
// trace answer carries NUL, CR and 8-bit bytes. Stateless.
//
// Example exchange (CR written as \r):  "GET\r" -> "0\r",  "FREQ\r" ->
// "0\r92.6e6\r",  "PWR\r" -> nothing (an empty answer means: send nothing).
#include <QByteArray>
#include <QList>
#include <QString>

namespace echobench::Parser {

// One row of the answer table: the whole chunk (after upper-casing and the
// leading-CR rule) and the answer. A trace row answers "0\r" followed by
// the bytes of TRACE.DAT.
struct AnswerRow {
    QByteArray chunk;
    QByteArray answer;
    bool appendTraceFile = false;
};

// The table in matching order; the first row whose chunk equals the whole
// chunk gives the answer.
const QList<AnswerRow>& AnswerTable();
// Words that are only acknowledged with "0\r" (each compared with one CR).
const QList<QByteArray>& AckOnlyWords();
// The answer to a chunk that holds a byte above 0x7F.
QByteArray BaudRateErrorText();
// The identification text after the status line: maker, program, model 1,
// serial 1, CR.
QByteArray IdentityLine();

// Answers one received chunk. On the normal path the upper-cased chunk,
// with a leading CR dropped when it is longer than 3 bytes, is written back
// into Command; on the 8-bit path and for the empty chunk Command stays.
QByteArray ParseCommand(QByteArray& Command);

// The answer bytes of TRACE.DAT in the program folder (";" sent as CR);
// empty when the file is missing, empty or unreadable.
QByteArray ReadTraceFile();

bool IsAckOnlyCommand(const QByteArray& Command);
// False for the empty text: only a text whose every byte is 0x7F or below
// counts as 7-bit.
bool IsSevenBitText(const QByteArray& Text);

// Log comments for modem commands; empty when a command has none.
QString DescribeModemCommand(const QString& Command);
QString DescribeDialCommand(const QString& Command);
// Every CR becomes the visible marker "-CR-".
QString MarkCarriageReturns(const QString& Text);

}  // namespace echobench::Parser
