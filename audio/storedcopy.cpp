#include "storedcopy.h"

#include "bytecopy.h"
#include "contentopen.h"
#include "replacement.h"
#include "wavheader.h"

#include <QFile>
#include <QFileInfo>

namespace {

CopyResult copyInto(QFile &input, QFile &output, const StoredItemLocation &location, bool wavHeader)
{
    if (wavHeader) {
        quint8 header[kWavHeaderSize];
        writeWavHeader(header, kDeviceWavFormat, location.length);
        if (output.write(reinterpret_cast<const char *>(header), kWavHeaderSize) != kWavHeaderSize)
            return CopyResult::WriteFailed;
    }
    switch (copyBytes(input, location.offset, location.length, &output)) {
    case ByteCopy::Done:
        break;
    case ByteCopy::SourceFailed:
    case ByteCopy::SourceShort:
        return CopyResult::ReadFailed;
    case ByteCopy::OutputFailed:
        return CopyResult::WriteFailed;
    }
    return output.flush() ? CopyResult::Done : CopyResult::WriteFailed;
}

CopyResult copyToFile(QFile &input, QFile &output, const StoredItemLocation &location,
                      bool wavHeader)
{
    const CopyResult result = copyInto(input, output, location, wavHeader);
    output.close();
    if (result == CopyResult::Done && output.error() != QFileDevice::NoError)
        return CopyResult::WriteFailed;
    return result;
}

} // namespace

CopyResult copyStoredItem(const StoredItemLocation &location, bool wavHeader,
                          const QString &outputPath, CopyOutput mode)
{
    if (wavHeader && location.length > kMaxWavDataLength)
        return CopyResult::TooLong;
    // Anything but a regular file is refused before it is opened: a FIFO would wait for a writer.
    QFile input(location.path);
    if (!nonRegularKind(location.path).isEmpty() ||
        !input.open(QIODevice::ReadOnly | QIODevice::Unbuffered) ||
        qint64(location.offset) > input.size())
        return CopyResult::ReadFailed;

    if (mode == CopyOutput::Replace) {
        QFile output(outputPath);
        if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return CopyResult::WriteFailed;
        const CopyResult result = copyToFile(input, output, location, wavHeader);
        if (result != CopyResult::Done)
            output.remove();
        return result;
    }

    // Anything at the path already, a link too, is not this export's to write through.
    const QFileInfo info(outputPath);
    if (info.exists() || info.isSymLink())
        return CopyResult::WriteFailed;
    ReplacementFile file(outputPath);
    if (!file.create())
        return CopyResult::WriteFailed;
    // The new file is empty: opened without truncating it, since on ext4 a file truncated to
    // nothing and written is flushed to disk at its close, which a copy need not wait for.
    QFile output(file.path());
    if (!output.open(QIODevice::ReadWrite))
        return CopyResult::WriteFailed;
    const CopyResult result = copyToFile(input, output, location, wavHeader);
    if (result != CopyResult::Done)
        return result;
    return file.commit(ReplacementFile::Commit::NewOnly) ? CopyResult::Done
                                                         : CopyResult::WriteFailed;
}
