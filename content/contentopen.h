#ifndef KITWRIGHT_CONTENTOPEN_H
#define KITWRIGHT_CONTENTOPEN_H

// Opening and reading a content file: the one sequence that the import, the libraries' content
// groups, generation's re-reads and the command line's commands use. A path that names anything
// but a regular file is refused before it is opened, since opening a FIFO waits for a writer.

#include "contentimage.h"

#include <QString>

class QFile;

// Why a content file could not be opened and read; None when it was.
enum class ContentOpenFailure {
    None,
    NotContent,   // not a regular file or, with the header check, it fails that check
    CannotOpen,   // without the header check: not a regular file, or it does not open
    BadDirectory, // its chunk directory cannot be read
    BadChunk,     // a chunk that was asked for cannot be read
};
constexpr int kContentOpenFailureCount = 5;

// The text the window shows after the path and ":" for a failure, as a source text of the
// "MainWindow" catalogue context; empty for None.
const char *contentOpenFailureText(ContentOpenFailure failure);

// A set of known chunks, one bit per ChunkId.
using ContentChunks = unsigned;
constexpr ContentChunks chunkBit(ChunkId chunk)
{
    return 1u << unsigned(chunk);
}
constexpr ContentChunks kTableChunks =
    chunkBit(InteChunk) | chunkBit(SkitChunk) | chunkBit(SounChunk) | chunkBit(MidiChunk);

// What to read. The chunks are read after the directory in the order INTE, SKIT, SOUN, MIDI.
struct ContentReading {
    // The header check first; a file that does not open fails it (NotContent).
    bool checkHeader = true;
    // Chunks that must read: the first that fails ends the reading (BadChunk).
    ContentChunks required = kTableChunks;
    // Chunks read when they can be: one that fails stays empty.
    ContentChunks optional = 0;
};

// Besides the failure: a short English reason for it (for the command line), and the chunks
// read (PARA counts when the directory found it).
struct ContentOpenDetail {
    QString reason;
    ContentChunks read = 0;
};

// Opens path read-only into `file` after refusing anything but a regular file; false with the
// reason ("a FIFO, not a regular file", "cannot open the file: ...") when it cannot.
bool openRegularFile(const QString &path, QFile &file, QString *reason = nullptr);

// Opens the file at path and reads it into image (initialised first); on success the image's
// sourcePath is path. With `file` given the file is opened there and left open once it opened,
// also after a later failure, so that the caller can go on reading it; otherwise it is closed.
ContentOpenFailure openContentFile(const QString &path, ContentImage &image,
                                   const ContentReading &reading = {},
                                   ContentOpenDetail *detail = nullptr, QFile *file = nullptr);

// The size and modification time of the regular file at path (following links); a size of -1
// when path names no regular file.
FileStamp fileStampOf(const QString &path);

// What names path when it is not a regular file ("a directory", "a FIFO", "a device",
// "a socket"), following symbolic links, without opening it; empty for a regular file or a
// path that names nothing.
QString nonRegularKind(const QString &path);

#endif
