// Profile-file engine and typed INI access: defaults, type samples, values
// that hold commas, byte-exact writes and locale-free numbers.
#include "link/common/INIIO.h"
#include "link/common/StringOp.h"
#include "platform/programfolder.h"
#include "tests/support/taggeddescribe.h"
#include "tests/support/testenv.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTest>

using testsupport::describe;

namespace {

// An unreadable or absent file yields an empty array.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The sample mixes the cases the reader must handle: a comment line, a key repeated in another
// case (init2), a section name repeated in lower case at the end, padding of blanks and tabs, a
// commented-out key, quoted and half-quoted values, and several spellings of true and false.
const QByteArray kDevices = "; devices\r\n"
                            "[DEVICES]\r\n"
                            "INIT1=GSM Modem\r\n"
                            "INIT2=AT+CGATT=1\r\n"
                            "init2=second\r\n"
                            "\r\n"
                            "[GSM Modem]\r\n"
                            "INIT1=AT+CGDCONT=1,\"IP\",\"apn\"\r\n"
                            " \tPad \t=  spaced value \t\r\n"
                            ";Hidden=1\r\n"
                            "Quoted=\"a b\"\r\n"
                            "Single='c'\r\n"
                            "Half=\"open\r\n"
                            "B1=true\r\n"
                            "B2=Wahr\r\n"
                            "B3=1\r\n"
                            "B4= 1\r\n"
                            "B5=yes\r\n"
                            "B6=-1\r\n"
                            "N1=100e-3\r\n"
                            "[devices]\r\n"
                            "INIT1=duplicate section\r\n";

}  // namespace

class TstIniIo : public QObject {
    Q_OBJECT
private:
    // Created fresh in init and deleted in cleanup, so every test function and every data row
    // works in its own program folder.
    testsupport::TestEnvironment* m_env = nullptr;

    // Only builds the path; nothing is created.
    QString file(const QString& name) const { return QDir(m_env->programFolder()).filePath(name); }

private Q_SLOTS:
    // Rows switch to de_DE, so the whole run stops at once if the required locale is missing.
    void initTestCase() { QVERIFY2(testsupport::requiredLocaleAvailable(), "C library locale not available"); }
    void init() { m_env = new testsupport::TestEnvironment; }
    void cleanup()
    {
        delete m_env;
        m_env = nullptr;
        // Back to the C locale, so a de_DE row cannot change how the next row formats or parses
        // numbers.
        QLocale::setDefault(QLocale::c());
    }

    void readTable_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QByteArray>("content");  // empty: no file at all
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        // def is the default, and sample only selects the type of the result; an empty TaggedValue
        // means none was given.
        QTest::addColumn<TaggedValue>("def");
        QTest::addColumn<TaggedValue>("sample");
        QTest::addColumn<TaggedValue>("expected");

        const TaggedValue none;
        const TaggedValue text = QString();
        const TaggedValue boolean = false;
        const TaggedValue dbl = 0.0;
        const auto t = [](const char* s) { return TaggedValue(QString::fromUtf8(s)); };
        const QByteArray dev = kDevices;

        // With nothing found and no default, the result is the text " 1", with a leading blank.
        QTest::newRow("no file") << "en_US" << QByteArray() << "DEVICES"
                                 << "INIT1" << none << none << t(" 1");
        QTest::newRow("no section") << "en_US" << dev << "Nope"
                                    << "INIT1" << none << none << t(" 1");
        QTest::newRow("no key") << "en_US" << dev << "DEVICES"
                                << "INIT9" << none << none << t(" 1");
        // A numeric default with no sample comes back as text. Positives get a leading blank and
        // always a dot, even in de_DE, while -0.5 becomes -.5 without its leading zero.
        QTest::newRow("default 2.8 as text") << "en_US" << dev << "DEVICES"
                                             << "INIT9" << TaggedValue(2.8) << none << t(" 2.8");
        QTest::newRow("default 2.8 de_DE") << "de_DE" << dev << "DEVICES"
                                           << "INIT9" << TaggedValue(2.8) << none << t(" 2.8");
        // A double sample keeps the default as the double 2.8.
        QTest::newRow("default 2.8 double sample") << "de_DE" << dev << "DEVICES"
                                                   << "INIT9" << TaggedValue(2.8) << dbl << TaggedValue(2.8);
        QTest::newRow("default -.5") << "en_US" << dev << "X"
                                     << "Y" << TaggedValue(-0.5) << none << t("-.5");
        QTest::newRow("default text kept") << "en_US" << dev << "X"
                                           << "Y" << t(" a ") << none << t(" a ");
        // A Boolean default becomes the text True. With no default, a Boolean sample gives false.
        QTest::newRow("default Boolean") << "en_US" << dev << "X"
                                         << "Y" << TaggedValue(true) << none << t("True");
        QTest::newRow("missing, no default, Boolean") << "en_US" << dev << "X"
                                                      << "Y" << none << boolean << TaggedValue(false);

        // In Boolean parsing, true, Wahr and 1 give true, also " 1" after trimming; yes and -1
        // give false.
        QTest::newRow("true") << "en_US" << dev << "GSM Modem"
                              << "B1" << none << boolean << TaggedValue(true);
        QTest::newRow("Wahr") << "en_US" << dev << "GSM Modem"
                              << "B2" << none << boolean << TaggedValue(true);
        QTest::newRow("1") << "en_US" << dev << "GSM Modem"
                           << "B3" << none << boolean << TaggedValue(true);
        QTest::newRow("stored blank 1 trimmed") << "en_US" << dev << "GSM Modem"
                                                << "B4" << none << boolean << TaggedValue(true);
        QTest::newRow("yes") << "en_US" << dev << "GSM Modem"
                             << "B5" << none << boolean << TaggedValue(false);
        QTest::newRow("-1") << "en_US" << dev << "GSM Modem"
                            << "B6" << none << boolean << TaggedValue(false);
        // 100e-3 parses as 0.1 even in de_DE, and the result is a double although the sample is an
        // int32.
        QTest::newRow("signed exponent, int sample")
            << "de_DE" << dev << "GSM Modem"
            << "N1" << none << TaggedValue(std::int32_t(0)) << TaggedValue(0.1);
        QTest::newRow("text sample") << "en_US" << dev << "GSM Modem"
                                     << "N1" << none << text << t("100e-3");

        // Section and key match without regard to case. The value runs from the first = to the
        // line end, and the later init2=second is not used.
        QTest::newRow("case-blind names") << "en_US" << dev << "gsm MODEM"
                                          << "init1" << none << none << t("AT+CGDCONT=1,\"IP\",\"apn\"");
        QTest::newRow("value after first =") << "en_US" << dev << "DEVICES"
                                             << "INIT2" << none << none << t("AT+CGATT=1");
        // Devices matches [DEVICES] before the later [devices], whose INIT1 is ignored.
        QTest::newRow("first section wins") << "en_US" << dev << "Devices"
                                            << "INIT1" << none << none << t("GSM Modem");
        // Blanks and tabs are trimmed around key and value, and a line starting with ; is no key.
        // One pair of matching enclosing quotes or apostrophes is removed, while a lone quote
        // stays.
        QTest::newRow("blanks and tabs trimmed") << "en_US" << dev << "GSM Modem"
                                                 << "pad" << none << none << t("spaced value");
        QTest::newRow("comment is no key") << "en_US" << dev << "GSM Modem"
                                           << "Hidden" << none << none << t(" 1");
        QTest::newRow("enclosing quotes") << "en_US" << dev << "GSM Modem"
                                          << "Quoted" << none << none << t("a b");
        QTest::newRow("enclosing apostrophes") << "en_US" << dev << "GSM Modem"
                                               << "Single" << none << none << t("c");
        QTest::newRow("lone quote stays") << "en_US" << dev << "GSM Modem"
                                          << "Half" << none << none << t("\"open");

        // A key before the first section belongs to no section.
        QTest::newRow("key before any section") << "en_US" << QByteArray("A=1\r\n[S]\r\nB=2\r\n") << "S"
                                                << "A" << none << none << t(" 1");
        // LF alone or CR alone also ends a line.
        QTest::newRow("LF ends") << "en_US" << QByteArray("[S]\nA=1\nB=2\n") << "S"
                                 << "B" << none << none << t("2");
        QTest::newRow("CR ends") << "en_US" << QByteArray("[S]\rA=1\rB=2") << "S"
                                 << "B" << none << none << t("2");
        // A leading UTF-8 mark is skipped, and other bytes are read as Windows-1252, as the
        // expected text in the next row shows.
        QTest::newRow("UTF-8 mark skipped") << "en_US" << QByteArray("\xEF\xBB\xBF[S]\r\nA=x\r\n") << "S"
                                            << "A" << none << none << t("x");
        QTest::newRow("Windows-1252") << "en_US" << QByteArray("[S]\r\nA=\x80 5\xB5s\r\n") << "S"
                                      << "A" << none << none << TaggedValue(QStringLiteral("\u20AC 5\u00B5s"));
        // Values longer than INIIO::MaxValueLength are cut to that length.
        QTest::newRow("800 characters") << "en_US" << QByteArray("[S]\r\nA=" + QByteArray(800, 'x') + "\r\n") << "S"
                                        << "A" << none << none
                                        << TaggedValue(QString(INIIO::MaxValueLength, QLatin1Char('x')));
    }
    void readTable()
    {
        QFETCH(QString, locale);
        QFETCH(QByteArray, content);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(TaggedValue, def);
        QFETCH(TaggedValue, sample);
        QFETCH(TaggedValue, expected);
        QLocale::setDefault(QLocale(locale));
        // An empty content column means the path names a file that is never written.
        const QString path = content.isEmpty() ? file(QStringLiteral("absent.ini"))
                                               : m_env->writeProgramFile(QStringLiteral("settings.ini"), content);
        QCOMPARE(describe(INIIO::ReadINIValue(path, section, key, def, sample)), describe(expected));
    }

    void writtenNumbersAreLocaleFree_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<TaggedValue>("value");
        QTest::addColumn<QString>("text");
        for (const char* loc : {"en_US", "de_DE"}) {
            // Each row runs once per locale, and the text must be the same in both.
            const auto row = [&](const char* name, const TaggedValue& v, const char* text) {
                QTest::addRow("%s %s", loc, name) << QString::fromLatin1(loc) << v << QString::fromLatin1(text);
            };
            // Booleans are written as 1 and 0, and doubles with a dot and no leading zero. Small
            // and large magnitudes use E notation with a sign and two exponent digits, while 3e9
            // is written in full, and float 2.8 is written as 2.8.
            row("True", true, "1");
            row("False", false, "0");
            row("2.8", 2.8, "2.8");
            row("-325", std::int32_t(-325), "-325");
            row("int16 -325", std::int16_t(-325), "-325");
            row("0.5", 0.5, ".5");
            row("-0.5", -0.5, "-.5");
            row("1E-5", 1e-5, "1E-05");
            row("1E15", 1e15, "1E+15");
            row("float 2.8", 2.8f, "2.8");
            row("3000000000", 3e9, "3000000000");
        }
    }
    void writtenNumbersAreLocaleFree()
    {
        QFETCH(QString, locale);
        QFETCH(TaggedValue, value);
        QFETCH(QString, text);
        QLocale::setDefault(QLocale(locale));
        const QString path = file(QStringLiteral("3dgraph.ini"));
        INIIO::WriteINIValue(path, QStringLiteral("Axes"), QStringLiteral("XMin"), value);
        // A new file gets exactly the section, the key and the value, with CRLF ends; positives
        // carry no leading blank when written.
        QCOMPARE(readBytes(path), "[Axes]\r\nXMin=" + text.toLatin1() + "\r\n");

        // The 3-D graph window reads its numbers back as text.
        const TaggedValue back = INIIO::ReadINIValue(path, QStringLiteral("axes"), QStringLiteral("xmin"), 0.0);
        QCOMPARE(describe(back), describe(text));
        // Each number reads back equal, at the width it was written in.
        const double read = StringOp::ParseDouble(std::get<QString>(back));
        if (const auto* f = std::get_if<float>(&value))
            QCOMPARE(float(read), *f);
        else if (TaggedText::isNumber(value))
            QCOMPARE(read, TaggedText::toDouble(value));
    }

    void writeKeepsEveryOtherByte_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");

        // base has comments, blank lines and an empty last section, so each row can check that
        // only the target line changes.
        const QByteArray base = "; top\r\n[A]\r\nx=1\r\n; note\r\n\r\n[B]\r\ny=2\r\nz=3\r\n\r\n[C]\r\n";
        // Sections match without regard to case, and the key is written in the spelling passed in,
        // so x=1 becomes X=9.
        QTest::newRow("replace in place") << base << "a"
                                          << "X"
                                          << "9"
                                          << QByteArray("; top\r\n[A]\r\nX=9\r\n; note\r\n\r\n[B]\r\ny=2\r\nz=3"
                                                        "\r\n\r\n[C]\r\n");
        QTest::newRow("replace in later section")
            << base << "B"
            << "z"
            << "AT+CGDCONT=1,\"IP\",\"apn\""
            << QByteArray("; top\r\n[A]\r\nx=1\r\n; note\r\n\r\n[B]\r\ny=2\r\nz=AT+CGDCONT=1,\"IP\",\"apn\""
                          "\r\n\r\n[C]\r\n");
        // A new key goes right after the section's last entry, ahead of the comment and blank line
        // that follow it.
        QTest::newRow("new key after last entry")
            << base << "A"
            << "n"
            << "5" << QByteArray("; top\r\n[A]\r\nx=1\r\nn=5\r\n; note\r\n\r\n[B]\r\ny=2\r\nz=3\r\n\r\n[C]\r\n");
        // A new key in an empty last section, and a new section, are appended at the end.
        QTest::newRow("new key in empty section")
            << base << "C"
            << "k"
            << "v" << QByteArray("; top\r\n[A]\r\nx=1\r\n; note\r\n\r\n[B]\r\ny=2\r\nz=3\r\n\r\n[C]\r\nk=v\r\n");
        QTest::newRow("new section at end") << base << "D"
                                            << "k"
                                            << "v" << base + "[D]\r\nk=v\r\n";
        // A missing final line end is added before the new line.
        QTest::newRow("no final line end") << QByteArray("[A]\r\nx=1") << "A"
                                           << "y"
                                           << "2" << QByteArray("[A]\r\nx=1\r\ny=2\r\n");
        QTest::newRow("no final line end, new section") << QByteArray("[A]\r\nx=1") << "B"
                                                        << "y"
                                                        << "2" << QByteArray("[A]\r\nx=1\r\n[B]\r\ny=2\r\n");
        // Only the replaced line changes, so an LF file keeps its LF ends.
        QTest::newRow("LF file keeps its line ends") << QByteArray("[A]\nx=1\ny=2\n") << "A"
                                                     << "x"
                                                     << "7" << QByteArray("[A]\nx=7\ny=2\n");
        QTest::newRow("UTF-8 mark kept") << QByteArray("\xEF\xBB\xBF[A]\r\nx=1\r\n") << "A"
                                         << "x"
                                         << "2" << QByteArray("\xEF\xBB\xBF[A]\r\nx=2\r\n");
        // Of two keys that differ only in case, only the first is replaced.
        QTest::newRow("first duplicate replaced") << QByteArray("[A]\r\nx=1\r\nX=2\r\n") << "A"
                                                  << "x"
                                                  << "3" << QByteArray("[A]\r\nx=3\r\nX=2\r\n");
        // Characters are stored as Windows-1252 bytes.
        QTest::newRow("Windows-1252 written")
            << QByteArray("[A]\r\n") << "A"
            << "u" << QStringLiteral("5 \u00B5s \u20AC") << QByteArray("[A]\r\nu=5 \xB5s \x80\r\n");
        // With no file, one is created holding just the section and the key.
        QTest::newRow("new file") << QByteArray() << "S"
                                  << "k"
                                  << "v" << QByteArray("[S]\r\nk=v\r\n");
    }
    void writeKeepsEveryOtherByte()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        // An empty before column means the file does not exist before the write.
        const QString path = before.isEmpty() ? file(QStringLiteral("new.ini"))
                                              : m_env->writeProgramFile(QStringLiteral("3dgraph.ini"), before);
        INIIO::WriteINIValue(path, section, key, value);
        QCOMPARE(readBytes(path), after);
        // Reading back with no default gives the written value as text.
        QCOMPARE(describe(INIIO::ReadINIValue(path, section, key)), describe(value));
    }

    void iniValueModes()
    {
        const QString missing = file(QStringLiteral("missing.ini"));
        TaggedValue v = QStringLiteral("old");
        // With mode 0 and a missing file, v becomes the default 2.8 as a double, and no file is
        // created.
        INIIO::INIValue(missing, QStringLiteral("S"), QStringLiteral("k"), v, 0, 2.8);
        QCOMPARE(describe(v), describe(2.8));
        QVERIFY(!QFile::exists(missing));

        const QString path = m_env->writeProgramFile(QStringLiteral("settings.ini"), "[S]\r\nk=4.5\r\n");
        v = QStringLiteral("old");
        // Mode 3 changes neither v nor the file.
        INIIO::INIValue(path, QStringLiteral("S"), QStringLiteral("k"), v, 3, 2.8);
        QCOMPARE(describe(v), describe(QStringLiteral("old")));
        QCOMPARE(readBytes(path), QByteArray("[S]\r\nk=4.5\r\n"));

        // Mode 1: the default is the type sample unless a sample is given.
        INIIO::INIValue(path, QStringLiteral("S"), QStringLiteral("k"), v, 1, 2.8);
        QCOMPARE(describe(v), describe(4.5));
        INIIO::INIValue(path, QStringLiteral("S"), QStringLiteral("k"), v, 1, 2.8, TaggedValue(QString()));
        QCOMPARE(describe(v), describe(QStringLiteral("4.5")));
        // Without a default, a missing key gives " 1", as in readTable.
        INIIO::INIValue(path, QStringLiteral("S"), QStringLiteral("gone"), v, 1);
        QCOMPARE(describe(v), describe(QStringLiteral(" 1")));

        v = true;
        // Mode 2 writes v, so true is stored as 1 after the section's last entry.
        INIIO::INIValue(path, QStringLiteral("S"), QStringLiteral("flag"), v, 2);
        QCOMPARE(readBytes(path), QByteArray("[S]\r\nk=4.5\r\nflag=1\r\n"));
    }

    void graphFileMovesOutOfAnUnwritableProgramFolder()
    {
        const QString name = QStringLiteral("3dgraph.ini");
        // While the program folder can be written, the file stays there.
        QCOMPARE(platform::writableProgramFilePath(name), QDir(m_env->programFolder()).filePath(name));

        // A program folder below a file can never be written, whatever the rights.
        const QString blocker = m_env->writeProgramFile(QStringLiteral("blocker"), "x");
        // A program folder below a regular file cannot exist, so the path moves to the settings
        // folder.
        platform::setProgramFolder(QDir(blocker).filePath(QStringLiteral("bin")));
        // The settings folder is removed first, so the write below must work even though that
        // folder is gone.
        QDir(m_env->settingsFolder()).removeRecursively();
        const QString path = platform::writableProgramFilePath(name);
        QCOMPARE(path, QDir(m_env->settingsFolder()).filePath(name));
        // -20.5 is written and read back as the text -20.5, with no leading blank.
        INIIO::WriteINIValue(path, QStringLiteral("Axes"), QStringLiteral("YMax"), -20.5);
        QCOMPARE(describe(INIIO::ReadINIValue(platform::writableProgramFilePath(name), QStringLiteral("Axes"),
                                              QStringLiteral("YMax"))),
                 describe(QStringLiteral("-20.5")));
    }

    void unwritablePlaceIsSilent()
    {
        // A folder that is a file cannot hold the INI file, whatever the rights.
        const QString blocker = m_env->writeProgramFile(QStringLiteral("blocker"), "x");
        const QString path = QDir(blocker).filePath(QStringLiteral("3dgraph.ini"));
        // The write fails without throwing and without a file appearing.
        INIIO::WriteINIValue(path, QStringLiteral("S"), QStringLiteral("k"), 2.8);
        QVERIFY(!QFile::exists(path));
        // Reading the same place gives the default as text, " 1.5".
        QCOMPARE(describe(INIIO::ReadINIValue(path, QStringLiteral("S"), QStringLiteral("k"), 1.5)),
                 describe(QStringLiteral(" 1.5")));
    }
};

QTEST_MAIN(TstIniIo)
#include "tst_iniio.moc"
