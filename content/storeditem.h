#ifndef KITWRIGHT_STOREDITEM_H
#define KITWRIGHT_STOREDITEM_H

// Where the data bytes of an item stored in a content file lie, for preview, export and
// generation alike: the file, the absolute offset and the length.

#include "contentimage.h"

#include <QString>
#include <QStringList>

struct StoredItemLocation {
    QString path;
    quint64 offset = 0;
    quint32 length = 0;
};

// Entry `index` of the image's SOUN (or MIDI) table. A slot whose source is set names its own
// file and offset; otherwise the bytes are in the image's file at the chunk's offset plus the
// entry's data offset. False when the index is not below the table's count.
bool storedSoundLocation(const ContentImage &image, int index, StoredItemLocation &location);
bool storedMidiLocation(const ContentImage &image, int index, StoredItemLocation &location);

// Whether the file that holds a stored item's bytes may be copied from: it must be a regular
// file (opening a FIFO waits for a writer) and, when it is the file the image was read from,
// have the size and modification time that it had then (a file replaced since then holds other
// bytes at the offsets read).
enum class StoredSource { Unchanged, NotRegular, Changed };
StoredSource checkStoredSource(const ContentImage &image, const StoredItemLocation &location);
// The same check against the path and stamp of the image's file, for a copy that runs apart
// from the image.
StoredSource checkStoredSource(const QString &imagePath, const FileStamp &imageStamp,
                               const StoredItemLocation &location);

// The text the window shows after the file's path and ":" for a source that may not be copied
// from, as a source text of the "MainWindow" catalogue context; empty for Unchanged.
const char *storedSourceText(StoredSource source);

// The names under which an import lists the items stored in the image, in table order (the
// position is the item's index): a sound's decoded name; a MIDI item's decoded name trimmed and
// without a ".mid" ending in any letter case (generation puts ".mid" back on).
QStringList storedSoundNames(const ContentImage &image);
QStringList storedMidiNames(const ContentImage &image);

#endif
