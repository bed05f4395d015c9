// Times a query exchange and a 602-value trace read through the protocol
// layer, and the same bytes sent and read by a bare blocking-socket client,
// both over loopback TCP against the fake instrument (one peer each, the same
// kind); prints both and their ratio. Run: kvxbench [rounds] [--cpu N]
// --cpu N keeps the program and its peers on one processor, which makes the
// figures repeatable (thread wake-ups land in the same place each time).
#include "bench/bareclient.h"
#include "bench/benchargs.h"
#include "link/KVXBas.h"
#include "tests/support/fakeinstrument.h"
#include "tests/support/kvxlinkfixture.h"
#include "tests/support/peerthread.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <algorithm>
#include <functional>
#include <vector>

namespace {

struct Figures {
    double layer = 0;  // medians, microseconds
    double bare = 0;
    double ratio() const { return layer / bare; }
};

double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(double(v.size()) * p))];
}

// Runs the two ways in turns, so that a busy machine slows both alike, and
// gives the median of each in microseconds.
Figures timePair(const QString& name, int rounds, const std::function<bool()>& layer, const std::function<bool()>& bare,
                 bool& allOk)
{
    for (int i = 0; i < 50; ++i)
        allOk = layer() && bare() && allOk;  // warm up
    std::vector<double> a, b;
    a.reserve(size_t(rounds));
    b.reserve(size_t(rounds));
    QElapsedTimer t;
    for (int i = 0; i < rounds; ++i) {
        t.start();
        allOk = layer() && allOk;
        a.push_back(double(t.nsecsElapsed()) / 1000.0);
        t.start();
        allOk = bare() && allOk;
        b.push_back(double(t.nsecsElapsed()) / 1000.0);
    }
    const Figures f{percentile(a, 0.5), percentile(b, 0.5)};
    QTextStream(stdout) << QStringLiteral("%1: layer %2 us, bare %3 us, ratio %4"
                                          "   (10%/90%: layer %5/%6, bare %7/%8)\n")
                               .arg(name, -16)
                               .arg(f.layer, 0, 'f', 1)
                               .arg(f.bare, 0, 'f', 1)
                               .arg(f.ratio(), 0, 'f', 2)
                               .arg(percentile(a, 0.1), 0, 'f', 1)
                               .arg(percentile(a, 0.9), 0, 'f', 1)
                               .arg(percentile(b, 0.1), 0, 'f', 1)
                               .arg(percentile(b, 0.9), 0, 'f', 1);
    return f;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const std::optional<BenchArgs> parsed = parseBenchArgs(app.arguments().mid(1), 300, 1);
    if (!parsed) {
        out << "usage: kvxbench [rounds] [--cpu N]\n";
        return 2;
    }
    const int rounds = parsed->count;
    const int cpu = parsed->cpu;
    // Before the peers start: their threads inherit the mask.
    if (cpu >= 0 && !pinToProcessor(cpu)) {
        out << "cannot pin to processor " << cpu << "\n";
        return 2;
    }

    testsupport::FakeInstrument inst;
    inst.setValue("TRACEDET", "0");
    testsupport::KvxLinkFixture link(true, inst);
    if (!link.ready()) {
        out << "no link\n";
        return 1;
    }
    testsupport::FakeInstrument bareInst;
    bareInst.setValue("TRACEDET", "0");
    testsupport::TcpPeer barePeer(bareInst);
    BareClient bare(barePeer.port());
    if (!bare.ok()) {
        out << "no bare link\n";
        return 1;
    }

    out << "rounds: " << rounds << ", medians per exchange, "
        << (cpu >= 0 ? QStringLiteral("pinned to processor %1").arg(cpu) : QStringLiteral("not pinned")) << "\n";
    out.flush();
    bool ok = true;
    const Figures query = timePair(
        QStringLiteral("query exchange"), rounds,
        [] {
            QString v;
            return KVXBas::SendGetCommand(QStringLiteral("FREQ"), v) && v == QLatin1String("92.6e6");
        },
        [&] {
            bare.send("GET\r");
            bare.read(1);
            bare.send("FREQ\r");
            return bare.read(2) == "0\r92.6e6\r";
        },
        ok);
    QList<double> values;
    const Figures trace = timePair(
        QStringLiteral("602-value trace"), rounds,
        [&] { return KVXBas::ReadTraceBinary(values, true) && values.size() == 602; },
        [&] {
            bare.send("GET\r");
            bare.read(1);
            bare.send("TRACEBIN\r");
            return bare.read(0, 2 + 2410).size() == 2412;
        },
        ok);

    constexpr double kTarget = 1.2;
    const bool met = query.ratio() <= kTarget && trace.ratio() <= kTarget;
    out << QStringLiteral("summary: query %1, trace %2 (target <= %3): %4\n")
               .arg(query.ratio(), 0, 'f', 2)
               .arg(trace.ratio(), 0, 'f', 2)
               .arg(kTarget, 0, 'f', 1)
               .arg(met ? QStringLiteral("met") : QStringLiteral("not met"));
    if (cpu < 0)
        out << "(not pinned: where the threads wake decides much of each figure; --cpu N repeats better)\n";
    if (!ok)
        out << "SOME EXCHANGES FAILED\n";
    return ok ? 0 : 1;
}
