// Times a query exchange and a 602-value trace read through the protocol
// layer, and the same bytes sent and read by a bare blocking-socket client,
// both over loopback TCP against the fake instrument; prints both and their
// ratio. Run: kvxbench [rounds]
#include "link/KVXBas.h"
#include "tests/support/fakeinstrument.h"
#include "tests/support/kvxlinkfixture.h"
#include "tests/support/peerthread.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <algorithm>
#include <vector>
#include <arpa/inet.h>
#include <functional>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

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

// Runs the two ways in turns, so that a busy machine slows both alike, and
// gives the median of each in microseconds.
std::pair<double, double> timePair(int rounds, const std::function<bool()>& layer,
                                   const std::function<bool()>& bare, bool& allOk)
{
    for (int i = 0; i < 5; ++i)
        allOk = layer() && bare() && allOk;  // warm up
    std::vector<double> a, b;
    QElapsedTimer t;
    for (int i = 0; i < rounds; ++i) {
        t.start();
        allOk = layer() && allOk;
        a.push_back(double(t.nsecsElapsed()) / 1000.0);
        t.start();
        allOk = bare() && allOk;
        b.push_back(double(t.nsecsElapsed()) / 1000.0);
    }
    auto median = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double ma = median(a), mb = median(b);
    QTextStream(stdout) << QStringLiteral("  (fastest: layer %1 us, bare %2 us)\n")
                               .arg(a.front(), 0, 'f', 1).arg(b.front(), 0, 'f', 1);
    return {ma, mb};
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 300;
    QTextStream out(stdout);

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

    bool ok = true;
    const auto [layerQuery, bareQuery] = timePair(rounds, [] {
        QString v;
        return KVXBas::SendGetCommand(QStringLiteral("FREQ"), v) && v == QLatin1String("92.6e6");
    }, [&] {
        bare.send("GET\r");
        bare.read(1);
        bare.send("FREQ\r");
        return bare.read(2) == "0\r92.6e6\r";
    }, ok);
    QList<double> values;
    const auto [layerTrace, bareTrace] = timePair(rounds, [&] {
        return KVXBas::ReadTraceBinary(values, true) && values.size() == 602;
    }, [&] {
        bare.send("GET\r");
        bare.read(1);
        bare.send("TRACEBIN\r");
        return bare.read(0, 2 + 2410).size() == 2412;
    }, ok);

    out << "rounds: " << rounds << " (median per exchange)" << (ok ? "" : "  (SOME EXCHANGES FAILED)") << "\n";
    out << QStringLiteral("query exchange: layer %1 us, bare %2 us, ratio %3\n")
               .arg(layerQuery, 0, 'f', 1).arg(bareQuery, 0, 'f', 1).arg(layerQuery / bareQuery, 0, 'f', 2);
    out << QStringLiteral("602-value trace: layer %1 us, bare %2 us, ratio %3\n")
               .arg(layerTrace, 0, 'f', 1).arg(bareTrace, 0, 'f', 1).arg(layerTrace / bareTrace, 0, 'f', 2);
    return ok ? 0 : 1;
}
