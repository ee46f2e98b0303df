#ifndef KITWRIGHT_STOREDCOPY_H
#define KITWRIGHT_STOREDCOPY_H

// Copying the bytes of an item stored in a content file out to a file of its own, for the
// preview, the window's export and kitwright-cli export alike.

#include "storeditem.h"

#include <QString>

#include <memory>

class QFile;

enum class CopyResult {
    Done,
    ReadFailed,  // the content file could not be opened, or it ended before the item did
    WriteFailed, // the output file could not be created or written
    TooLong      // a WAV file was asked for, and the item is too long for one
};

// How the output file is written.
enum class CopyOutput {
    Replace, // a scratch file: an existing file at the path is truncated and written over
    NewOnly  // a new file beside the path, which takes the path's name only when complete and
             // only while nothing (a dangling link neither) has it
};

// The content file a run of copies reads from, opened at the first copy from it and kept open
// for the next ones, so that an export of many items opens it once. A copy from another path
// opens that one in its place.
class StoredSourceFile {
public:
    StoredSourceFile();
    ~StoredSourceFile();
    StoredSourceFile(const StoredSourceFile &) = delete;
    StoredSourceFile &operator=(const StoredSourceFile &) = delete;

    // The file at path, open for reading; null when it is not a regular file or cannot be
    // opened.
    QFile *open(const QString &path);

private:
    QString path_;
    std::unique_ptr<QFile> file_;
};

// Writes the item's bytes to outputPath, after a 44-byte WAV header for the device's format
// when wavHeader is set. A copy that fails leaves nothing of its own: with Replace the file
// written at outputPath is removed, with NewOnly the new file beside it. The content file is
// opened for this copy alone, or taken from `source` when one is given.
CopyResult copyStoredItem(const StoredItemLocation &location, bool wavHeader,
                          const QString &outputPath, CopyOutput mode = CopyOutput::Replace,
                          StoredSourceFile *source = nullptr);

#endif
