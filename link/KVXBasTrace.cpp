// Binary trace transfer: the displayed trace ("TRACEBIN", read as bytes) and
// the complex trace ("CTRACEBIN", read through the line buffer). Blocks are
// 301 (or 602) little-endian signed 32-bit words with one unused byte after
// each half of 1204 bytes:
//   PC "GET\r" -> "0\r"; PC "TRACEBIN\r" -> "0\r" + 1205 bytes (2410 in auto peak)
// A transfer that ends without every word reports failure and leaves the
// caller's array as it was; repeats are bounded.
#include "link/ByteCast.h"
#include "link/KVX3Variables.h"
#include "link/KVXBasExchangeFrame.h"
#include "link/common/TCPIPOps.h"
#include "platform/apperror.h"
#include "platform/runtime/VbRuntime.h"
#include "platform/serialcontrol.h"
#include "platform/socketcontrol.h"

namespace KVXBas {

using namespace detail;

namespace {

constexpr int kHalf = 1205;  // 301 words and one unused byte
constexpr int kWords = 301;
constexpr qint64 kReceiveLimitMs = 5000;
constexpr int kMaxRepeats = 3;  // of a request answered "1"

InstrumentSettings& rec() { return KVX3Variables::Settings; }
qint16 kind() { return panel().ConnectionState; }

// Both requests open like a query exchange, refusals shown in a box alone.
constexpr ExchangeKind kTrace{.name = QLatin1StringView("Binary trace transfer"),
                              .namesSubject = false,
                              .modeWord = QLatin1StringView("GET"),
                              .commandModemPauseMs = 100,
                              .commandGsmPauseMs = 500,
                              .binaryAnswer = true,
                              .refusalBox = true,
                              .refusalStatusMessage = false};
constexpr ExchangeKind kCTrace{.name = QLatin1StringView("Binary ctrace transfer"),
                               .namesSubject = false,
                               .modeWord = QLatin1StringView("GET"),
                               .modeWordModemPauseMs = 200,
                               .commandModemPauseMs = 200,
                               .binaryAnswer = true,
                               .refusalBox = true,
                               .refusalStatusMessage = false};

enum class BlockResult { Block, Repeat, Fail };

struct Received {
    BlockResult result = BlockResult::Fail;
    QByteArray block;
};

// What the link holds now, without waiting.
QByteArray takeNow()
{
    if (isTcp()) {
        bool binary = true;
        return TCPIPOps::ReceiveData(*tcpSocket(), 0, binary).toByteArray();
    }
    return serialPort()->InputBytes();
}

// Waits for the status line in front of the block and then the block itself.
// The status is the bytes up to the first CR of the stream, however the
// link cut it into chunks.
Received ReceiveBinary(int count)
{
    Received out;
    if (!isTcp()) {
        if (!(isConnectedToPort() && serialPortOpen())) {
            if (!panel().ErrorFlag)
                showBox(QStringLiteral("Not Connected To Port!"), platform::MsgIcon::Critical);
            panel().ErrorFlag = true;
            DataArrived = false;
            return out;
        }
        serialPort()->setInputMode(platform::SerialControl::comInputModeBinary);
    } else if (!tcpSocket()) {
        return out;
    } else if (linkLost()) {
        NoAnswer = true;
        return out;
    }
    try {
        QByteArray stream;
        qsizetype blockStart = -1;
        // Serial: the limit counts from the last data; TCP: the first wait is
        // 5 s, the block then has 10 s.
        platform::StopWatch& clock = rec().ReceiveStopWatch;
        clock.Reset();
        qint64 limit = kReceiveLimitMs;
        for (;;) {
            const QByteArray chunk = takeNow();
            if (!chunk.isEmpty()) {
                stream += chunk;
                if (!isTcp())
                    clock.Reset();
            }
            if (blockStart < 0) {
                const qsizetype cr = stream.indexOf('\r');
                if (cr >= 0) {
                    const QByteArray status = stream.left(cr);
                    if (status == "1") {
                        out.result = BlockResult::Repeat;
                        out.block = stream;
                        return out;
                    }
                    if (status != "0")
                        return out;
                    blockStart = cr + 1;
                    if (isTcp()) {
                        clock.Reset();
                        limit = 2 * kReceiveLimitMs;
                    }
                }
            }
            if (blockStart >= 0 && stream.size() - blockStart >= count)
                break;
            if (clock.Elapsed() > limit)
                break;
            waitForLink(isTcp() ? 10 : 5);
        }
        DataArrived = false;
        if (blockStart < 0)
            return out;
        out.block = stream.mid(blockStart);
        out.result = BlockResult::Block;
        return out;
    } catch (const platform::AppError&) {
        if (closedLinkReported())
            return out;
        if (isTcp() && panel().ErrorFlag)
            showBox(QStringLiteral("TCP/IP Socket error\r\nPlease make a new connection."),
                    platform::MsgIcon::Critical);
        return out;
    }
}

Received ReadBinaryBlock(int count)
{
    Received r;
    if (serialPortOpen() || isTcp())
        r = ReceiveBinary(count);
    else
        showBox(QStringLiteral("Port is not open!"), platform::MsgIcon::Critical);
    pump();
    ShowDebugText(QStringLiteral("BIN-BUFFER-LEN: ") + vb::Str(qint64(r.block.size()) - 1));
    return r;
}

// Decodes by position; false unless every word is there and the block is
// not longer than the instrument ever sends.
bool decode(const QByteArray& block, int halves, QList<double>& values)
{
    const int count = kHalf * halves;
    if (block.size() < count - 1 || block.size() > count + 3)
        return false;
    values.resize(kWords * halves);
    for (int h = 0; h < halves; ++h)
        for (int k = 0; k < kWords; ++k)
            values[h * kWords + k] = ByteCast::WordAt(block, h * kHalf + 4 * k);
    return true;
}

void failTrace() { showBox(QString::fromLatin1(kTraceFailedText), platform::MsgIcon::None); }

}  // namespace

bool ReadTraceBinary(QList<double>& Values, bool AutoPeak)
{
    const int halves = AutoPeak ? 2 : 1;
    for (int request = 0;; ++request) {
        bool repeat = false;
        // An unread answer still in the link would be taken as this request's
        // status and shift the block by its bytes: the kind flushes first.
        const bool result = runExchange(kTrace, QStringLiteral("TRACEBIN"), -1, [&](const Opening&) {
            const Received r = ReadBinaryBlock(kHalf * halves);
            if (r.result == BlockResult::Repeat && request < kMaxRepeats) {
                repeat = true;
                return Outcome{false, false};
            }
            QList<double> decoded = Values;
            if (r.result != BlockResult::Block || !decode(r.block, halves, decoded)) {
                // A lost link has said so already.
                if (!linkLost())
                    failTrace();
                return Outcome{false, false};
            }
            Values = decoded;
            ShowDebugText(QStringLiteral("Trace complete"));
            return Outcome{true};
        });
        if (!repeat)
            return result;
    }
}

namespace {

struct BinaryText {
    QString text;
    bool budgetSpent = false;
};

BinaryText ReadBinaryString(qsizetype length, int& budget)
{
    rec().StopWatch.Reset();
    rec().CTraceRerequested = false;
    for (;;) {
        if (!isTcp() && !serialPortOpen()) {
            showBox(QStringLiteral("Port is not open!"), platform::MsgIcon::Critical);
            return {};
        }
        InputBuffer += ReadLinkInput(true).toLatin1();
        if (linkLost())
            return {};
        pump();
        ShowDebugText(QStringLiteral("BIN-BUFFER-LEN: ") + vb::Str(qint64(InputBuffer.size())));
        if (rec().StopWatch.Elapsed() > 10000) {
            if (budget <= 0)
                return {QString(), true};
            --budget;
            SendString(QStringLiteral("get\r"));
            if (kind() == KVXBasPanelState::MODEMCON)
                pause(100);
            ReadLinkInput(false);
            if (rec().CTraceTransferActive) {
                SendString(QStringLiteral("CTRACEBIN\r"));
                rec().CTraceRerequested = true;
            } else {
                SendString(QStringLiteral("TRACEBIN\r"));
            }
            if (kind() == KVXBasPanelState::MODEMCON)
                pause(400);
            pause(1500);
            rec().StopWatch.Reset();
            InputBuffer.clear();
        } else if (InputBuffer.size() >= length) {
            break;
        } else if (!isTcp()) {
            waitForLink(5);  // the TCP read above already waited
        }
    }
    const QString result = QString::fromLatin1(InputBuffer.left(length));
    InputBuffer.remove(0, length);
    ShowDebugText(QString::number(result.size()));
    return {result, false};
}

}  // namespace

bool ReadCTraceBinary(std::array<double, 602>& Values)
{
    if (refused())
        return false;
    showStarting(kCTrace, QString());
    rec().CTraceTransferActive = true;
    QElapsedTimer start;
    start.start();
    bool result = false;
    int budget = kMaxRepeats;
    auto error = [] {
        showBox(QStringLiteral("Error"), platform::MsgIcon::None);
        return false;
    };
    try {
        for (;;) {
            // Every request and rerun starts clean, so that unread answers (to
            // an abandoned request, or after a time-out) are not read as its.
            result = false;
            const Opening status = openExchange(kCTrace, -1);
            if (!status.answered)
                return false;
            if (status.status != 0) {
                reportRefusal(kCTrace, status.status, QStringLiteral("CTRACEBIN"));
            } else {
                sendCommand(kCTrace, QStringLiteral("CTRACEBIN"));
                const Line status2 = readLine(-1, true);
                panel().BinaryModeActive = true;
                if (NoAnswer || !status2.arrived)
                    return false;
                const int code2 = statusOf(status2.text);
                if (code2 != 0) {
                    QString text = QStringLiteral("CMD error") + vb::Str(code2)
                                   + QStringLiteral(" for command <CTRACEBIN> (while executing)");
                    if (code2 == 2)
                        text += QStringLiteral("\r\nCommand not allowed in currend mode");
                    showBox(text, platform::MsgIcon::Information);
                    ShowInstrumentError(code2, QStringLiteral("CTRACEBIN"));
                } else {
                    const BinaryText got = ReadBinaryString(2 * kHalf, budget);
                    if (linkLost())
                        return false;
                    if (got.budgetSpent)
                        return error();
                    ShowDebugText(QStringLiteral("MY INBUFFER LEN IS: ") + QString::number(got.text.size()));
                    if (got.text.size() < 2 * kHalf) {
                        if (budget-- <= 0)
                            return error();
                        continue;
                    }
                    if (!rec().CTraceRerequested) {
                        // By position: a word of -1 is a value like any other.
                        const QByteArray block = got.text.toLatin1();
                        for (int h = 0; h < 2; ++h)
                            for (int k = 0; k < kWords; ++k)
                                Values[size_t(h * kWords + k)] = ByteCast::WordAt(block, h * kHalf + 4 * k);
                        result = true;
                        ShowDebugText(QStringLiteral("Trace complete"));
                    }
                }
            }
            if (rec().CTraceRerequested) {
                rec().CTraceRerequested = false;
                continue;
            }
            ShowDebugText(QStringLiteral("Binary trace transfer finished (") + elapsedText(start)
                          + QStringLiteral(" s)"));
            rec().CTraceTransferActive = false;
            return result;
        }
    } catch (const platform::AppError&) {
        return error();
    }
}

}  // namespace KVXBas
