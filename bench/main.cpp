// Times a query exchange and a 602-value trace read through the protocol
// layer, and the same bytes sent and read by a bare blocking-socket client,
// both over loopback TCP against the fake instrument (one peer each, the same
// kind); prints both and their ratio. Run: kvxbench [rounds] [--cpu N]
// --cpu N keeps the program and its peers on one processor, which makes the
// figures repeatable (thread wake-ups land in the same place each time).
#include "link/KVXBas.h"
#include "tests/support/fakeinstrument.h"
#include "tests/support/kvxlinkfixture.h"
#include "tests/support/peerthread.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <algorithm>
#include <arpa/inet.h>
#include <functional>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

// A blocking client that knows nothing but the bytes.
class BareClient {
public:
    explicit BareClient(quint16 port)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(port);
        const int one = 1;
        ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        if (::connect(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~BareClient()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool ok() const { return m_fd >= 0; }
    void send(const QByteArray& b) { [[maybe_unused]] auto n = ::send(m_fd, b.constData(), size_t(b.size()), 0); }
    // Reads until `crs` CRs (counted from the start) or `bytes` bytes came.
    QByteArray read(int crs, int bytes = -1)
    {
        QByteArray got;
        char buf[4096];
        while ((bytes >= 0 && got.size() < bytes) || (bytes < 0 && got.count('\r') < crs)) {
            const ssize_t n = ::recv(m_fd, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            got.append(buf, n);
        }
        return got;
    }

private:
    int m_fd = -1;
};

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
    int rounds = 300;
    int cpu = -1;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        bool ok = false;
        if (args[i] == QLatin1String("--cpu") && i + 1 < args.size())
            cpu = args[++i].toInt(&ok);
        else
            rounds = args[i].toInt(&ok);
        if (!ok || rounds < 1 || (cpu < -1)) {
            out << "usage: kvxbench [rounds] [--cpu N]\n";
            return 2;
        }
    }
    // Before the peers start: their threads inherit the mask.
    if (cpu >= 0) {
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(cpu, &set);
        if (::sched_setaffinity(0, sizeof set, &set) != 0) {
            out << "cannot pin to processor " << cpu << "\n";
            return 2;
        }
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
