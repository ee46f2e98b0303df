#ifndef KITWRIGHT_STOREDCOPY_H
#define KITWRIGHT_STOREDCOPY_H

// Copying the bytes of an item stored in a content file out to a file of its own, for the
// preview, the window's export and kitwright-cli export alike.

#include "storeditem.h"

#include <QString>

enum class CopyResult {
    Done,
    ReadFailed, // the content file could not be opened, or it ended before the item did
    WriteFailed // the output file could not be created or written
};

// The size of the one buffer a copy goes through.
constexpr qint64 kCopyBlockSize = 65536;

// How the output file is opened.
enum class CopyOutput {
    Replace, // an existing file at the path is truncated and written over
    NewOnly  // the file is created; anything already at the path (a dangling link too) fails
};

// Writes the item's bytes to outputPath, after a 44-byte WAV header for the device's format
// when wavHeader is set. A copy that fails once the output file is open removes that file:
// with Replace, a file that was at outputPath before has been truncated and is gone too.
CopyResult copyStoredItem(const StoredItemLocation &location, bool wavHeader,
                          const QString &outputPath, CopyOutput mode = CopyOutput::Replace);

#endif
