// The relay's start against a port where nothing answers: the CR LF probes
// at 9600 and 19200 wait out their 4 s each, and a second start right after
// gives up after one probe, since the silence is remembered.
#include "link/ServerForm.h"
#include "platform/forminstance.h"
#include "platform/socketcontrol.h"
#include "platform/timerlib.h"
#include "tests/support/fakeinstrument.h"
#include "tests/support/messageboxrecorder.h"
#include "tests/support/peerthread.h"
#include "tests/support/ptypair.h"
#include "tests/support/relayclient.h"
#include "tests/support/testenv.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QtTest>

class TstServerFormSlow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // With the instrument silent, each of the two probes, at 9600 and at 19200, waits out 4 s, so
    // the first start takes 8 to 11 s. One OK is queued for each start's box.
    void silentInstrument()
    {
        testsupport::TestEnvironment env;
        testsupport::PortMapFixture com(7);
        testsupport::FakeInstrument inst;
        inst.setSilent(true);
        testsupport::PtyPeer peer(com.pty(), inst);
        const quint16 port = testsupport::freeTcpPort();
        testsupport::MessageBoxRecorder rec;
        rec.answer(platform::MsgAnswer::OK);
        rec.answer(platform::MsgAnswer::OK);
        // There is no Bench here, so the port box is filled by hand and the window is destroyed
        // explicitly at the end.
        ServerForm& f = serverForm();
        f.localPortTextBox->setText(QString::number(port));
        f.chkBaudRate->setChecked(true);

        const QString message = QStringLiteral("No instrument found at the specified COM port!");
        platform::StopWatch watch;
        f.cmdConnect_Click();
        const qint32 first = watch.Elapsed();
        QCOMPARE(rec.texts(), QStringList{message});
        QVERIFY2(first >= 8000 && first < 11000, qPrintable(QString::number(first)));
        // The silence is remembered, which is why the next start gives up after one probe, in 4 to
        // 6.5 s.
        QVERIFY(f.probeSilent());
        testsupport::RelayClient client;
        // A failed start leaves nothing listening on the port.
        QVERIFY(!client.connectTo(port));
        QCOMPARE(f.TCPSocket->State(), platform::SocketControl::sckClosed);

        watch.Reset();
        f.cmdConnect_Click();
        const qint32 second = watch.Elapsed();
        QCOMPARE(rec.texts(), (QStringList{message, message}));
        QVERIFY2(second >= 4000 && second < 6500, qPrintable(QString::number(second)));
        // Destroys the window before the peer, the instrument and the pty, which are destroyed
        // when the function returns.
        platform::FormInstance<ServerForm>::destroy();
    }
};

QTEST_MAIN(TstServerFormSlow)
#include "tst_serverform_slow.moc"
