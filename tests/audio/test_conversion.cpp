// Conversion through the real ffmpeg, the WAV header and stored sounds copied out as WAV files.
#include "audiotesthelpers.h"

#include "audioconverter.h"
#include "soundconversion.h"
#include "wavheader.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <iterator>
#include <thread>

// Qt Test runs initTestCase first and then each private slot, and a slot with a matching _data
// function runs once per row. The tests call convertSound and judge it by three things: the
// returned byte count, where 0 means no sound was delivered, the messages in a RecordingReporter,
// and the output file. They share one temporary folder, and some file names are used again by
// later rows. Process-wide state that a test changes, such as PATH or the current directory, has
// to be put back before its checks, because a failing check returns from the test at once.
class TestConversion : public QObject {
    Q_OBJECT

private:
    // Lives as long as the test object and is deleted with everything in it, so files made by one
    // row can still be used by the next.
    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }

    // ffmpeg's own raw output for an input, with the conversion's settings.
    QByteArray reference(const QString &input)
    {
        // Every call writes this same file, so the bytes are handed back instead of a path that
        // the next call would overwrite.
        const QString out = path(QStringLiteral("reference.raw"));
        // 48000 mono samples of two bytes each make 96000 bytes per second of sound. A failed run
        // gives an empty array.
        if (!ffmpeg({"-i", input, "-ar", "48000", "-ac", "1", "-f", "s16le", out}))
            return {};
        return readFile(out);
    }

    // A failing QCOMPARE returns from this helper only, and the calling test then goes on with its
    // next line.
    void checkOneError(const RecordingReporter &reporter, const QString &text)
    {
        QCOMPARE(reporter.messages.size(), 1);
        QCOMPARE(int(reporter.messages[0].kind), int(UserMessage::Kind::Information));
        QCOMPARE(reporter.messages[0].title, QStringLiteral("Error"));
        QCOMPARE(reporter.messages[0].buttons, quint32(UserMessage::Ok));
        // Only the beginning is compared, since ffmpeg's own wording may follow the fixed part. A
        // message shorter than the expected text still fails, because left() then gives the whole
        // shorter message.
        QCOMPARE(reporter.messages[0].text.left(text.size()), text);
    }

private slots:
    // When this check fails Qt Test skips the other tests, so they can rely on a usable folder.
    void initTestCase() { QVERIFY(dir.isValid()); }

    void wavHeaderBytes()
    {
        quint8 header[kWavHeaderSize];
        // The four bytes of this length all differ, so a wrong byte order shows. Stored
        // little-endian it reads 04 03 02 01, and with the 36 added it is 0x01020328, stored as 28
        // 03 02 01.
        writeWavHeader(header, WavFormat{}, 0x01020304);
        const QByteArray expected = QByteArray::fromHex("52494646"         // RIFF
                                                        "28030201"         // length + 36
                                                        "57415645666d7420" // WAVEfmt
                                                        "10000000"         // 16
                                                        "0100"             // PCM
                                                        "0100"             // one channel
                                                        "80bb0000"         // 48000
                                                        "00770100"         // 96000
                                                        "0200"             // block align
                                                        "1000"             // 16 bits
                                                        "64617461"         // data
                                                        "04030201");       // length
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(header), kWavHeaderSize), expected);
        // The RIFF size field holds the data length + 36: the largest length fills it, one more
        // would wrap, and is refused with nothing written.
        QVERIFY(writeWavHeader(header, WavFormat{}, 0xFFFFFFDBu));
        // Bytes 4 to 7 are the RIFF size: 0xFFFFFFDB + 0x24 = 0xFFFFFFFF, the largest value of the
        // 32-bit field.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(header) + 4, 4),
                 QByteArray::fromHex("ffffffff"));
        // Cleared first, because the header still holds the previous call's bytes and a write by
        // the refused call could not be told from them.
        std::fill(std::begin(header), std::end(header), quint8(0));
        // 0xFFFFFFDC + 0x24 = 0x100000000, which needs a 33rd bit.
        QVERIFY(!writeWavHeader(header, WavFormat{}, 0xFFFFFFDCu));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(header), kWavHeaderSize),
                 QByteArray(kWavHeaderSize, '\0'));
    }

    void convertsEveryFormat_data()
    {
        QTest::addColumn<QString>("name");
        // The ffmpeg arguments that come before the output path. The test appends the path, and
        // its extension selects the file format.
        QTest::addColumn<QStringList>("make");
        const QString sine = QStringLiteral("sine=frequency=440:sample_rate=48000:duration=1");
        QTest::newRow("sine") << "sine.wav" << QStringList{"-f", "lavfi", "-i", sine};
        // The source anullsrc has no end of its own, so -t bounds it: half a second converts to
        // 48000 bytes.
        QTest::newRow("silence") << "silence.wav"
                                 << QStringList{"-f", "lavfi", "-i", "anullsrc=r=48000:cl=mono",
                                                "-t", "0.5"};
        // The only row here that needs both a new sample rate and a mix of two channels into one.
        QTest::newRow("stereo 44.1 kHz")
            << "stereo.wav"
            << QStringList{"-f",  "lavfi", "-i", "sine=frequency=300:sample_rate=44100:duration=1",
                           "-ac", "2"};
        QTest::newRow("24-bit WAV")
            << "deep.wav" << QStringList{"-f", "lavfi", "-i", sine, "-c:a", "pcm_s24le"};
        QTest::newRow("FLAC") << "sound.flac" << QStringList{"-f", "lavfi", "-i", sine};
        QTest::newRow("MP3") << "sound.mp3" << QStringList{"-f", "lavfi", "-i", sine};
        QTest::newRow("Ogg Vorbis")
            << "sound.ogg" << QStringList{"-f", "lavfi", "-i", sine, "-c:a", "libvorbis"};
    }

    void convertsEveryFormat()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, make);
        const QString input = path(name);
        QVERIFY(ffmpeg(make << input));
        // The same ffmpeg converts the same input, so the results can be compared byte for byte
        // whatever version is installed, even for lossy formats.
        const QByteArray expected = reference(input);
        QVERIFY(!expected.isEmpty());

        RecordingReporter reporter;
        const QString raw = path(QStringLiteral("out.raw"));
        // For raw output the returned length is the number of sample bytes, which is the whole
        // file.
        QCOMPARE(convertSound(input, raw, false, {}, reporter), quint32(expected.size()));
        QVERIFY(reporter.messages.isEmpty());
        QVERIFY(readFile(raw) == expected);

        const QString wav = path(QStringLiteral("out.wav"));
        const quint32 wavLength = convertSound(input, wav, true, {}, reporter);
        QVERIFY(reporter.messages.isEmpty());
        // For a converted file the returned WAV length counts the header too. A stored sound is
        // different: storedSoundAsWav expects the sample bytes alone.
        QCOMPARE(qint64(wavLength), QFileInfo(wav).size());
        const QStringList info = pythonWaveInfo(wav).split(QLatin1Char('\n'));
        // The first line gives channels, rate, bytes per sample and frames. A mono 16-bit frame is
        // two bytes, so 96000 bytes are 48000 frames. The second line holds the samples as hex.
        QCOMPARE(info.value(0), QStringLiteral("1 48000 2 %1").arg(expected.size() / 2));
        QCOMPARE(info.value(1).toLatin1(), expected.toHex());
    }

    // The length expected before converting is never above what the conversion gives, and
    // close to it where the header tells the duration.
    void estimatedLength_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("make");
        // True where the estimate has to come within 64 bytes, or 32 samples, of the real length.
        // False where it has to be the size of the input file itself.
        QTest::addColumn<bool>("close");
        // 1.3 seconds convert to about 124800 bytes, whatever rate, depth or channel count the
        // input has.
        const QString sine = QStringLiteral("sine=frequency=440:duration=1.3");
        QTest::newRow("WAV, 44.1 kHz stereo")
            << "e1.wav" << QStringList{"-f", "lavfi", "-i", sine, "-ar", "44100", "-ac", "2"}
            << true;
        QTest::newRow("WAV, 96 kHz 24-bit")
            << "e2.wav"
            << QStringList{"-f", "lavfi", "-i", sine, "-ar", "96000", "-c:a", "pcm_s24le"} << true;
        QTest::newRow("FLAC, 96 kHz stereo")
            << "e3.flac" << QStringList{"-f", "lavfi", "-i", sine, "-ar", "96000", "-ac", "2"}
            << true;
        // At 128 kbit/s this file is roughly 21000 bytes, far below the 124800 or so it converts
        // to, so its size is a low but valid estimate.
        QTest::newRow("MP3, by its size")
            << "e4.mp3" << QStringList{"-f", "lavfi", "-i", sine, "-b:a", "128k"} << false;
    }

    void estimatedLength()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, make);
        QFETCH(bool, close);
        const QString input = path(name);
        QVERIFY(ffmpeg(make << input));
        const qint64 converted = reference(input).size();
        QVERIFY(converted > 0);
        const qint64 estimate = estimatedPcmLength(input);
        QVERIFY2(estimate <= converted,
                 qPrintable(QStringLiteral("%1 > %2").arg(estimate).arg(converted)));
        if (close)
            QVERIFY2(estimate >= converted - 64,
                     qPrintable(QStringLiteral("%1 < %2").arg(estimate).arg(converted)));
        else
            QCOMPARE(estimate, QFileInfo(input).size());
        // A file that does not exist is estimated at 0 instead of being reported as an error.
        QCOMPARE(estimatedPcmLength(path(QStringLiteral("none.wav"))), 0);
    }

    // The input files are made here, while the table is built, and so exist before the first row
    // runs.
    void failures_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("noFfmpeg");
        QTest::addColumn<QString>("message");
        const QString missing = path(QStringLiteral("missing.wav"));
        QTest::newRow("missing file") << missing << false << "File not found:" + missing;
        const QString folder = path(QStringLiteral("folder.wav"));
        // The path exists and ends in .wav but is a folder, and it has to give the same message as
        // a missing file.
        QDir().mkpath(folder);
        QTest::newRow("directory") << folder << false << "File not found:" + folder;
        const QString text = path(QStringLiteral("notes.wav"));
        // The extension promises sound while the content is plain text, so the refusal has to come
        // from the content.
        writeFile(text, "These are notes, not sound.\n");
        QTest::newRow("not audio") << text << false << QStringLiteral("Wrong data in file：\r\n");
        // ffmpeg refuses these with texts of its own, and a non-zero exit.
        const QString picture = path(QStringLiteral("picture.png"));
        ffmpeg({"-f", "lavfi", "-i", "color=c=red:s=16x16", "-frames:v", "1", picture});
        QTest::newRow("picture") << picture << false << QStringLiteral("Wrong data in file：\r\n");
        const QString subtitles = path(QStringLiteral("words.srt"));
        writeFile(subtitles, "1\n00:00:00,000 --> 00:00:01,000\nHello\n\n");
        QTest::newRow("subtitles")
            << subtitles << false << QStringLiteral("Wrong data in file：\r\n");
        const QString video = path(QStringLiteral("silent.mkv"));
        ffmpeg({"-f", "lavfi", "-i", "testsrc=size=32x32:rate=5:duration=1", "-an", video});
        QTest::newRow("video without sound")
            << video << false << QStringLiteral("Wrong data in file：\r\n");
        const QString sound = path(QStringLiteral("fine.wav"));
        // A valid sound, so that the missing program is the only possible cause of the failure.
        writeFile(sound, plainWav(QByteArray(960, '\1'), 48000, 1));
        QTest::newRow("no ffmpeg")
            << sound << true << QStringLiteral("Missing some files for the program!");
    }

    void failures()
    {
        QFETCH(QString, key);
        QFETCH(bool, noFfmpeg);
        QFETCH(QString, message);
        const QByteArray oldPath = qgetenv("PATH");
        // Declared outside the condition so that the folder still exists while the conversion
        // searches the PATH.
        QTemporaryDir emptyDir;
        if (noFfmpeg)
            qputenv("PATH", emptyDir.path().toLocal8Bit());
        // An earlier run's output at the same path is not taken for this run's.
        const QString output = path(QStringLiteral("failed.raw"));
        // These 960 bytes are a plausible output of 480 samples. If they were taken for the
        // result, the length would be 960 and not 0.
        QVERIFY(writeFile(output, QByteArray(960, '\5')));
        RecordingReporter reporter;
        const quint32 length = convertSound(key, output, false, {}, reporter);
        // Put back before the checks, since a failing one would leave the later tests without
        // ffmpeg.
        qputenv("PATH", oldPath);
        QCOMPARE(length, 0u);
        checkOneError(reporter, message);
    }

    // 16777216 samples make exactly 33554432 bytes; one sample more is over the limit.
    void sizeLimit_data()
    {
        QTest::addColumn<int>("samples");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("exactly 32 MiB") << 16777216 << true;
        QTest::newRow("one sample more") << 16777217 << false;
    }

    void sizeLimit()
    {
        QFETCH(int, samples);
        QFETCH(bool, accepted);
        const QString input = path(QStringLiteral("long.wav"));
        // The input already has the rate, channel count and depth of the output, so the number of
        // samples does not change in conversion.
        QVERIFY(writeFile(input, plainWav(QByteArray(samples * 2, '\0'), 48000, 1)));
        const QString output = path(QStringLiteral("long.raw"));
        RecordingReporter reporter;
        const quint32 length = convertSound(input, output, false, {}, reporter);
        // The file is complete on disk in both rows. With one sample too many it holds 33554434
        // bytes, and the sound is refused although its output was written.
        QCOMPARE(QFileInfo(output).size(), qint64(samples) * 2);
        if (accepted) {
            QCOMPARE(length, 33554432u);
            QVERIFY(reporter.messages.isEmpty());
        } else {
            QCOMPARE(length, 0u);
            checkOneError(reporter, input + ":\r\nThe valid data is greater than 32M bytes!");
        }
    }

    // A recording far longer than the limit is cut off just past it, not written out whole.
    void longRecordingStopsAtTheLimit_data()
    {
        QTest::addColumn<bool>("asWav");
        QTest::newRow("raw") << false;
        QTest::newRow("WAV") << true;
    }

    void longRecordingStopsAtTheLimit()
    {
        QFETCH(bool, asWav);
        // An hour is 3600 * 96000 = 345600000 bytes of samples, about ten times the limit.
        const QString input = path(QStringLiteral("hour.flac"));
        // The first row makes the recording and the second one uses it again.
        if (!QFileInfo::exists(input))
            QVERIFY(ffmpeg({"-f", "lavfi", "-i", "anullsrc=r=48000:cl=mono", "-t", "3600", input}));
        const QString output = path(QStringLiteral("hour.out"));
        RecordingReporter reporter;
        QCOMPARE(convertSound(input, output, asWav, {}, reporter), 0u);
        checkOneError(reporter, input + ":\r\nThe valid data is greater than 32M bytes!");
        // The output has to pass the limit, or a cut recording would look like one that just fits.
        // The upper bound of 1 MiB more shows that ffmpeg was stopped early.
        QVERIFY(QFileInfo(output).size() > 33554432);
        QVERIFY(QFileInfo(output).size() < 33554432 + 1048576);
    }

    // A file name that ffmpeg would otherwise take for standard input still names the file.
    void namesReachFfmpegAsFiles_data()
    {
        // To ffmpeg these would mean standard input, a pipe protocol and a command-line option.
        QTest::addColumn<QString>("name");
        QTest::newRow("dash") << "-";
        QTest::newRow("pipe") << "pipe:0";
        QTest::newRow("option") << "-version";
    }

    void namesReachFfmpegAsFiles()
    {
        QFETCH(QString, name);
        QVERIFY(writeFile(path(name), plainWav(QByteArray(4800, '\3'), 48000, 1)));
        const QString oldDir = QDir::currentPath();
        // The bare name has to reach convertSound without a folder in front, which would hide its
        // special meaning. It can therefore only be found from the current directory.
        QDir::setCurrent(dir.path());
        RecordingReporter reporter;
        const quint32 length = convertSound(name, QStringLiteral("named.raw"), false, {}, reporter);
        QDir::setCurrent(oldDir);
        QVERIFY2(reporter.messages.isEmpty(), qPrintable(reporter.texts().join(' ')));
        // The input is already 48 kHz mono 16-bit, so its 4800 sample bytes come out unchanged.
        // That also proves the named file was the one read.
        QCOMPARE(length, 4800u);
        QCOMPARE(readFile(path(QStringLiteral("named.raw"))), QByteArray(4800, '\3'));
    }

    void ffmpegLookup()
    {
        QTemporaryDir appDir;
        const QString onPath = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
        QVERIFY(!onPath.isEmpty());
        // The program's folder is still empty, so the lookup falls through to the PATH.
        QCOMPARE(findFfmpeg(appDir.path()), onPath);

        // Not executable: not a program to start.
        QFile own(appDir.filePath(QStringLiteral("ffmpeg")));
        QVERIFY(own.open(QIODevice::WriteOnly));
        own.write("#!/bin/sh\n");
        own.close();
        QCOMPARE(findFfmpeg(appDir.path()), onPath);

        own.setPermissions(own.permissions() | QFileDevice::ExeOwner);
        // The executable bit is all that changed since the previous lookup, and now the program's
        // own folder wins over the PATH.
        QCOMPARE(findFfmpeg(appDir.path()), own.fileName());

        const QByteArray oldPath = qgetenv("PATH");
        QTemporaryDir emptyDir;
        qputenv("PATH", emptyDir.path().toLocal8Bit());
        // Both lookups run while the PATH leads to an empty folder, and their results are checked
        // only after it is restored.
        const QString none = findFfmpeg(emptyDir.path());
        const QString ownStill = findFfmpeg(appDir.path());
        qputenv("PATH", oldPath);
        // An empty string is the answer when neither place has the program.
        QCOMPARE(none, QString());
        QCOMPARE(ownStill, own.fileName());
    }

    // An ffmpeg in the program's own folder comes before the one on the PATH. This one writes
    // its arguments, a given standard error text and a given number of bytes.
    void ffmpegBesideTheProgram_data()
    {
        QTest::addColumn<QByteArray>("errorText");
        QTest::addColumn<int>("bytes");
        // The last line of the script, which decides how the process ends. An empty message column
        // means that the conversion has to succeed.
        QTest::addColumn<QByteArray>("end");
        QTest::addColumn<QString>("message");
        // Text on standard error is no failure by itself when the exit status is 0 and there is
        // output.
        QTest::newRow("harmless text") << QByteArray("Guessed Channel Layout for Input Stream")
                                       << 10 << QByteArray("exit 0") << QString();
        // This phrase in the error text makes the run a failure in spite of exit status 0 and ten
        // bytes of output. The line break in the text becomes CR LF in the message.
        QTest::newRow("Invalid argument with an output")
            << QByteArray("x: Invalid argument\nmore") << 10 << QByteArray("exit 0")
            << QStringLiteral("Wrong data in file：\r\nx: Invalid argument\r\nmore");
        // Only the first five error lines, without the banner, build lines and stream report.
        QTest::newRow("banner, stream report and seven errors")
            << QByteArray("ffmpeg version 5.1 Copyright\n  built with gcc 12\n"
                          "  configuration: --enable-gpl --enable-libx264\n"
                          "  libavutil      57. 28.100 / 57. 28.100\n"
                          "Input #0, wav, from 'fake in.wav':\n  Duration: 00:00:01.00\n"
                          "e1\ne2\ne3\ne4\ne5\ne6\ne7\n")
            << 0 << QByteArray("exit 1")
            << QStringLiteral("Wrong data in file：\r\ne1\r\ne2\r\ne3\r\ne4\r\ne5");
        QTest::newRow("Conversion failed")
            << QByteArray("Conversion failed!") << 0 << QByteArray("exit 0")
            << QStringLiteral("Wrong data in file：\r\nConversion failed!");
        // Exit status 0 without a single byte of output still counts as a failure.
        QTest::newRow("empty output") << QByteArray("done") << 0 << QByteArray("exit 0")
                                      << QStringLiteral("Wrong data in file：\r\ndone");
        QTest::newRow("exit status 1 with an output")
            << QByteArray("Output file #0 does not contain any stream") << 10
            << QByteArray("exit 1")
            << QStringLiteral("Wrong data in file：\r\nOutput file #0 does not contain any stream");
        // Eleven bytes are five samples and a half. The message names the sound as the caller
        // passed it, not by its full path.
        QTest::newRow("half a sample")
            << QByteArray("done") << 11 << QByteArray("exit 0")
            << QStringLiteral("fake in.wav:\r\nThe converted data does not end on a whole sample!");
        // The shell sends the signal to itself, so it ends by a crash and not with an exit status
        // of its own choosing.
        QTest::newRow("crash with an output")
            << QByteArray("half way") << 10 << QByteArray("kill -SEGV $$")
            << QStringLiteral("Wrong data in file：\r\nhalf way");
    }

    void ffmpegBesideTheProgram()
    {
        QFETCH(QByteArray, errorText);
        QFETCH(int, bytes);
        QFETCH(QByteArray, end);
        QFETCH(QString, message);
        const QString fake = QDir(QCoreApplication::applicationDirPath()).filePath("ffmpeg");
        // A program already in this folder would be overwritten below and deleted at the end, so
        // the test refuses to start.
        QVERIFY(!QFileInfo::exists(fake));
        // Removes the script on every way out, failed checks included. One left behind would be
        // found before the real ffmpeg by later conversions and would stop the next row at the
        // check above.
        struct Remove {
            QString path;
            ~Remove() { QFile::remove(path); }
        } remove{fake};
        // The script prints one argument per line. The empty loop leaves the last argument, the
        // output path, in `last`, and head then writes the requested number of zero bytes there.
        QVERIFY(writeFile(fake, "#!/bin/sh\n"
                                "printf '%s\\n' \"$@\" > \"$KW_FAKE_ARGS\"\n"
                                "printf '%s' \"$KW_FAKE_STDERR\" >&2\n"
                                "for last; do :; done\n"
                                "head -c \"$KW_FAKE_BYTES\" /dev/zero > \"$last\"\n" +
                                    end + "\n"));
        // Without the execute permission findFfmpeg passes over the file and takes the one on the
        // PATH.
        QVERIFY(QFile(fake).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner));
        const QString args = path(QStringLiteral("fake.args"));
        // The script gets its instructions through the environment, which the child process
        // inherits, because its arguments are the very thing being tested.
        qputenv("KW_FAKE_ARGS", args.toLocal8Bit());
        qputenv("KW_FAKE_STDERR", errorText);
        qputenv("KW_FAKE_BYTES", QByteArray::number(bytes));
        const QString input = path(QStringLiteral("fake in.wav"));
        QVERIFY(writeFile(input, "anything"));
        const QDir here(dir.path());
        const QString oldDir = QDir::currentPath();
        QDir::setCurrent(dir.path());
        RecordingReporter reporter;
        const quint32 length = convertSound(QStringLiteral("fake in.wav"),
                                            QStringLiteral("fake.raw"), false, {}, reporter);
        QDir::setCurrent(oldDir);

        // Both names were given relative to the current directory and have to arrive as full
        // paths, the space in the input kept within one argument. The -fs value is one byte above
        // the 33554432 allowed, so a sound exactly at the limit is not cut and a longer one can be
        // recognised.
        QCOMPARE(QString::fromLocal8Bit(readFile(args)).split('\n', Qt::SkipEmptyParts),
                 (QStringList{"-nostdin", "-protocol_whitelist", "file", "-i", input, "-ar",
                              "48000", "-ac", "1", "-f", "s16le", "-fs", "33554433", "-y",
                              here.filePath("fake.raw")}));
        if (message.isEmpty()) {
            QCOMPARE(length, quint32(bytes));
            QVERIFY(reporter.messages.isEmpty());
        } else {
            QCOMPARE(length, 0u);
            checkOneError(reporter, message);
            // The script fixes the error text, so here the whole message can be compared and not
            // just its beginning. This is what proves that lines after the fifth are dropped.
            QCOMPARE(reporter.messages[0].text, message);
        }
    }

    void storedSoundAsWav()
    {
        fixture::File file = fixture::sampleFile();
        QByteArray samples;
        // The values run up to 999 * 37 = 36963. From i = 886 on they exceed 32767, so the samples
        // include negative 16-bit values as well.
        for (int i = 0; i < 1000; ++i)
            fixture::u16(samples, quint32(i * 37));
        file.sounds.append({"Kick", samples});
        const QString pcdx = path(QStringLiteral("stored.pcdx"));
        QVERIFY(writeFile(pcdx, fixture::sealed(file.build())));
        const QVector<ImportedContent> contents{importContent(pcdx)};
        // A stored sound is named by the path of its file, ":U" and a five-digit index counted
        // from 0. The sample file brings two sounds, so the appended one has index 2.
        const QString key = pcdx + QStringLiteral(":U00002");

        RecordingReporter reporter;
        const QString wav = path(QStringLiteral("stored.wav"));
        // The result is the 2000 sample bytes without the header, while the file checked below has
        // 2000 + 44 = 2044.
        QCOMPARE(convertSound(key, wav, true, contents, reporter), quint32(samples.size()));
        QVERIFY(reporter.messages.isEmpty());
        QCOMPARE(QFileInfo(wav).size(), qint64(samples.size() + 44));
        const QStringList info = pythonWaveInfo(wav).split(QLatin1Char('\n'));
        QCOMPARE(info.value(0), QStringLiteral("1 48000 2 1000"));
        QCOMPARE(info.value(1).toLatin1(), samples.toHex());

        // The raw form of a stored sound is the caller's to copy: nothing done, nothing said.
        QCOMPARE(convertSound(key, path(QStringLiteral("unused.raw")), false, contents, reporter),
                 0u);
        QVERIFY(reporter.messages.isEmpty());
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("unused.raw"))));
    }

    void storedSoundFailures_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<bool>("removeFile");
        QTest::addColumn<QString>("message");
        // The sample file holds two sounds, so 0 and 1 are its only valid indexes.
        QTest::newRow("index at the count") << ":U00002" << false << "pcdx file error!";
        QTest::newRow("index far beyond") << ":U32768" << false << "pcdx file error!";
        // The suffix is joined to the path, which gives "failing.pcdxx:U00000", a file that is not
        // among the imported contents.
        QTest::newRow("not imported") << "x:U00000" << false << "pcdx file error!";
        // The index is valid and the file was imported, so only its absence at the time of
        // conversion can cause the error.
        QTest::newRow("file gone since") << ":U00001" << true << "pcdx file error!";
    }

    void storedSoundFailures()
    {
        QFETCH(QString, suffix);
        QFETCH(bool, removeFile);
        QFETCH(QString, message);
        const QString pcdx = path(QStringLiteral("failing.pcdx"));
        QVERIFY(writeFile(pcdx, fixture::sealed(fixture::sampleFile().build())));
        // Imported before the file may be removed, so that the contents still list its sounds.
        const QVector<ImportedContent> contents{importContent(pcdx)};
        if (removeFile)
            QFile::remove(pcdx);
        const QString wav = path(QStringLiteral("failing.wav"));
        // Removed beforehand so that the last check speaks of this row's run alone.
        QFile::remove(wav);
        RecordingReporter reporter;
        QCOMPARE(convertSound(pcdx + suffix, wav, true, contents, reporter), 0u);
        checkOneError(reporter, message);
        QVERIFY(!QFileInfo::exists(wav));
    }

    // Several conversions at a time, each with its own reporter, give what one at a time gives.
    void conversionsRunSideBySide()
    {
        QStringList inputs;
        for (int i = 0; i < 4; ++i) {
            // The four tones run from 200 to 500 Hz, so an output that reached the wrong file
            // would not match its reference.
            inputs.append(path(QStringLiteral("side%1.flac").arg(i)));
            QVERIFY(ffmpeg({"-f", "lavfi", "-i",
                            QStringLiteral("sine=frequency=%1:duration=0.5").arg(200 + 100 * i),
                            inputs.last()}));
        }
        // One slot per thread, so no two threads write to the same length or reporter.
        quint32 lengths[4] = {};
        RecordingReporter reporters[4];
        std::vector<std::thread> threads;
        for (int i = 0; i < 4; ++i) {
            // The index is captured by value because the loop goes on changing it. The other
            // locals are captured by reference and outlive the threads, which are joined below.
            threads.emplace_back([&, i] {
                lengths[i] = convertSound(inputs[i], path(QStringLiteral("side%1.raw").arg(i)),
                                          false, {}, reporters[i]);
            });
        }
        // All threads are joined before the first check. A failing check returns, and destroying a
        // thread that is still joinable ends the whole program.
        for (std::thread &t : threads)
            t.join();
        for (int i = 0; i < 4; ++i) {
            QVERIFY(reporters[i].messages.isEmpty());
            const QByteArray expected = reference(inputs[i]);
            QCOMPARE(lengths[i], quint32(expected.size()));
            QVERIFY(readFile(path(QStringLiteral("side%1.raw").arg(i))) == expected);
        }
    }
};

// Returns the result of qExec, the number of failed tests, which main adds to its exit status. It
// needs the QCoreApplication made there, since one test asks for the application's folder.
int runConversionTests(int argc, char **argv)
{
    TestConversion test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_conversion.moc"
