// The protocol exchanges against a strict scripted peer, over a real
// pseudo-terminal and loopback TCP.
#include "frontpanel/ControllerForm.h"
#include "link/KVX3Variables.h"
#include "link/KVXBas.h"
#include "platform/timerlib.h"
#include "platform/waits.h"
#include "tests/support/fakeinstrument.h"
#include "tests/support/kvxlinkfixture.h"
#include "tests/support/messageboxrecorder.h"
#include "tests/support/panelprobe.h"
#include "tests/support/scriptedpeer.h"
#include "tests/support/testclock.h"

#include <QHash>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace testsupport;
using Step = ScriptedPeer::Step;

namespace {

// One row of the exchange table: which KVXBas entry to call, the peer's script, and everything the
// call must leave behind.
struct Case {
    QString op;  // "cmd", "trig" (trigger wait, 5 s), "set" or "get"
    QString arg;
    // Each Step pairs the line Panelcast must send with the timed replies the peer writes back.
    // The test ends by requiring peer.faults() to be empty.
    QList<Step> steps;
    bool result = false;
    QString value;  // get: the value after the call ("old" when kept)
    // The recorder is given one OK answer per entry, and the texts must appear in this order.
    QStringList boxes;  // texts in order
    // Checked only when non-empty; it must equal one whole captured debug line.
    QString logLine;  // one debug line that must have been shown
    bool remoteOff = false;  // RemoteModeActive clear
    bool muted = false;  // InstrumentErrorsMuted set
    bool waitAfter = false;  // WaitCommandActive after the call
};

// This is the last line of the status boxes for codes 1 to 5. The baud-rate text for code 7 has no
// such line.
const QString kManual = QStringLiteral("Please refer to the KVX3 Q7 Manual for further instructions.");

// Builds the box text the rows expect for a status code. Codes 1 to 5 put " for command <cmd>"
// after their heading. For example, statusBox(3, "FREQ") gives "Dataset Storage Full  for command
// <FREQ>" with two spaces, then CR LF and kManual. A code without a case returns an empty string,
// and the rows for such codes expect no box at all.
QString statusBox(int code, const QString& cmd)
{
    const QString f = QStringLiteral(" for command <") + cmd + QStringLiteral(">");
    switch (code) {
    case 1: return "Syntax error! " + f + "\r\n" + kManual;
    case 2: return "Execution error " + f + "\r\nCommand is not allowed in the current measurement mode\r\n" + kManual;
    case 3: return "Dataset Storage Full " + f + "\r\n" + kManual;
    case 4:
        return "Not Allowed " + f
               + "\r\nIn the current state of the instrument setting this parameter or value is not allowed.\r\n"
               + kManual;
    case 5:
        return "Out of Range " + f + "\r\nThe parameter value is out of range and cannot be programmed.\r\n" + kManual;
    case 7:
        return "ERROR: The baud rate is incorrect.\r\nThe baud rates of the remote modem and the instrument have to "
               "match.";
    }
    return {};
}

// The first overload takes pairs of delay in ms and bytes. The second writes one reply at delay 0.
Step step(const char* expect, QList<TimedWrite> reply) { return {QByteArray(expect), reply}; }
Step step(const char* expect, const char* reply) { return {QByteArray(expect), {{0, QByteArray(reply)}}}; }

// Records every line the debug box shows.
struct DebugLog {
    // The sink lambda captures this, so the destructor must clear it. A sink left installed would
    // append to a destroyed log in a later test.
    DebugLog()
    {
        KVXBas::setDebugTextSink([this](const QString& line) { lines.append(line); });
    }
    ~DebugLog() { KVXBas::setDebugTextSink({}); }
    QStringList lines;
};

}  // namespace

// Lets Case serve as a QTest column type for addColumn<Case> and QFETCH.
Q_DECLARE_METATYPE(Case)

class TstKvxBasExchanges : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { TestClock::install(); }

    // Every entry of rows is added twice, once over the pseudo-terminal and once over loopback
    // TCP. Only the two CR LF rows are added for a single transport.
    void exchanges_data()
    {
        QTest::addColumn<bool>("tcp");
        QTest::addColumn<Case>("c");
        QList<std::pair<QString, Case>> rows;
        // The cmd exchange sends "cmd" first. Here its reply starts with an empty line, which is
        // passed over so that "0" is taken as the first status; then the command itself is sent.
        rows.append({"cmd skips empty first status",
                     {"cmd",
                      "REMOTE",
                      {step("cmd\r", "\r0\r"), step("REMOTE\r", "0\r")},
                      true,
                      {},
                      {},
                      "<REMOTE> response: 0"}});
        // Unlike cmd, set takes the empty line itself as status 0. The expected log line has two
        // spaces before the 0.
        rows.append(
            {"set reads empty first status as 0",
             {"set", "RBW,3", {step("set\r", "\r"), step("RBW,3\r", "0\r")}, true, {}, {}, "<RBW,3> response:  0"}});
        // A get sends "GET", then the query. The query's reply is its status line followed by the
        // value line.
        rows.append({"get",
                     {"get",
                      "FREQ",
                      {step("GET\r", "0\r"), step("FREQ\r", "0\r92.6e6\r")},
                      true,
                      "92.6e6",
                      {},
                      "<FREQ> response: 92.6e6"}});
        // The value comes 250 ms after the status, so the reader has to keep waiting for the
        // second line. No log line is checked.
        rows.append({"get value 250 ms after its status",
                     {"get",
                      "FREQ",
                      {step("GET\r", "0\r"), step("FREQ\r", {{0, "0\r"}, {250, "92.6e6\r"}})},
                      true,
                      "92.6e6",
                      {},
                      {}}});
        // A failing first status ends the exchange before "FREQ" is sent. Two boxes follow, the
        // "while starting" notice and then the status text, and the value stays "old".
        rows.append({"get first status 3",
                     {"get",
                      "FREQ",
                      {step("GET\r", "3\r")},
                      false,
                      "old",
                      {"GET error 3 for command <FREQ> (while starting)", statusBox(3, "FREQ")},
                      {}}});
        rows.append(
            {"get second status 4",
             {"get", "SPAN", {step("GET\r", "0\r"), step("SPAN\r", "4\r")}, false, "old", {statusBox(4, "SPAN")}, {}}});
        // Status 5 from a cmd is only logged. The same code from a set shows its box, as the loop
        // over codes further down expects.
        rows.append({"cmd second status 5 only logs",
                     {"cmd",
                      "REMOTE",
                      {step("cmd\r", "0\r"), step("REMOTE\r", "5\r")},
                      false,
                      {},
                      {},
                      "CMD error 5 for command <REMOTE> (while executing)"}});
        rows.append(
            {"cmd second status 2 shows",
             {"cmd", "INIT", {step("cmd\r", "0\r"), step("INIT\r", "2\r")}, false, {}, {statusBox(2, "INIT")}, {}}});
        rows.append(
            {"cmd first status 1", {"cmd", "INIT", {step("cmd\r", "1\r")}, false, {}, {statusBox(1, "INIT")}, {}}});
        // A status that is not a number, here "OK", counts as 0, so the exchange succeeds.
        rows.append({"status of letters reads 0",
                     {"set", "SPAN,1e6", {step("set\r", "OK\r"), step("SPAN,1e6\r", "0\r")}, true, {}, {}, {}}});
        rows.append({"get reads empty first status as 0",
                     {"get", "FREQ", {step("GET\r", "\r"), step("FREQ\r", "0\r92.6e6\r")}, true, "92.6e6", {}, {}}});
        // The query's second status is its line's first character alone.
        rows.append({"get second status from the first character",
                     {"get", "FREQ", {step("GET\r", "0\r"), step("FREQ\r", "05\r92\r")}, true, "92", {}, {}}});
        // "10" reads as status 1, not 10, and shows the syntax-error box for FREQ.
        rows.append({"get second status 10 reads 1",
                     {"get",
                      "FREQ",
                      {step("GET\r", "0\r"), step("FREQ\r", "10\r")},
                      false,
                      "old",
                      {statusBox(1, "FREQ")},
                      {}}});
        // Statuses round halves to the even neighbour.
        rows.append({"set status 0.5 reads 0",
                     {"set", "RBW,3", {step("set\r", "0\r"), step("RBW,3\r", "0.5\r")}, true, {}, {}, {}}});
        rows.append({"set status 2.5 reads 2",
                     {"set",
                      "RBW,3",
                      {step("set\r", "0\r"), step("RBW,3\r", "2.5\r")},
                      false,
                      {},
                      {statusBox(2, "RBW,3")},
                      {}}});
        // Both 1.5 and 2.5 land on 2, so both show the execution-error box.
        rows.append({"set status 1.5 reads 2",
                     {"set",
                      "RBW,3",
                      {step("set\r", "0\r"), step("RBW,3\r", "1.5\r")},
                      false,
                      {},
                      {statusBox(2, "RBW,3")},
                      {}}});
        // Aggregate order fills op, arg, steps, result, value, boxes and logLine. The three flags
        // stay false unless set afterwards. This is the only row expecting WaitCommandActive set
        // after the call.
        Case wait{"cmd", "WAIT", {step("cmd\r", "0\r"), step("WAIT\r", "0\r")}, true, {}, {}, {}};
        wait.waitAfter = true;
        rows.append({"cmd WAIT lengthens later reads", wait});
        // The trigger wait: an empty first status is -1 (no command, no
        // box), and the long-time-out flag is left alone.
        rows.append(
            {"trig empty first status sends no command", {"trig", "WAIT", {step("cmd\r", "\r")}, false, {}, {}, {}}});
        // trig sends the same "cmd" line and then the command, as a plain cmd does, and logs the
        // response line in the same form.
        rows.append(
            {"trig accepted",
             {"trig", "WAIT", {step("cmd\r", "0\r"), step("WAIT\r", "0\r")}, true, {}, {}, "<WAIT> response: 0"}});
        rows.append(
            {"trig first status 4", {"trig", "WAIT", {step("cmd\r", "4\r")}, false, {}, {statusBox(4, "WAIT")}, {}}});
        rows.append(
            {"trig second status 2 shows",
             {"trig", "WAIT", {step("cmd\r", "0\r"), step("WAIT\r", "2\r")}, false, {}, {statusBox(2, "WAIT")}, {}}});
        // The split is the same as for cmd: status 5 is only logged, and status 2 shows a box.
        rows.append({"trig second status 5 only logs",
                     {"trig",
                      "WAIT",
                      {step("cmd\r", "0\r"), step("WAIT\r", "5\r")},
                      false,
                      {},
                      {},
                      "CMD error 5 for command <WAIT> (while executing)"}});
        // These are the six codes that have a box text, each sent through a set of RBW,3.
        for (int code : {1, 2, 3, 4, 5, 7})
            rows.append({QStringLiteral("set status %1").arg(code),
                         {"set",
                          "RBW,3",
                          {step("set\r", "0\r"), step("RBW,3\r", QByteArray(QByteArray::number(code) + "\r"))},
                          false,
                          {},
                          {statusBox(code, "RBW,3")},
                          {}}});
        // These codes have no box text; one is -1 and one is far beyond 32 bits. The set still
        // fails but shows nothing.
        for (const char* code : {"6", "8", "-1", "99999999999"})
            rows.append({QStringLiteral("set status %1 silent").arg(code),
                         {"set",
                          "RBW,3",
                          {step("set\r", "0\r"), step("RBW,3\r", QByteArray(QByteArray(code) + "\r"))},
                          false,
                          {},
                          {},
                          {}}});
        // Status 1 would show a syntax box, yet the two rows below expect none: the first with
        // remote mode off, the second with errors muted. remoteOff is reset before muted is set,
        // so each row tests one flag alone.
        Case quiet{"set", "RBW,3", {step("set\r", "0\r"), step("RBW,3\r", "1\r")}, false, {}, {}, {}};
        quiet.remoteOff = true;
        rows.append({"status box needs remote mode", quiet});
        quiet.remoteOff = false;
        quiet.muted = true;
        rows.append({"status box muted", quiet});
        for (bool tcp : {false, true})
            for (const auto& [name, c] : rows)
                QTest::addRow("%s %s", tcp ? "tcp" : "pty", qPrintable(name)) << tcp << c;

        // A peer that ends its lines with CR LF: on serial the LF masks the
        // query's second status; on TCP the line reader drops it.
        QTest::addRow("pty CR LF peer") << false
                                        << Case{"get", "FREQ", {step("GET\r", "0\r\n"), step("FREQ\r", "5\r\n92\r\n")},
                                                true,  "\n92", {},
                                                {}};
        // Over TCP the same bytes fail: "5" is taken as the query's status, its Out of Range box
        // is shown, and the value is left "old".
        QTest::addRow("tcp CR LF peer") << true
                                        << Case{"get", "FREQ", {step("GET\r", "0\r\n"), step("FREQ\r", "5\r\n92\r\n")},
                                                false, "old",  {statusBox(5, "FREQ")},
                                                {}};
    }
    // Sets the two Settings flags and calls the row's entry with the value preset to "old". It
    // then checks the result, the value, the boxes in order with their icon and title,
    // WaitCommandActive, the log line and the peer's faults.
    void exchanges()
    {
        QFETCH(bool, tcp);
        QFETCH(Case, c);
        MessageBoxRecorder rec;
        // One OK answer is queued for each expected box.
        for (int i = 0; i < c.boxes.size(); ++i)
            rec.answer(platform::MsgAnswer::OK);
        ScriptedPeer peer(c.steps);
        KvxLinkFixture link(tcp, peer);
        QVERIFY(link.ready());
        // Remote mode is on unless the row turns it off. Status boxes appear only while it is on
        // and errors are not muted.
        KVX3Variables::Settings.RemoteModeActive = !c.remoteOff;
        KVX3Variables::Settings.InstrumentErrorsMuted = c.muted;
        DebugLog log;
        bool result = false;
        QString value = QStringLiteral("old");
        if (c.op == "cmd")
            result = KVXBas::SendCmdCommand(c.arg);
        else if (c.op == "trig")
            result = KVXBas::SendCmdCommandWaitTrigger(c.arg, 5);
        else if (c.op == "set")
            result = KVXBas::SendSetCommand(c.arg);
        else
            result = KVXBas::SendGetCommand(c.arg, value);
        QCOMPARE(result, c.result);
        if (c.op == "get")
            QCOMPARE(value, c.value);
        QCOMPARE(rec.texts(), c.boxes);
        for (const auto& box : rec.boxes()) {
            // "GET error" carries the program's title, status messages their own.
            QCOMPARE(box.icon, platform::MsgIcon::Information);
            QCOMPARE(box.title,
                     box.text.startsWith("GET error") ? QStringLiteral("Panelcast") : QStringLiteral("KVX3 Error"));
        }
        // Checked for every row. Only the cmd WAIT row expects true, so any other call that leaves
        // it set fails here.
        QCOMPARE(KVX3Variables::Settings.WaitCommandActive, c.waitAfter);
        if (!c.logLine.isEmpty())
            QVERIFY2(log.lines.contains(c.logLine), qPrintable(log.lines.join(" | ")));
        platform::waitMs(50);  // nothing more may arrive
        QCOMPARE(peer.faults(), QStringList());
    }

    void splitQueryValueDoesNotShiftTheNextExchange_data()
    {
        QTest::addColumn<bool>("tcp");
        QTest::newRow("pty") << false;
        QTest::newRow("tcp") << true;
    }
    // The instrument is told to split its answers, with 200 as the second argument. Both gets must
    // still read their own values, and the instrument must see exactly these four lines in order.
    // This shows that no late piece of the FREQ answer was taken as part of the SPAN exchange.
    void splitQueryValueDoesNotShiftTheNextExchange()
    {
        QFETCH(bool, tcp);
        MessageBoxRecorder rec;
        FakeInstrument inst;
        inst.setSplitAnswers(true, 200);
        KvxLinkFixture link(tcp, inst);
        QString freq, span;
        QVERIFY(KVXBas::SendGetCommand("FREQ", freq));
        QCOMPARE(freq, QStringLiteral("92.6e6"));
        QVERIFY(KVXBas::SendGetCommand("SPAN", span));
        QCOMPARE(span, QStringLiteral("10e6"));
        QCOMPARE(inst.lines(), (QList<QByteArray>{"GET", "FREQ", "GET", "SPAN"}));
    }

    void modemLinkPausesAfterItsLines()
    {
        // The pauses come after the bytes have left: the peer sees each next
        // line at least the pause later.
        MessageBoxRecorder rec;
        FakeInstrument inst;
        KvxLinkFixture link(false, inst);
        // The connection kind is switched to modem after the link is up; this is what brings in
        // the pauses measured below.
        controllerForm().ConnectionState = ControllerForm::MODEMCON;
        QVERIFY(KVXBas::SendSetCommand("RBW,3"));
        QString v;
        QVERIFY(KVXBas::SendGetCommand("RBW", v));
        QCOMPARE(v, QStringLiteral("3"));
        const auto t = inst.transcript();
        // The four lines are "set", "RBW,3", "GET" and "RBW", each stamped in ms.
        QCOMPARE(t.size(), 4);
        // The peer thread stamps a line when it wakes, which on a loaded
        // machine can be late for the first line of a pair and on time for
        // the second; without the pause the two arrive together.
        QVERIFY2(t[1].ms - t[0].ms >= 60, qPrintable(QString::number(t[1].ms - t[0].ms)));  // "set" ... setting
        QVERIFY2(t[3].ms - t[2].ms >= 60, qPrintable(QString::number(t[3].ms - t[2].ms)));  // "GET" ... query
    }

    // Without WAIT the sweep time does not change the result: 9 s for direct, 16 s for modem or
    // TCP. With WAIT the row names give the unrounded times 10.5, 17.5 and 11.5 s, expected as 10,
    // 18 and 12. Halves therefore go to the even neighbour.
    void responseTimeoutSeconds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("wait");
        QTest::addColumn<double>("sweep");
        QTest::addColumn<int>("seconds");
        QTest::newRow("direct") << int(ControllerForm::DIRECTCON) << false << 0.75 << 9;
        QTest::newRow("modem") << int(ControllerForm::MODEMCON) << false << 0.75 << 16;
        QTest::newRow("tcp") << int(ControllerForm::TCPCON) << false << 0.0 << 16;
        QTest::newRow("direct after WAIT 10.5") << int(ControllerForm::DIRECTCON) << true << 0.75 << 10;
        QTest::newRow("modem after WAIT 17.5") << int(ControllerForm::MODEMCON) << true << 0.75 << 18;
        QTest::newRow("direct after WAIT 11.5") << int(ControllerForm::DIRECTCON) << true << 1.25 << 12;
    }
    void responseTimeoutSeconds()
    {
        QFETCH(int, kind);
        QFETCH(bool, wait);
        QFETCH(double, sweep);
        QFETCH(int, seconds);
        QCOMPARE(KVXBas::ResponseTimeoutSeconds(qint16(kind), wait, sweep), seconds);
    }

    // Empty text and digits, with or without a CR, pass. Letters pass only once a CR follows, so
    // "OK" fails and "OK\r" passes. Any byte of 0x80 or above fails the text, even after a valid
    // "0\r".
    void plausibility_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("plausible");
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("0 CR") << QByteArray("0\r") << true;
        QTest::newRow("two digits") << QByteArray("12") << true;
        QTest::newRow("OK") << QByteArray("OK") << false;
        QTest::newRow("A") << QByteArray("A") << false;
        QTest::newRow("OK CR") << QByteArray("OK\r") << true;
        QTest::newRow("high byte") << QByteArray("0\r\x80", 3) << false;
        QTest::newRow("high byte long") << QByteArray("Valdane\xff", 8) << false;
    }
    void plausibility()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, plausible);
        // fromLatin1 turns each byte into one character of the same value, so 0x80 and 0xFF reach
        // the check unchanged.
        QCOMPARE(KVXBas::IsPlausibleResponse(QString::fromLatin1(text)), plausible);
    }

    void baudRateMessageJudgesWholeLines_data()
    {
        QTest::addColumn<bool>("tcp");
        QTest::newRow("pty") << false;
        QTest::newRow("tcp") << true;
    }
    // The first answer trickles in one byte every 5 ms, and no baud-rate box may come while its
    // line is incomplete. The next answer has high bytes and a CR. It must raise the box once,
    // with the CR kept in the received text.
    void baudRateMessageJudgesWholeLines()
    {
        QFETCH(bool, tcp);
        QList<TimedWrite> slow;
        // The loop covers every character of the literal, including its final CR.
        for (char c : QByteArray("Valdane PanelcastEcho Program, 1,1\r"))
            slow.append({5, QByteArray(1, c)});
        // There are three steps, one for each bare CR sent below. The last two answers are
        // identical, so the third read differs from the second only by BinaryModeActive.
        ScriptedPeer peer(
            {{"\r", slow}, {"\r", {{0, QByteArray("\xF0\xE1\r", 3)}}}, {"\r", {{0, QByteArray("\xF0\xE1\r", 3)}}}});
        MessageBoxRecorder rec;
        rec.answer(platform::MsgAnswer::OK);
        KvxLinkFixture link(tcp, peer);
        KVXBas::SendString("\r");
        bool arrived = false;
        QCOMPARE(KVXBas::ReadResponse(&arrived), QStringLiteral("Valdane PanelcastEcho Program, 1,1"));
        QVERIFY(arrived);
        QCOMPARE(rec.texts(), QStringList());
        KVXBas::SendString("\r");
        QCOMPARE(KVXBas::ReadResponse(&arrived), QString::fromLatin1("\xF0\xE1"));
        QCOMPARE(rec.texts(),
                 QStringList{QString::fromLatin1("Incorrect baud rate for the connection!\r\nReceived: \xF0\xE1\r")});
        QCOMPARE(rec.boxes()[0].title, QStringLiteral("Incorrect baud rate"));
        QCOMPARE(rec.boxes()[0].icon, platform::MsgIcon::Information);
        // The box also sets ErrorFlag, which is cleared so the third read starts with the flag
        // down.
        QVERIFY(controllerForm().ErrorFlag);
        controllerForm().ErrorFlag = false;
        // In binary mode the same high bytes are not judged as a rate error, so the box count
        // stays at 1.
        controllerForm().BinaryModeActive = true;
        KVXBas::SendString("\r");
        KVXBas::ReadResponse(&arrived);
        QCOMPARE(rec.boxes().size(), 1);
    }

    // The instrument runs at 38400, the port at 19200: what comes back is
    // bytes of 0x80 and above without a CR. The box must not wait for the
    // line's time-out.
    void wrongRateIsReportedAtOnce_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("received");
        // "0" CR as it arrives at the wrong rate.
        QTest::newRow("status") << QByteArray() << QStringLiteral("\u00B0\u008D");
        // Received text is Windows-1252, as everywhere.
        QTest::newRow("code page") << QByteArray("\x8C\x80\x9F", 3) << QStringLiteral("\u0152\u20AC\u0178");
    }
    void wrongRateIsReportedAtOnce()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, received);
        const platform::StopWatch sinceMade;  // started before the instrument: an upper bound
        FakeInstrument inst;
        inst.setInstrumentRate(38400);
        if (!reply.isEmpty())
            inst.addRule({FakeInstrument::Mode::Any, QByteArray(), false, false, {{0, reply}}, std::nullopt});
        KvxLinkFixture link(false, inst);
        QVERIFY(link.ready());
        MessageBoxRecorder rec;
        rec.answer(platform::MsgAnswer::OK);
        // There are two answers: one for the baud box, then one for "No response received!" once
        // the line time-out ends.
        rec.answer(platform::MsgAnswer::OK);
        qint64 boxAt = -1;
        // Only the first box's time is kept.
        rec.setOnBox([&](const platform::MessageBoxRequest&) {
            if (boxAt < 0)
                boxAt = sinceMade.Elapsed();
        });
        // Real time until the box; then the 9 s line time-out runs fast.
        FastForward ff([&] { return boxAt >= 0; });
        KVXBas::SendString("\r");
        bool arrived = true;
        // The read returns an empty string with arrived cleared, even though bytes came in.
        QCOMPARE(KVXBas::ReadResponse(&arrived), QString());
        QVERIFY(!arrived);
        QCOMPARE(rec.texts(), (QStringList{"Incorrect baud rate for the connection!\r\nReceived: " + received,
                                           "No response received!"}));
        QCOMPARE(rec.boxes()[0].title, QStringLiteral("Incorrect baud rate"));
        const qint64 garbageAt = arrivalOf(inst, QByteArray());
        QVERIFY(garbageAt >= 0);
        // The box must come within a second of the time arrivalOf reports for the garbage, far
        // inside the 9 s line time-out.
        QVERIFY2(boxAt - garbageAt < 1000, qPrintable(QString::number(boxAt - garbageAt)));
        QVERIFY(controllerForm().ErrorFlag);
        // NoAnswer is global and is left set by the failed read, so it is cleared for the tests
        // that follow.
        KVXBas::NoAnswer = false;
    }

    void openInstrumentComPort()
    {
        TestEnvironment env;
        controllerForm().resetState();
        RecordingConnectionWindow window;
        KVXBas::setConnectionWindow(&window);
        MessageBoxRecorder rec;
        rec.answer(platform::MsgAnswer::OK);
        // Before port 7 is mapped, both opens fail. Only one box is expected, the Critical "Port
        // already opened!", and the window is not connected.
        QVERIFY(!KVXBas::OpenInstrumentComPort(7, 19200));
        QVERIFY(!KVXBas::OpenInstrumentComPort(7, 19200));
        QCOMPARE(rec.texts(), QStringList{"Port already opened!"});
        QCOMPARE(rec.boxes()[0].icon, platform::MsgIcon::Critical);
        QVERIFY(controllerForm().ErrorFlag);
        QVERIFY(!window.connectedToPort);

        PortMapFixture com(7);
        // A successful open must empty a stale input buffer.
        KVXBas::InputBuffer = "stale";
        QVERIFY(KVXBas::OpenInstrumentComPort(7, 19200));
        QVERIFY(window.connectedToPort);
        QVERIFY(KVXBas::InputBuffer.isEmpty());
        QCOMPARE(com.pty().lineBaud(), 19200);
        // The window's port receives the rate with no parity, 8 data bits and 1 stop bit as its
        // settings string.
        QCOMPARE(window.port.Settings(), QStringLiteral("19200,N,8,1"));
        // The window is a local, so the link must stop pointing at it before it goes out of scope.
        KVXBas::setConnectionWindow(nullptr);
        // controllerForm is shared, so it is reset before and after this test to keep its flags
        // from carrying over.
        controllerForm().resetState();
    }

    void lineReaderOnAClosedPort_data()
    {
        QTest::addColumn<bool>("callerTimeout");
        QTest::addColumn<bool>("cancelPressed");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<bool>("noAnswer");
        const QStringList box{"Port not open!"};
        // ReadResponse shows "Port not open!" and sets NoAnswer. With CancelPressed it shows
        // nothing but still sets NoAnswer. ReadResponseTimeout shows the box either way and leaves
        // NoAnswer false.
        QTest::newRow("ReadResponse") << false << false << box << true;
        QTest::newRow("ReadResponse cancelled") << false << true << QStringList() << true;
        QTest::newRow("ReadResponseTimeout") << true << false << box << false;
        QTest::newRow("ReadResponseTimeout cancelled") << true << true << box << false;
    }
    void lineReaderOnAClosedPort()
    {
        QFETCH(bool, callerTimeout);
        QFETCH(bool, cancelPressed);
        QFETCH(QStringList, boxes);
        QFETCH(bool, noAnswer);
        ScriptedPeer peer;
        MessageBoxRecorder rec;
        for (int i = 0; i < boxes.size(); ++i)
            rec.answer(platform::MsgAnswer::OK);
        KvxLinkFixture link(false, peer);
        link.window().port.setPortOpen(false);
        KVX3Variables::Settings.CancelPressed = cancelPressed;
        // Cleared so the row can tell whether the read sets it.
        KVXBas::NoAnswer = false;
        bool arrived = true;
        // The timed variant is given a 1 s time-out.
        const QString line = callerTimeout ? KVXBas::ReadResponseTimeout(1, &arrived) : KVXBas::ReadResponse(&arrived);
        QCOMPARE(line, QString());
        QVERIFY(!arrived);
        QCOMPARE(rec.texts(), boxes);
        for (const auto& b : rec.boxes())
            QCOMPARE(b.icon, platform::MsgIcon::Critical);
        QCOMPARE(KVXBas::NoAnswer, noAnswer);
    }

    void serialPortNotMarkedOpen()
    {
        // Sends nothing and says nothing; a receive says so once.
        ScriptedPeer peer;
        MessageBoxRecorder rec;
        rec.answer(platform::MsgAnswer::OK);
        KvxLinkFixture link(false, peer);
        // Only the window's connected flag is cleared.
        link.window().connectedToPort = false;
        KVXBas::SendString("cmd\r");
        QCOMPARE(rec.texts(), QStringList());
        // Two receives but one box: the second failure passes without a box.
        QCOMPARE(KVXBas::ReadLinkInput(true), QString());
        QCOMPARE(KVXBas::ReadLinkInput(true), QString());
        QCOMPARE(rec.texts(), QStringList{"Not Connected To Port!"});
        QCOMPARE(rec.boxes()[0].icon, platform::MsgIcon::Critical);
        QVERIFY(controllerForm().ErrorFlag);
        platform::waitMs(50);
        // The earlier send must not have reached the peer at all.
        QCOMPARE(peer.received(), QByteArray());
    }

    // A closed socket gives the plain "Error: connection broken" box. When ErrorFlag was already
    // set, a Critical socket-error box follows it.
    void closedSocket_data()
    {
        QTest::addColumn<bool>("errorFlag");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("first failure") << false << QStringList{"Error: connection broken"};
        QTest::newRow("after an error") << true
                                        << QStringList{"Error: connection broken",
                                                       "TCP/IP Socket error\r\nPlease make a new connection."};
    }
    void closedSocket()
    {
        QFETCH(bool, errorFlag);
        QFETCH(QStringList, boxes);
        ScriptedPeer peer;
        MessageBoxRecorder rec;
        for (int i = 0; i < boxes.size(); ++i)
            rec.answer(platform::MsgAnswer::OK);
        KvxLinkFixture link(true, peer);
        // The socket is closed under the link before any send, so both the send and the receive
        // meet a dead socket.
        KVXBas::tcpSocket()->Close();
        controllerForm().ErrorFlag = errorFlag;
        KVXBas::SendString("cmd\r");
        // Set beforehand so the check can tell a cleared flag from an untouched one.
        KVXBas::DataArrived = true;
        QCOMPARE(KVXBas::ReadLinkInput(true), QString());
        QVERIFY(KVXBas::DataArrived);  // a failed receive leaves it
        QCOMPARE(rec.texts(), boxes);
        // The first box has no icon and the program's title, unlike the Critical boxes elsewhere.
        QCOMPARE(rec.boxes()[0].icon, platform::MsgIcon::None);
        QCOMPARE(rec.boxes()[0].title, QStringLiteral("Panelcast"));
        if (boxes.size() > 1)
            QCOMPARE(rec.boxes()[1].icon, platform::MsgIcon::Critical);
    }

    void exchangeStartedInsideAWaitIsRefused_data()
    {
        QTest::addColumn<bool>("tcp");
        QTest::addColumn<QString>("entry");
        // Eleven entry points over both transports make 22 rows.
        for (bool tcp : {false, true})
            for (const char* entry : {"SendCmdCommand", "SendCmdCommandWaitTrigger", "SendSetCommand", "SendGetCommand",
                                      "ReadResponse", "ReadResponseTimeout", "ReadLinkInput", "SendString",
                                      "OpenInstrumentComPort", "ReadTraceBinary", "ReadCTraceBinary"})
                QTest::addRow("%s %s", tcp ? "tcp" : "pty", entry) << tcp << QString(entry);
    }
    void exchangeStartedInsideAWaitIsRefused()
    {
        // A handler that runs inside the set exchange's wait: its call gives
        // the failure value at once, sends nothing, shows nothing (the
        // recorder has no answers) and leaves the link state alone.
        QFETCH(bool, tcp);
        QFETCH(QString, entry);
        MessageBoxRecorder rec;
        // The set's first status comes 150 ms after "set", so the 40 ms timer fires while
        // SendSetCommand is still waiting for it.
        ScriptedPeer peer({step("set\r", {{150, "0\r"}}), step("RBW,3\r", "0\r")});
        KvxLinkFixture link(tcp, peer);
        // Each lambda returns true if the nested call succeeded or left a visible trace, such as a
        // changed output argument or a non-null string from a read. Refused reads must therefore
        // give a null QString, not merely an empty one.
        const QHash<QString, std::function<bool()>> calls{
            {"SendCmdCommand", [] { return KVXBas::SendCmdCommand("LOCAL"); }},
            {"SendCmdCommandWaitTrigger", [] { return KVXBas::SendCmdCommandWaitTrigger("WAIT", 1); }},
            {"SendSetCommand", [] { return KVXBas::SendSetCommand("VBW,3"); }},
            {"SendGetCommand",
             [] {
                 QString value = QStringLiteral("kept");
                 return KVXBas::SendGetCommand("FREQ", value) || value != QStringLiteral("kept");
             }},
            {"ReadResponse", [] { return !KVXBas::ReadResponse().isNull(); }},
            {"ReadResponseTimeout", [] { return !KVXBas::ReadResponseTimeout(1).isNull(); }},
            {"ReadLinkInput", [] { return !KVXBas::ReadLinkInput(true).isNull(); }},
            {"SendString",
             [] {
                 // SendString has no result; whether it sent anything is checked through
                 // peer.received() below.
                 KVXBas::SendString("LOCAL\r");
                 return false;
             }},
            {"OpenInstrumentComPort", [] { return KVXBas::OpenInstrumentComPort(3, 19200); }},
            {"ReadTraceBinary",
             [] {
                 QList<double> values{1};
                 return KVXBas::ReadTraceBinary(values, false) || values != QList<double>{1};
             }},
            {"ReadCTraceBinary",
             [] {
                 // Zeroed, so any value written into the array shows in values[0].
                 std::array<double, 602> values{};
                 return KVXBas::ReadCTraceBinary(values) || values[0] != 0.0;
             }},
        };
        bool ran = false;
        bool nestedResult = true;
        QTimer::singleShot(40, [&] {
            // Confirms that the timer fired inside the set exchange.
            QVERIFY(KVXBas::exchangeRunning());
            // A line waiting in the buffer and a flipped NoAnswer: a call
            // that got through would take, empty or rewrite them.
            const QByteArray buffer = KVXBas::InputBuffer;
            const bool noAnswer = KVXBas::NoAnswer;
            KVXBas::InputBuffer = "x\r";
            KVXBas::NoAnswer = !noAnswer;
            nestedResult = calls.value(entry)();
            QCOMPARE(KVXBas::InputBuffer, QByteArray("x\r"));
            QCOMPARE(KVXBas::NoAnswer, !noAnswer);
            // Restored so the outer exchange finds its buffer and flag as it left them.
            KVXBas::InputBuffer = buffer;
            KVXBas::NoAnswer = noAnswer;
            ran = true;
        });
        // The outer set must still succeed after the refused nested call.
        QVERIFY(KVXBas::SendSetCommand("RBW,3"));
        QVERIFY(ran);
        QVERIFY(!nestedResult);
        QVERIFY(!KVXBas::exchangeRunning());
        QCOMPARE(rec.texts(), QStringList());
        // Must stay clear even in the ReadCTraceBinary row, so a refused call starts no transfer.
        QVERIFY(!KVX3Variables::Settings.CTraceTransferActive);
        platform::waitMs(50);
        // Only the outer exchange's two lines may have reached the peer; nothing from the nested
        // calls, such as "LOCAL", "VBW,3" or "GET".
        QCOMPARE(peer.received(), QByteArray("set\rRBW,3\r"));
        QCOMPARE(peer.faults(), QStringList());
    }
};

QTEST_MAIN(TstKvxBasExchanges)
#include "tst_kvxbas_exchanges.moc"
