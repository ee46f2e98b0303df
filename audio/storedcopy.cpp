#include "storedcopy.h"

#include "wavheader.h"

#include <QFile>

#include <algorithm>
#include <vector>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <unistd.h>
#endif

namespace {

// Copies what it can inside the kernel, which moves the bytes from page cache to page cache in
// blocks of its own without passing them through the program (one copy instead of a read and a
// write). Returns the bytes copied; the caller's buffer loop goes on from there when the system
// cannot (another kind of file system, an older kernel) or the input ends early.
qint64 copyInKernel(QFile &input, QFile &output, qint64 offset, qint64 length)
{
#ifdef Q_OS_LINUX
    loff_t from = offset;
    qint64 done = 0;
    while (done < length) {
        const ssize_t n = ::copy_file_range(input.handle(), &from, output.handle(), nullptr,
                                            size_t(length - done), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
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
    const qint64 inKernel = copyInKernel(input, output, qint64(location.offset), location.length);
    qint64 remaining = location.length - inKernel;
    if (remaining > 0 &&
        (!input.seek(qint64(location.offset) + inKernel) || !output.seek(output.size())))
        return CopyResult::ReadFailed;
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
                          const QString &outputPath)
{
    QFile input(location.path);
    if (!input.open(QIODevice::ReadOnly | QIODevice::Unbuffered) ||
        !input.seek(qint64(location.offset)))
        return CopyResult::ReadFailed;
    QFile output(outputPath);
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return CopyResult::WriteFailed;
    const CopyResult result = copyInto(input, output, location, wavHeader);
    output.close();
    if (result != CopyResult::Done || output.error() != QFileDevice::NoError) {
        output.remove();
        return result == CopyResult::Done ? CopyResult::WriteFailed : result;
    }
    return result;
}
