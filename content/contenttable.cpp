#include "contenttable.h"

#include "bytecopy.h"

#include <QFile>
#include <QIODevice>

#include <vector>

namespace {

bool writeAll(QIODevice *out, const char *data, qint64 size)
{
    return out->write(data, size) == size;
}

TableWriteFailure::Kind copyRange(QFile &source, QIODevice *out, quint64 offset, quint64 length)
{
    switch (copyBytes(source, offset, length, out)) {
    case ByteCopy::Done:
        return TableWriteFailure::Kind::None;
    case ByteCopy::SourceFailed:
        return TableWriteFailure::Kind::SourceSeek;
    case ByteCopy::SourceShort:
        return TableWriteFailure::Kind::SourceShort;
    case ByteCopy::OutputFailed:
        break;
    }
    return TableWriteFailure::Kind::Output;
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
        f.kind = TableWriteFailure::Kind::Head;
        return false;
    }

    // Consecutive entries often share one source file: it stays open between them, and entries
    // whose bytes follow each other there are copied in one go.
    QFile source;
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
                return failWith(TableWriteFailure::Kind::SourceOpen, i);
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
            copyRange(source, out, slot.sourceOffset, end - slot.sourceOffset);
        if (kind != TableWriteFailure::Kind::None) {
            // The entry that runs past the end of a short source, else the first of the run.
            int culprit = i;
            for (int k = i; kind == TableWriteFailure::Kind::SourceShort && k <= last; ++k) {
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
    f = TableWriteFailure::Kind::None;
    QFile source(path);
    if (path.isEmpty() || !source.open(QIODevice::ReadOnly)) {
        f = TableWriteFailure::Kind::SourceOpen;
        return false;
    }
    f = copyRange(source, out, offset, length);
    return f == TableWriteFailure::Kind::None;
}
