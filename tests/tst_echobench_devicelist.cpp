// Echobench's device list: the DEVICES section of the settings.ini in the
// folder above Echobench's own, read afresh at every call.
#include "echobench/DeviceSetup.h"
#include "platform/programfolder.h"
#include "tests/support/testenv.h"

#include <QDir>
#include <QtTest>

class TstEchobenchDeviceList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheParentFoldersList_data();
    void readsTheParentFoldersList();
    void readsTheFileAtEveryCall();
    void buildTreeShipsTheSample();
};

void TstEchobenchDeviceList::readsTheParentFoldersList_data()
{
    QTest::addColumn<QByteArray>("ini");  // empty: no file
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("missing file") << QByteArray() << QStringList{"NONE"};
    QTest::newRow("no DEVICES section") << QByteArray("[GSM]\r\nINIT1=ATZ\r\n") << QStringList{"NONE"};
    QTest::newRow("gap ends the list") << QByteArray("[DEVICES]\r\nINIT1=GSM\r\nINIT3=Analog\r\n")
                                       << QStringList{"GSM"};
    QTest::newRow("two devices") << QByteArray("[DEVICES]\r\nINIT1=GSM\r\nINIT2=Analog\r\n")
                                 << QStringList{"GSM", "Analog"};
    QTest::newRow("name reading as 1 ends it")
        << QByteArray("[DEVICES]\r\nINIT1=GSM\r\nINIT2=1st modem\r\nINIT3=Analog\r\n") << QStringList{"GSM"};
    QTest::newRow("LF line ends") << QByteArray("[DEVICES]\nINIT1=GSM\nINIT2=Analog\n") << QStringList{"GSM", "Analog"};
}

void TstEchobenchDeviceList::readsTheParentFoldersList()
{
    QFETCH(QByteArray, ini);
    QFETCH(QStringList, expected);
    testsupport::TestEnvironment env;
    // Echobench runs from the sub-folder "Echobench"; the file lies above it.
    platform::setProgramFolder(QDir(env.programFolder()).filePath(QStringLiteral("Echobench")));
    if (!ini.isEmpty())
        env.writeProgramFile(QStringLiteral("settings.ini"), ini);
    // A file in Echobench's own folder is not the one read.
    env.writeProgramFile(QStringLiteral("Echobench/settings.ini"), "[DEVICES]\r\nINIT1=Wrong\r\n");
    QCOMPARE(echobench::ReadCommunicationDevices(), expected);
}

void TstEchobenchDeviceList::readsTheFileAtEveryCall()
{
    testsupport::TestEnvironment env;
    platform::setProgramFolder(QDir(env.programFolder()).filePath(QStringLiteral("Echobench")));
    env.writeProgramFile(QStringLiteral("settings.ini"), "[DEVICES]\r\nINIT1=GSM\r\n");
    QCOMPARE(echobench::ReadCommunicationDevices(), QStringList{"GSM"});
    env.writeProgramFile(QStringLiteral("settings.ini"), "[DEVICES]\r\nINIT1=Analog\r\nINIT2=GSM\r\n");
    QCOMPARE(echobench::ReadCommunicationDevices(), (QStringList{"Analog", "GSM"}));
}

void TstEchobenchDeviceList::buildTreeShipsTheSample()
{
    // Echobench as built: its own folder is the sub-folder of panelcast's.
    const QString echobenchDir = qEnvironmentVariable("ECHOBENCH_BIN_DIR");
    QVERIFY(!echobenchDir.isEmpty());
    platform::setProgramFolder(echobenchDir);
    QCOMPARE(echobench::ReadCommunicationDevices(), (QStringList{"Analog Modem", "GSM Modem"}));
    platform::setProgramFolder(QString());
}

QTEST_MAIN(TstEchobenchDeviceList)
#include "tst_echobench_devicelist.moc"
