#include "storedcopy.h"

#include "bytecopy.h"
#include "contentopen.h"
#include "replacement.h"
#include "wavheader.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>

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

StoredSourceFile::StoredSourceFile() = default;
StoredSourceFile::~StoredSourceFile() = default;

QFile *StoredSourceFile::open(const QString &path)
{
    if (file_ && path_ == path)
        return file_.get();
    file_.reset();
    path_.clear();
    // Anything but a regular file is refused before it is opened: a FIFO would wait for a writer.
    auto file = std::make_unique<QFile>(path);
    if (!nonRegularKind(path).isEmpty() || !file->open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return nullptr;
    file_ = std::move(file);
    path_ = path;
    return file_.get();
}

CopyResult copyStoredItem(const StoredItemLocation &location, bool wavHeader,
                          const QString &outputPath, CopyOutput mode, StoredSourceFile *source)
{
    if (wavHeader && location.length > kMaxWavDataLength)
        return CopyResult::TooLong;
    StoredSourceFile own;
    QFile *opened = (source ? source : &own)->open(location.path);
    if (!opened || qint64(location.offset) > opened->size())
        return CopyResult::ReadFailed;
    QFile &input = *opened;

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
    struct stat status {};
    if (::lstat(QFile::encodeName(outputPath).constData(), &status) == 0 || errno != ENOENT)
        return CopyResult::WriteFailed;
    ReplacementFile file(outputPath);
    if (!file.create())
        return CopyResult::WriteFailed;
    file.reserve(qint64(location.length) + (wavHeader ? kWavHeaderSize : 0));
    // Written through the new file's own descriptor, never truncated: on ext4 a file truncated
    // to nothing and written is flushed to disk at its close, which a copy need not wait for.
    QFile output;
    if (!output.open(file.handle(), QIODevice::ReadWrite, QFileDevice::DontCloseHandle))
        return CopyResult::WriteFailed;
    const CopyResult result = copyToFile(input, output, location, wavHeader);
    if (result != CopyResult::Done)
        return result;
    return file.commit(ReplacementFile::Commit::NewOnly) ? CopyResult::Done
                                                         : CopyResult::WriteFailed;
}
