// Sounds made ready for a pad, on sounds that ffmpeg makes and converts in the test.
#include "audiotesthelpers.h"

#include "soundconversion.h"
#include "soundprepare.h"
#include "wavheader.h"

#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>

namespace {

// The samples of raw 16-bit little-endian bytes.
QVector<int> samplesOf(const QByteArray &bytes)
{
    QVector<int> samples;
    // An odd byte at the end is ignored. The casts to quint8 keep a byte of 0x80 or more from
    // being sign-extended, and qint16 restores the sign at the end: the bytes 00 80 give 0x8000,
    // which is -32768.
    for (int i = 0; i + 1 < bytes.size(); i += 2)
        samples.append(qint16(quint16(quint8(bytes[i]) | (quint8(bytes[i + 1]) << 8))));
    return samples;
}

// The largest distance from zero in either direction, and 0 for an empty list. The samples are
// held as int, so the absolute value of -32768 does not overflow.
int peakOf(const QVector<int> &samples)
{
    int peak = 0;
    for (int s : samples)
        peak = std::max(peak, std::abs(s));
    return peak;
}

// The index of the first sample that reaches the level, above or below zero, or -1 when none does.
int firstAtLeast(const QVector<int> &samples, int level)
{
    for (int i = 0; i < samples.size(); ++i) {
        if (std::abs(samples[i]) >= level)
            return i;
    }
    return -1;
}

SoundPreparation preparation(bool trim, bool normalize, int db = -50)
{
    SoundPreparation p;
    p.trimStart = trim;
    p.normalize = normalize;
    p.thresholdDb = db;
    return p;
}

// A decaying 200 Hz hit that starts at `start` seconds, with amplitude `amp` (1 is full scale).
QString hitAfter(double start, double amp)
{
    // The quotes keep ffmpeg from taking the commas inside the expression as separators between
    // filters. The first arg() fills every %1, the second %2. At 48000 samples a second, 0.6
    // seconds are 28800 samples.
    return QStringLiteral("aevalsrc='if(gte(t,%1),%2*exp(-(t-%1)*8)*sin(2*PI*200*(t-%1)),0)'"
                          ":s=48000:d=0.6")
        .arg(start)
        .arg(amp);
}

} // namespace

class TestPrepare : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }

    // A sound made by ffmpeg from a lavfi source, as a FLAC file, and ffmpeg's own raw
    // conversion of it.
    QString make(const QString &name, const QString &source, QByteArray *raw)
    {
        const QString input = path(name + QStringLiteral(".flac"));
        // An empty result means failure, which callers check, since QVERIFY cannot be used in a
        // function that returns a value. FLAC is lossless, so both conversions start from the same
        // samples.
        if (!ffmpeg({"-f", "lavfi", "-i", source, input}))
            return {};
        const QString out = path(name + QStringLiteral(".reference.raw"));
        // The format has to be named with -f, because raw samples have no header and the file's
        // ending does not tell it.
        if (!ffmpeg({"-i", input, "-ar", "48000", "-ac", "1", "-f", "s16le", out}))
            return {};
        *raw = readFile(out);
        return input;
    }

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void trimsTheSilenceBeforeTheHit()
    {
        QByteArray reference;
        const QString input = make(QStringLiteral("late"), hitAfter(0.1, 0.8), &reference);
        QVERIFY(!input.isEmpty());
        const QVector<int> before = samplesOf(reference);
        // -50 dBFS is about 1/316 of full scale, near 104 in 16-bit samples.
        const int threshold = thresholdLevel(-50);
        const int hit = firstAtLeast(before, threshold);
        // 0.1 seconds are 4800 samples. The sine starts at zero and is already near 686 one sample
        // later, well over the threshold, so the hit is found within the first few samples.
        QVERIFY2(hit >= 4800 && hit < 4810, qPrintable(QString::number(hit)));

        RecordingReporter reporter;
        PreparedSound info;
        const QString out = path(QStringLiteral("late.raw"));
        const quint32 length =
            convertPreparedSound(input, out, false, preparation(true, false), {}, reporter, &info);
        QVERIFY(reporter.messages.isEmpty());
        const QByteArray trimmed = readFile(out);
        QCOMPARE(qint64(length), qint64(trimmed.size()));
        // The hit comes within 1 ms (48 samples) of the start, and what is kept is the tail of
        // ffmpeg's conversion, unchanged.
        const int hitAfterTrim = firstAtLeast(samplesOf(trimmed), threshold);
        // More than 0, because a short lead-in is kept before the hit so that its attack is not
        // cut.
        QVERIFY2(hitAfterTrim > 0 && hitAfterTrim <= 48, qPrintable(QString::number(hitAfterTrim)));
        // Comparing with the end of the reference shows that bytes were only taken off the front.
        QVERIFY(trimmed == reference.mid(reference.size() - trimmed.size()));
        QCOMPARE(info.trimmedBytes, qint64(reference.size() - trimmed.size()));
        QVERIFY(!info.belowThreshold);
        const QString text = preparedSoundText(info, preparation(true, false));
        QCOMPARE(text, QStringLiteral("%1 s (%2 s of silence trimmed)")
                           .arg(soundSeconds(trimmed.size()), 0, 'f', 3)
                           .arg(soundSeconds(info.trimmedBytes), 0, 'f', 3));
        // With the hit near sample 4801 and 48 samples kept before it, about 4753 are cut, which
        // is 0.099 seconds and not the full 0.1.
        QVERIFY2(text.endsWith(QStringLiteral("(0.099 s of silence trimmed)")), qPrintable(text));
    }

    void offIsFfmpegsConversion_data()
    {
        QTest::addColumn<bool>("asWav");
        QTest::newRow("raw") << false;
        QTest::newRow("WAV") << true;
    }

    // convertSound is the yardstick: with both steps off, the prepared conversion must give the
    // same length and the same bytes.
    void offIsFfmpegsConversion()
    {
        QFETCH(bool, asWav);
        QByteArray reference;
        const QString input = make(QStringLiteral("off"), hitAfter(0.1, 0.8), &reference);
        QVERIFY(!input.isEmpty());
        RecordingReporter reporter;
        const QString plain = path(QStringLiteral("plain.out"));
        const QString off = path(QStringLiteral("off.out"));
        const quint32 plainLength = convertSound(input, plain, asWav, {}, reporter);
        PreparedSound info;
        // Preparing with everything off, and with a threshold that is not the default.
        const quint32 offLength = convertPreparedSound(
            input, off, asWav, preparation(false, false, -20), {}, reporter, &info);
        QVERIFY(reporter.messages.isEmpty());
        QCOMPARE(offLength, plainLength);
        QVERIFY(!info.prepared);
        QVERIFY(readFile(off) == readFile(plain));
        // Only the raw form can equal ffmpeg's raw output, since the WAV form has a header in
        // front.
        if (!asWav)
            QVERIFY(readFile(off) == reference);
    }

    void levels_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("trim");
        QTest::addColumn<bool>("normalize");
        QTest::addColumn<int>("peak");   // expected after, -1: as before
        QTest::addColumn<bool>("whole"); // kept with every sample
        QTest::addColumn<bool>("below"); // never reaches the threshold
        QTest::addColumn<bool>("silent");
        // The comma chains a volume filter behind the sine source.
        const QString quiet = QStringLiteral("sine=frequency=440:sample_rate=48000:duration=0.5,"
                                             "volume=0.05");
        // An amplitude of 1.6 is beyond full scale, so the peaks are cut off flat when the samples
        // become integers.
        const QString clipping = QStringLiteral("aevalsrc='1.6*sin(2*PI*300*t)':s=48000:d=0.5");
        const QString silence = QStringLiteral("anullsrc=r=48000:cl=mono:d=0.4");
        // About -66 dBFS throughout: below a -50 dBFS threshold.
        const QString murmur = QStringLiteral("aevalsrc='0.0005*sin(2*PI*500*t)':s=48000:d=0.4");
        const int target = normalizedPeakLevel();
        QTest::newRow("quiet sound normalised")
            << quiet << false << true << target << true << false << false;
        QTest::newRow("clipping sound normalised")
            << clipping << false << true << target << true << false << false;
        // The sound is loud from its very start, so trimming finds nothing to remove and the peak
        // stays as it was.
        QTest::newRow("clipping sound trimmed")
            << clipping << true << false << -1 << true << false << false;
        // The two flags belong to different steps: trimming reports a sound that never reaches the
        // threshold, normalising one with no level to raise. Silence therefore sets only the flag
        // of the step that was asked for.
        QTest::newRow("silence trimmed") << silence << true << false << 0 << true << true << false;
        QTest::newRow("silence normalised")
            << silence << false << true << 0 << true << false << true;
        // Too quiet to trim, yet not silent: it is kept whole and still raised to the target peak.
        QTest::newRow("murmur trimmed and normalised")
            << murmur << true << true << target << true << true << false;
    }

    void levels()
    {
        QFETCH(QString, source);
        QFETCH(bool, trim);
        QFETCH(bool, normalize);
        QFETCH(int, peak);
        QFETCH(bool, whole);
        QFETCH(bool, below);
        QFETCH(bool, silent);
        QByteArray reference;
        const QString input = make(QStringLiteral("level"), source, &reference);
        QVERIFY(!input.isEmpty());
        const QVector<int> before = samplesOf(reference);

        RecordingReporter reporter;
        PreparedSound info;
        const QString out = path(QStringLiteral("level.raw"));
        QVERIFY(convertPreparedSound(input, out, false, preparation(trim, normalize), {}, reporter,
                                     &info) > 0);
        QVERIFY(reporter.messages.isEmpty());
        const QVector<int> after = samplesOf(readFile(out));
        QCOMPARE(info.belowThreshold, below);
        QCOMPARE(info.silent, silent);
        if (whole)
            QCOMPARE(after.size(), before.size());
        const int expected = peak < 0 ? peakOf(before) : peak;
        // One step of difference is allowed for rounding.
        QVERIFY2(std::abs(peakOf(after) - expected) <= 1,
                 qPrintable(QStringLiteral("%1 vs %2").arg(peakOf(after)).arg(expected)));
        QCOMPARE(info.peakAfter, peakOf(after));
        // Scaled, not reshaped: every sample is the original times one gain, rounded.
        if (normalize && peakOf(before) > 0) {
            // The gain is worked out from two rounded peaks, so it is slightly off itself. The
            // tolerance is one step for rounding plus a small share of the sample. The loop reads
            // both lists at the same index, so a row that normalises must also keep every sample,
            // as those in the table do.
            const double gain = double(peakOf(after)) / peakOf(before);
            for (int i = 0; i < before.size(); ++i)
                QVERIFY2(std::abs(after[i] - before[i] * gain) <= 1.0 + std::abs(before[i]) * 1e-4,
                         qPrintable(QString::number(i)));
        }
        if (below)
            QVERIFY(preparedSoundText(info, preparation(trim, normalize))
                        .endsWith(QStringLiteral("(never reaches -50 dBFS: kept whole)")));
    }

    void previewWavIsPrepared()
    {
        QByteArray reference;
        const QString input = make(QStringLiteral("wav"), hitAfter(0.2, 0.1), &reference);
        QVERIFY(!input.isEmpty());
        RecordingReporter reporter;
        PreparedSound info;
        const QString wav = path(QStringLiteral("prepared.wav"));
        const quint32 length =
            convertPreparedSound(input, wav, true, preparation(true, true), {}, reporter, &info);
        QVERIFY(reporter.messages.isEmpty());
        // For a converted sound written as WAV the returned length is the size of the whole file,
        // header included.
        QCOMPARE(qint64(length), QFileInfo(wav).size());
        // No raw samples may stay behind next to the WAV file.
        QVERIFY(!QFileInfo::exists(wav + QStringLiteral(".raw")));
        const QStringList wave = pythonWaveInfo(wav).split(QLatin1Char('\n'));
        // Mono samples of 2 bytes, so the number of frames is half the number of bytes.
        QCOMPARE(wave.value(0), QStringLiteral("1 48000 2 %1").arg(info.bytes / 2));
        const QVector<int> frames = samplesOf(QByteArray::fromHex(wave.value(1).toLatin1()));
        QVERIFY(std::abs(peakOf(frames) - normalizedPeakLevel()) <= 1);
        // The silence is 0.2 seconds, or 9600 samples of 2 bytes. Cutting more would take part of
        // the hit, and fewer than 100 samples of it may remain.
        QVERIFY(info.trimmedBytes > 2 * 9500 && info.trimmedBytes <= 2 * 9600);
    }

    void storedSoundsAreLeftAlone()
    {
        // A stored sound of 100 zero samples and then a step: preparing changes nothing.
        QByteArray samples(200, '\0');
        // The bytes 00 10 are the sample 0x1000, or 4096, an eighth of full scale. That is above
        // the -50 dBFS threshold and below full scale, so both steps would have something to do if
        // they were applied.
        samples += QByteArray::fromHex("0010").repeated(100);
        fixture::File content;
        content.sounds.append({"stored", samples});
        const QString pcdx = path(QStringLiteral("stored.pcdx"));
        QVERIFY(writeFile(pcdx, content.build()));
        const QVector<ImportedContent> contents{importContent(pcdx)};
        RecordingReporter reporter;
        const QString wav = path(QStringLiteral("stored.wav"));
        // Here the result is the 400 bytes of samples without the header, although a WAV file is
        // written.
        QCOMPARE(convertPreparedSound(pcdx + QStringLiteral(":U00000"), wav, true,
                                      preparation(true, true), contents, reporter),
                 quint32(samples.size()));
        QVERIFY(readFile(wav).mid(kWavHeaderSize) == samples);
    }

    void jsonForm_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("error"); // empty: accepted
        QTest::addColumn<bool>("trim");
        QTest::addColumn<int>("db");
        QTest::addColumn<bool>("normalize");
        QTest::newRow("all") << R"({"trimStart": true, "thresholdDb": -40, "normalize": true})"
                             << "" << true << -40 << true;
        // Fields left out keep the value they had; -30 is what jsonForm sets before reading.
        QTest::newRow("left out keeps") << R"({"normalize": true})"
                                        << "" << false << -30 << true;
        // -90 is still accepted and -91 is not, so the lower limit belongs to the range.
        QTest::newRow("lowest") << R"({"thresholdDb": -90})"
                                << "" << false << -90 << false;
        QTest::newRow("too low") << R"({"thresholdDb": -91})"
                                 << "thresholdDb: not a whole number from -90 to -10" << false
                                 << -30 << false;
        // A fraction is refused, not rounded, and so is a number given as text.
        QTest::newRow("fraction") << R"({"thresholdDb": -50.5})"
                                  << "thresholdDb: not a whole number from -90 to -10" << false
                                  << -30 << false;
        QTest::newRow("text") << R"({"thresholdDb": "-50"})"
                              << "thresholdDb: not a whole number from -90 to -10" << false << -30
                              << false;
        // 1 does not pass for true.
        QTest::newRow("not bool") << R"({"trimStart": 1})"
                                  << "trimStart: not true or false" << false << -30 << false;
        // An unknown field is an error, so a misspelt name is noticed and not silently ignored.
        QTest::newRow("unknown") << R"({"trim": true})"
                                 << "trim: unknown field" << false << -30 << false;
    }

    void jsonForm()
    {
        QFETCH(QString, json);
        QFETCH(QString, error);
        QFETCH(bool, trim);
        QFETCH(int, db);
        QFETCH(bool, normalize);
        // The start value differs from the -50 used elsewhere, so a field that was reset shows up.
        // In the refused rows the expected values are these, unchanged.
        SoundPreparation p = preparation(false, false, -30);
        QString reason;
        const bool ok =
            preparationFromJson(QJsonDocument::fromJson(json.toUtf8()).object(), p, &reason);
        QCOMPARE(ok, error.isEmpty());
        // The reason stays empty when the object is accepted.
        QCOMPARE(reason, error);
        QCOMPARE(p.trimStart, trim);
        QCOMPARE(p.thresholdDb, db);
        QCOMPARE(p.normalize, normalize);
        if (ok) {
            // Writing the result and reading it into a fresh object must give an equal one, so a
            // field missing from either direction is caught once its value differs from the
            // default.
            SoundPreparation back;
            QVERIFY(preparationFromJson(preparationToJson(p), back));
            QVERIFY(back == p);
        }
    }
};

// Runs the whole class, with the options for Qt Test taken from the command line.
int runPrepareTests(int argc, char **argv)
{
    TestPrepare test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_prepare.moc"
