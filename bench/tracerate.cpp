// The continuous view's trace rate over loopback TCP against Echobench, held
// against a bare blocking client doing the same byte exchanges, and the time
// to draw one trace with its waterfall row.
//
// Run (under a display for the shown run): tracerate [passes] [--cpu N]
// Each measurement gets a fresh Echobench in a process of its own (its log
// grows with every exchange). The floor and the view with the waterfall
// hidden (offscreen) run in turns, five rounds, so that both see the same
// load of a shared machine; the ratio is the median of the rounds' ratios.
// Then one run with the waterfall shown. The view is timed from trace 102
// (history full) for `passes` more traces.
// A pass of the view: "cmd"/"WAIT" and "GET"/"TRACEBIN" ("0" CR and 1205
// bytes), as the floor does it.
#include "automation/AutomationWindows.h"
#include "bench/bareclient.h"
#include "bench/benchargs.h"
#include "frontpanel/ControllerForm.h"
#include "frontpanel/Graph3dOps.h"
#include "frontpanel/WaterfallForm.h"
#include "link/KVX3Variables.h"
#include "link/KVXBas.h"
#include "platform/graph/CWGraph.h"
#include "platform/graph/CWGraph3D.h"
#include "platform/waits.h"
#include "tests/support/kvxlinkfixture.h"
#include "tests/support/messageboxrecorder.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <thread>
#include <vector>

namespace {

constexpr int kHistoryFull = 102;

// Pass end times in ms from the first timed pass's start.
struct Run {
    std::vector<double> endsMs;
    double drawMs = -1;

    double totalMs() const { return endsMs.empty() ? 0 : endsMs.back(); }
    double rate() const { return endsMs.empty() ? 0 : 1000.0 * double(endsMs.size()) / totalMs(); }
    double medianPassMs() const
    {
        std::vector<double> d = passes();
        if (d.empty())
            return 0;
        std::nth_element(d.begin(), d.begin() + qsizetype(d.size() / 2), d.end());
        return d[d.size() / 2];
    }
    std::vector<double> passes() const
    {
        std::vector<double> d;
        double before = 0;
        for (double e : endsMs) {
            d.push_back(e - before);
            before = e;
        }
        return d;
    }
    // The rate over the first or last third of the passes.
    double thirdRate(bool last) const
    {
        const std::vector<double> d = passes();
        const size_t n = d.size() / 3;
        if (n == 0)
            return 0;
        double sum = 0;
        for (size_t i = 0; i < n; ++i)
            sum += last ? d[d.size() - 1 - i] : d[i];
        return 1000.0 * double(n) / sum;
    }
};

// Echobench in its own process; gone with this object.
class Host {
public:
    Host()
    {
        m_config.setAutoRemove(true);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_config.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("echobenchhost")),
                        {QStringLiteral(ECHOBENCH_BIN_DIR)});
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 20000 && m_port == 0 && m_process.state() != QProcess::NotRunning) {
            m_process.waitForReadyRead(100);
            const QByteArray line = m_process.readLine().trimmed();
            if (line.startsWith("port "))
                m_port = quint16(line.mid(5).toUInt());
        }
    }
    ~Host()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    quint16 port() const { return m_port; }

private:
    QTemporaryDir m_config;
    QProcess m_process;
    quint16 m_port = 0;
};

// The floor: the same exchanges from a blocking client on its own thread.
Run floorRun(int passes)
{
    Host host;
    Run run;
    if (host.port() == 0)
        return run;
    std::thread client([&] {
        BareClient bare(host.port());
        if (!bare.ok())
            return;
        auto pass = [&bare] {
            bare.send("cmd\r");
            bare.read(1);
            bare.send("WAIT\r");
            bare.read(1);
            bare.send("GET\r");
            bare.read(1);
            bare.send("TRACEBIN\r");
            return bare.read(0, 2 + 1205).size() == 2 + 1205;
        };
        // The view's first 101 traces fill the history; warm up alike.
        for (int i = 0; i < kHistoryFull - 1; ++i)
            if (!pass())
                return;
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < passes; ++i) {
            if (!pass())
                return;
            run.endsMs.push_back(double(t.nsecsElapsed()) / 1e6);
        }
    });
    client.join();
    return run;
}

// The continuous view against Echobench, the waterfall hidden or shown.
Run viewRun(int passes, bool shown)
{
    Host host;
    Run run;
    if (host.port() == 0)
        return run;
    testsupport::MessageBoxRecorder boxes;  // any box is a failure
    boxes.setAllowUnscripted(true);
    testsupport::KvxLinkFixture link(host.port());
    if (!link.ready())
        return run;
    KVXBas::SendString(QStringLiteral("\r"));
    KVXBas::ReadResponse(nullptr);
    if (!KVXBas::SendCmdCommand(QStringLiteral("REMOTE")))
        return run;
    ControllerForm& panel = controllerForm();
    panel.show();
    WaterfallForm& waterfall = waterfallForm();
    if (shown)
        waterfall.show();
    else
        waterfall.hide();
    Graph3dOps::ClearWaterfall(*waterfall.Graph3D);
    platform::waitMs(300);

    // Each trace drawn counts once; the check runs inside the view's pumps.
    QElapsedTimer clock;
    qint32 seen = 0;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const qint32 count = Graph3dOps::TraceCounter;
        if (count == seen || !panel.ContinuosLoopActive)
            return;
        seen = count;
        if (count == kHistoryFull)
            clock.start();
        else if (count > kHistoryFull)
            run.endsMs.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (count >= kHistoryFull + passes)
            panel.StopButton_Click();
    });
    watch.start();
    panel.PlayContinuousButton->click();
    watch.stop();
    if (!boxes.texts().isEmpty())
        QTextStream(stderr) << "message boxes: " << boxes.texts().join(QStringLiteral(" | ")) << "\n";

    {
        // One trace with its waterfall row, as a pass draws it, repeated.
        const int rounds = 200;
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < rounds; ++i) {
            panel.setGraphAxes(panel.TraceStart, panel.TraceStop, KVX3Variables::Settings.ReferenceLevel,
                               quint8(KVX3Variables::Settings.RangeIndex), true);
            panel.CalculateData();
            panel.DisplayDataOnGraph(panel.TraceStart, panel.TraceStop, 300);
            ++panel.YVectorVal;
            panel.CWGraph1->replot(QCustomPlot::rpImmediateRefresh);
            QCoreApplication::processEvents();
        }
        run.drawMs = double(t.nsecsElapsed()) / 1e6 / rounds;
    }
    panel.hide();
    waterfall.hide();
    return run;
}

QString figures(const Run& r)
{
    const std::vector<double> d = r.passes();
    const double mean = d.empty() ? 0 : r.totalMs() / double(d.size());
    const double max = d.empty() ? 0 : *std::max_element(d.begin(), d.end());
    return QStringLiteral(
               "%1 traces/s, mean %2 ms, median %6 ms, max %3 ms per pass; first third %4/s, last third %5/s")
        .arg(r.rate(), 0, 'f', 1)
        .arg(mean, 0, 'f', 2)
        .arg(max, 0, 'f', 2)
        .arg(r.thirdRate(false), 0, 'f', 1)
        .arg(r.thirdRate(true), 0, 'f', 1)
        .arg(r.medianPassMs(), 0, 'f', 3);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// A child run prints its pass end times on one line: "ENDS d1 d2 ..." and
// for the shown run "DRAW ms".
int childMain(const QString& mode, int passes)
{
    const Run r = mode == QLatin1String("floor") ? floorRun(passes) : viewRun(passes, mode == QLatin1String("shown"));
    QTextStream out(stdout);
    out << "ENDS";
    for (double e : r.endsMs)
        out << ' ' << QString::number(e, 'f', 4);
    out << "\n";
    if (r.drawMs >= 0)
        out << "DRAW " << QString::number(r.drawMs, 'f', 4) << "\n";
    return int(r.endsMs.size()) == passes ? 0 : 1;
}

Run runChild(const QString& mode, int passes)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (mode == QLatin1String("hidden") || mode == QLatin1String("floor"))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--run"), mode, QString::number(passes)});
    child.waitForFinished(-1);
    Run r;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> w = line.trimmed().split(' ');
        if (w.first() == "ENDS")
            for (qsizetype i = 1; i < w.size(); ++i)
                r.endsMs.push_back(w[i].toDouble());
        else if (w.first() == "DRAW" && w.size() == 2)
            r.drawMs = w[1].toDouble();
    }
    return r;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The views run as in the program, with the recording window's state.
    registerAutomationWindows();
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == QLatin1String("--run"))
        return childMain(args[2], args[3].toInt());
    const std::optional<BenchArgs> parsed = parseBenchArgs(args.mid(1), 300, 3);
    if (!parsed) {
        out << "usage: tracerate [passes] [--cpu N]\n";
        return 2;
    }
    const int passes = parsed->count;
    const int cpu = parsed->cpu;
    // Before the children start: they and their hosts inherit the mask.
    if (cpu >= 0 && !pinToProcessor(cpu)) {
        out << "cannot pin to processor " << cpu << "\n";
        return 2;
    }
    out << "passes: " << passes << " after " << kHistoryFull << " traces, "
        << (cpu >= 0 ? QStringLiteral("pinned to processor %1").arg(cpu) : QStringLiteral("not pinned")) << "\n";
    out.flush();
    constexpr int kRounds = 5;
    std::vector<double> rateRatios;
    std::vector<double> medianRatios;
    Run hidden;
    for (int round = 1; round <= kRounds; ++round) {
        const Run floor = runChild(QStringLiteral("floor"), passes);
        hidden = runChild(QStringLiteral("hidden"), passes);
        if (int(floor.endsMs.size()) != passes || int(hidden.endsMs.size()) != passes || floor.rate() <= 0) {
            out << "SOME RUNS FAILED\n";
            return 1;
        }
        out << "round " << round << "\n";
        out << "  floor (bare client):     " << figures(floor) << "\n";
        out << "  view, waterfall hidden:  " << figures(hidden) << "\n";
        out.flush();
        rateRatios.push_back(hidden.rate() / floor.rate());
        medianRatios.push_back(floor.medianPassMs() / hidden.medianPassMs());
    }
    const Run shown = runChild(QStringLiteral("shown"), passes);
    out << "view, waterfall shown:     " << figures(shown) << "\n";
    if (int(shown.endsMs.size()) != passes) {
        out << "SOME RUNS FAILED\n";
        return 1;
    }
    constexpr double kTarget = 0.9;
    const double ratio = median(rateRatios);
    out << QStringLiteral("ratio to the floor (median of %1 rounds): hidden %2 (target >= %3: %4); "
                          "of the median pass times %5\n")
               .arg(kRounds)
               .arg(ratio, 0, 'f', 2)
               .arg(kTarget, 0, 'f', 1)
               .arg(ratio >= kTarget ? QStringLiteral("met") : QStringLiteral("not met"))
               .arg(median(medianRatios), 0, 'f', 2);
    out << QStringLiteral("shown run against the last round's floor rate: %1\n")
               .arg(shown.rate() / (hidden.rate() / rateRatios.back()), 0, 'f', 2);
    out << QStringLiteral("draw one trace and its waterfall row: %1 ms hidden, %2 ms shown\n")
               .arg(hidden.drawMs, 0, 'f', 2)
               .arg(shown.drawMs, 0, 'f', 2);
    return 0;
}
