// Adding a content file's embedded sounds or MIDI files to a library as a group of its own.
#include "libraryadd.h"

#include "contentimage.h"
#include "contentopen.h"
#include "librarytexts.h"

#include <algorithm>
#include <memory>

using Kind = UserMessage::Kind;

namespace {

UserMessage fileError(const QString &path, const char *text)
{
    return {Kind::Warning, mainWindowTr("Error"), path + QLatin1Char(':') + mainWindowTr(text),
            UserMessage::Yes};
}

// The embedded group of a read content file: one item per entry in use of a table.
template <typename Table> LibraryGroup embeddedGroup(const QString &path, const Table &table)
{
    LibraryGroup group;
    group.name = path;
    const int count = std::min(int(table.count), int(table.entries.size()));
    for (int k = 0; k < count; ++k) {
        group.items.append({decodeName(table.entries[size_t(k)].name, kItemNameWidth),
                            makeContentKey(path, ItemKey::Form::Embedded, k)});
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
    // Both tables are kept with the content; one that cannot be read stays empty and gives no
    // group.
    ContentReading reading;
    reading.required = 0;
    reading.optional = chunkBit(SounChunk) | chunkBit(MidiChunk);
    for (const QString &path : paths) {
        auto content = std::make_unique<ImportedContent>();
        content->path = path;
        ContentImage &image = content->image;
        const ContentOpenFailure failure = openContentFile(path, image, reading);
        if (failure == ContentOpenFailure::NotContent) {
            result.messages.append(fileError(path, contentOpenFailureText(failure)));
            continue;
        }
        if (failure != ContentOpenFailure::None) {
            result.messages.append(fileError(path, failure == ContentOpenFailure::CannotOpen
                                                       ? texts.cannotOpen
                                                       : contentOpenFailureText(failure)));
            result.stopped = true;
            return result;
        }
        LibraryGroup group = texts.kind == LibraryKind::Sound ? embeddedGroup(path, image.sound)
                                                              : embeddedGroup(path, image.midi);
        addGroupToModel(texts.kind, std::move(group), model, AddMode::ImportedUserGroup, list,
                        labels);
        keep(std::move(*content));
    }
    return result;
}
