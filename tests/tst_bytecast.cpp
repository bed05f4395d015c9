// Four-byte groups as numbers: little-endian, signed, every byte value kept
// through the one-byte-per-character text the link reads.
#include "link/ByteCast.h"

#include <QTest>

class TstByteCast : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fourBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint32>("value");  // BytesToLong
        QTest::addColumn<qint32>("textValue");  // StringToLong of the same bytes as text
        // Bytes are read least significant first, so 01 02 03 04 becomes 0x04030201.
        QTest::newRow("little-endian") << QByteArray("\x01\x02\x03\x04", 4) << qint32(0x04030201) << qint32(0x04030201);
        QTest::newRow("all ones is -1") << QByteArray("\xff\xff\xff\xff", 4) << qint32(-1) << qint32(-1);
        QTest::newRow("lowest") << QByteArray("\x00\x00\x00\x80", 4) << std::numeric_limits<qint32>::min()
                                << std::numeric_limits<qint32>::min();
        QTest::newRow("highest") << QByteArray("\xff\xff\xff\x7f", 4) << std::numeric_limits<qint32>::max()
                                 << std::numeric_limits<qint32>::max();
        // Line-ending bytes and 0x80–0x9f must keep their values through the text path; 0d 0a 80
        // 9f becomes 0x9f800a0d, a negative number.
        QTest::newRow("CR LF and 0x80-0x9f")
            << QByteArray("\r\n\x80\x9f", 4) << qint32(0x9f800a0d) << qint32(0x9f800a0d);
        // Too few bytes give 0 from both calls, and BytesToLong must overwrite the preset 12345
        // with that 0.
        QTest::newRow("three bytes") << QByteArray("\x01\x02\x03", 3) << qint32(0) << qint32(0);
        // Extra bytes split the two calls: BytesToLong gives 0, while StringToLong reads the first
        // four.
        QTest::newRow("five bytes") << QByteArray("\x01\x02\x03\x04\x05", 5) << qint32(0) << qint32(0x04030201);
    }
    void fourBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint32, value);
        QFETCH(qint32, textValue);
        // The preset shows whether BytesToLong writes its result even when that result is 0.
        qint32 got = 12345;
        ByteCast::BytesToLong(bytes, got);
        QCOMPARE(got, value);
        // fromLatin1 gives each byte the code point of the same value, so the text holds the same
        // four numbers.
        QCOMPARE(ByteCast::StringToLong(QString::fromLatin1(bytes)), textValue);
    }
};

QTEST_MAIN(TstByteCast)
#include "tst_bytecast.moc"
