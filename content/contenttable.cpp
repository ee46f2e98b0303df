#include "contenttable.h"

#include <QFile>
#include <QIODevice>

#include <cerrno>
#ifdef Q_OS_LINUX
#include <unistd.h>
#endif

#include <vector>

namespace {

constexpr qint64 kCopyBlock = 65536;

bool writeAll(QIODevice *out, const char *data, qint64 size)
{
    return out->write(data, size) == size;
}

#ifdef Q_OS_LINUX
// The kernel copies between the two files without the bytes passing through this process.
// Returns false when it cannot be used here at all (nothing was copied then), with `kind` set
// when it was used.
bool kernelCopy(QFile &source, QIODevice *out, quint64 offset, quint64 length,
                TableWriteFailure::Kind &kind)
{
    auto *file = qobject_cast<QFileDevice *>(out);
    if (!file || file->handle() < 0 || source.handle() < 0 || !file->flush())
        return false;
    loff_t in = loff_t(offset);
    loff_t at = loff_t(file->pos());
    const loff_t start = at;
    kind = TableWriteFailure::None;
    while (length > 0) {
        const size_t want = size_t(std::min<quint64>(length, quint64(1) << 30));
        const ssize_t copied =
            ::copy_file_range(source.handle(), &in, file->handle(), &at, want, 0);
        if (copied < 0 && at == start &&
            (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP))
            return false;
        if (copied < 0) {
            kind = TableWriteFailure::Output;
            break;
        }
        if (copied == 0) {
            kind = TableWriteFailure::SourceShort;
            break;
        }
        length -= quint64(copied);
    }
    if (!file->seek(qint64(at)) && kind == TableWriteFailure::None)
        kind = TableWriteFailure::Output;
    return true;
}
#endif

// Copies `length` bytes from `offset` of an open source: by the kernel where it can, otherwise
// read in blocks of at most 64 KiB through `buffer`. A source that holds fewer bytes fails.
TableWriteFailure::Kind copyRange(QFile &source, QIODevice *out, quint64 offset, quint64 length,
                                  std::vector<char> &buffer)
{
    if (length == 0)
        return TableWriteFailure::None;
#ifdef Q_OS_LINUX
    TableWriteFailure::Kind kind = TableWriteFailure::None;
    if (kernelCopy(source, out, offset, length, kind))
        return kind;
#endif
    if (!source.seek(qint64(offset)))
        return TableWriteFailure::SourceSeek;
    while (length > 0) {
        const qint64 want = qint64(std::min<quint64>(length, quint64(buffer.size())));
        const qint64 got = source.read(buffer.data(), want);
        if (got <= 0)
            return TableWriteFailure::SourceShort;
        if (!writeAll(out, buffer.data(), got))
            return TableWriteFailure::Output;
        length -= quint64(got);
    }
    return TableWriteFailure::None;
}

template <typename Table>
bool writeTable(QIODevice *out, const Table &table, TableWriteFailure *failure)
{
    using Traits = TableTraits<Table>;
    TableWriteFailure ignored;
    TableWriteFailure &f = failure ? *failure : ignored;
    f = TableWriteFailure{};

    const int count = std::min<int>(table.count, Traits::capacity);
    std::vector<char> head(size_t(kCountedChunkHeadSize + count * Traits::entrySize));
    const CountedChunkHeadBytes headBytes = encodeCountedChunkHead(table);
    std::copy(headBytes.begin(), headBytes.end(), head.begin());
    for (int i = 0; i < count; ++i) {
        const typename Traits::Bytes bytes = Traits::encode(table.entries[size_t(i)]);
        std::copy(bytes.begin(), bytes.end(),
                  head.begin() + kCountedChunkHeadSize + i * Traits::entrySize);
    }
    if (!writeAll(out, head.data(), qint64(head.size()))) {
        f.kind = TableWriteFailure::Head;
        return false;
    }

    // Consecutive entries often share one source file: it stays open between them, and entries
    // whose bytes follow each other there are copied in one go.
    QFile source;
    std::vector<char> buffer(static_cast<size_t>(kCopyBlock));
    for (int i = 0; i < count; ++i) {
        const auto &slot = table.entries[size_t(i)];
        if (slot.dataLength == 0)
            continue;
        auto failWith = [&](TableWriteFailure::Kind kind, int entry) {
            f.kind = kind;
            f.entry = entry;
            f.sourcePath = table.entries[size_t(entry)].sourcePath;
            return false;
        };
        if (!source.isOpen() || source.fileName() != slot.sourcePath) {
            source.close();
            source.setFileName(slot.sourcePath);
            if (slot.sourcePath.isEmpty() || !source.open(QIODevice::ReadOnly))
                return failWith(TableWriteFailure::SourceOpen, i);
        }
        int last = i;
        quint64 end = quint64(slot.sourceOffset) + slot.dataLength;
        while (last + 1 < count) {
            const auto &next = table.entries[size_t(last + 1)];
            if (next.sourcePath != slot.sourcePath || next.sourceOffset != end)
                break;
            end += next.dataLength;
            ++last;
        }
        const TableWriteFailure::Kind kind =
            copyRange(source, out, slot.sourceOffset, end - slot.sourceOffset, buffer);
        if (kind != TableWriteFailure::None) {
            // The entry that runs past the end of a short source, else the first of the run.
            int culprit = i;
            for (int k = i; kind == TableWriteFailure::SourceShort && k <= last; ++k) {
                const auto &e = table.entries[size_t(k)];
                if (quint64(e.sourceOffset) + e.dataLength > quint64(source.size())) {
                    culprit = k;
                    break;
                }
            }
            return failWith(kind, culprit);
        }
        i = last;
    }
    return true;
}

} // namespace

bool writeMidiTable(QIODevice *out, const MidiTable &table, TableWriteFailure *failure)
{
    return writeTable(out, table, failure);
}

bool writeSoundTable(QIODevice *out, const SoundTable &table, TableWriteFailure *failure)
{
    return writeTable(out, table, failure);
}

bool copyFileRange(QIODevice *out, const QString &path, quint64 offset, quint64 length,
                   TableWriteFailure::Kind *failure)
{
    TableWriteFailure::Kind ignored;
    TableWriteFailure::Kind &f = failure ? *failure : ignored;
    f = TableWriteFailure::None;
    QFile source(path);
    if (path.isEmpty() || !source.open(QIODevice::ReadOnly)) {
        f = TableWriteFailure::SourceOpen;
        return false;
    }
    std::vector<char> buffer(static_cast<size_t>(kCopyBlock));
    f = copyRange(source, out, offset, length, buffer);
    return f == TableWriteFailure::None;
}
