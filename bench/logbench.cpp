// Times Echobench taking one long chunk without a CR: the bytes reach the
// TCP listener's receive handler in one piece (as a fast client's burst
// does), which parses it, fills the text boxes and appends it to the log,
// and the window is laid out and painted. Prints each size's time, the
// minimum of the rounds, and the time per kilobyte, which stays level when
// the cost is linear in the size.
// Run under a display (xvfb-run): logbench [rounds] [sizes in KB ...]
#include "echobench/EchobenchMain.h"
#include "echobench/TCPConnectionForm.h"
#include "platform/socketcontrol.h"
#include "platform/waits.h"
#include "tests/support/halfcloseclient.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTextEdit>
#include <QTextStream>
#include <algorithm>
#include <thread>
#include <vector>

namespace {

// Milliseconds from the receive event to a painted window, for one chunk.
qint64 oneChunk(echobench::EchobenchMain& w, testsupport::HalfCloseClient& client, const QByteArray& chunk)
{
    w.cmdClear_Click();
    platform::pumpEvents();
    platform::SocketControl& socket = *w.TCPForm().TCPSocket;
    // The client sends on its own thread, so this one can take the bytes
    // without running events meanwhile.
    std::thread sender([&] { client.sendAll(chunk); });
    // Taking the bytes without events gathers the whole chunk for one event.
    while (socket.PeekData().size() < chunk.size())
        platform::sleepMs(1);
    sender.join();
    const int entriesBefore = int(w.listReceive->toPlainText().count(QStringLiteral("Sent:")));
    QElapsedTimer timer;
    timer.start();
    platform::waitUntil([&] { return socket.BytesReceived() == 0; }, 600000);
    w.listReceive->repaint();
    QApplication::processEvents();
    const qint64 ms = timer.elapsed();
    if (w.listReceive->toPlainText().count(QStringLiteral("Sent:")) != entriesBefore + 1)
        QTextStream(stderr) << "the chunk was not taken in one event\n";
    return ms;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    int rounds = 3;
    QList<int> sizesKb = {64, 256, 1024};
    if (args.size() > 1)
        rounds = std::max(1, args.at(1).toInt());
    if (args.size() > 2) {
        sizesKb.clear();
        for (int i = 2; i < args.size(); ++i)
            sizesKb.append(args.at(i).toInt());
    }

    testsupport::TestEnvironment env;
    echobench::EchobenchMain w;
    w.show();
    w.ConnectionMode = echobench::EchobenchMain::TCPIP;
    w.TCPForm().LocalPortTextBox->setText(QStringLiteral("0"));
    w.TCPForm().ListenButton_Click();
    testsupport::HalfCloseClient client;
    if (!client.connectTo(quint16(w.txtLocalNetPort->text().toUInt()))
        || !platform::waitUntil([&] { return !w.txtRemoteNetIP->text().isEmpty(); }, 5000)) {
        out << "Echobench did not accept the client\n";
        return 1;
    }
    out << "chunk without CR through Echobench's TCP receive handler and log (ms)\n";
    for (int kb : sizesKb) {
        const QByteArray chunk(qsizetype(kb) * 1024, 'A');
        std::vector<qint64> times;
        for (int r = 0; r < rounds; ++r)
            times.push_back(oneChunk(w, client, chunk));
        const qint64 best = *std::min_element(times.begin(), times.end());
        out << qSetFieldWidth(6) << kb << qSetFieldWidth(0) << " KB:";
        for (qint64 t : times)
            out << ' ' << t;
        out << "  min " << best << "  per KB " << QString::number(double(best) / kb, 'f', 3) << '\n';
        out.flush();
    }
    return 0;
}
