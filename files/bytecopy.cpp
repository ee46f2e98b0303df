#include "bytecopy.h"

#include <QFileDevice>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <thread>
#include <vector>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Writes the range straight from a read-only mapping of the source, a window at a time, in
// writes of at most 1 MiB. Measured against copy_file_range and a plain read and write loop of
// 1 MiB on the generation and export benchmarks, this was the fastest of the three on both: one
// copy from page cache to page cache and nothing through a buffer, and unlike copy_file_range
// not slowed by an output offset that never lines up with the source's pages (a blob after a
// WAV header or a chunk head). Only write() touches the mapping, so a source cut short meanwhile
// makes a write fail instead of faulting. Nothing is mapped when the range passes the source's
// end; the plain loop then takes over from `done`, as it does when the system cannot map.
bool mappedCopy(int in, int outFd, quint64 offset, quint64 length, qint64 at, qint64 &done)
{
    constexpr qint64 kWindow = 8 * 1024 * 1024;
    const qint64 page = ::sysconf(_SC_PAGESIZE);
    struct stat status {};
    if (page <= 0 || ::fstat(in, &status) != 0 || offset + length > quint64(status.st_size))
        return false;
    while (quint64(done) < length) {
        const qint64 pos = qint64(offset) + done;
        const qint64 start = pos - pos % page;
        const qint64 span = std::min<qint64>(qint64(length) - done, kWindow);
        const size_t mapped = size_t(span + (pos - start));
        void *map = ::mmap(nullptr, mapped, PROT_READ, MAP_SHARED | MAP_POPULATE, in, off_t(start));
        if (map == MAP_FAILED)
            return false;
        const char *p = static_cast<const char *>(map) + (pos - start);
        qint64 w = 0;
        while (w < span) {
            const ssize_t n = ::pwrite(outFd, p + w, size_t(std::min(span - w, kByteCopyBlock)),
                                       off_t(at + done + w));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            w += n;
        }
        ::munmap(map, mapped);
        done += w;
        if (w < span)
            return false;
    }
    return true;
}

// The same range through a 1 MiB buffer, from `done` on.
ByteCopy plainCopy(int in, int outFd, quint64 offset, quint64 length, qint64 at, qint64 &done)
{
    std::vector<char> buffer(size_t(std::min<quint64>(length, quint64(kByteCopyBlock))));
    while (quint64(done) < length) {
        const size_t want = size_t(std::min<quint64>(length - quint64(done), buffer.size()));
        const ssize_t got = ::pread(in, buffer.data(), want, off_t(offset + quint64(done)));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return ByteCopy::SourceFailed;
        if (got == 0)
            return ByteCopy::SourceShort;
        ssize_t written = 0;
        while (written < got) {
            const ssize_t n = ::pwrite(outFd, buffer.data() + written, size_t(got - written),
                                       off_t(at + done + written));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return ByteCopy::OutputFailed;
            written += n;
        }
        done += got;
    }
    return ByteCopy::Done;
}

// Below a block, setting up and tearing down a mapping costs more than the one read into the
// buffer that the plain loop needs. Only pread and pwrite at given positions: safe on several
// threads over the same descriptors.
ByteCopy copyAt(int in, int outFd, quint64 offset, quint64 length, qint64 at, qint64 &done)
{
    return length >= quint64(kByteCopyBlock) && mappedCopy(in, outFd, offset, length, at, done)
               ? ByteCopy::Done
               : plainCopy(in, outFd, offset, length, at, done);
}

// Any other output (a buffer in memory): read and written through the devices.
ByteCopy deviceCopy(QFileDevice &source, quint64 offset, quint64 length, QIODevice *out)
{
    if (!source.seek(qint64(offset)))
        return ByteCopy::SourceFailed;
    std::vector<char> buffer(size_t(std::min<quint64>(length, quint64(kByteCopyBlock))));
    while (length > 0) {
        const qint64 got =
            source.read(buffer.data(), qint64(std::min<quint64>(length, buffer.size())));
        if (got < 0)
            return ByteCopy::SourceFailed;
        if (got == 0)
            return ByteCopy::SourceShort;
        if (out->write(buffer.data(), got) != got)
            return ByteCopy::OutputFailed;
        length -= quint64(got);
    }
    return ByteCopy::Done;
}

} // namespace

ByteCopy copyBytes(QFileDevice &source, quint64 offset, quint64 length, QIODevice *out)
{
    if (length == 0)
        return ByteCopy::Done;
    auto *file = qobject_cast<QFileDevice *>(out);
    if (!file || file->handle() < 0 || source.handle() < 0)
        return deviceCopy(source, offset, length, out);
    if (!file->flush())
        return ByteCopy::OutputFailed;
    const qint64 at = file->pos();
    qint64 done = 0;
    const ByteCopy result = copyAt(source.handle(), file->handle(), offset, length, at, done);
    // The bytes went past what the device knows of its position.
    if (!file->seek(at + done) && result == ByteCopy::Done)
        return ByteCopy::OutputFailed;
    return result;
}

ByteCopy copyByteRanges(const std::vector<ByteRange> &ranges, QFileDevice &out, int threads,
                        int *failed, const std::function<void(qint64 at, qint64 length)> &written)
{
    // Below this, starting threads costs more than the copies they would share; a long range is
    // shared out in pieces of this size.
    constexpr quint64 kPiece = 4 * 1024 * 1024;
    if (failed)
        *failed = -1;
    if (!out.flush())
        return ByteCopy::OutputFailed;
    struct Piece {
        size_t range;
        quint64 offset;
        quint64 length;
        qint64 at;
    };
    std::vector<Piece> pieces;
    quint64 total = 0;
    qint64 end = out.pos();
    for (size_t i = 0; i < ranges.size(); ++i) {
        const ByteRange &r = ranges[i];
        total += r.length;
        end = std::max(end, r.at + qint64(r.length));
        for (quint64 done = 0; done < r.length; done += kPiece)
            pieces.push_back(
                {i, r.offset + done, std::min(kPiece, r.length - done), r.at + qint64(done)});
    }
    std::vector<ByteCopy> results(pieces.size(), ByteCopy::Done);
    const auto copyOne = [&](size_t i) {
        const Piece &p = pieces[i];
        const QFileDevice *source = ranges[p.range].source;
        qint64 done = 0;
        results[i] = !source || source->handle() < 0
                         ? ByteCopy::SourceFailed
                         : copyAt(source->handle(), out.handle(), p.offset, p.length, p.at, done);
        if (results[i] == ByteCopy::Done && written)
            written(p.at, qint64(p.length));
    };
    const int workers = total < kPiece ? 1 : std::min(std::max(threads, 1), int(pieces.size()));
    if (workers <= 1) {
        for (size_t i = 0; i < pieces.size(); ++i) {
            copyOne(i);
            if (results[i] != ByteCopy::Done)
                break;
        }
    } else {
        // Each thread takes the next piece not yet taken; each result has a slot of its own.
        std::atomic<size_t> next{0};
        std::vector<std::thread> pool;
        for (int w = 0; w < workers; ++w)
            pool.emplace_back([&] {
                for (size_t i = next++; i < pieces.size(); i = next++)
                    copyOne(i);
            });
        for (std::thread &thread : pool)
            thread.join();
    }
    for (size_t i = 0; i < results.size(); ++i) {
        if (results[i] != ByteCopy::Done) {
            if (failed)
                *failed = int(pieces[i].range);
            return results[i];
        }
    }
    return out.seek(end) ? ByteCopy::Done : ByteCopy::OutputFailed;
}
