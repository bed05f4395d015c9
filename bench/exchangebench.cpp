// Echobench over a long run: a blocking client on its own thread sends the
// continuous view's exchanges ("cmd", "WAIT", "GET", "TRACEBIN", in turn) to
// Echobench's TCP listener in this process, whose main window is shown and
// whose log takes every received and sent text. Prints the time per
// exchange over the first and the last tenth of the run, their rate ratio
// (1.0: the last exchanges cost what the first did), the resident memory
// before and after, and what the log holds at the end.
// Run under a display: xvfb-run build/bench/exchangebench [exchanges] [--cpu N]
// (100,000 exchanges by default; a few minutes).
#include "bench/bareclient.h"
#include "bench/benchargs.h"
#include "echobench/EchobenchMain.h"
#include "echobench/TCPConnectionForm.h"
#include "platform/socketcontrol.h"
#include "platform/waits.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextStream>
#include <atomic>
#include <thread>
#include <vector>

namespace {

constexpr int kTraceBytes = 1205;

// Resident memory of this process in MB, from /proc.
double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

// Milliseconds per exchange over the exchanges first..first+n-1, from the
// end times (ns since the start) of every exchange.
double msPerExchange(const std::vector<qint64>& ends, size_t first, size_t n)
{
    const qint64 start = first == 0 ? 0 : ends[first - 1];
    return double(ends[first + n - 1] - start) / 1e6 / double(n);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const std::optional<BenchArgs> parsed = parseBenchArgs(app.arguments().mid(1), 100000, 10);
    if (!parsed) {
        out << "usage: exchangebench [exchanges] [--cpu N]\n";
        return 2;
    }
    const int count = parsed->count;
    if (parsed->cpu >= 0 && !pinToProcessor(parsed->cpu)) {
        out << "cannot pin to processor " << parsed->cpu << "\n";
        return 2;
    }

    testsupport::TestEnvironment env;
    QFile trace(QDir(QStringLiteral(ECHOBENCH_BIN_DIR)).filePath(QStringLiteral("TRACE.DAT")));
    if (!trace.open(QIODevice::ReadOnly)) {
        out << "no TRACE.DAT in " << ECHOBENCH_BIN_DIR << "\n";
        return 1;
    }
    env.writeProgramFile(QStringLiteral("TRACE.DAT"), trace.readAll());

    echobench::EchobenchMain w;
    w.show();
    w.ConnectionMode = echobench::EchobenchMain::TCPIP;
    w.TCPForm().LocalPortTextBox->setText(QStringLiteral("0"));
    w.TCPForm().ListenButton_Click();
    const quint16 port = quint16(w.txtLocalNetPort->text().toUInt());
    if (port == 0) {
        out << "Echobench does not listen\n";
        return 1;
    }
    platform::waitMs(500);
    const double rssBefore = residentMb();

    std::vector<qint64> ends;
    ends.reserve(size_t(count));
    std::atomic<int> wrong{0};
    std::atomic<bool> connected{true};
    // A loop of its own: quitting the application would close the window,
    // which asks before it closes.
    QEventLoop running;
    std::thread client([&] {
        BareClient bare(port);
        if (!bare.ok()) {
            connected = false;
        } else {
            static const QByteArray commands[] = {"cmd\r", "WAIT\r", "GET\r", "TRACEBIN\r"};
            QElapsedTimer clock;
            clock.start();
            for (int i = 0; i < count; ++i) {
                const bool trace = i % 4 == 3;
                bare.send(commands[i % 4]);
                const QByteArray answer = trace ? bare.read(0, 2 + kTraceBytes) : bare.read(1);
                if (!answer.startsWith("0\r") || (trace && answer.size() != 2 + kTraceBytes))
                    ++wrong;
                ends.push_back(clock.nsecsElapsed());
            }
        }
        QMetaObject::invokeMethod(&running, &QEventLoop::quit, Qt::QueuedConnection);
    });
    running.exec();
    client.join();
    if (!connected) {
        out << "the client could not connect\n";
        return 1;
    }
    platform::waitMs(500);
    const double rssAfter = residentMb();

    const size_t tenth = size_t(count / 10);
    const double first = msPerExchange(ends, 0, tenth);
    const double last = msPerExchange(ends, ends.size() - tenth, tenth);
    const QTextDocument& log = *w.listReceive->document();
    out << count << " exchanges (cmd, WAIT, GET, TRACEBIN in turn) through Echobench's TCP handler, window shown\n";
    out << "wrong or missing answers: " << wrong.load() << "\n";
    out << "first tenth: " << QString::number(first, 'f', 4) << " ms per exchange\n";
    out << "last tenth:  " << QString::number(last, 'f', 4) << " ms per exchange\n";
    out << "rate of the last tenth / rate of the first: " << QString::number(first / last, 'f', 3) << "\n";
    out << "resident memory: " << QString::number(rssBefore, 'f', 1) << " MB before, "
        << QString::number(rssAfter, 'f', 1) << " MB after (growth " << QString::number(rssAfter - rssBefore, 'f', 1)
        << " MB)\n";
    out << "log: " << log.blockCount() << " blocks, " << log.characterCount() << " characters, first line \""
        << log.begin().text() << "\"\n";
    return wrong.load() == 0 ? 0 : 1;
}
