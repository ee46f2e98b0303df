#include "storedcopy.h"

#include "wavheader.h"

#include <QFile>

#include <algorithm>
#include <vector>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

// Writes what it can of the item straight from a read-only mapping of the content file, a
// window at a time, so that the bytes go from page cache to page cache in one copy instead of
// a read and a write through the buffer. Nothing is allocated for the data: the windows are
// views of the file. Only write() touches the mapping, so a file cut short meanwhile makes the
// write fail instead of faulting. Returns the bytes written; the buffer loop goes on from
// there when the system cannot map the file or a write fails.
qint64 copyMapped(QFile &input, QFile &output, qint64 offset, qint64 length)
{
#ifdef Q_OS_LINUX
    constexpr qint64 kWindow = 8 * 1024 * 1024;
    constexpr qint64 kWrite = 1024 * 1024;
    const qint64 page = ::sysconf(_SC_PAGESIZE);
    if (page <= 0 || offset + length > input.size())
        return 0;
    qint64 done = 0;
    while (done < length) {
        const qint64 at = offset + done;
        const qint64 start = at - at % page;
        const qint64 span = std::min(length - done, kWindow);
        const size_t mapped = size_t(span + (at - start));
        void *map = ::mmap(nullptr, mapped, PROT_READ, MAP_SHARED | MAP_POPULATE, input.handle(),
                           off_t(start));
        if (map == MAP_FAILED)
            break;
        const char *from = static_cast<const char *>(map) + (at - start);
        qint64 written = 0;
        while (written < span) {
            const ssize_t n =
                ::write(output.handle(), from + written, size_t(std::min(span - written, kWrite)));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            written += n;
        }
        ::munmap(map, mapped);
        done += written;
        if (written < span)
            break;
    }
    return done;
#else
    Q_UNUSED(input);
    Q_UNUSED(output);
    Q_UNUSED(offset);
    Q_UNUSED(length);
    return 0;
#endif
}

CopyResult copyInto(QFile &input, QFile &output, const StoredItemLocation &location, bool wavHeader)
{
    if (wavHeader) {
        quint8 header[kWavHeaderSize];
        writeWavHeader(header, kDeviceWavFormat, location.length);
        if (output.write(reinterpret_cast<const char *>(header), kWavHeaderSize) != kWavHeaderSize)
            return CopyResult::WriteFailed;
    }
    const qint64 mapped = copyMapped(input, output, qint64(location.offset), location.length);
    qint64 remaining = location.length - mapped;
    if (remaining > 0 && !input.seek(qint64(location.offset) + mapped))
        return CopyResult::ReadFailed;
    // The mapped copy wrote past what the QFile knows of its position.
    if (remaining > 0 && !output.seek(kWavHeaderSize * int(wavHeader) + mapped))
        return CopyResult::WriteFailed;
    std::vector<char> buffer(static_cast<size_t>(remaining > 0 ? kCopyBlockSize : 0));
    while (remaining > 0) {
        const qint64 got = input.read(buffer.data(), std::min(remaining, kCopyBlockSize));
        if (got <= 0)
            break;
        if (output.write(buffer.data(), got) != got)
            return CopyResult::WriteFailed;
        remaining -= got;
    }
    if (remaining > 0)
        return CopyResult::ReadFailed;
    return output.flush() ? CopyResult::Done : CopyResult::WriteFailed;
}

} // namespace

CopyResult copyStoredItem(const StoredItemLocation &location, bool wavHeader,
                          const QString &outputPath, CopyOutput mode)
{
    QFile input(location.path);
    if (!input.open(QIODevice::ReadOnly | QIODevice::Unbuffered) ||
        !input.seek(qint64(location.offset)))
        return CopyResult::ReadFailed;
    QFile output(outputPath);
    const QIODevice::OpenMode openMode = mode == CopyOutput::NewOnly
                                             ? QIODevice::WriteOnly | QIODevice::NewOnly
                                             : QIODevice::WriteOnly | QIODevice::Truncate;
    if (!output.open(openMode | QIODevice::Unbuffered))
        return CopyResult::WriteFailed;
    const CopyResult result = copyInto(input, output, location, wavHeader);
    output.close();
    if (result != CopyResult::Done || output.error() != QFileDevice::NoError) {
        output.remove();
        return result == CopyResult::Done ? CopyResult::WriteFailed : result;
    }
    return result;
}
