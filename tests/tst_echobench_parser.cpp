// Echobench's command answerer: every answer byte for byte, the trace file,
// and the log texts.
#include "echobench/FileOps.h"
#include "echobench/Parser.h"
#include "echobench/TraceDat.h"
#include "link/common/WireContract.h"
#include "tests/support/testenv.h"
#include "tests/support/tracedatfixture.h"

#include <QTest>

using namespace echobench;

// Qt Test runs every private slot as one test, and runs a slot named x once for each row that
// x_data adds.
class TstEchobenchParser : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives the raw chunk, the exact answer ParseCommand must return, and the bytes the
    // chunk must hold afterwards, because ParseCommand rewrites the command it is given.
    void answers_data()
    {
        QTest::addColumn<QByteArray>("chunk");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QByteArray>("writtenBack");
        // "0\r" is the bare acknowledgement that every acknowledge-only word gets.
        const QByteArray ok("0\r");
        // The acknowledge-only words as the instrument knows them.
        const char* const ackWords[] = {"GET",       "SET",    "CMD",     "INIT",       "LOCAL",     "LVLADJUST",
                                        "MARKNXTPK", "MARKPK", "MARKMIN", "MARKTOCENT", "MARKTOLVL", "PRESET",
                                        "PWRTOREF",  "RECALL", "REMOTE",  "SAVE",       "WAIT",      "ZERO"};
        // Each word gets two rows, one as listed and one lower-cased, and both expect the
        // upper-case word to be written back: "get\r" leaves "GET\r" and answers "0\r".
        for (const char* w : ackWords) {
            const QByteArray word(w);
            QTest::newRow(QByteArray("ack " + word).constData()) << word + '\r' << ok << word + '\r';
            QTest::newRow(QByteArray("ack lower " + word).constData()) << word.toLower() + '\r' << ok << word + '\r';
        }
        // Matching needs the whole line: the word without its CR gets no answer, and "PRESETS"
        // gets none either, although it begins with PRESET.
        QTest::newRow("ack word without cr") << QByteArray("REMOTE") << QByteArray() << QByteArray("REMOTE");
        QTest::newRow("ack word with more") << QByteArray("PRESETS\r") << QByteArray() << QByteArray("PRESETS\r");
        // These chunks are already upper case without a leading CR, so the written-back bytes are
        // the chunk itself.
        struct Row {
            const char* name;
            QByteArray chunk;
            QByteArray answer;
        };
        // The maker's name is the one Panelcast's identification looks for.
        const QByteArray idn("0\rValdane PanelcastEcho Program, 1,1\r");
        // "OK\r" is answered with "1" and no CR. TRACEBIN answers a bare "0\r" here because the
        // test environment has no TRACE.DAT. One or two CRs alone answer "0\r".
        const Row rows[] = {
            {"cr cr", "\r\r", "0\r"},
            {"idn", "IDN?\r", idn},
            {"freq", "FREQ\r", "0\r92.6e6\r"},
            {"span", "SPAN\r", "0\r10e6\r"},
            {"meas,1", "MEAS,1\r", "0\r"},
            {"tracedet", "TRACEDET\r", "0\r3\r"},
            {"unit", "UNIT\r", "0\r0\r"},
            {"reflvl", "REFLVL\r", "0\r-50\r"},
            {"range", "RANGE\r", "0\r1\r"},
            {"swptime", "SWPTIME\r", "0\r100e-3\r"},
            {"swpcont", "SWPCONT\r", "0\r1\r"},
            {"tracebin without file", "TRACEBIN\r", "0\r"},
            {"freqoffs", "FREQOFFS\r", "0\r0\r"},
            {"meas", "MEAS\r", "0\r1\r"},
            {"ok", "OK\r", "1"},
            {"dynrange", "DYNRANGE\r", "0\r0\r"},
            {"rbw", "RBW\r", "0\r8\r"},
            {"vbw", "VBW\r", "0\r8\r"},
            {"cr", "\r", "0\r"},
        };
        // The chunk is passed twice: once as input and once as the expected written-back bytes.
        for (const Row& r : rows)
            QTest::newRow(r.name) << r.chunk << r.answer << r.chunk;
        // Upper-casing and the leading-CR rule come before matching.
        QTest::newRow("idn lower") << QByteArray("idn?\r") << idn << QByteArray("IDN?\r");
        // A leading CR is stripped from the written-back command, so "\rFREQ\r" is matched and
        // stored as "FREQ\r".
        QTest::newRow("leading cr freq") << QByteArray("\rFREQ\r") << QByteArray("0\r92.6e6\r") << QByteArray("FREQ\r");
        QTest::newRow("leading cr ok") << QByteArray("\rOK\r") << QByteArray("1") << QByteArray("OK\r");
        QTest::newRow("leading cr get") << QByteArray("\rget\r") << ok << QByteArray("GET\r");
        // No answer at all.
        const QByteArray none;
        // A CRLF ending is not accepted: no answer, and the chunk stays as it was.
        QTest::newRow("freq crlf") << QByteArray("FREQ\r\n") << none << QByteArray("FREQ\r\n");
        QTest::newRow("freq no cr") << QByteArray("FREQ") << none << QByteArray("FREQ");
        // Two commands in one chunk are not split, so the whole chunk gets no answer.
        QTest::newRow("two lines") << QByteArray("GET\rFREQ\r") << none << QByteArray("GET\rFREQ\r");
        QTest::newRow("meas,2") << QByteArray("MEAS,2\r") << none << QByteArray("MEAS,2\r");
        // A word followed by a value gets no answer, but the chunk is still upper-cased:
        // "freq,92.6e6\r" becomes "FREQ,92.6E6\r".
        QTest::newRow("set value") << QByteArray("freq,92.6e6\r") << none << QByteArray("FREQ,92.6E6\r");
        // Three CRs get nothing, unlike the one and two CR rows above.
        QTest::newRow("three crs") << QByteArray("\r\r\r") << none << QByteArray("\r\r\r");
        QTest::newRow("crlf") << QByteArray("\r\n") << none << QByteArray("\r\n");
        // Words the table does not know, such as CTRACEBIN and PWR, get an empty answer.
        QTest::newRow("ctracebin") << QByteArray("CTRACEBIN\r") << none << QByteArray("CTRACEBIN\r");
        QTest::newRow("pwr") << QByteArray("PWR\r") << none << QByteArray("PWR\r");
        // An empty chunk gives an empty answer and stays empty.
        QTest::newRow("empty chunk") << QByteArray() << none << QByteArray();
        // A byte above 0x7F: the baud-rate text, and the chunk untouched.
        QTest::newRow("8-bit") << QByteArray("\rfreq\xB0\r") << Parser::BaudRateErrorText()
                               << QByteArray("\rfreq\xB0\r");
        // The 8-bit check comes before matching: a valid command with a high byte still gets the
        // baud-rate text. Neither upper-casing nor leading-CR stripping is applied, as the
        // "\rfreq" row above shows.
        QTest::newRow("8-bit valid cmd") << QByteArray("IDN?\x80\r") << Parser::BaudRateErrorText()
                                         << QByteArray("IDN?\x80\r");
    }
    // Each row gets a fresh environment. The chunk is copied first because ParseCommand changes
    // its argument in place.
    void answers()
    {
        QFETCH(QByteArray, chunk);
        QFETCH(QByteArray, answer);
        QFETCH(QByteArray, writtenBack);
        testsupport::TestEnvironment env;  // no TRACE.DAT in the program folder
        QByteArray command = chunk;
        QCOMPARE(Parser::ParseCommand(command), answer);
        QCOMPARE(command, writtenBack);
    }

    void fixedTextsAreExact()
    {
        // Pinning the size to 104 also fixes the CRLF in the middle of the text at two bytes.
        QCOMPARE(Parser::BaudRateErrorText().size(), 104);
        QCOMPARE(Parser::BaudRateErrorText(),
                 QByteArray("ERROR: The baud rate is incorrect.\r\nThe baud rates of the remote modem and the "
                            "instrument have to match."));
        // Panelcast looks for the maker in the first 13 characters and
        // splits the line at ",".
        const QByteArray maker(WireContract::MAKER);
        // The maker must fit in the 13 characters Panelcast inspects, and it must hold no comma
        // and no surrounding spaces.
        QVERIFY(!maker.isEmpty() && maker.size() <= 13);
        QVERIFY(!maker.contains(',') && maker.trimmed() == maker);
        // The identity line must split into exactly three fields, and the last one keeps the CR. A
        // comma in the maker would add a fourth field.
        QCOMPARE(Parser::IdentityLine().split(','), (QList<QByteArray>{maker + " PanelcastEcho Program", " 1", "1\r"}));
        // Empty input does not count as seven-bit text. The two-byte constructor keeps the NUL, so
        // 0x7F and 0x00 are both checked as allowed bytes.
        QVERIFY(!Parser::IsSevenBitText(QByteArray()));
        QVERIFY(Parser::IsSevenBitText(QByteArray("\x7F\x00", 2)));
    }

    // "present" says whether TRACE.DAT is written at all. "answer" is what TRACEBIN must return.
    void traceFile_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("answer");
        // Each ';' becomes a CR after the "0\r" prefix: "ab;cd;" gives "0\rab\rcd\r".
        QTest::newRow("semicolons become CR") << true << QByteArray("ab;cd;") << QByteArray("0\rab\rcd\r");
        QTest::newRow("empty file") << true << QByteArray() << QByteArray("0\r");
        // An empty file and a missing file are answered the same way, with a bare "0\r".
        QTest::newRow("missing file") << false << QByteArray() << QByteArray("0\r");
        const auto fixture = testsupport::makeTraceDatFixture();
        // The fixture block has no ';', so it passes unchanged, NUL, CR and 0xFF bytes included.
        QTest::newRow("binary block") << true << fixture.block << QByteArray("0\r") + fixture.block;
        const QByteArray demo = TraceDat::EncodeTraceBlock(TraceDat::DemoLevels());
        // The shipped file's bytes must produce exactly the encoded demo levels after "0\r".
        QTest::newRow("shipped file") << true << TraceDat::DemoFileBytes() << QByteArray("0\r") + demo;
    }
    void traceFile()
    {
        QFETCH(bool, present);
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, answer);
        testsupport::TestEnvironment env;
        if (present)
            env.writeProgramFile(QStringLiteral("TRACE.DAT"), file);
        // A lower-case trace.dat with other content is written in every row. It must never show up
        // in an answer, not even in the missing-file row.
        env.writeProgramFile(QStringLiteral("trace.dat"), "wrong;case;");
        // The lower-case command is accepted for TRACEBIN as well.
        QByteArray command("tracebin\r");
        QCOMPARE(Parser::ParseCommand(command), answer);
        // Read afresh on every request.
        if (present) {
            // The file is overwritten after the first answer, and the next TRACEBIN must show the
            // new content, so nothing from the earlier read may be reused.
            env.writeProgramFile(QStringLiteral("TRACE.DAT"), "x;");
            command = "TRACEBIN\r";
            QCOMPARE(Parser::ParseCommand(command), QByteArray("0\rx\r"));
        }
    }

    // This test guards the fixtures that other tests rely on. They must have the block size, carry
    // the bytes that break text handling (NUL, CR, 0xFF), and have no ';', which the answerer
    // would turn into CR.
    void traceFixturesHoldTheAwkwardBytes()
    {
        const auto fixture = testsupport::makeTraceDatFixture();
        QCOMPARE(fixture.block.size(), TraceDat::kTraceBlockSize);
        QVERIFY(fixture.block.contains('\0'));
        QVERIFY(fixture.block.contains('\r'));
        QVERIFY(fixture.block.contains('\xFF'));
        QVERIFY(!fixture.block.contains(';'));
        const QByteArray demo = TraceDat::EncodeTraceBlock(TraceDat::DemoLevels());
        QCOMPARE(demo.size(), TraceDat::kTraceBlockSize);
        QVERIFY(!demo.contains(';'));
        // Every demo level must lie strictly between -100000 and -50000.
        for (qint32 level : TraceDat::DemoLevels())
            QVERIFY(level > -100000 && level < -50000);
    }

    // Each row pairs a command with the comment that DescribeModemCommand puts after it in the
    // log. An empty comment means the command is not described.
    void logTexts_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("comment");
        // The second line of a two-line comment follows a CRLF and is indented by these 27 spaces.
        const QString pad(27, QLatin1Char(' '));
        QTest::newRow("dial") << "ATDT0815"
                              << "    *** Dials the specified telephone number";
        // ATDT is found anywhere in the text, not only at its start.
        QTest::newRow("dial inside") << "X ATDT1"
                                     << "    *** Dials the specified telephone number";
        // Matching is case-sensitive: "atdt0815" gets no comment.
        QTest::newRow("dial lower") << "atdt0815"
                                    << "";
        QTest::newRow("at") << "AT"
                            << "    *** Default modem command";
        QTest::newRow("ati6") << "ATI6"
                              << "    *** Reads the modem information";
        QTest::newRow("at&f") << "AT&F"
                              << "    *** Resets the modem to its factory settings";
        QTest::newRow("atx3") << "ATX3"
                              << "    *** Diables the detection of the dial tone";
        QTest::newRow("atq0") << "ATQ0"
                              << "    *** Enables the result codes from the modem";
        QTest::newRow("ats0=0") << "ATS0=0"
                                << "    *** Sets the zero register of the modem to 0\r\n" + pad
                                       + "*** so that it will not answer incoming calls automatically";
        QTest::newRow("ats0=1")
            << "ATS0=1"
            << "    *** Sets the zero register of the modem to 1\r\n" + pad
                   + "*** so that it answers incoming calls automatically after the first ring tone";
        // The other commands need an exact match: "AT" with a trailing CR gets no comment.
        QTest::newRow("at with cr") << "AT\r"
                                    << "";
        // Commands that are not in the table get an empty comment, for example ATZ.
        QTest::newRow("other") << "ATZ"
                               << "";
    }
    void logTexts()
    {
        QFETCH(QString, command);
        QFETCH(QString, comment);
        QCOMPARE(Parser::DescribeModemCommand(command), comment);
    }

    // Each CR is replaced by "-CR-", as in "0\r1\r" becoming "0-CR-1-CR-". An LF is left as it is.
    void markCarriageReturns()
    {
        QCOMPARE(Parser::MarkCarriageReturns(QStringLiteral("0\r1\r")), QStringLiteral("0-CR-1-CR-"));
        QCOMPARE(Parser::MarkCarriageReturns(QStringLiteral("a\nb")), QStringLiteral("a\nb"));
    }
};

QTEST_MAIN(TstEchobenchParser)
#include "tst_echobench_parser.moc"
