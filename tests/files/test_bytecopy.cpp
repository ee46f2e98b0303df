// The byte-range copier: every way it copies (through a buffer, from a mapping, into a device
// in memory) gives the same bytes, leaves the output after them and says how a short source
// ended.
#include "bytecopy.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray pattern(qint64 size)
{
    QByteArray bytes(int(size), Qt::Uninitialized);
    quint32 x = 2463534242u;
    for (char &c : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = char(x);
    }
    return bytes;
}

} // namespace

class TestByteCopy : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // Larger than one mapping window (8 MiB), so that a long copy takes several.
        source = pattern(17 * 1024 * 1024 + 4099);
        QFile file(dir.filePath(QStringLiteral("source")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(source), qint64(source.size()));
    }

    void copies_data()
    {
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<qint64>("length");
        QTest::addColumn<int>("headerSize"); // bytes already in the output before the range
        const qint64 block = kByteCopyBlock;
        QTest::newRow("nothing") << qint64(5) << qint64(0) << 44;
        QTest::newRow("small, unaligned") << qint64(4104) << qint64(1000) << 44;
        QTest::newRow("one byte short of a block") << qint64(7) << block - 1 << 0;
        QTest::newRow("a block, aligned") << qint64(4096) << block << 0;
        QTest::newRow("two blocks after a WAV header") << qint64(4104) << 2 * block + 3 << 44;
        QTest::newRow("several windows to the end")
            << qint64(13) << qint64(17 * 1024 * 1024 + 4099 - 13) << 16;
    }

    void copies()
    {
        QFETCH(qint64, offset);
        QFETCH(qint64, length);
        QFETCH(int, headerSize);
        const QByteArray expected =
            QByteArray(headerSize, 'h') + source.mid(int(offset), int(length));

        QFile in(dir.filePath(QStringLiteral("source")));
        QVERIFY(in.open(QIODevice::ReadOnly | QIODevice::Unbuffered));

        // Into a file, after bytes written through the device (still in its buffer).
        QFile out(dir.filePath(QStringLiteral("out")));
        QVERIFY(out.open(QIODevice::ReadWrite | QIODevice::Truncate));
        QCOMPARE(out.write(QByteArray(headerSize, 'h')), qint64(headerSize));
        QCOMPARE(copyBytes(in, quint64(offset), quint64(length), &out), ByteCopy::Done);
        QCOMPARE(out.pos(), qint64(headerSize) + length);
        QCOMPARE(out.write("t", 1), qint64(1));
        out.close();
        QFile written(out.fileName());
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray got = written.readAll();
        QCOMPARE(got.size(), expected.size() + 1);
        QVERIFY(got.left(expected.size()) == expected);
        QCOMPARE(got.back(), 't');

        // Into memory.
        QBuffer buffer;
        QVERIFY(buffer.open(QIODevice::ReadWrite));
        QCOMPARE(buffer.write(QByteArray(headerSize, 'h')), qint64(headerSize));
        QCOMPARE(copyBytes(in, quint64(offset), quint64(length), &buffer), ByteCopy::Done);
        QVERIFY(buffer.data() == expected);
    }

    // A range past the source's end copies what there is, then says the source was short.
    void shortSource_data()
    {
        QTest::addColumn<qint64>("length");
        QTest::newRow("small") << qint64(100);
        QTest::newRow("long") << qint64(3 * kByteCopyBlock);
    }

    void shortSource()
    {
        QFETCH(qint64, length);
        const qint64 offset = source.size() - 10;
        QFile in(dir.filePath(QStringLiteral("source")));
        QVERIFY(in.open(QIODevice::ReadOnly));
        QFile out(dir.filePath(QStringLiteral("short")));
        QVERIFY(out.open(QIODevice::ReadWrite | QIODevice::Truncate));
        QCOMPARE(copyBytes(in, quint64(offset), quint64(length), &out), ByteCopy::SourceShort);
        out.close();
        QFile written(out.fileName());
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.readAll() == source.right(10));
    }

    // An output that takes no bytes fails the copy.
    void outputFails()
    {
        QFile in(dir.filePath(QStringLiteral("source")));
        QVERIFY(in.open(QIODevice::ReadOnly));
        QFile out(dir.filePath(QStringLiteral("source")));
        QVERIFY(out.open(QIODevice::ReadOnly));
        QCOMPARE(copyBytes(in, 0, quint64(2 * kByteCopyBlock), &out), ByteCopy::OutputFailed);
        QCOMPARE(copyBytes(in, 0, 100, &out), ByteCopy::OutputFailed);
    }

private:
    QTemporaryDir dir;
    QByteArray source;
};

QTEST_GUILESS_MAIN(TestByteCopy)
#include "test_bytecopy.moc"
