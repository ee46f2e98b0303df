// The outline of WAV files: the lowest and highest sample of each stretch, from files written
// byte by byte here, and the files it refuses.
#include "contentfixture.h"
#include "testfiles.h"
#include "waveformpeaks.h"
#include "wavfile.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray samples(const QVector<int> &values)
{
    QByteArray b;
    for (int v : values)
        fixture::u16(b, quint32(quint16(qint16(v))));
    return b;
}

WaveformPeaks peaksOf(QByteArray bytes, int columns, const std::atomic<bool> *cancel = nullptr)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return readWaveformPeaks(buffer, columns, cancel);
}

// "low..high" per column, "-" for a column without samples.
QStringList columnsOf(const WaveformPeaks &p)
{
    QStringList out;
    for (int c = 0; c < p.low.size(); ++c)
        out << (p.high[c] < p.low[c] ? QStringLiteral("-")
                                     : QStringLiteral("%1..%2").arg(p.low[c]).arg(p.high[c]));
    return out;
}

// A WAV file with the chunks given after "WAVE", each as tag and body.
QByteArray riff(const QList<QPair<QByteArray, QByteArray>> &chunks)
{
    QByteArray body("WAVE");
    for (const auto &chunk : chunks) {
        body += chunk.first;
        fixture::u32(body, quint32(chunk.second.size()));
        body += chunk.second;
        if (chunk.second.size() % 2)
            body += '\0';
    }
    QByteArray file("RIFF");
    fixture::u32(file, quint32(body.size()));
    return file + body;
}

QByteArray fmt(quint16 format, quint16 channels, quint32 rate, quint16 bits)
{
    QByteArray b;
    fixture::u16(b, format);
    fixture::u16(b, channels);
    fixture::u32(b, rate);
    fixture::u32(b, rate * channels * bits / 8);
    fixture::u16(b, quint32(channels * bits / 8));
    fixture::u16(b, bits);
    return b;
}

} // namespace

class TestWaveformPeaks : public QObject {
    Q_OBJECT

private slots:
    void columns_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<qint64>("frames");

        const QByteArray eight = samples({1, -2, 3, -4, 5, -32768, 32767, 0});
        QTest::newRow("two samples a column")
            << plainWav(eight, 48000, 1) << 4
            << QStringList{"-2..1", "-4..3", "-32768..5", "0..32767"} << qint64(8);
        QTest::newRow("one column")
            << plainWav(eight, 48000, 1) << 1 << QStringList{"-32768..32767"} << qint64(8);
        QTest::newRow("more columns than samples")
            << plainWav(samples({7, -7}), 48000, 1) << 4 << QStringList{"7..7", "-", "-7..-7", "-"}
            << qint64(2);
        // Both channels of a frame count for its column.
        QTest::newRow("stereo") << plainWav(samples({1, -9, 2, 8}), 48000, 2) << 2
                                << QStringList{"-9..1", "2..8"} << qint64(2);
        // Chunks before the samples are stepped over, odd ones with their pad byte.
        QTest::newRow("chunks before the data") << riff({{"LIST", "abc"},
                                                         {"fmt ", fmt(1, 1, 8000, 16)},
                                                         {"junk", "xy"},
                                                         {"data", samples({-3, 4})}})
                                                << 1 << QStringList{"-3..4"} << qint64(2);
        // A data size larger than the file: the samples that are there.
        QByteArray cut = plainWav(samples({10, 20, 30, 40}), 48000, 1);
        cut.chop(4);
        QTest::newRow("cut short") << cut << 2 << QStringList{"10..10", "20..20"} << qint64(2);
        // A writer that could not seek back: the samples run to the end.
        QByteArray unknown = plainWav(samples({5, 6, 7}), 48000, 1);
        fixture::setU32(unknown, 40, 0xFFFFFFFFu);
        QTest::newRow("unknown data size")
            << unknown << 3 << QStringList{"5..5", "6..6", "7..7"} << qint64(3);
        QTest::newRow("no samples")
            << plainWav(QByteArray(), 48000, 1) << 2 << QStringList{"-", "-"} << qint64(0);
    }

    void columns()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, columns);
        const WaveformPeaks p = peaksOf(file, columns);
        QVERIFY(p.ok);
        QTEST(columnsOf(p), "expected");
        QTEST(p.frames, "frames");
    }

    void refused_data()
    {
        QTest::addColumn<QByteArray>("file");
        const QByteArray some = samples({1, 2});
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not RIFF") << QByteArray("RIFX") + plainWav(some, 48000, 1).mid(4);
        QTest::newRow("8-bit") << riff({{"fmt ", fmt(1, 1, 48000, 8)}, {"data", some}});
        QTest::newRow("float") << riff({{"fmt ", fmt(3, 1, 48000, 32)}, {"data", some}});
        QTest::newRow("no channels") << riff({{"fmt ", fmt(1, 0, 48000, 16)}, {"data", some}});
        QTest::newRow("data before fmt") << riff({{"data", some}, {"fmt ", fmt(1, 1, 48000, 16)}});
        QTest::newRow("no data") << riff({{"fmt ", fmt(1, 1, 48000, 16)}});
        QTest::newRow("header cut") << plainWav(some, 48000, 1).left(30);
    }

    void refused()
    {
        QFETCH(QByteArray, file);
        const WaveformPeaks p = peaksOf(file, 8);
        QVERIFY(!p.ok);
        QVERIFY(p.low.isEmpty());
    }

    void durationFollowsTheRate()
    {
        const WaveformPeaks p = peaksOf(plainWav(QByteArray(2 * 72000, '\0'), 48000, 1), 16);
        QVERIFY(p.ok);
        QCOMPARE(p.durationMs(), qint64(1500));
        QCOMPARE(peaksOf(plainWav(QByteArray(4 * 8000, '\0'), 8000, 2), 16).durationMs(),
                 qint64(1000));
    }

    // A file far longer than one block is read whole, and its last sample lands in the last
    // column; a set cancel flag ends the reading with nothing.
    void longFileAndCancel()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QByteArray data(2 * 300000, '\0');
        fixture::setU32(data, data.size() - 4, 0x7FFF0000u); // the last two samples: 0, 32767
        const QString path = dir.filePath(QStringLiteral("long.wav"));
        QVERIFY(writeFile(path, plainWav(data, 48000, 1)));
        const WaveformPeaks p = readWaveformPeaks(path, 100);
        QVERIFY(p.ok);
        QCOMPARE(p.frames, qint64(300000));
        QCOMPARE(columnsOf(p).first(), QStringLiteral("0..0"));
        QCOMPARE(columnsOf(p).last(), QStringLiteral("0..32767"));

        const std::atomic<bool> cancelled{true};
        QVERIFY(!readWaveformPeaks(path, 100, &cancelled).ok);
        QVERIFY(!readWaveformPeaks(dir.filePath(QStringLiteral("missing.wav")), 100).ok);
    }
};

int runWaveformPeaksTests(int argc, char **argv)
{
    TestWaveformPeaks test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_waveformpeaks.moc"
