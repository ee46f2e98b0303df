/*
 * Turns an item key into a sound file, running ffmpeg for an audio file or copying samples out of
 * an imported content image, and returns a length, where 0 means no usable result.
 * convertPreparedSound sits on top: with preparation active it converts an audio file to raw
 * samples and has prepareSound write the final file, and it passes other cases to convertSound.
 * Raw conversions try ConversionCache first and offer it their result afterwards. Separately,
 * estimatedPcmLength guesses a length without running a converter.
 */
#include "soundconversion.h"

#include "audioconverter.h"
#include "conversioncache.h"
#include "ffmpegerrors.h"
#include "itemkey.h"
#include "storedcopy.h"
#include "storeditem.h"
#include "wavheader.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

quint32 fail(Reporter &reporter, const QString &text)
{
    reporter.message({UserMessage::Kind::Information,
                      mainWindowTr(QT_TRANSLATE_NOOP("MainWindow", "Error")), text,
                      UserMessage::Ok});
    return 0;
}

// Looks for phrases that betray a failed run; convertFile rejects the output on a match even when
// the converter reported success.
bool holdsFfmpegError(const QString &errorText)
{
    static const char *const errors[] = {"Invalid data found when processing input",
                                         "Error splitting the argument list", "Option not found",
                                         "Invalid argument", "Conversion failed"};
    for (const char *error : errors) {
        if (errorText.contains(QLatin1String(error)))
            return true;
    }
    return false;
}

quint32 convertFile(const QString &key, const QString &outputPath, bool asWav, Reporter &reporter)
{
    if (!QFileInfo(key).isFile())
        return fail(reporter,
                    mainWindowTr(QT_TRANSLATE_NOOP("MainWindow", "File not found:")) + key);

    // Raw samples of an unchanged file converted before are taken from the cache.
    const ConversionCache cache;
    // A WAV run leaves program empty, which makes each cache key empty, so the lookup below misses
    // and nothing is stored afterwards.
    const QString program = asWav ? QString() : findFfmpeg();
    auto cacheKey = [&](const QString &version) {
        if (program.isEmpty())
            return QString();
        // Without the output path, conversions of one source to different places share an entry.
        QStringList arguments = ffmpegArguments(key, QString(), QStringLiteral("s16le"));
        arguments.removeLast(); // the output path
        return ConversionCache::key(key, {version, arguments, {}});
    };
    // The source as it was before the run (with any version text, to compare it afterwards).
    const QString sourceBefore = cacheKey(QStringLiteral("?"));
    const qint64 cached = cache.fetch(cacheKey(cache.ffmpegVersion(program)), outputPath);
    // An entry must meet the limits that fresh output meets below; otherwise the conversion runs
    // again.
    if (cached > 0 && cached <= kMaxConvertedSize && cached % 2 == 0)
        return quint32(cached);

    AudioConverter converter;
    QString errorText;
    const auto cancelled = [&reporter] { return reporter.cancelled(); };
    const bool succeeded = asWav ? converter.convertToWav(key, outputPath, errorText, cancelled)
                                 : converter.convertToPcm(key, outputPath, errorText, cancelled);
    // A cancel is no failure to report; nothing of the output is left.
    if (converter.wasCancelled())
        return 0;

    // No text at all is taken to mean that ffmpeg never ran, so this comes before the checks that
    // quote its output.
    if (errorText.isEmpty())
        return fail(reporter, mainWindowTr(QT_TRANSLATE_NOOP(
                                  "MainWindow", "Missing some files for the program!")));
    const QString wrongData =
        mainWindowTr(QT_TRANSLATE_NOOP("MainWindow", "Wrong data in file：")) +
        QStringLiteral("\r\n") + ffmpegErrorText(errorText);
    if (!succeeded || holdsFfmpegError(errorText))
        return fail(reporter, wrongData);
    const QFileInfo output(outputPath);
    if (!output.exists() || output.size() == 0)
        return fail(reporter, wrongData);
    if (output.size() > kMaxConvertedSize)
        return fail(reporter, key + QStringLiteral(":\r\n") +
                                  mainWindowTr(QT_TRANSLATE_NOOP(
                                      "MainWindow", "The valid data is greater than 32M bytes!")));
    // Samples are two bytes each: an odd length would end in half a sample.
    if (!asWav && output.size() % 2 != 0)
        return fail(reporter,
                    key + QStringLiteral(":\r\n") +
                        mainWindowTr(QT_TRANSLATE_NOOP(
                            "MainWindow", "The converted data does not end on a whole sample!")));
    if (!program.isEmpty()) {
        // Must precede the store: on the first run with this ffmpeg the version is unknown until
        // now, and the key would be empty.
        cache.rememberFfmpegVersion(program, errorText);
        // Kept only when the source did not change while it was converted.
        if (cacheKey(QStringLiteral("?")) == sourceBefore)
            cache.store(cacheKey(cache.ffmpegVersion(program)), outputPath);
    }
    return quint32(output.size());
}

quint32 copyStoredSound(const ItemKey &key, const QString &outputPath,
                        const QVector<ImportedContent> &importedContents, Reporter &reporter)
{
    const QString contentError = mainWindowTr(QT_TRANSLATE_NOOP("MainWindow", "pcdx file error!"));
    const ImportedContent *content = findImportedContent(importedContents, key.path);
    StoredItemLocation location;
    if (!content || !storedSoundLocation(content->image, key.index, location))
        return fail(reporter, contentError);
    const StoredSource source = checkStoredSource(content->image, location);
    if (source != StoredSource::Unchanged)
        return fail(reporter,
                    location.path + QLatin1Char(':') + mainWindowTr(storedSourceText(source)));
    // A failed read or an overlong item is blamed on the content file, a failed write on the
    // output. Success returns the sample length, not the size of the file.
    switch (copyStoredItem(location, true, outputPath)) {
    case CopyResult::Done:
        return location.length;
    case CopyResult::ReadFailed:
    case CopyResult::TooLong:
        return fail(reporter, contentError);
    case CopyResult::WriteFailed:
        break;
    }
    return fail(reporter,
                mainWindowTr(QT_TRANSLATE_NOOP("MainWindow", "Failed to write the file")));
}

quint32 littleEndian(const QByteArray &bytes, int at, int width)
{
    // 44 AC 00 00 read with width 4 gives 0xAC44, which is 44100.
    quint32 value = 0;
    for (int i = 0; i < width; ++i)
        value |= quint32(quint8(bytes[at + i])) << (8 * i);
    return value;
}

// Mono 48 kHz 16-bit bytes of `frames` frames at `rate`, rounded down and a little under, so
// that resampling's rounding does not make the estimate pass the real length.
qint64 bytesAt48k(quint64 frames, quint32 rate)
{
    if (rate == 0)
        return -1;
    // One second at 44100 Hz gives 48000 * 2 - 16 = 95984. Five frames at 48000 Hz would give -6,
    // which is raised to 0 so that it is not mistaken for the failure value.
    const qint64 bytes = qint64(frames * 48000 / rate) * 2 - 16;
    return std::max<qint64>(0, bytes);
}

// From the header's format and data chunks; -1 when it is not a WAV file with both.
qint64 wavEstimate(QFile &file)
{
    const QByteArray head = file.read(12);
    if (head.size() != 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
        return -1;
    quint32 rate = 0;
    quint32 frameBytes = 0;
    for (int chunks = 0; chunks < 64; ++chunks) {
        const QByteArray chunk = file.read(8);
        if (chunk.size() != 8)
            return -1;
        const quint32 size = littleEndian(chunk, 4, 4);
        if (chunk.startsWith("fmt ")) {
            // The length check below also guards size - 16, which would wrap around for a smaller
            // chunk.
            const QByteArray format = file.read(std::min<quint32>(size, 16));
            if (format.size() < 16)
                return -1;
            rate = littleEndian(format, 4, 4);
            frameBytes = littleEndian(format, 12, 2);
            // Skips what follows the 16 bytes and the pad byte after an odd size: 18 skips 2, and
            // 17 skips 1 + 1.
            if (!file.seek(file.pos() + (size - 16) + (size & 1)))
                return -1;
        } else if (chunk.startsWith("data")) {
            // A streamed file may leave the size open; what the file holds bounds it.
            const quint64 held = quint64(std::max<qint64>(0, file.size() - file.pos()));
            const quint64 data = std::min<quint64>(size, held);
            // Also met when the data chunk comes before the format chunk, as no rate is known
            // then.
            if (rate == 0 || frameBytes == 0)
                return -1;
            return bytesAt48k(data / frameBytes, rate);
        } else if (!file.seek(file.pos() + size + (size & 1))) {
            return -1;
        }
    }
    return -1;
}

// From the STREAMINFO block; -1 when it is not a FLAC file that gives its length.
qint64 flacEstimate(QFile &file)
{
    // wavEstimate has moved the read position.
    if (!file.seek(0))
        return -1;
    // Marker, block header and STREAMINFO. The mask drops the last-block flag, so that just the
    // block type is compared with 0.
    const QByteArray head = file.read(4 + 4 + 34);
    if (head.size() != 42 || !head.startsWith("fLaC") || (quint8(head[4]) & 0x7F) != 0)
        return -1;
    // Big-endian bit fields after the 10 bytes of block and frame sizes: rate 20 bits,
    // channels 3, bits 5, total samples 36.
    quint64 fields = 0;
    for (int i = 0; i < 8; ++i)
        fields = (fields << 8) | quint8(head[8 + 10 + i]);
    // The rate lies above 3 + 5 + 36 = 44 bits.
    const quint32 rate = quint32(fields >> 44);
    const quint64 frames = fields & ((quint64(1) << 36) - 1);
    // FLAC writes 0 when the total is unknown.
    return frames == 0 ? -1 : bytesAt48k(frames, rate);
}

} // namespace

qint64 estimatedPcmLength(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // A header that yields 0 is an answer and ends the search; a negative result passes on to the
    // next method.
    qint64 length = wavEstimate(file);
    if (length < 0)
        length = flacEstimate(file);
    if (length < 0)
        length = file.size();
    return std::min(length, kMaxConvertedSize);
}

quint32 convertSound(const QString &key, const QString &outputPath, bool asWav,
                     const QVector<ImportedContent> &importedContents, Reporter &reporter)
{
    const ItemKey parsed = parseItemKey(key);
    if (parsed.form != ItemKey::Form::Embedded)
        return convertFile(key, outputPath, asWav, reporter);
    if (!asWav)
        return 0;
    return copyStoredSound(parsed, outputPath, importedContents, reporter);
}

quint32 convertPreparedSound(const QString &key, const QString &outputPath, bool asWav,
                             const SoundPreparation &preparation,
                             const QVector<ImportedContent> &importedContents, Reporter &reporter,
                             PreparedSound *prepared)
{
    // Cleared first so that an early return leaves no result of a previous call.
    if (prepared)
        *prepared = PreparedSound();
    if (!preparation.isActive() || parseItemKey(key).form == ItemKey::Form::Embedded)
        return convertSound(key, outputPath, asWav, importedContents, reporter);

    // A WAV file is written from raw samples converted beside it.
    const QString rawPath = asWav ? outputPath + QStringLiteral(".raw") : outputPath;
    // Raw even for a WAV request, so that one with preparation can also use the cache.
    const quint32 converted = convertFile(key, rawPath, false, reporter);
    if (converted == 0)
        return 0;
    PreparedSound result;
    QString error;
    // For raw output both paths are the same file, so it is prepared in place and must not be
    // removed afterwards.
    const bool written = prepareSound(rawPath, outputPath, asWav, preparation, result, &error);
    if (asWav)
        QFile::remove(rawPath);
    if (!written)
        return fail(reporter,
                    outputPath + QStringLiteral(":\r\n") +
                        mainWindowTr(QT_TRANSLATE_NOOP("MainWindow", "Failed to write the file")));
    if (prepared)
        *prepared = result;
    return quint32(result.bytes + (asWav ? kWavHeaderSize : 0));
}
