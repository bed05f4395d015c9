// The registry class on the file-backed store: typed reads and writes, key
// and value enumeration (the serial-port key from the port map), the error
// numbers, sources and texts, and the file-type association writers.
#include "link/common/cRegistry.h"
#include "platform/registrystore.h"
#include "platform/settingsstore.h"
#include "tests/support/ptypair.h"
#include "tests/support/taggeddescribe.h"
#include "tests/support/testenv.h"

#include <QFile>
#include <QLocale>
#include <QTest>

using testsupport::describe;
namespace reg = platform::registry;

namespace {

// Section used by the read, write and error tests; the expected texts in errors_data contain it
// verbatim, so changing it means changing those strings too.
const QString kKey = QStringLiteral("SOFTWARE\\Valdane\\Panelcast");

// Turns hex text into raw bytes for expected stored data, e.g. hex("01000000") gives the four
// bytes 01 00 00 00, the little-endian form of 1.
QByteArray hex(const char* h) { return QByteArray::fromHex(h); }

// The defaults leave the value name empty and the type 0; the key-level and association tests rely
// on this to read a section's unnamed value, as exeAssociation's read helper does.
cRegistry place(qint32 root, const QString& section, const QString& value = QString(), qint32 type = 0)
{
    cRegistry r;
    r.setClassKey(root);
    r.setSectionKey(section);
    r.setValueKey(value);
    r.setValueType(type);
    return r;
}

}  // namespace

// Each private slot is a test function, and init and cleanup run around every data row, so each
// row starts from a fresh environment.
class TstRegistry : public QObject {
    Q_OBJECT
private:
    // Owned by the test and made anew for each row; its registryStoreFile() is the backing file
    // that some tests inspect byte for byte.
    testsupport::TestEnvironment* m_env = nullptr;

private Q_SLOTS:
    // A new environment per row means no store file exists at first, which missingKeyGivesDefault
    // and serialCommFromPortMap check.
    void init() { m_env = new testsupport::TestEnvironment; }
    void cleanup()
    {
        delete m_env;
        m_env = nullptr;
        // numberTextFollowsLocale switches the default locale to de_DE; without this reset, later
        // rows writing 2.5 as text would get "2,5".
        QLocale::setDefault(QLocale::c());
    }

    // Each row gives a type code stored directly through the store layer, the stored bytes, the
    // value cRegistry must return, and ValueType after the read; -1 stores nothing at all.
    void readByStoredType_data()
    {
        QTest::addColumn<int>("storedType");  // -1: no value stored
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<TaggedValue>("expected");
        QTest::addColumn<int>("typeAfter");

        const auto text = [](const QString& s) { return TaggedValue(s); };
        // With nothing stored, Value returns the default "dflt" and ValueType keeps the 99 the
        // test set, unlike every other row, where it becomes the stored type.
        QTest::newRow("missing value") << -1 << QByteArray() << text(QStringLiteral("dflt")) << 99;
        QTest::newRow("text") << 1 << reg::textData(QStringLiteral("COM3")) << text(QStringLiteral("COM3")) << 1;
        QTest::newRow("empty text") << 1 << QByteArray() << text(QString()) << 1;
        // Type 2 replaces %NAME% with the environment value set in readByStoredType, so "X%TEMP%Y"
        // reads as "X/tmp/pcY".
        QTest::newRow("expandable") << 2 << reg::textData(QStringLiteral("X%TEMP%Y"))
                                    << text(QStringLiteral("X/tmp/pcY")) << 2;
        // A reference to an unset variable stays with its percent signs, and a later reference in
        // the same text is still expanded.
        QTest::newRow("unset name kept") << 2 << reg::textData(QStringLiteral("a%PC_TST_UNSET%b%TEMP%"))
                                         << text(QStringLiteral("a%PC_TST_UNSET%b/tmp/pc")) << 2;
        // A type 7 list comes back as one string with every NUL separator kept, the trailing one
        // included.
        QTest::newRow("text list") << 7
                                   << reg::textData(QStringLiteral("a") + QChar(0) + QStringLiteral("b") + QChar(0))
                                   << text(QStringLiteral("a") + QChar(0) + QStringLiteral("b") + QChar(0)) << 7;
        // Type 4 is read as little-endian 32-bit signed, so feffffff gives -2.
        QTest::newRow("dword") << 4 << hex("01000000") << TaggedValue(std::int32_t(1)) << 4;
        QTest::newRow("dword -2") << 4 << hex("feffffff") << TaggedValue(std::int32_t(-2)) << 4;
        // Type 5 is read big-endian: 00000001 gives 1 and 01020304 gives 0x01020304.
        QTest::newRow("big-endian 1") << 5 << hex("00000001") << TaggedValue(std::int32_t(1)) << 5;
        QTest::newRow("big-endian 0x01020304") << 5 << hex("01020304") << TaggedValue(std::int32_t(0x01020304)) << 5;
        // Types 3, 0, 6 and 11 come back as the stored bytes unchanged, whatever their length.
        QTest::newRow("binary") << 3 << hex("00ff10") << TaggedValue(hex("00ff10")) << 3;
        QTest::newRow("none") << 0 << hex("0102") << TaggedValue(hex("0102")) << 0;
        QTest::newRow("link") << 6 << hex("41004200") << TaggedValue(hex("41004200")) << 6;
        QTest::newRow("code 11") << 11 << hex("0102030405060708") << TaggedValue(hex("0102030405060708")) << 11;
    }
    // The store write uses the name "v" while cRegistry reads "V", so every row also checks that
    // value names match in any case.
    void readByStoredType()
    {
        QFETCH(int, storedType);
        QFETCH(QByteArray, data);
        QFETCH(TaggedValue, expected);
        QFETCH(int, typeAfter);
        // TEMP is set and PC_TST_UNSET is cleared on every row, so the expandable rows have fixed
        // results.
        qputenv("TEMP", "/tmp/pc");
        qunsetenv("PC_TST_UNSET");
        QVERIFY(reg::createKey(reg::HKEY_LOCAL_MACHINE, kKey));
        if (storedType >= 0)
            QVERIFY(reg::setValue(reg::HKEY_LOCAL_MACHINE, kKey, QStringLiteral("v"), quint32(storedType), data));

        // Type 99 is placed on purpose so a read that finds a value is seen to replace it with the
        // stored type.
        cRegistry r = place(cRegistry::HKEY_LOCAL_MACHINE, kKey, QStringLiteral("V"), 99);
        r.setDefault(QStringLiteral("dflt"));
        QCOMPARE(describe(r.Value()), describe(expected));
        QCOMPARE(r.ValueType(), typeAfter);
    }

    // The default need not be text: 2.5 comes back unchanged, and type 3 is kept because nothing
    // was read.
    void missingKeyGivesDefault()
    {
        cRegistry r = place(cRegistry::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Nobody"), QStringLiteral("x"), 3);
        r.setDefault(2.5);
        QCOMPARE(describe(r.Value()), describe(2.5));
        QCOMPARE(r.ValueType(), 3);
        QVERIFY(!r.KeyExists());
        QVERIFY(!QFile::exists(m_env->registryStoreFile()));  // reading creates nothing
    }

    // Columns: the value type chosen before writing, the value, the type and bytes that end up in
    // the store, and what a fresh reader with type 0 gets back.
    void writeByValueType_data()
    {
        QTest::addColumn<int>("valueType");
        QTest::addColumn<TaggedValue>("value");
        QTest::addColumn<int>("storedType");
        QTest::addColumn<QByteArray>("storedData");
        QTest::addColumn<TaggedValue>("readBack");

        const auto text = [](const char* s) { return TaggedValue(QString::fromUtf8(s)); };
        QTest::newRow("text") << 1 << text("COM1") << 1 << reg::textData(QStringLiteral("COM1")) << text("COM1");
        // A chosen type 2 is stored as type 1 unless the text holds a %name% pair: "a%b" has a
        // single percent sign and stays type 1, while "a%b%" is stored as type 2.
        QTest::newRow("a%b stays text") << 2 << text("a%b") << 1 << reg::textData(QStringLiteral("a%b")) << text("a%b");
        QTest::newRow("a%b% expandable") << 2 << text("a%b%") << 2 << reg::textData(QStringLiteral("a%b%"))
                                         << text("a%b%");
        // "%%" has no name between its signs, so it stays type 1.
        QTest::newRow("%% stays text") << 1 << text("%%") << 1 << reg::textData(QStringLiteral("%%")) << text("%%");
        // The reverse case: type 1 was chosen, but text with a reference such as %x% is stored as
        // type 2 and reads back as "%x%".
        QTest::newRow("type 1 with reference")
            << 1 << text("%x%") << 2 << reg::textData(QStringLiteral("%x%")) << text("%x%");
        // Numbers and Booleans are written through their text forms, "2.5" and "True"; the number
        // text depends on the locale, as numberTextFollowsLocale shows.
        QTest::newRow("number as text") << 1 << TaggedValue(2.5) << 1 << reg::textData(QStringLiteral("2.5"))
                                        << text("2.5");
        QTest::newRow("Boolean as text") << 1 << TaggedValue(true) << 1 << reg::textData(QStringLiteral("True"))
                                         << text("True");
        // Dwords are stored little-endian, so 0x01020304 becomes the bytes 04 03 02 01.
        QTest::newRow("dword") << 4 << TaggedValue(std::int32_t(0x01020304)) << 4 << hex("04030201")
                               << TaggedValue(std::int32_t(0x01020304));
        // A 16-bit -2 is sign-extended to 32 bits (feffffff) and reads back as a 32-bit -2.
        QTest::newRow("16-bit -2") << 4 << TaggedValue(std::int16_t(-2)) << 4 << hex("feffffff")
                                   << TaggedValue(std::int32_t(-2));
        // A chosen type 5 is not kept: the value is stored as a little-endian type 4.
        QTest::newRow("big-endian stored as dword")
            << 5 << TaggedValue(std::int32_t(1)) << 4 << hex("01000000") << TaggedValue(std::int32_t(1));
        QTest::newRow("binary") << 3 << TaggedValue(hex("00ff10")) << 3 << hex("00ff10") << TaggedValue(hex("00ff10"));
    }
    void writeByValueType()
    {
        QFETCH(int, valueType);
        QFETCH(TaggedValue, value);
        QFETCH(int, storedType);
        QFETCH(QByteArray, storedData);
        QFETCH(TaggedValue, readBack);
        cRegistry w = place(cRegistry::HKEY_LOCAL_MACHINE, kKey, QStringLiteral("Port"), valueType);
        w.setValue(value);
        QCOMPARE(w.ValueType(), valueType);  // a write leaves it as chosen

        // Queried through the store layer with lower-case "port" after writing "Port", which
        // relies on case-insensitive value names.
        const auto stored = reg::queryValue(reg::HKEY_LOCAL_MACHINE, kKey, QStringLiteral("port"));
        QVERIFY(stored);
        QCOMPARE(int(stored->type), storedType);
        QCOMPARE(stored->data.toHex(), storedData.toHex());

        // A fresh reader with type 0 takes on the stored type, e.g. 2 for the "a%b%" row, even
        // though the writer still reports the type it chose.
        cRegistry r = place(cRegistry::HKEY_LOCAL_MACHINE, kKey, QStringLiteral("Port"), 0);
        QCOMPARE(describe(r.Value()), describe(readBack));
        QCOMPARE(r.ValueType(), storedType);
    }

    // Under de_DE the decimal separator is a comma, so 2.5 written as text reads back as "2,5";
    // cleanup restores the C locale.
    void numberTextFollowsLocale()
    {
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        cRegistry w = place(cRegistry::HKEY_LOCAL_MACHINE, kKey, QStringLiteral("n"), 1);
        w.setValue(2.5);
        QCOMPARE(describe(w.Value()), describe(QStringLiteral("2,5")));
    }

    // Each row names an operation, whether the store refuses writes, the value type and value used
    // by writes, and the number and exact description the raised AppError must carry.
    void errors_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<int>("valueType");
        QTest::addColumn<TaggedValue>("value");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("description");

        const TaggedValue com1 = QStringLiteral("COM1");
        // The shared middle part of most descriptions: the root and the section as the messages
        // print them.
        const QString at = QStringLiteral("'-2147483646',Section: 'SOFTWARE\\Valdane\\Panelcast");
        // Unlike the other messages, the CreateKey description carries only the section.
        QTest::newRow("CreateKey refused") << "CreateKey" << true << 1 << com1 << 26001
                                           << "Failed to create registry Key: 'SOFTWARE\\Valdane\\Panelcast";
        QTest::newRow("DeleteKey refused")
            << "DeleteKey" << true << 1 << com1 << 26001 << "Failed to delete registry Key: " + at;
        // Deleting a key that still has a sub-key fails even when writes are allowed, and the
        // message names the parent section.
        QTest::newRow("DeleteKey with sub-key") << "DeleteKeyParent" << false << 1 << com1 << 26001
                                                << "Failed to delete registry Key: '-2147483646',Section: "
                                                   "'SOFTWARE\\Valdane";
        // A refused DeleteValue is reported when the key is opened for delete access, not at the
        // delete itself.
        QTest::newRow("DeleteValue refused")
            << "DeleteValue" << true << 1 << com1 << 26001 << "Failed to open key " + at + "' for delete access";
        // Deleting a value that does not exist raises an error whose message ends with the value
        // name.
        QTest::newRow("DeleteValue missing") << "DeleteMissingValue" << false << 1 << com1 << 26001
                                             << "Failed to delete registry Key: " + at + "',Key: 'Missing";
        QTest::newRow("write refused") << "Write" << true << 1 << com1 << 26001
                                       << "Failed to set registry value Key: " + at + "',Key: 'Port' to value: 'COM1'";
        // A value type of 9, and 1.5 written as a dword, both fail at the write with ErrSetValue,
        // and the message quotes the value as text.
        QTest::newRow("write type 9") << "Write" << false << 9 << com1 << int(cRegistry::ErrSetValue)
                                      << "Failed to set registry value Key: " + at + "',Key: 'Port' to value: 'COM1'";
        QTest::newRow("write dword of 1.5")
            << "Write" << false << 4 << TaggedValue(1.5) << int(cRegistry::ErrSetValue)
            << "Failed to set registry value Key: " + at + "',Key: 'Port' to value: '1.5'";
        // Text written with the binary type raises an error whose description is only "Type
        // mismatch".
        QTest::newRow("write binary of text") << "Write" << false << 3 << com1 << 26001 << "Type mismatch";
    }
    void errors()
    {
        QFETCH(QString, operation);
        QFETCH(bool, refuse);
        QFETCH(int, valueType);
        QFETCH(TaggedValue, value);
        QFETCH(int, number);
        QFETCH(QString, description);

        // The key and Port=COM9 are seeded before any refusal, so the store file exists and the
        // delete rows have a present key and value to target.
        QVERIFY(reg::createKey(reg::HKEY_LOCAL_MACHINE, kKey));
        QVERIFY(reg::setValue(reg::HKEY_LOCAL_MACHINE, kKey, QStringLiteral("Port"), 1,
                              reg::textData(QStringLiteral("COM9"))));
        // The file's bytes are captured before refusal is switched on, so the final comparison
        // covers every row.
        QFile f(m_env->registryStoreFile());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray before = f.readAll();
        f.close();
        // Set only after seeding, so the seed writes themselves always go through.
        reg::setWritesRefused(refuse);

        cRegistry r = place(cRegistry::HKEY_LOCAL_MACHINE, kKey, QStringLiteral("Port"), valueType);
        try {
            if (operation == QLatin1String("CreateKey")) {
                r.setSectionKey(kKey);
                r.CreateKey();
            } else if (operation == QLatin1String("DeleteKey")) {
                r.DeleteKey();
            } else if (operation == QLatin1String("DeleteKeyParent")) {
                // The parent of kKey, which still holds kKey as a sub-key.
                r.setSectionKey(QStringLiteral("SOFTWARE\\Valdane"));
                r.DeleteKey();
            } else if (operation == QLatin1String("DeleteValue")) {
                r.DeleteValue();
            } else if (operation == QLatin1String("DeleteMissingValue")) {
                r.setValueKey(QStringLiteral("Missing"));
                r.DeleteValue();
            } else {
                r.setValue(value);
            }
            // Reached only if the operation returns normally; the catch takes only
            // platform::AppError, so any other exception escapes the test.
            QFAIL("no error raised");
        } catch (const platform::AppError& e) {
            QCOMPARE(e.number(), number);
            // The source is the same fixed text for every row, whichever operation failed.
            QCOMPARE(e.source(), QStringLiteral("tst_registry.cRegistry"));
            QCOMPARE(e.description(), description);
        }
        // A refused or failed operation leaves the store as it was.
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }

    // Covers key creation, case-insensitive lookup, enumeration order, and value and key deletion
    // under the classes root.
    void createExistsEnumerateDelete()
    {
        cRegistry r = place(cRegistry::HKEY_CLASSES_ROOT, QStringLiteral("Panelcast.Trace\\shell\\open"));
        QVERIFY(!r.KeyExists());
        QVERIFY(r.CreateKey());
        QVERIFY(r.KeyExists());
        // Differently-cased names reach the existing parts, and a sibling "Print" is created next
        // to "open".
        r.setSectionKey(QStringLiteral("panelcast.trace\\Shell\\Print"));
        QVERIFY(r.CreateKey());
        r.setSectionKey(QStringLiteral("PANELCAST.TRACE\\SHELL"));
        QVERIFY(r.KeyExists());  // parents are made along the way, names match in any case

        // The list is preset with "stale" and count with -1 to show that enumeration replaces both
        // rather than appending.
        QStringList names{QStringLiteral("stale")};
        qint32 count = -1;
        QVERIFY(r.EnumerateSections(names, count));
        QCOMPARE(count, 2);
        // Sub-key names keep the case of their first creation ("open" from the first call, "Print"
        // from the second) and come back in creation order.
        QCOMPARE(names, QStringList({QStringLiteral("open"), QStringLiteral("Print")}));

        // The SHELL key has sub-keys but no values: the call succeeds, count is 0 and the list is
        // emptied.
        QVERIFY(r.EnumerateValues(names, count));  // a key without values
        QCOMPARE(count, 0);
        QVERIFY(names.isEmpty());

        r.setSectionKey(QStringLiteral("Panelcast.Trace\\shell\\open"));
        // The values are written in the order b then a, and enumeration returns them in that
        // order, not sorted.
        r.setValueType(1);
        r.setValueKey(QStringLiteral("b"));
        r.setValue(QStringLiteral("1"));
        r.setValueKey(QStringLiteral("a"));
        r.setValue(QStringLiteral("2"));
        QVERIFY(r.EnumerateValues(names, count));
        QCOMPARE(names, QStringList({QStringLiteral("b"), QStringLiteral("a")}));
        // Deletes the current value name, which is "a" after the second write.
        QVERIFY(r.DeleteValue());
        QVERIFY(r.EnumerateValues(names, count));
        QCOMPARE(names, QStringList({QStringLiteral("b")}));
        QVERIFY(r.DeleteKey());
        QVERIFY(!r.KeyExists());

        // A missing section enumerates as empty and returns true instead of failing.
        r.setSectionKey(QStringLiteral("No\\Such\\Key"));
        QVERIFY(r.EnumerateValues(names, count));
        QCOMPARE(count, 0);
        QVERIFY(r.EnumerateSections(names, count));
        QCOMPARE(count, 0);
        // An unknown root number behaves like a missing key: KeyExists is false, while enumeration
        // still succeeds with a count of 0.
        r.setClassKey(12345);  // no such root
        QVERIFY(!r.KeyExists());
        QVERIFY(r.EnumerateSections(names, count));
        QCOMPARE(count, 0);
    }

    // The fixtures map two ptys to COM7 and COM3; each SERIALCOMM value is named by a slave path
    // and holds its COM name.
    void serialCommFromPortMap()
    {
        testsupport::PortMapFixture a(7);
        testsupport::PortMapFixture b(3);
        QVERIFY(a.isValid() && b.isValid());

        // The calling order of the port listing.
        cRegistry r = place(cRegistry::HKEY_LOCAL_MACHINE, QStringLiteral("HARDWARE\\DEVICEMAP\\SERIALCOMM"));
        QStringList names;
        qint32 count = 0;
        QVERIFY(r.EnumerateValues(names, count));
        QCOMPARE(count, 2);
        // b, created second, is listed first, so the port names come out as COM3 then COM7.
        QCOMPARE(names, QStringList({b.pty().slavePath(), a.pty().slavePath()}));
        QStringList ports;
        for (const QString& name : names) {
            r.setValueKey(name);
            // A type 1 read gives a QString; std::get would throw if Value held any other
            // alternative.
            r.setValueType(1);
            ports.append(std::get<QString>(r.Value()));
        }
        QCOMPARE(ports, QStringList({QStringLiteral("COM3"), QStringLiteral("COM7")}));

        // Made at each opening: a port mapped later shows at once.
        platform::SaveSetting(QStringLiteral("Panelcast"), QStringLiteral("SerialPorts"), QStringLiteral("COM1"),
                              QStringLiteral("/dev/ttyUSB0"));
        // A mapping saved through the settings store appears on the next enumeration without
        // re-placing r, and it is listed first.
        QVERIFY(r.EnumerateValues(names, count));
        QCOMPARE(count, 3);
        QCOMPARE(names.first(), QStringLiteral("/dev/ttyUSB0"));

        // The generated key sits where the registry has it, and is read-only.
        cRegistry parent = place(cRegistry::HKEY_LOCAL_MACHINE, QStringLiteral("hardware\\devicemap"));
        // The parent, reached through a lower-case path, shows the generated key under its
        // upper-case name.
        QVERIFY(parent.EnumerateSections(names, count));
        QCOMPARE(names, QStringList({QStringLiteral("SERIALCOMM")}));
        r.setValueKey(QStringLiteral("/dev/ttyS9"));
        // Writing into the generated key raises AppError, and because nothing else in this test
        // writes the store, no store file exists afterwards.
        QVERIFY_THROWS_EXCEPTION(platform::AppError, r.setValue(QStringLiteral("COM9")));
        QVERIFY(!QFile::exists(m_env->registryStoreFile()));
    }

    // With no ports mapped, the generated key still enumerates successfully: count becomes 0 and
    // the stale entry is removed.
    void noPortsGiveAnEmptyList()
    {
        cRegistry r = place(cRegistry::HKEY_LOCAL_MACHINE, QStringLiteral("HARDWARE\\DEVICEMAP\\SERIALCOMM"));
        QStringList names{QStringLiteral("stale")};
        qint32 count = 5;
        QVERIFY(r.EnumerateValues(names, count));
        QCOMPARE(count, 0);
        QVERIFY(names.isEmpty());
    }

    // The store file holds text that is not JSON: reads fall back to the default, CreateKey
    // raises, and the file's bytes stay exactly as written.
    void unreadableStoreIsNeverOverwritten()
    {
        QFile f(m_env->registryStoreFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("{ not json");
        f.close();
        cRegistry r = place(cRegistry::HKEY_LOCAL_MACHINE, kKey, QStringLiteral("x"), 1);
        r.setDefault(QStringLiteral("d"));
        QCOMPARE(describe(r.Value()), describe(QStringLiteral("d")));
        QVERIFY_THROWS_EXCEPTION(platform::AppError, r.CreateKey());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("{ not json"));
    }

    void exeAssociation()
    {
        cRegistry r;
        // The program path is trimmed of its surrounding spaces and then quoted in every command
        // and in the icon entry.
        r.CreateEXEAssociation(QStringLiteral("  /opt/panelcast/panelcast "), QStringLiteral("Panelcast.Trace"),
                               QStringLiteral("Panelcast trace"), QStringLiteral("ptr"), QString(), true, QString(),
                               false, QString(), true, QString(), 0);
        // Reads a section's unnamed value, or "<missing>" when the section or value is absent.
        const auto read = [](qint32 root, const QString& section) {
            cRegistry q = place(root, section);
            q.setDefault(QStringLiteral("<missing>"));
            return describe(q.Value());
        };
        const QString quoted = QStringLiteral("\"/opt/panelcast/panelcast\"");
        const QList<QPair<QString, QString>> expected = {
            {QStringLiteral(".ptr"), QStringLiteral("Panelcast.Trace")},
            {QStringLiteral("Panelcast.Trace"), QStringLiteral("Panelcast trace")},
            {QStringLiteral("Panelcast.Trace\\shell\\open"), QStringLiteral("&Open")},
            {QStringLiteral("Panelcast.Trace\\shell\\open\\command"), quoted + QStringLiteral(" \"%1\"")},
            {QStringLiteral("Panelcast.Trace\\shell\\print"), QStringLiteral("&Print")},
            {QStringLiteral("Panelcast.Trace\\shell\\print\\command"), quoted + QStringLiteral(" /p \"%1\"")},
            {QStringLiteral("Panelcast.Trace\\shell\\add"), QStringLiteral("&Install ptr")},
            {QStringLiteral("Panelcast.Trace\\shell\\add\\command"), quoted + QStringLiteral(" /a \"%1\"")},
            {QStringLiteral("Panelcast.Trace\\DefaultIcon"), quoted + QStringLiteral(",0")},
        };
        // Every entry must appear both under the classes root and under SOFTWARE\Classes of the
        // local machine root.
        for (const auto& [section, value] : expected) {
            QCOMPARE(read(cRegistry::HKEY_CLASSES_ROOT, section), describe(value));
            QCOMPARE(read(cRegistry::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Classes\\") + section),
                     describe(value));
        }
        // No "new" verb is written by this call.
        QCOMPARE(read(cRegistry::HKEY_CLASSES_ROOT, QStringLiteral("Panelcast.Trace\\shell\\new")),
                 describe(QStringLiteral("<missing>")));
        // After the association is written, the object is left pointing at HKEY_LOCAL_MACHINE.
        QCOMPARE(r.ClassKey(), cRegistry::HKEY_LOCAL_MACHINE);

        // The list is a name, menu text and command triple; it adds shell\play and its command
        // under both roots, and a valid call records no error.
        r.CreateAdditionalEXEAssociations(
            QStringLiteral("Panelcast.Trace"),
            {QStringLiteral("play"), QStringLiteral("&Play"), QStringLiteral("panelcast /play")});
        QVERIFY(!r.recordedError());
        QCOMPARE(read(cRegistry::HKEY_CLASSES_ROOT, QStringLiteral("Panelcast.Trace\\shell\\play")),
                 describe(QStringLiteral("&Play")));
        QCOMPARE(read(cRegistry::HKEY_LOCAL_MACHINE,
                      QStringLiteral("SOFTWARE\\Classes\\Panelcast.Trace\\shell\\play\\command")),
                 describe(QStringLiteral("panelcast /play")));
    }

    // Rows with four items or with none are both rejected with ErrAssociationItems; a class that
    // was never created gets ErrAssociationClass.
    void additionalAssociationsRecordErrors_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("description");
        QTest::newRow("four items") << "Known" << 4 << int(cRegistry::ErrAssociationItems)
                                    << "Invalid parameter list passed to CreateAdditionalEXEAssociations - "
                                       "expected Name/Text/Command";
        QTest::newRow("no items") << "Known" << 0 << int(cRegistry::ErrAssociationItems)
                                  << "Invalid parameter list passed to CreateAdditionalEXEAssociations - "
                                     "expected Name/Text/Command";
        QTest::newRow("class missing") << "Unknown" << 3 << int(cRegistry::ErrAssociationClass)
                                       << "Error - attempt to create additional associations before class defined.";
    }
    void additionalAssociationsRecordErrors()
    {
        QFETCH(QString, className);
        QFETCH(int, items);
        QFETCH(int, number);
        QFETCH(QString, description);
        // "Known" is created so its rows pass the class check and fail only on the item count;
        // "Unknown" is never created.
        QVERIFY(reg::createKey(reg::HKEY_CLASSES_ROOT, QStringLiteral("Known")));
        QList<TaggedValue> list;
        for (int i = 0; i < items; ++i)
            list.append(QStringLiteral("item%1").arg(i));
        cRegistry r;
        // Errors here are kept in recordedError rather than thrown, so the checks below read them
        // from the object.
        r.CreateAdditionalEXEAssociations(className, list);  // raises nothing
        QVERIFY(r.recordedError());
        QCOMPARE(r.recordedError()->number(), number);
        QCOMPARE(r.recordedError()->source(), QStringLiteral("tst_registry.cRegistry"));
        QCOMPARE(r.recordedError()->description(), description);
        // A rejected call writes nothing: Known keeps no sub-keys and Unknown is still not
        // created.
        QCOMPARE(*reg::subKeyNames(reg::HKEY_CLASSES_ROOT, QStringLiteral("Known")), QStringList());
        QVERIFY(!reg::keyExists(reg::HKEY_CLASSES_ROOT, QStringLiteral("Unknown")));
    }
};

// Supplies main(), which runs every private slot of TstRegistry in declaration order, including
// each data row.
QTEST_MAIN(TstRegistry)
#include "tst_registry.moc"
