// The error lines taken from ffmpeg's standard error: from real runs of ffmpeg on inputs it
// refuses, and from texts that show each kind of line left out.
#include "audioconverter.h"
#include "audiotesthelpers.h"
#include "ffmpegerrors.h"

#include <QTemporaryDir>
#include <QTest>

// Two routes to the same filter: realRuns feeds it what ffmpeg really prints, and keptAndLeftOut
// fixed texts, which do not depend on the installed ffmpeg.
class TestFfmpegErrors : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    // The input files are made while the table is filled, so they exist before realRuns handles
    // its first row.
    void realRuns_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QStringList>("lines");
        const QString notes = dir.filePath(QStringLiteral("notes.wav"));
        QVERIFY(writeFile(notes, "These are notes, not sound.\n"));
        QTest::newRow("not audio")
            << notes << QStringList{notes + ": Invalid data found when processing input"};
        // ffmpeg reads it and describes its stream before it finds nothing to convert.
        const QString video = dir.filePath(QStringLiteral("silent.mkv"));
        // One second of a generated picture at 5 frames a second; -an makes sure that no sound
        // stream is written.
        QVERIFY(
            ffmpeg({"-f", "lavfi", "-i", "testsrc=size=32x32:rate=5:duration=1", "-an", video}));
        QTest::newRow("video without sound")
            << video << QStringList{"Output file #0 does not contain any stream"};
    }

    void realRuns()
    {
        QFETCH(QString, input);
        QFETCH(QStringList, lines);
        AudioConverter converter;
        QString errorText;
        QVERIFY(!converter.convertToPcm(input, dir.filePath(QStringLiteral("out.raw")), errorText));
        // The converter must hand over the whole output, banner included; otherwise the filter
        // would have nothing to leave out and the next check would prove little.
        QVERIFY2(errorText.startsWith(QLatin1String("ffmpeg version ")), qPrintable(errorText));
        QCOMPARE(ffmpegErrorLines(errorText), lines);
    }

    void keptAndLeftOut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("nothing") << QString() << QStringList();
        QTest::newRow("banner only")
            << QStringLiteral("ffmpeg version 5.1\n  built with gcc 12\n  configuration: --a\n"
                              "  libavutil      57. 28.100 / 57. 28.100\n")
            << QStringList();
        // Windows, Unix-less and missing line ends in one text: "\r\n", a lone "\r" and a last
        // line without any. Lines count as errors even when no banner comes first.
        QTest::newRow("without a banner, line breaks of every kind")
            << QStringLiteral("[wav @ 0x1] invalid start code\r\nx: Invalid argument\rlast")
            << QStringList{"[wav @ 0x1] invalid start code", "x: Invalid argument", "last"};
        // The progress line ends in a lone "\r", so splitting at "\n" only would join the decoding
        // error to it. The totals line starting "video:" is left out although it is not indented.
        QTest::newRow("stream report and progress")
            << QStringLiteral("ffmpeg version 5.1\nInput #0, wav, from 'a.wav':\n"
                              "  Duration: 00:00:01.00\n    Stream #0:0: Audio: pcm_s16le\n"
                              "Stream mapping:\n  Stream #0:0 -> #0:0\n"
                              "Press [q] to stop, [?] for help\nOutput #0, s16le, to 'o.raw':\n"
                              "size=       0kB time=00:00:00.00\r"
                              "[aist#0:0 @ 0x2] Error while decoding\n\n"
                              "video:0kB audio:94kB subtitle:0kB\nConversion failed!\n")
            << QStringList{"[aist#0:0 @ 0x2] Error while decoding", "Conversion failed!"};
    }

    void keptAndLeftOut()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(ffmpegErrorLines(text), lines);
    }
};

int runFfmpegErrorTests(int argc, char **argv)
{
    TestFfmpegErrors test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_ffmpegerrors.moc"
