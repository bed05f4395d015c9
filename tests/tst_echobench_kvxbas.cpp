// Panelcast's protocol layer against Echobench in one process over loopback
// TCP: the exchanges of the identification sequence in their order, then
// "WAIT" and the binary trace. Every line is in Echobench's answer table, so
// no time-out and no message box may come.
#include "echobench/EchobenchMain.h"
#include "echobench/TCPConnectionForm.h"
#include "frontpanel/ControllerForm.h"
#include "link/KVX3Variables.h"
#include "link/KVXBas.h"
#include "link/common/WireContract.h"
#include "platform/runtime/VbRuntime.h"
#include "platform/socketcontrol.h"
#include "platform/waits.h"
#include "tests/support/echobenchclient.h"
#include "tests/support/kvxlinkfixture.h"
#include "tests/support/messageboxrecorder.h"
#include "tests/support/testenv.h"
#include "tests/support/tracedatfixture.h"

#include <QLineEdit>
#include <QTest>
#include <QTextEdit>

class TstEchobenchKvxbas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void identificationSequenceAndTrace()
    {
        testsupport::TestEnvironment env;
        // Any box fails the test; the check comes at the end of the slot.
        testsupport::MessageBoxRecorder rec;  // any box fails the test
        // The trace levels checked later come from this fixture, written as TRACE.DAT in the
        // program folder.
        const auto fixture = testsupport::makeTraceDatFixture();
        env.writeProgramFile(QStringLiteral("TRACE.DAT"), fixture.block);

        // Echobench listens on a port of the system's choice.
        echobench::EchobenchMain bench;
        bench.ConnectionMode = echobench::EchobenchMain::TCPIP;
        // Port 0 lets the system pick a free port; shownPort reads the chosen number back from the
        // form.
        bench.TCPForm().LocalPortTextBox->setText(QStringLiteral("0"));
        bench.TCPForm().ListenButton_Click();
        const quint16 port = testsupport::shownPort(bench);
        QVERIFY(port != 0);

        // Panelcast's side: the front panel's socket on a TCP connection.
        KVX3Variables::Settings = InstrumentSettings{};
        controllerForm().resetState();
        KVXBas::InputBuffer.clear();
        KVXBas::NoAnswer = false;
        KVXBas::DataArrived = false;
        testsupport::RecordingConnectionWindow window;
        platform::SocketControl socket;
        KVXBas::setConnectionWindow(&window);
        KVXBas::setTCPSocket(&socket);
        // With TCPCON set, KVXBas sends through the socket registered just above.
        controllerForm().ConnectionState = ControllerForm::TCPCON;
        socket.Connect(QStringLiteral("127.0.0.1"), port);
        QVERIFY(platform::waitUntil([&] { return socket.State() == platform::SocketControl::sckConnected; }, 5000));
        // A remote IP showing in Echobench means it has accepted the connection.
        QVERIFY(platform::waitUntil([&] { return !bench.txtRemoteNetIP->text().isEmpty(); }, 5000));

        // Wake-up: a bare CR, one answer line.
        KVXBas::SendString(QStringLiteral("\r"));
        bool arrived = false;
        // The bare CR must get the single answer line "0".
        QCOMPARE(KVXBas::ReadResponse(&arrived), QStringLiteral("0"));
        QVERIFY(arrived);

        QVERIFY(KVXBas::SendCmdCommand(QStringLiteral("REMOTE")));
        // The slot marks remote mode active itself once REMOTE has been acknowledged.
        KVX3Variables::Settings.RemoteModeActive = true;

        QString idn;
        QVERIFY(KVXBas::SendGetCommand(QStringLiteral("IDN?"), idn));
        // The maker name must appear within the first 13 characters.
        QVERIFY(idn.left(13).trimmed().contains(QLatin1String(WireContract::MAKER)));
        const QStringList fields = idn.split(QLatin1Char(','));
        QCOMPARE(fields.size(), 3);
        // The reply must have three comma-separated fields. The second must read as the Int16
        // value 1, and the third as the number 1.0.
        QCOMPARE(vb::ToInt16(vb::Val(fields[1])), std::optional<qint16>(1));
        QCOMPARE(vb::Val(fields[2]), 1.0);

        struct Query {
            const char* keyword;
            const char* value;
        };
        // The queries follow the identification sequence, and each must get exactly this answer
        // text.
        const Query queries[] = {{"TRACEDET", "3"},     {"MEAS", "1"},     {"FREQ", "92.6e6"}, {"SPAN", "10e6"},
                                 {"UNIT", "0"},         {"REFLVL", "-50"}, {"RANGE", "1"},     {"DYNRANGE", "0"},
                                 {"SWPTIME", "100e-3"}, {"SWPCONT", "1"}};
        for (const Query& q : queries) {
            QString value;
            QVERIFY2(KVXBas::SendGetCommand(QString::fromLatin1(q.keyword), value), q.keyword);
            QCOMPARE(value, QString::fromLatin1(q.value));
        }
        QString freq;
        // FREQ and SPAN are read again and parsed as numbers, so "92.6e6" must give 92600000.
        QVERIFY(KVXBas::SendGetCommand(QStringLiteral("FREQ"), freq));
        QCOMPARE(vb::Val(freq), 92.6e6);
        QString span;
        QVERIFY(KVXBas::SendGetCommand(QStringLiteral("SPAN"), span));
        QCOMPARE(vb::Val(span), 10e6);

        // After INIT, both bandwidths answer "8" and the frequency offset answers "0".
        QVERIFY(KVXBas::SendCmdCommand(QStringLiteral("INIT")));
        for (const char* bw : {"RBW", "VBW"}) {
            QString value;
            QVERIFY2(KVXBas::SendGetCommand(QString::fromLatin1(bw), value), bw);
            QCOMPARE(value, QStringLiteral("8"));
        }
        QString offset;
        QVERIFY(KVXBas::SendGetCommand(QStringLiteral("FREQOFFS"), offset));
        QCOMPARE(offset, QStringLiteral("0"));

        // WAIT comes before the binary trace, as in the identification sequence.
        QVERIFY(KVXBas::SendCmdCommand(QStringLiteral("WAIT")));
        QList<double> trace;
        QVERIFY(KVXBas::ReadTraceBinary(trace, false));
        // Raw instrument units, dBm x 1000: the fixture's words exactly.
        QCOMPARE(trace.size(), fixture.levels.size());
        // Each value must equal the fixture's word exactly, with no scaling applied.
        for (qsizetype i = 0; i < trace.size(); ++i)
            QCOMPARE(trace[i], double(fixture.levels[i]));
        QVERIFY(!KVXBas::NoAnswer);

        // Echobench logged the dialogue; nothing went unanswered.
        const QString log = bench.listReceive->toPlainText();
        // Echobench logs the TRACEBIN request with its CR written as "<CR>".
        QVERIFY(log.contains(QStringLiteral("TRACEBIN<CR> ")));
        // An empty "Sent:" entry would mean a line got no answer.
        QVERIFY(!log.contains(QStringLiteral("Sent:\n\n")));
        QVERIFY(rec.boxes().isEmpty());

        // The window and socket are locals of this slot, so KVXBas is detached from them before
        // they go out of scope.
        KVXBas::setConnectionWindow(nullptr);
        KVXBas::setTCPSocket(nullptr);
        socket.Close();
        controllerForm().resetState();
        KVX3Variables::Settings = InstrumentSettings{};
    }
};

QTEST_MAIN(TstEchobenchKvxbas)
#include "tst_echobench_kvxbas.moc"
