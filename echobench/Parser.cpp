/*
 * Answers chunks the way the instrument would. ParseCommand normalises the chunk and acknowledges
 * the ack-only words with a bare status. Otherwise it looks the whole chunk up in a fixed table,
 * appending TRACE.DAT's bytes for the trace row. A chunk with any byte above 0x7F gets the
 * baud-rate error text, and an empty chunk gets nothing. The table and word list are built once on
 * first use and shared, while the Describe and Mark helpers only format text for the log.
 */
#include "echobench/Parser.h"

#include "echobench/FileOps.h"
#include "link/common/WireContract.h"
#include "platform/programfolder.h"

#include <QDir>

namespace echobench::Parser {
namespace {

// The status line that heads every table answer except the one to "OK\r".
const QByteArray kStatusOk = QByteArrayLiteral("0\r");

QList<AnswerRow> buildTable()
{
    // value("92.6e6") yields "0\r92.6e6\r": status line, value, CR.
    auto value = [](const char* v) -> QByteArray { return kStatusOk + QByteArray(v) + '\r'; };
    // Rows match the whole normalised chunk, so "MEAS,1\r" and "MEAS\r" are separate rows and
    // "\r\r" never matches the single "\r" row.
    return {
        {QByteArrayLiteral("\r\r"), kStatusOk},
        {QByteArrayLiteral("IDN?\r"), kStatusOk + IdentityLine()},
        {QByteArrayLiteral("FREQ\r"), value("92.6e6")},
        {QByteArrayLiteral("SPAN\r"), value("10e6")},
        {QByteArrayLiteral("MEAS,1\r"), kStatusOk},
        {QByteArrayLiteral("TRACEDET\r"), value("3")},
        {QByteArrayLiteral("UNIT\r"), value("0")},
        {QByteArrayLiteral("REFLVL\r"), value("-50")},
        {QByteArrayLiteral("RANGE\r"), value("1")},
        {QByteArrayLiteral("SWPTIME\r"), value("100e-3")},
        {QByteArrayLiteral("SWPCONT\r"), value("1")},
        {QByteArrayLiteral("TRACEBIN\r"), kStatusOk, true},
        {QByteArrayLiteral("FREQOFFS\r"), value("0")},
        {QByteArrayLiteral("MEAS\r"), value("1")},
        {QByteArrayLiteral("OK\r"), QByteArrayLiteral("1")},
        {QByteArrayLiteral("DYNRANGE\r"), value("0")},
        {QByteArrayLiteral("RBW\r"), value("8")},
        {QByteArrayLiteral("VBW\r"), value("8")},
        {QByteArrayLiteral("\r"), kStatusOk},
    };
}

}  // namespace

const QList<AnswerRow>& AnswerTable()
{
    // Built on the first call and kept for the program's life; callers get a reference to the one
    // table.
    static const QList<AnswerRow> table = buildTable();
    return table;
}

const QList<QByteArray>& AckOnlyWords()
{
    static const QList<QByteArray> words = {
        "GET",        "SET",       "CMD",    "INIT",     "LOCAL",  "LVLADJUST", "MARKNXTPK", "MARKPK", "MARKMIN",
        "MARKTOCENT", "MARKTOLVL", "PRESET", "PWRTOREF", "RECALL", "REMOTE",    "SAVE",      "WAIT",   "ZERO",
    };
    return words;
}

QByteArray BaudRateErrorText()
{
    return QByteArrayLiteral("ERROR: The baud rate is incorrect.\r\n"
                             "The baud rates of the remote modem and the instrument have to match.");
}

QByteArray IdentityLine() { return WireContract::makerName() + QByteArrayLiteral(" PanelcastEcho Program, 1,1\r"); }

QByteArray ParseCommand(QByteArray& Command)
{
    // A receive event that finds the buffer already drained hands over an
    // empty chunk; answering it with the baud-rate error would inject a
    // bogus status into the peer's dialogue.
    if (Command.isEmpty())
        return {};
    // The 8-bit check runs before upper-casing, so such a chunk goes back to the caller unchanged.
    if (!IsSevenBitText(Command))
        return BaudRateErrorText();
    Command = Command.toUpper();
    // Only chunks longer than three bytes lose a leading CR: "\rGET\r" becomes "GET\r", while
    // "\r\r" keeps its form and matches its own row.
    if (Command.size() > 3 && Command.front() == '\r')
        Command.remove(0, 1);
    // Ack-only words are tested before the table, so "GET\r" answers "0\r" without any table row.
    if (IsAckOnlyCommand(Command))
        return kStatusOk;
    for (const AnswerRow& row : AnswerTable()) {
        if (row.chunk == Command)
            return row.appendTraceFile ? row.answer + ReadTraceFile() : row.answer;
    }
    // An unknown chunk, such as "PWR\r", matches nothing and yields an empty answer.
    return {};
}

QByteArray ReadTraceFile()
{
    // Reads from Echobench's own program folder, not from the folder above it.
    return FileOps::ReadFileToString(QDir(platform::programFolder()).filePath(QStringLiteral("TRACE.DAT")));
}

bool IsAckOnlyCommand(const QByteArray& Command)
{
    // Exactly one trailing CR is stripped before the lookup: "GET\r" matches, while "GET\r\r" and
    // a bare "GET" do not.
    if (!Command.endsWith('\r'))
        return false;
    return AckOnlyWords().contains(Command.chopped(1));
}

bool IsSevenBitText(const QByteArray& Text)
{
    if (Text.isEmpty())
        return false;
    for (char c : Text) {
        if (static_cast<unsigned char>(c) > 0x7F)
            return false;
    }
    return true;
}

QString DescribeModemCommand(const QString& Command)
{
    static const QString indent = QStringLiteral("    ");
    // The continuation breaks a comment onto a second line that starts 27 spaces in.
    static const QString continuation = QStringLiteral("\r\n") + QString(27, QLatin1Char(' '));
    struct Comment {
        const char* command;
        QString text;
    };
    static const QList<Comment> comments = {
        {"AT", indent + QStringLiteral("*** Default modem command")},
        {"ATI6", indent + QStringLiteral("*** Reads the modem information")},
        {"AT&F", indent + QStringLiteral("*** Resets the modem to its factory settings")},
        {"ATX3", indent + QStringLiteral("*** Diables the detection of the dial tone")},
        {"ATQ0", indent + QStringLiteral("*** Enables the result codes from the modem")},
        {"ATS0=0", indent + QStringLiteral("*** Sets the zero register of the modem to 0") + continuation
                       + QStringLiteral("*** so that it will not answer incoming calls automatically")},
        {"ATS0=1",
         indent + QStringLiteral("*** Sets the zero register of the modem to 1") + continuation
             + QStringLiteral("*** so that it answers incoming calls automatically after the first ring tone")},
    };
    for (const Comment& c : comments) {
        // Matching is exact and case-sensitive; a command without its own comment falls through to
        // the dial test.
        if (Command == QLatin1String(c.command))
            return c.text;
    }
    return DescribeDialCommand(Command);
}

QString DescribeDialCommand(const QString& Command)
{
    // Any text holding "ATDT" counts, so "ATDT123" gets the dial comment, while lower-case "atdt"
    // does not.
    if (Command.contains(QLatin1String("ATDT"), Qt::CaseSensitive))
        return QStringLiteral("    *** Dials the specified telephone number");
    return {};
}

QString MarkCarriageReturns(const QString& Text)
{
    // Copied first because replace works in place; "A\rB" becomes "A-CR-B".
    QString marked = Text;
    return marked.replace(QLatin1Char('\r'), QLatin1String("-CR-"));
}

}  // namespace echobench::Parser
