#include "storedcopy.h"

#include "wavheader.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <vector>

CopyResult copyStoredItem(const StoredItemLocation &location, bool wavHeader,
                          const QString &outputPath)
{
    QFile input(location.path);
    if (!input.open(QIODevice::ReadOnly | QIODevice::Unbuffered) ||
        !input.seek(qint64(location.offset)))
        return CopyResult::ReadFailed;

    QSaveFile output(outputPath);
    // Written beside and renamed into place, never over the old file in place.
    output.setDirectWriteFallback(false);
    if (!output.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return CopyResult::WriteFailed;

    if (wavHeader) {
        quint8 header[kWavHeaderSize];
        writeWavHeader(header, kDeviceWavFormat, location.length);
        if (output.write(reinterpret_cast<const char *>(header), kWavHeaderSize) !=
            kWavHeaderSize) {
            output.cancelWriting();
            return CopyResult::WriteFailed;
        }
    }

    std::vector<char> buffer(static_cast<size_t>(kCopyBlockSize));
    qint64 remaining = location.length;
    while (remaining > 0) {
        const qint64 got = input.read(buffer.data(), std::min(remaining, kCopyBlockSize));
        if (got <= 0)
            break;
        if (output.write(buffer.data(), got) != got) {
            output.cancelWriting();
            return CopyResult::WriteFailed;
        }
        remaining -= got;
    }
    if (remaining > 0) {
        output.cancelWriting();
        return CopyResult::ReadFailed;
    }
    return output.commit() ? CopyResult::Done : CopyResult::WriteFailed;
}
