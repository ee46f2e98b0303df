#ifndef KITWRIGHT_BYTECOPY_H
#define KITWRIGHT_BYTECOPY_H

// The one copier of a byte range from one file into another, for the data blobs a generation
// copies out of imported content files and the sounds an export copies out of one.

#include <QtGlobal>

#include <functional>
#include <vector>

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

// One range of copyByteRanges: `length` bytes at `offset` of the open `source`, to position `at`
// of the output.
struct ByteRange {
    QFileDevice *source = nullptr;
    quint64 offset = 0;
    quint64 length = 0;
    qint64 at = 0;
};

// Copies every range into `out`, a file open for writing, on up to `threads` threads at once
// (ranges that add up to little are copied on this one), and leaves `out` positioned after the
// range that ends last. Done when every range was copied; otherwise the result of the first
// range, in order, that failed, with its index in *failed. `written` (optional) is called on the
// copying thread for each part of the output once it is written, with its position and length:
// the threads take turns writing into the one file, and in between can read back what they wrote.
ByteCopy copyByteRanges(const std::vector<ByteRange> &ranges, QFileDevice &out, int threads,
                        int *failed,
                        const std::function<void(qint64 at, qint64 length)> &written = {});

#endif
