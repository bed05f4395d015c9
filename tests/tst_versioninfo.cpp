// Version resources of program files, the operating system's name and the
// registry value queries.
#include "platform/registrystore.h"
#include "services/RegAccess.h"
#include "services/VersionInfo.h"
#include "tests/support/peimage.h"
#include "tests/support/testenv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>

using testsupport::VersionFields;
using VersionInfo::FileVersionRecord;
namespace reg = platform::registry;

// Lets VersionFields travel through QTest data columns, which the QFETCH in fixedPartAndStrings
// needs.
Q_DECLARE_METATYPE(testsupport::VersionFields)

class TestVersionInfo : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestEnvironment> m_env;

    // Writes a program file with the given version fields into the current test folder and reads
    // it back through VersionInfo; every row can reuse the default "x.dll" because init gives each
    // test function and each data row a fresh environment.
    FileVersionRecord readVersion(const VersionFields& want, const QString& name = QStringLiteral("x.dll"))
    {
        return VersionInfo::ReadFileVersionInfo(
            testsupport::writeProgramFile(QDir(m_env->root()).filePath(name), want));
    }

private Q_SLOTS:
    // A new environment before each test function and each data row, so files written by one never
    // reach the next.
    void init() { m_env = std::make_unique<testsupport::TestEnvironment>(); }
    void cleanup() { m_env.reset(); }

    // Each row lists only the fields it checks, as "field=value"; an empty value after "=" means
    // the field must come out empty. Worked: fileMS 0x00060000 splits into 6 and 0, fileLS
    // 0x00620002 into 0x62 = 98 and 2, giving 6.0.98.2.
    void fixedPartAndStrings_data()
    {
        QTest::addColumn<VersionFields>("want");
        QTest::addColumn<QStringList>("expected");  // field=value pairs
        VersionFields dll;
        dll.fileMS = 0x00060000;
        dll.fileLS = 0x00620002;
        dll.strings = {{QStringLiteral("CompanyName"), QStringLiteral("Acme")}};
        QTest::newRow("dll") << dll
                             << QStringList{"FileVersion=6.0.98.2", "VersionSummary=6.0.98.2 (type: DLL)",
                                            "CompanyName=Acme", "OSText=NT-Win32"};
        VersionFields high = dll;
        // Both halves are read unsigned: 0xFFFF0001 gives 65535 and 1, never a negative major.
        high.fileMS = 0xFFFF0001;
        high.fileLS = 0;
        QTest::newRow("no sign") << high << QStringList{"FileVersion=65535.1.0.0"};
        VersionFields driver;
        // Type 3 with subtype 7 must give the driver texts, and the summary carries the type text
        // inside "(type: ...)".
        driver.type = 3;
        driver.subtype = 7;
        QTest::newRow("driver") << driver
                                << QStringList{"TypeText=Device Driver", "SubtypeText=System drv",
                                               "VersionSummary=1.0.0.0 (type: Device Driver)"};
        VersionFields flags;
        // Both set bits are named, each followed by one space, although the mask covers only bit
        // 0.
        flags.flags = 0x03;
        flags.flagsMask = 0x01;
        QTest::newRow("flags unmasked") << flags << QStringList{"FlagsText=Debug PreRel "};
        VersionFields german;
        // Only the first pair names the string table: language 0x0407 and code page 1200 (0x04b0)
        // give the key "040704b0", eight lower-case hex digits, which is where the strings are
        // stored here.
        german.translations = {{0x0407, 1200}, {0x0409, 1252}};
        german.tableKey = QStringLiteral("040704b0");
        german.strings = {{QStringLiteral("ProductName"), QStringLiteral("Erste")}};
        QTest::newRow("first pair, lower-case key") << german << QStringList{"ProductName=Erste"};
        VersionFields noTranslation = dll;
        // Without a translation the fixed part is still read, so FileVersion and TypeText are
        // filled, but no string table is chosen and the summary and CompanyName stay empty.
        noTranslation.translations.clear();
        QTest::newRow("no translation") << noTranslation
                                        << QStringList{"FileVersion=6.0.98.2", "TypeText=DLL",
                                                       "VersionSummary=", "CompanyName="};
        VersionFields longText;
        // A 300-character value must come back whole, with no cut at a fixed length.
        longText.strings = {{QStringLiteral("Comments"), QString(300, u'c')}};
        QTest::newRow("300 characters") << longText << QStringList{"Comments=" + QString(300, u'c')};
        VersionFields shortFixed = dll;
        // 48 bytes cannot hold the fixed part, and then the whole resource reads as absent,
        // strings included.
        shortFixed.fixedBytes = 48;
        QTest::newRow("short fixed part")
            << shortFixed << QStringList{"FileVersion=", "CompanyName=", "VersionSummary="};
        VersionFields badSignature = dll;
        // A fixed part with a different signature is treated like a missing one.
        badSignature.signature = 0x12345678;
        QTest::newRow("wrong signature") << badSignature << QStringList{"FileVersion=", "VersionSummary="};
    }

    void fixedPartAndStrings()
    {
        QFETCH(VersionFields, want);
        QFETCH(QStringList, expected);
        const FileVersionRecord r = readVersion(want);
        // Maps each checkable name to its record field; a data key missing here fails the QVERIFY2
        // with the key as message instead of comparing against an empty default.
        const QHash<QString, QString> fields{{"FileVersion", r.FileVersion}, {"VersionSummary", r.VersionSummary},
                                             {"CompanyName", r.CompanyName}, {"OSText", r.OSText},
                                             {"TypeText", r.TypeText},       {"SubtypeText", r.SubtypeText},
                                             {"FlagsText", r.FlagsText},     {"ProductName", r.ProductName},
                                             {"Comments", r.Comments}};
        for (const QString& e : expected) {
            // Splits at the first "=" only; section with start 1 and no end returns everything
            // after it, so a value may itself hold "=".
            const QString key = e.section(u'=', 0, 0);
            QVERIFY2(fields.contains(key), qPrintable(key));
            QCOMPARE(fields[key], e.section(u'=', 1));
        }
    }

    void stringsAndDatesOfAWholeResource()
    {
        VersionFields want;
        want.productMS = 0x00020003;
        want.productLS = 0x00040005;
        const QStringList names{
            "Comments",         "CompanyName", "FileDescription", "InternalName", "LegalCopyright", "LegalTrademarks",
            "OriginalFileName", "ProductName", "PrivateBuild",    "SpecialBuild", "Label"};
        for (const QString& n : names)
            want.strings.append({n, n + QStringLiteral(" text")});
        const FileVersionRecord r = readVersion(want);
        const QStringList got{
            r.Comments,         r.CompanyName, r.FileDescription, r.InternalName, r.LegalCopyright, r.LegalTrademarks,
            r.OriginalFileName, r.ProductName, r.PrivateBuild,    r.SpecialBuild, r.Label};
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(got[i], names[i] + QStringLiteral(" text"));
        QCOMPARE(r.ProductVersion, QStringLiteral("2.3.4.5"));
        QVERIFY(r.DateLastModified.isValid());
        QVERIFY(r.DateLastAccessed.isValid());
    }

    // Writes the image with peImage's flag set, the PE32+ form the test is named for; fileMS
    // 0x00070008 gives 7.8 and the zero fileLS gives 0.0.
    void pe32PlusImagesAreRead()
    {
        VersionFields want;
        want.fileMS = 0x00070008;
        const QString path = QDir(m_env->root()).filePath(QStringLiteral("x64.dll"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(testsupport::peImage(testsupport::versionBlock(want), true));
        f.close();
        QCOMPARE(VersionInfo::ReadFileVersionInfo(path).FileVersion, QStringLiteral("7.8.0.0"));
    }

    void missingFilesAndFilesWithoutResource()
    {
        const QString missing = QDir(m_env->root()).filePath(QStringLiteral("none.dll"));
        // The leading space and the trailing CR LF are stripped before the lookup, and the message
        // quotes the stripped path.
        QCOMPARE(
            VersionInfo::ReadFileVersionInfo(QStringLiteral(" ") + missing + QStringLiteral("\r\n")).VersionSummary,
            QStringLiteral("File ") + missing + QStringLiteral(" not found!"));
        // An empty path still yields the message, with nothing between its two spaces.
        QCOMPARE(VersionInfo::ReadFileVersionInfo(QString()).VersionSummary, QStringLiteral("File  not found!"));
        // A pattern names no file, even when a file would match it.
        readVersion(VersionFields{}, QStringLiteral("vda.dll"));
        // vda.dll, written just above, would match the pattern, yet the message quotes vd*.dll
        // unchanged.
        QCOMPARE(
            VersionInfo::ReadFileVersionInfo(QDir(m_env->root()).filePath(QStringLiteral("vd*.dll"))).VersionSummary,
            QStringLiteral("File ") + QDir(m_env->root()).filePath(QStringLiteral("vd*.dll"))
                + QStringLiteral(" not found!"));

        // The running test binary is an existing file with no version resource: its fields are
        // empty and no "not found" text appears.
        const FileVersionRecord self = VersionInfo::ReadFileVersionInfo(QCoreApplication::applicationFilePath());
        QCOMPARE(self.VersionSummary, QString());
        QCOMPARE(self.FileVersion, QString());

        // Every cut of a good image reads as no resource, never out of bounds.
        VersionFields want;
        want.strings = {{QStringLiteral("CompanyName"), QStringLiteral("Acme")}};
        const QByteArray whole = testsupport::peImage(testsupport::versionBlock(want));
        const QString path = QDir(m_env->root()).filePath(QStringLiteral("cut.dll"));
        // Four lengths: half the image, two fixed byte counts, and all but the last three bytes;
        // each cut must leave both the summary and the string empty.
        for (qsizetype len : {whole.size() / 2, qsizetype(0x3E), qsizetype(0x210), whole.size() - 3}) {
            QFile f(path);
            // Truncate keeps a shorter cut from retaining bytes of a previous, longer one.
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(whole.left(len));
            f.close();
            const FileVersionRecord r = VersionInfo::ReadFileVersionInfo(path);
            QVERIFY2(r.VersionSummary.isEmpty() && r.CompanyName.isEmpty(), qPrintable(QString::number(len)));
        }
    }

    // The text is "name, service pack, build N", with empty parts kept as ", ,". Platform 2 picks
    // the name by version: 5.1 and 6.1 both give the XP text, 6.0 gives none, 4.0 gives NT 4.0.
    // Platform 1 shows the build number as given, platform 0 only the name, and platform 3 an
    // empty text.
    void operatingSystemNames_data()
    {
        QTest::addColumn<quint32>("platformId");
        QTest::addColumn<quint32>("major");
        QTest::addColumn<quint32>("minor");
        QTest::addColumn<quint32>("build");
        QTest::addColumn<QString>("csd");
        QTest::addColumn<QString>("expected");
        QTest::newRow("XP") << 2u << 5u << 1u << 2600u << "Service Pack 3"
                            << "Windows XP / .NET Server, Service Pack 3, build 2600";
        QTest::newRow("7 keyed on minor") << 2u << 6u << 1u << 7601u << ""
                                          << "Windows XP / .NET Server, , build 7601";
        QTest::newRow("Vista unnamed") << 2u << 6u << 0u << 6000u << ""
                                       << ", , build 6000";
        QTest::newRow("NT4") << 2u << 4u << 0u << 1381u << ""
                             << "Windows NT 4.0, , build 1381";
        QTest::newRow("98") << 1u << 4u << 10u << 67766446u << "A"
                            << "Windows 98, A, build 67766446";
        QTest::newRow("Win32s") << 0u << 3u << 10u << 1u << "x"
                                << "Win32s on Windows 3.1";
        QTest::newRow("CE") << 3u << 5u << 0u << 1u << "x"
                            << "";
    }

    void operatingSystemNames()
    {
        QFETCH(quint32, platformId);
        QFETCH(quint32, major);
        QFETCH(quint32, minor);
        QFETCH(quint32, build);
        QFETCH(QString, csd);
        QFETCH(QString, expected);
        const VersionInfo::OSVersionRecord rec{platformId, major, minor, build, csd};
        // Replaces the real OS query so the rows do not depend on the machine; the lambda holds
        // its own copy of rec.
        VersionInfo::setOSVersionRecordProvider([rec] { return std::optional(rec); });
        QCOMPARE(VersionInfo::GetOSVersionText(), expected);
        // Clears the provider so later tests, such as linuxNamesItselfAndItsKernel, read the real
        // system again.
        VersionInfo::setOSVersionRecordProvider({});
    }

    void linuxNamesItselfAndItsKernel()
    {
        // With no provider the real system is read, so only the shape is fixed: exactly one comma
        // and the kernel version somewhere in it.
        const QString text = VersionInfo::GetOSVersionText();
        QCOMPARE(text.count(u','), 1);
        QVERIFY(text.contains(QSysInfo::kernelVersion()));
    }

    void registryWritesAndReads()
    {
        const quint32 hkcu = reg::HKEY_CURRENT_USER;
        const QString key = QStringLiteral("Software\\Test");
        // Text that parses as a whole number is stored as REG_DWORD and read back as qint32, and
        // the write leaves result 0.
        RegAccess::RegWriteValue(hkcu, key, QStringLiteral("n"), QStringLiteral("1"));
        QCOMPARE(RegAccess::LastRegResult(), 0);
        QCOMPARE(reg::queryValue(hkcu, key, QStringLiteral("n"))->type, reg::REG_DWORD);
        QCOMPARE(RegAccess::RegReadValue(hkcu, key, QStringLiteral("n")), QVariant(qint32(1)));
        // Other text is stored as REG_SZ; the spaces around "abc" are gone when it is read back.
        RegAccess::RegWriteValue(hkcu, key, QStringLiteral("t"), QStringLiteral("  abc  "));
        QCOMPARE(reg::queryValue(hkcu, key, QStringLiteral("t"))->type, reg::REG_SZ);
        QCOMPARE(RegAccess::RegReadValue(hkcu, key, QStringLiteral("t")), QVariant(QStringLiteral("abc")));
        // A double is stored as an integer: 2.5 reads back as 2.
        RegAccess::RegWriteValue(hkcu, key, QStringLiteral("rounded"), 2.5);
        QCOMPARE(RegAccess::RegReadValue(hkcu, key, QStringLiteral("rounded")), QVariant(qint32(2)));

        // Out of the 32-bit range: nothing written, the code says why.
        RegAccess::RegWriteValue(hkcu, key, QStringLiteral("big"), QStringLiteral("99999999999"));
        QCOMPARE(RegAccess::LastRegResult(), 13);
        QVERIFY(!reg::queryValue(hkcu, key, QStringLiteral("big")));

        // Values put straight into the store with types RegReadValue does not turn into text or
        // numbers; both read as an empty string.
        QVERIFY(
            reg::setValue(hkcu, key, QStringLiteral("x"), reg::REG_EXPAND_SZ, reg::textData(QStringLiteral("%P%"))));
        QVERIFY(reg::setValue(hkcu, key, QStringLiteral("b"), reg::REG_BINARY, QByteArray("\x01\x02", 2)));
        QCOMPARE(RegAccess::RegReadValue(hkcu, key, QStringLiteral("x")), QVariant(QString()));
        QCOMPARE(RegAccess::RegReadValue(hkcu, key, QStringLiteral("b")), QVariant(QString()));
        // A text stored without its NUL is still read whole.
        QVERIFY(reg::setValue(hkcu, key, QStringLiteral("nonul"), reg::REG_SZ, QByteArray("h\0i\0", 4)));
        // The four bytes are "hi" in UTF-16 little-endian.
        QCOMPARE(RegAccess::RegReadValue(hkcu, key, QStringLiteral("nonul")), QVariant(QStringLiteral("hi")));

        // A missing key reads as an empty string with result 2, while an absent value under an
        // existing key also reads empty but leaves result 0; only LastRegResult tells the two
        // apart.
        QCOMPARE(RegAccess::RegReadValue(hkcu, QStringLiteral("Software\\Missing"), QStringLiteral("n")),
                 QVariant(QString()));
        QCOMPARE(RegAccess::LastRegResult(), 2);
        QCOMPARE(RegAccess::RegReadValue(hkcu, key, QStringLiteral("absent")), QVariant(QString()));
        QCOMPARE(RegAccess::LastRegResult(), 0);
    }
};

QTEST_GUILESS_MAIN(TestVersionInfo)
#include "tst_versioninfo.moc"
