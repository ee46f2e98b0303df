#include "soundprepare.h"

#include "reporter.h"
#include "wavheader.h"

#include <QFile>
#include <QJsonValue>
#include <QSaveFile>

#include <cmath>
#include <vector>

namespace {

constexpr qint64 kBlockBytes = 65536;

int magnitude(const char *sample)
{
    const auto lo = quint8(sample[0]);
    const auto hi = quint8(sample[1]);
    return std::abs(int(qint16(quint16(lo | (hi << 8)))));
}

// The one reading pass: the first sample at the threshold and the peak.
struct SampleScan {
    int threshold = 0;
    qint64 samples = 0;
    qint64 firstAtThreshold = -1;
    int peak = 0;

    void add(const char *data, qint64 bytes)
    {
        const qint64 count = bytes / 2;
        for (qint64 i = 0; i < count; ++i) {
            const int m = magnitude(data + 2 * i);
            if (m > peak)
                peak = m;
            if (firstAtThreshold < 0 && m >= threshold)
                firstAtThreshold = samples + i;
        }
        samples += count;
    }
};

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

int thresholdLevel(int thresholdDb)
{
    return int(std::ceil(32768.0 * std::pow(10.0, thresholdDb / 20.0) - 1e-9));
}

int normalizedPeakLevel()
{
    return int(std::lround(32768.0 * std::pow(10.0, kNormalizedPeakDb / 20.0)));
}

bool prepareSound(const QString &rawPath, const QString &outputPath, bool asWav,
                  const SoundPreparation &preparation, PreparedSound &result, QString *error)
{
    result = PreparedSound();
    result.prepared = preparation.isActive();
    QFile raw(rawPath);
    if (!raw.open(QIODevice::ReadOnly))
        return fail(error, raw.errorString());
    const qint64 size = raw.size();
    result.originalBytes = size;

    SampleScan scan;
    scan.threshold = std::max(1, thresholdLevel(preparation.thresholdDb));
    std::vector<char> block(static_cast<size_t>(kBlockBytes));
    if (preparation.isActive()) {
        qint64 done = 0;
        while (done < size) {
            const qint64 got = raw.read(block.data(), std::min(kBlockBytes, size - done));
            if (got <= 0)
                return fail(error, raw.errorString());
            scan.add(block.data(), got);
            done += got;
        }
    }
    result.peakBefore = scan.peak;

    qint64 start = 0;
    if (preparation.trimStart) {
        if (scan.firstAtThreshold < 0)
            result.belowThreshold = true;
        else
            start = 2 * std::max<qint64>(0, scan.firstAtThreshold - kTrimLeadSamples);
    }
    double gain = 1.0;
    bool scale = false;
    if (preparation.normalize) {
        if (scan.peak == 0) {
            result.silent = true;
        } else if (scan.peak != normalizedPeakLevel()) {
            gain = 32768.0 * std::pow(10.0, kNormalizedPeakDb / 20.0) / scan.peak;
            scale = true;
        }
    }
    result.trimmedBytes = start;
    result.bytes = size - start;
    // The gain in fixed point with 24 fraction bits: one multiplication per sample.
    const qint64 gainQ24 = std::llround(gain * double(1 << 24));
    result.peakAfter =
        scale ? int((qint64(scan.peak) * gainQ24 + (qint64(1) << 23)) >> 24) : scan.peak;

    // Raw samples that stay as they were are not written again.
    if (!asWav && start == 0 && !scale && rawPath == outputPath)
        return true;

    QSaveFile out(outputPath);
    if (!out.open(QIODevice::WriteOnly))
        return fail(error, out.errorString());
    if (asWav) {
        if (result.bytes > 0xFFFFFFFFll - 36)
            return fail(error, mainWindowTr("The valid data is greater than 32M bytes!"));
        quint8 header[kWavHeaderSize];
        writeWavHeader(header, kDeviceWavFormat, quint32(result.bytes));
        if (out.write(reinterpret_cast<const char *>(header), kWavHeaderSize) != kWavHeaderSize)
            return fail(error, out.errorString());
    }
    if (!raw.seek(start))
        return fail(error, raw.errorString());
    qint64 left = result.bytes;
    while (left > 0) {
        const qint64 got = raw.read(block.data(), std::min(kBlockBytes, left));
        if (got <= 0)
            return fail(error, raw.errorString());
        if (scale) {
            for (qint64 i = 0; i + 1 < got; i += 2) {
                const auto lo = quint8(block[size_t(i)]);
                const auto hi = quint8(block[size_t(i + 1)]);
                const qint64 sample = qint16(quint16(lo | (hi << 8)));
                // Rounded to nearest in fixed point; the peak lands below full scale, so the
                // bounds only guard the rounding.
                const qint64 scaled = (sample * gainQ24 + (qint64(1) << 23)) >> 24;
                const auto value = quint16(qint16(qBound<qint64>(-32768, scaled, 32767)));
                block[size_t(i)] = char(value & 0xFF);
                block[size_t(i + 1)] = char(value >> 8);
            }
        }
        if (out.write(block.data(), got) != got)
            return fail(error, out.errorString());
        left -= got;
    }
    raw.close();
    if (!out.commit())
        return fail(error, out.errorString());
    return true;
}

double soundSeconds(qint64 bytes)
{
    return double(bytes / 2) / 48000.0;
}

QString preparedSoundText(const PreparedSound &sound, const SoundPreparation &preparation)
{
    const QString length = QString::number(soundSeconds(sound.bytes), 'f', 3);
    if (sound.belowThreshold)
        return mainWindowTr("%1 s (never reaches %2 dBFS: kept whole)")
            .arg(length)
            .arg(preparation.thresholdDb);
    if (sound.trimmedBytes > 0)
        return mainWindowTr("%1 s (%2 s of silence trimmed)")
            .arg(length, QString::number(soundSeconds(sound.trimmedBytes), 'f', 3));
    return mainWindowTr("%1 s").arg(length);
}

QJsonObject preparationToJson(const SoundPreparation &preparation)
{
    return {{QStringLiteral("trimStart"), preparation.trimStart},
            {QStringLiteral("thresholdDb"), preparation.thresholdDb},
            {QStringLiteral("normalize"), preparation.normalize}};
}

bool preparationFromJson(const QJsonObject &object, SoundPreparation &preparation, QString *error)
{
    SoundPreparation read = preparation;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString field = it.key();
        const QJsonValue value = it.value();
        if (field == QLatin1String("trimStart") || field == QLatin1String("normalize")) {
            if (!value.isBool())
                return fail(error, field + QStringLiteral(": not true or false"));
            (field == QLatin1String("trimStart") ? read.trimStart : read.normalize) =
                value.toBool();
        } else if (field == QLatin1String("thresholdDb")) {
            const double db = value.toDouble(1.0);
            if (!value.isDouble() || db != std::floor(db) || db < kMinThresholdDb ||
                db > kMaxThresholdDb)
                return fail(error, field + QStringLiteral(": not a whole number from %1 to %2")
                                               .arg(kMinThresholdDb)
                                               .arg(kMaxThresholdDb));
            read.thresholdDb = int(db);
        } else {
            return fail(error, field + QStringLiteral(": unknown field"));
        }
    }
    preparation = read;
    return true;
}
