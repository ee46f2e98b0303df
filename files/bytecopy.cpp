#include "bytecopy.h"

#include <QFileDevice>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

int strategy()
{
    static const int s = std::atoi(qgetenv("KW_COPY_STRATEGY").constData());
    return s;
}

ByteCopy kernelCopy(int in, int outFd, quint64 offset, quint64 length, qint64 at, qint64 &done)
{
    loff_t from = loff_t(offset);
    loff_t to = loff_t(at);
    while (quint64(done) < length) {
        const size_t want = size_t(std::min<quint64>(length - quint64(done), quint64(1) << 30));
        const ssize_t n = ::copy_file_range(in, &from, outFd, &to, want, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return ByteCopy::OutputFailed;
        if (n == 0)
            return ByteCopy::SourceShort;
        done += n;
    }
    return ByteCopy::Done;
}

ByteCopy mappedCopy(int in, int outFd, quint64 offset, quint64 length, qint64 at, qint64 &done)
{
    constexpr qint64 kWindow = 8 * 1024 * 1024;
    const qint64 page = ::sysconf(_SC_PAGESIZE);
    while (quint64(done) < length) {
        const qint64 pos = qint64(offset) + done;
        const qint64 start = pos - pos % page;
        const qint64 span = std::min<qint64>(qint64(length) - done, kWindow);
        const size_t mapped = size_t(span + (pos - start));
        void *map = ::mmap(nullptr, mapped, PROT_READ, MAP_SHARED | MAP_POPULATE, in, off_t(start));
        if (map == MAP_FAILED)
            return ByteCopy::SourceFailed;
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
            return ByteCopy::OutputFailed;
    }
    return ByteCopy::Done;
}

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
    ByteCopy result;
    switch (strategy()) {
    case 1:
        result = kernelCopy(source.handle(), file->handle(), offset, length, at, done);
        break;
    case 2:
        result = mappedCopy(source.handle(), file->handle(), offset, length, at, done);
        break;
    default:
        result = plainCopy(source.handle(), file->handle(), offset, length, at, done);
        break;
    }
    // The bytes went past what the device knows of its position.
    if (!file->seek(at + done) && result == ByteCopy::Done)
        return ByteCopy::OutputFailed;
    return result;
}
