#include "generator.h"

#include "contentchecksum.h"
#include "contentopen.h"
#include "contentverify.h"
#include "contentwriter.h"
#include "exportcheck.h"
#include "generationtexts.h"
#include "imagefill.h"
#include "itemkey.h"
#include "midisection.h"
#include "replacement.h"
#include "soundsection.h"

#include <QFile>
#include <QFileInfo>

#include <memory>

namespace {

void addContentPath(QStringList &paths, const QString &key)
{
    const ItemKey parsed = parseItemKey(key);
    if (parsed.form != ItemKey::Form::File && !paths.contains(parsed.path))
        paths.append(parsed.path);
}

// Re-reads an imported content file whose items will be written, read-only: nothing is written
// to it.
bool rereadContent(ImportedContent &content, Reporter &reporter)
{
    ContentReading reading;
    reading.checkHeader = false;
    const ContentOpenFailure failure = openContentFile(content.path, content.image, reading);
    if (failure != ContentOpenFailure::None) {
        reportFileError(reporter, content.path, contentOpenFailureText(failure));
        return false;
    }
    return true;
}

// The base file's directory, INTE and SKIT header into the generation image.
bool readBase(ContentImage &image, const QString &basePath, Reporter &reporter)
{
    ContentReading reading;
    reading.checkHeader = false;
    reading.required = chunkBit(InteChunk) | chunkBit(SkitChunk);
    const ContentOpenFailure failure = openContentFile(basePath, image, reading);
    if (failure != ContentOpenFailure::None) {
        reportFileError(reporter, basePath, contentOpenFailureText(failure));
        return false;
    }
    image.directory.count = kDirectoryWrittenEntries;
    image.sourcePath.clear(); // the generation image is no file's image
    return true;
}

// The imported files whose stored items will be written: those that pads refer to (each must
// have been imported), then those of the stored items of the MIDI list that were imported; each
// once. They are re-read, so that nothing is copied from where it lay before a file changed.
QStringList contentPathsToReread(const GenerationInput &input, const QStringList &padPaths)
{
    QStringList paths = padPaths;
    for (const ListedItem &row : listedMidiItems(input.midiListGroups)) {
        const ItemKey key = parseItemKey(row.key);
        if (key.form == ItemKey::Form::Embedded && !paths.contains(key.path) &&
            findImportedContent(input.kits->importedContents, key.path))
            paths.append(key.path);
    }
    return paths;
}

QString writeFailureText(const ContentWriteFailure &failure, const QString &outputPath)
{
    switch (failure.stage) {
    case ContentWriteFailure::Stage::Midi:
        return mainWindowTr("Failed to write MIDI data!");
    case ContentWriteFailure::Stage::Sound:
        return mainWindowTr("Failed to write sound data!");
    default:
        return outputPath + QLatin1Char(':') + mainWindowTr("Failed to write file!");
    }
}

// Removes the items' files that a run converted into the temporary folder.
void removeConvertedItems(const QVector<DataItem> &items, const QString &tempDirPath)
{
    const QString folder = QFileInfo(tempDirPath).absoluteFilePath();
    for (const DataItem &item : items) {
        if (QFileInfo(item.key).absolutePath() == folder)
            QFile::remove(item.key);
    }
}

} // namespace

QStringList referencedContentPaths(const QVector<KitRecord> &presetKits,
                                   const QVector<KitRecord> &userKits)
{
    QStringList paths;
    for (const QVector<KitRecord> *kits : {&presetKits, &userKits}) {
        for (const KitRecord &kit : *kits) {
            for (const PadRecord &pad : kit.pads) {
                addContentPath(paths, pad.sound1Key);
                addContentPath(paths, pad.sound2Key);
            }
        }
    }
    for (const QVector<KitRecord> *kits : {&presetKits, &userKits}) {
        for (const KitRecord &kit : *kits) {
            for (const PadRecord &pad : kit.pads)
                addContentPath(paths, pad.midiKey);
        }
    }
    return paths;
}

GenerationResult generateContentFile(GenerationInput &input)
{
    GenerationResult result;
    Reporter &reporter = *input.reporter;
    KitState &kits = *input.kits;
    const QString basePath =
        kits.baseContentPath.trimmed().isEmpty() ? QString() : kits.baseContentPath;

    if (!basePath.isEmpty()) {
        QFile base;
        if (!openRegularFile(basePath, base)) {
            reportFileError(reporter, basePath, "Failed to open file!");
            return result;
        }
    }
    // Everything that can be known to fail is found before anything is converted or written
    // (the image holds 50 kits: more are one of these problems).
    result.problems = exportProblems(input, &result.cancelled);
    if (!result.problems.isEmpty() || result.cancelled)
        return result;
    // The new file is written beside the chosen one (or beside the file a link there leads to)
    // and takes its place only once verified. Only a regular file is replaced: a folder or a
    // device under the chosen name is refused before anything is written.
    ReplacementFile output(input.chosenPath);
    const bool replacing = output.target().exists;
    if (!output.target().refusal.isEmpty()) {
        reportFileError(reporter, input.chosenPath, "Failed to open file!");
        return result;
    }
    if (replacing)
        reporter.message({UserMessage::Kind::Information, mainWindowTr("Tip"),
                          mainWindowTr("If you want to view the file information,import the "
                                       "file after generating."),
                          UserMessage::Ok});
    if (!output.create()) {
        reportFileError(reporter, input.chosenPath, "Failed to open file!");
        return result;
    }
    result.outputPath = output.path();
    result.replacedExisting = replacing;
    reporter.progress(1);

    result.referencedPaths = referencedContentPaths(kits.presetKits, kits.userKits);
    for (const QString &path : contentPathsToReread(input, result.referencedPaths)) {
        ImportedContent *content = findImportedContent(kits.importedContents, path);
        if (!content) {
            reportFileError(reporter, path, "Failed to open file!");
            return result;
        }
        if (!rereadContent(*content, reporter))
            return result;
    }

    reporter.progress(5);
    auto image = std::make_unique<ContentImage>();
    image->initialise();
    if (!basePath.isEmpty() && !readBase(*image, basePath, reporter))
        return result;

    reporter.progress(8);
    QVector<SoundEntry> soundSources;
    if (!buildSoundSection(input, image->inte.soundNameCount, result.soundItems, &soundSources)) {
        result.cancelled = reporter.cancelled();
        if (!result.cancelled)
            reportError(reporter, mainWindowTr("Failed to get sound list!"));
        return result;
    }
    reporter.progress(92);
    QVector<MidiEntry> midiSources;
    if (!buildMidiSection(input, image->inte.midiNameCount, result.midiItems, &midiSources)) {
        result.cancelled = reporter.cancelled();
        if (!result.cancelled) {
            reportError(reporter, mainWindowTr("Failed to get MIDI list!"));
        } else {
            removeConvertedItems(result.soundItems, input.tempDirPath);
        }
        return result;
    }

    reporter.progress(95);
    QStringList utf8Names;
    fillImage(*image, kits.presetKits, kits.userKits, result.soundItems, result.midiItems,
              soundSources, midiSources, &utf8Names);
    // Written as UTF-8 rather than lost; the device may show them otherwise.
    if (!utf8Names.isEmpty())
        reporter.message({UserMessage::Kind::Information, mainWindowTr("Warning"),
                          mainWindowTr("These names hold characters the pad may not show:") +
                              crlf() + utf8Names.join(crlf()),
                          UserMessage::Ok});
    if (!computeLayout(*image)) {
        reportError(reporter, mainWindowTr("The content file would be larger than 4 GB. Please "
                                           "use fewer or shorter sounds!"));
        return result;
    }

    reporter.progress(96);
    if (reporter.cancelled()) {
        result.cancelled = true;
        removeConvertedItems(result.soundItems, input.tempDirPath);
        removeConvertedItems(result.midiItems, input.tempDirPath);
        return result;
    }
    // Written through the new file's own descriptor, never truncated: on ext4 a file truncated
    // to nothing and then written is flushed to disk when it is closed, a wait of its whole size.
    output.reserve(qint64(layoutFileSize(*image)));
    QFile out;
    if (!out.open(output.handle(), QIODevice::ReadWrite, QFileDevice::DontCloseHandle)) {
        reportFileError(reporter, result.outputPath, "Failed to open file!");
        return result;
    }
    ContentWriteFailure failure;
    const auto stageDone = [&reporter](ContentWriteFailure::Stage stage) {
        if (stage == ContentWriteFailure::Stage::Directory)
            reporter.progress(97);
        else if (stage == ContentWriteFailure::Stage::Skit)
            reporter.progress(98);
        else if (stage == ContentWriteFailure::Stage::Midi)
            reporter.progress(99);
    };
    // The checksum is summed in the same pass that verifies what was written.
    SummedRanges summed;
    const bool written =
        writeContentFile(&out, *image, basePath, &failure, stageDone, false, &summed);
    if (!written) {
        out.close();
        // The base file's PARA or INTE that cannot be copied is a file error of the base file.
        if (failure.stage == ContentWriteFailure::Stage::Para ||
            failure.stage == ContentWriteFailure::Stage::Inte)
            reportFileError(reporter, basePath, "Failed to open file!");
        else
            reportError(reporter, writeFailureText(failure, result.outputPath));
        return result;
    }

    QStringList problems;
    const bool verified = verifyAndSealContentFile(&out, &problems, &summed) && out.flush();
    out.close();
    if (!verified || out.error() != QFileDevice::NoError) {
        if (problems.isEmpty())
            problems << out.errorString();
        reportError(reporter, result.outputPath + QLatin1Char(':') +
                                  mainWindowTr("The new file failed its check:") + crlf() +
                                  problems.join(crlf()));
        return result;
    }

    if (!output.commit()) {
        output.keep();
        reporter.message({UserMessage::Kind::Warning, mainWindowTr("Error"),
                          input.chosenPath + QLatin1Char(':') +
                              mainWindowTr("Failed to replace the file! The new file is kept as:") +
                              crlf() + result.outputPath + crlf() + output.errorString(),
                          UserMessage::Yes});
        return result;
    }
    if (!output.ownerNote().isEmpty())
        reporter.message({UserMessage::Kind::Warning, mainWindowTr("Warning"),
                          input.chosenPath + QLatin1Char(':') +
                              mainWindowTr("The file has been replaced, but") + QLatin1Char(' ') +
                              output.ownerNote(),
                          UserMessage::Ok});
    reporter.progress(100);
    result.ok = true;
    return result;
}
