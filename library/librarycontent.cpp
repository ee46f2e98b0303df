// Adding a content file's embedded sounds or MIDI files to a library as a group of its own.
#include "libraryadd.h"

#include "contentimage.h"
#include "contentreader.h"
#include "librarytexts.h"

#include <QFile>

#include <memory>

using Kind = LibraryMessage::Kind;
using Buttons = LibraryMessage::Buttons;

namespace {

LibraryMessage fileError(const QString &path, const char *text)
{
    return libraryMessage(Kind::Warning, "Error", path + QLatin1Char(':') + libraryTr(text),
                          Buttons::Yes);
}

// The embedded group of a read content file: one item per entry of the kind's table.
LibraryGroup embeddedGroup(const QString &path, const ContentImage &image, LibraryKind kind)
{
    LibraryGroup group;
    group.name = path;
    if (kind == LibraryKind::Sound) {
        for (int k = 0; k < image.sound.count && k < kMaxSoundEntries; ++k) {
            group.items.append({decodeName(image.sound.entries[size_t(k)].name, kItemNameWidth),
                                makeContentKey(path, LibraryKey::Embedded, k)});
        }
    } else {
        for (int k = 0; k < image.midi.count && k < kMaxMidiEntries; ++k) {
            group.items.append({decodeName(image.midi.entries[size_t(k)].name, kItemNameWidth),
                                makeContentKey(path, LibraryKey::Embedded, k)});
        }
    }
    return group;
}

} // namespace

ContentFilesResult addContentFiles(const QStringList &paths, const LibraryTexts &texts,
                                   QStandardItemModel *model, LibraryList &list,
                                   PresetGroupLabels &labels,
                                   const std::function<void(ImportedContent &&)> &keep)
{
    ContentFilesResult result;
    for (const QString &path : paths) {
        if (!checkContentHeader(path)) {
            result.messages.append(fileError(path, "Invalid data file!"));
            continue;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            result.messages.append(fileError(path, texts.cannotOpen));
            result.stopped = true;
            return result;
        }
        auto content = std::make_unique<ImportedContent>();
        content->path = path;
        ContentImage &image = content->image;
        image.initialise();
        if (!readDirectory(image, &file)) {
            result.messages.append(fileError(path, "File data error!"));
            result.stopped = true;
            return result;
        }
        // A table that cannot be read stays empty and gives no group.
        if (texts.kind == LibraryKind::Sound) {
            readSoun(image, &file);
            readMidi(image, &file);
        } else {
            readMidi(image, &file);
            readSoun(image, &file);
        }
        image.sourcePath = path;
        addGroupToModel(texts.kind, embeddedGroup(path, image, texts.kind), model,
                        ImportedUserGroup, list, labels);
        file.close();
        keep(std::move(*content));
    }
    return result;
}
