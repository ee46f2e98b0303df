#include "contenttable.h"

#include <QFile>
#include <QIODevice>

#include <vector>

namespace {

constexpr qint64 kCopyBlock = 65536;

bool writeAll(QIODevice *out, const char *data, qint64 size)
{
    return out->write(data, size) == size;
}

// Copies `length` bytes from `offset` of an open source in blocks through `buffer`.
TableWriteFailure::Kind copyRange(QFile &source, QIODevice *out, quint64 offset, quint64 length,
                                  std::vector<char> &buffer)
{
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

    // Consecutive entries often share one source file: it stays open between them.
    QFile source;
    std::vector<char> buffer(static_cast<size_t>(kCopyBlock));
    for (int i = 0; i < count; ++i) {
        const auto &slot = table.entries[size_t(i)];
        auto failWith = [&](TableWriteFailure::Kind kind) {
            f.kind = kind;
            f.entry = i;
            f.sourcePath = slot.sourcePath;
            return false;
        };
        if (slot.dataLength == 0)
            continue;
        if (!source.isOpen() || source.fileName() != slot.sourcePath) {
            source.close();
            source.setFileName(slot.sourcePath);
            if (slot.sourcePath.isEmpty() || !source.open(QIODevice::ReadOnly))
                return failWith(TableWriteFailure::SourceOpen);
        }
        const TableWriteFailure::Kind kind =
            copyRange(source, out, slot.sourceOffset, slot.dataLength, buffer);
        if (kind != TableWriteFailure::None)
            return failWith(kind);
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
