// Panelcast's protocol layer against Echobench over a null-modem pair of
// pseudo-terminals: the exchanges of the identification sequence and the
// binary trace, run directly, with no time-out and no message box.
#include "echobench/EchobenchMain.h"
#include "echobench/ModemConnectionForm.h"
#include "frontpanel/ControllerForm.h"
#include "link/KVX3Variables.h"
#include "link/KVXBas.h"
#include "link/common/WireContract.h"
#include "platform/programfolder.h"
#include "platform/serialcontrol.h"
#include "tests/support/kvxlinkfixture.h"
#include "tests/support/messageboxrecorder.h"
#include "tests/support/nullmodemrelay.h"
#include "tests/support/ptypair.h"
#include "tests/support/tracedatfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QtTest>

using echobench::EchobenchMain;

// One end-to-end test: Panelcast's KVXBas calls drive a live EchobenchMain window that plays the
// instrument, joined to it by a relay between two pseudo-terminals.
class TstKvxBasEchobenchSerial : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void identificationExchangesOverSerial()
    {
        testsupport::KvxLinkFixture panelcast;  // Panelcast on COM3
        QVERIFY(panelcast.ready());
        const QString panelcastFolder = platform::programFolder();
        // Echobench's program folder is a subfolder of Panelcast's. It is restored at the end so
        // later code sees Panelcast's folder again.
        platform::setProgramFolder(QDir(panelcastFolder).filePath(QStringLiteral("Echobench")));
        testsupport::PortMapFixture bench(7);  // Echobench on COM7
        // The relay copies bytes both ways between Panelcast's pseudo-terminal and the one mapped
        // to COM7, playing the null-modem cable.
        testsupport::NullModemRelay cable(*panelcast.pty(), bench.pty());
        testsupport::MessageBoxRecorder rec;  // no box may come
        // TRACE.DAT is written into Echobench's folder before the window is built. Its levels are
        // what the binary trace read must return further down.
        const auto trace = testsupport::makeTraceDatFixture();
        QFile traceFile(QDir(platform::programFolder()).filePath(QStringLiteral("TRACE.DAT")));
        QVERIFY(QDir().mkpath(platform::programFolder()));
        QVERIFY(traceFile.open(QIODevice::WriteOnly));
        traceFile.write(trace.block);
        traceFile.close();

        EchobenchMain w;
        w.ConnectionMode = EchobenchMain::MODEM;
        w.SerialForm().COMList->setCurrentText(QStringLiteral("COM7"));
        w.SerialForm().BaudList->setCurrentText(QStringLiteral("19200"));
        // Modem detection is switched off before the connect click, and the window must then
        // report itself connected straight away.
        w.SerialForm().chkModemDetect->setChecked(false);
        w.SerialForm().ConnectButton_Click();
        QVERIFY(w.isConnected);

        // The wake-up probe: a bare CR.
        KVXBas::SendString(QStringLiteral("\r"));
        bool arrived = false;
        // The probe's answer is the status line "0", and the arrived flag must be set.
        QCOMPARE(KVXBas::ReadResponse(&arrived), QStringLiteral("0"));
        QVERIFY(arrived);
        QVERIFY(KVXBas::SendCmdCommand(QStringLiteral("REMOTE")));

        QString identity;
        QVERIFY(KVXBas::SendGetCommand(QStringLiteral("IDN?"), identity));
        // The maker string must appear within the first 13 characters. The identity must split on
        // commas into exactly three fields, the middle one with a leading space.
        QVERIFY(identity.left(13).contains(QString::fromLatin1(WireContract::MAKER)));
        const QStringList fields = identity.split(QLatin1Char(','));
        QCOMPARE(fields.size(), 3);
        QCOMPARE(fields[1], QStringLiteral(" 1"));
        QCOMPARE(fields[2], QStringLiteral("1"));

        // Each value is compared as exact text, so "92.6e6" must come back in that form, not as a
        // reformatted number.
        const QList<std::pair<QString, QString>> queries = {
            {"TRACEDET", "3"}, {"MEAS", "1"},  {"FREQ", "92.6e6"}, {"SPAN", "10e6"},      {"UNIT", "0"},
            {"REFLVL", "-50"}, {"RANGE", "1"}, {"DYNRANGE", "0"},  {"SWPTIME", "100e-3"}, {"SWPCONT", "1"}};
        for (const auto& [query, expected] : queries) {
            QString value;
            QVERIFY2(KVXBas::SendGetCommand(query, value), qPrintable(query));
            QCOMPARE(value, expected);
        }
        QVERIFY(KVXBas::SendCmdCommand(QStringLiteral("INIT")));
        for (const auto& [query, expected] :
             QList<std::pair<QString, QString>>{{"RBW", "8"}, {"VBW", "8"}, {"FREQOFFS", "0"}}) {
            QString value;
            QVERIFY2(KVXBas::SendGetCommand(query, value), qPrintable(query));
            QCOMPARE(value, expected);
        }
        QVERIFY(KVXBas::SendCmdCommand(QStringLiteral("WAIT")));

        // The trace block carries NUL, CR and 8-bit bytes through both ports.
        QList<double> values;
        // The levels must round-trip: the count must match, and so must each value once the
        // fixture's level is converted to double.
        QVERIFY(KVXBas::ReadTraceBinary(values, false));
        QCOMPARE(values.size(), trace.levels.size());
        for (qsizetype i = 0; i < values.size(); ++i)
            QCOMPARE(values[i], double(trace.levels[i]));
        QVERIFY(!KVXBas::NoAnswer);
        // No message box may have been shown during the whole exchange.
        QCOMPARE(rec.texts(), QStringList());

        // The link is disconnected before the program folder is switched back.
        w.ConnectionDisconnect_Click();
        platform::setProgramFolder(panelcastFolder);
    }
};

QTEST_MAIN(TstKvxBasEchobenchSerial)
#include "tst_kvxbas_echobench_serial.moc"
