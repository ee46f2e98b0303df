/*
 * Finds where a stored sound or MIDI item's bytes lie, checks that their file can still be used,
 * and lists the items' names. The sound and MIDI functions share one template each for locating
 * and for naming. A caller gets a location first and passes it to checkStoredSource before
 * copying; storedSourceText turns a refusal into text.
 */
#include "storeditem.h"

#include "contentopen.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

template <typename Table>
bool locate(const ContentImage &image, const Table &table, ChunkId chunk, int index,
            StoredItemLocation &location)
{
    // The smaller of the two numbers bounds the index, so a count above the entries held cannot
    // lead past the vector's end.
    const int count = std::min(int(table.count), int(table.entries.size()));
    if (index < 0 || index >= count)
        return false;
    const auto &slot = table.entries[size_t(index)];
    if (!slot.sourcePath.isEmpty()) {
        location.path = slot.sourcePath;
        location.offset = slot.sourceOffset;
    } else {
        location.path = image.sourcePath;
        // Widening to 64 bits before adding keeps a sum above 4 GiB from wrapping.
        location.offset = quint64(image.chunkOffset(chunk)) + slot.dataOffset;
    }
    location.length = slot.dataLength;
    return true;
}

} // namespace

bool storedSoundLocation(const ContentImage &image, int index, StoredItemLocation &location)
{
    return locate(image, image.sound, SounChunk, index, location);
}

bool storedMidiLocation(const ContentImage &image, int index, StoredItemLocation &location)
{
    return locate(image, image.midi, MidiChunk, index, location);
}

StoredSource checkStoredSource(const ContentImage &image, const StoredItemLocation &location)
{
    return checkStoredSource(image.sourcePath, image.sourceStamp, location);
}

StoredSource checkStoredSource(const QString &imagePath, const FileStamp &imageStamp,
                               const StoredItemLocation &location)
{
    if (!nonRegularKind(location.path).isEmpty())
        return StoredSource::NotRegular;
    // Only the image's own file is compared, and a negative stamp size turns the comparison off.
    // Items taken from other files get just the regular-file check.
    if (location.path == imagePath && imageStamp.size >= 0 &&
        fileStampOf(location.path) != imageStamp)
        return StoredSource::Changed;
    return StoredSource::Unchanged;
}

const char *storedSourceText(StoredSource source)
{
    switch (source) {
    case StoredSource::Unchanged:
        break;
    case StoredSource::NotRegular:
        return contentOpenFailureText(ContentOpenFailure::NotContent);
    case StoredSource::Changed:
        return QT_TRANSLATE_NOOP("MainWindow", "The file has changed since it was imported. "
                                               "Please import it again.");
    }
    return "";
}

namespace {

template <typename Table> QStringList decodedNames(const Table &table)
{
    QStringList names;
    const int count = std::min(int(table.count), int(table.entries.size()));
    // No entry is skipped, even one with an empty name, because the position in the list serves as
    // the item's index.
    for (int i = 0; i < count; ++i)
        names.append(decodeName(table.entries[size_t(i)].name, kItemNameWidth));
    return names;
}

} // namespace

QStringList storedSoundNames(const ContentImage &image)
{
    return decodedNames(image.sound);
}

QStringList storedMidiNames(const ContentImage &image)
{
    QStringList names = decodedNames(image.midi);
    for (QString &name : names) {
        name = name.trimmed();
        // Trimming comes first so that trailing blanks cannot hide the ending: "Loop.MID " becomes
        // "Loop". One ending is removed, so "a.mid.mid" becomes "a.mid".
        if (name.endsWith(QLatin1String(".mid"), Qt::CaseInsensitive))
            name.chop(4);
    }
    return names;
}
