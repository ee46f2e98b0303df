#include "soundconversion.h"

#include "audioconverter.h"
#include "conversioncache.h"
#include "itemkey.h"
#include "storedcopy.h"
#include "storeditem.h"
#include "wavheader.h"

#include <QFile>
#include <QFileInfo>

namespace {

quint32 fail(Reporter &reporter, const QString &text)
{
    reporter.message({UserMessage::Kind::Information,
                      mainWindowTr(QT_TRANSLATE_NOOP("MainWindow", "Error")), text,
                      UserMessage::Ok});
    return 0;
}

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
    const QString program = asWav ? QString() : findFfmpeg();
    auto cacheKey = [&](const QString &version) {
        if (program.isEmpty())
            return QString();
        QStringList arguments = ffmpegArguments(key, QString(), QStringLiteral("s16le"));
        arguments.removeLast(); // the output path
        return ConversionCache::key(key, {version, arguments, {}});
    };
    // The source as it was before the run (with any version text, to compare it afterwards).
    const QString sourceBefore = cacheKey(QStringLiteral("?"));
    const qint64 cached = cache.fetch(cacheKey(cache.ffmpegVersion(program)), outputPath);
    if (cached > 0 && cached <= kMaxConvertedSize && cached % 2 == 0)
        return quint32(cached);

    AudioConverter converter;
    QString errorText;
    const bool succeeded = asWav ? converter.convertToWav(key, outputPath, errorText)
                                 : converter.convertToPcm(key, outputPath, errorText);

    if (errorText.isEmpty())
        return fail(reporter, mainWindowTr(QT_TRANSLATE_NOOP(
                                  "MainWindow", "Missing some files for the program!")));
    const QString wrongData =
        mainWindowTr(QT_TRANSLATE_NOOP("MainWindow", "Wrong data in file：")) +
        QStringLiteral("\r\n") + errorText;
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

} // namespace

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
    if (prepared)
        *prepared = PreparedSound();
    if (!preparation.isActive() || parseItemKey(key).form == ItemKey::Form::Embedded)
        return convertSound(key, outputPath, asWav, importedContents, reporter);

    // A WAV file is written from raw samples converted beside it.
    const QString rawPath = asWav ? outputPath + QStringLiteral(".raw") : outputPath;
    const quint32 converted = convertFile(key, rawPath, false, reporter);
    if (converted == 0)
        return 0;
    PreparedSound result;
    QString error;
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
