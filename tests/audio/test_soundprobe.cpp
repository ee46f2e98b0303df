// What the probe finds in real files, read by the real ffprobe, and by ffmpeg alone where no
// ffprobe is found.
#include "audioconverter.h"
#include "audiotesthelpers.h"
#include "soundconversion.h"
#include "soundinfocache.h"
#include "soundprobe.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

class TestSoundProbe : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QVERIFY(ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=0.412",
                        "-ac", "2", path("stereo.wav")}));
        QVERIFY(ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=1",
                        "-ac", "1", path("mono.flac")}));
        QVERIFY(ffmpeg({"-f", "lavfi", "-i", "testsrc=size=32x32:rate=5:duration=1", "-an",
                        path("silent.mkv")}));
        QVERIFY(writeFile(path("empty.wav"), QByteArray()));
        QVERIFY(writeFile(path("not-audio.wav"), "These are notes, not sound.\n"));
    }

    void probes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("withFfprobe");
        QTest::addColumn<QString>("problem");
        QTest::addColumn<QString>("length");
        QTest::addColumn<QString>("format");
        const QString unreadable =
            QStringLiteral("ffmpeg cannot read it (Invalid data found when processing input)");
        for (const bool ffprobe : {true, false}) {
            const char *tool = ffprobe ? "ffprobe" : "ffmpeg";
            // ffmpeg alone tells the length to the hundredth of a second.
            QTest::addRow("%s: stereo WAV", tool)
                << "stereo.wav" << ffprobe << "" << (ffprobe ? "0.412 s" : "0.410 s")
                << "44.1 kHz stereo";
            QTest::addRow("%s: mono FLAC", tool) << "mono.flac" << ffprobe << ""
                                                 << "1.000 s"
                                                 << "48 kHz mono";
            QTest::addRow("%s: empty", tool) << "empty.wav" << ffprobe << "the file is empty"
                                             << ""
                                             << "";
            QTest::addRow("%s: missing", tool) << "gone.wav" << ffprobe << "file not found"
                                               << ""
                                               << "";
            QTest::addRow("%s: not audio", tool) << "not-audio.wav" << ffprobe << unreadable << ""
                                                 << "";
            QTest::addRow("%s: video without sound", tool)
                << "silent.mkv" << ffprobe << "it holds no sound"
                << ""
                << "";
        }
    }

    void probes()
    {
        QFETCH(QString, name);
        QFETCH(bool, withFfprobe);
        QFETCH(QString, problem);
        QFETCH(QString, length);
        QFETCH(QString, format);
        // Without ffprobe: a PATH that holds only ffmpeg.
        const QByteArray oldPath = qgetenv("PATH");
        QTemporaryDir only;
        if (!withFfprobe) {
            const QString ffmpegPath = findFfmpeg(QString());
            QVERIFY(!ffmpegPath.isEmpty());
            QVERIFY(QFile::link(ffmpegPath, only.filePath(QStringLiteral("ffmpeg"))));
            qputenv("PATH", QFile::encodeName(only.path()));
            QVERIFY(findFfprobe().isEmpty());
        }
        const SoundProbe probe = probeSoundFile(path(name));
        qputenv("PATH", oldPath);
        QCOMPARE(probe.problem, problem);
        QCOMPARE(soundLengthText(probe), length);
        QCOMPARE(soundFormatText(probe), format);
    }

    // The size of a conversion follows from the length: a sound too long for the pad is refused
    // from its probe, before anything is converted.
    void tooLongForTheLargestConversion()
    {
        SoundProbe probe;
        probe.sampleRate = 44100;
        probe.channels = 1;
        const double longest = double(kMaxConvertedSize) / 2 / 48000;
        probe.seconds = longest;
        QCOMPARE(convertedSizeFor(probe.seconds), kMaxConvertedSize);
        QCOMPARE(exportProblemOf(probe), QString());
        probe.seconds = longest + 0.001;
        QCOMPARE(exportProblemOf(probe), QStringLiteral("it is longer than 32 MiB once converted"));
    }

    // A length beyond any conversion, as a damaged header or the cache file may give it, is
    // refused like any other sound too long.
    void lengthsBeyondAnyConversion_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::newRow("more bytes than 64 bits count") << 1e15;
        QTest::newRow("huge") << 1e300;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity();
    }
    void lengthsBeyondAnyConversion()
    {
        QFETCH(double, seconds);
        SoundProbe probe;
        probe.sampleRate = 48000;
        probe.channels = 1;
        probe.seconds = seconds;
        QVERIFY(convertedSizeFor(seconds) > kMaxConvertedSize);
        QCOMPARE(exportProblemOf(probe), QStringLiteral("it is longer than 32 MiB once converted"));
    }

    // Kept across instances through its file, and only while the file is as it was probed.
    void cacheFollowsTheFile()
    {
        const QString cacheFile = path(QStringLiteral("cache/soundinfo.txt"));
        const QString sound = path(QStringLiteral("cached.wav"));
        QVERIFY(QFile::copy(path(QStringLiteral("stereo.wav")), sound));
        {
            SoundInfoCache cache(cacheFile);
            SoundProbe probe;
            QVERIFY(!cache.find(sound, probe));
            QCOMPARE(soundFormatText(cache.probe(sound)), QStringLiteral("44.1 kHz stereo"));
            // A refusal is asked again next time: the file may be mended.
            QCOMPARE(cache.probe(path(QStringLiteral("empty.wav"))).problem,
                     QStringLiteral("the file is empty"));
            QVERIFY(cache.save());
        }
        SoundInfoCache reread(cacheFile);
        SoundProbe probe;
        QVERIFY(reread.find(sound, probe));
        QCOMPARE(soundLengthText(probe), QStringLiteral("0.412 s"));
        QCOMPARE(probe.channels, 2);
        QVERIFY(!reread.find(path(QStringLiteral("empty.wav")), probe));
        QVERIFY(!reread.find(path(QStringLiteral("mono.flac")), probe));

        // Another sound under the same name: the entry no longer holds.
        QVERIFY(QFile::remove(sound));
        QVERIFY(QFile::copy(path(QStringLiteral("mono.flac")), sound));
        QVERIFY(!reread.find(sound, probe));
        QCOMPARE(soundFormatText(reread.probe(sound)), QStringLiteral("48 kHz mono"));
    }
};

int runSoundProbeTests(int argc, char **argv)
{
    TestSoundProbe test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_soundprobe.moc"
