#ifndef KITWRIGHT_BYTECOPY_H
#define KITWRIGHT_BYTECOPY_H

// The one copier of a byte range from one file into another, for the data blobs a generation
// copies out of imported content files and the sounds an export copies out of one.

#include <QtGlobal>

class QFileDevice;
class QIODevice;

enum class ByteCopy {
    Done,
    SourceFailed, // the source could not be read at the offset
    SourceShort,  // the source ended before `length` bytes
    OutputFailed  // a write failed
};

// The size of the one buffer a copy goes through.
constexpr qint64 kByteCopyBlock = 1024 * 1024;

// Copies `length` bytes from `offset` of the open `source` to `out` at its current position,
// and leaves `out` positioned after them.
ByteCopy copyBytes(QFileDevice &source, quint64 offset, quint64 length, QIODevice *out);

#endif
