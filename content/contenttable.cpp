/*
 * Writes a counted table chunk to a device: head and entries go out as one buffer, then the data
 * is streamed from the source files the slots name. The MIDI and sound writers are thin wrappers
 * over one template, which gathers entries into runs and hands them over in batches. Data lands
 * right after the entries in table order, so the device must stand at the chunk's start on entry.
 * Copy results are translated into the failure kinds callers see; a failed write leaves what was
 * already written in place.
 */
#include "contenttable.h"

#include "bytecopy.h"
#include "contentchecksum.h"

#include <QFile>
#include <QHash>
#include <QIODevice>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A short write counts as a failure, as does the -1 that QIODevice returns on error.
bool writeAll(QIODevice *out, const char *data, qint64 size)
{
    return out->write(data, size) == size;
}

// The threads a table's data is copied on.
constexpr int kCopyThreads = 4;
// The most source files a table's copy has open at once.
constexpr size_t kBatchSources = 64;

// Any result not named in a case also ends up as Output.
TableWriteFailure::Kind failureKind(ByteCopy result)
{
    switch (result) {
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
bool writeTable(QIODevice *out, const Table &table, TableWriteFailure *failure,
                SummedRanges *summed)
{
    using Traits = TableTraits<Table>;
    // Stands in when the caller passes no failure, so the code below can report without testing
    // for null.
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

    // The data as runs: entries whose bytes follow each other in one source file are copied in
    // one go. The runs go in batches of at most kBatchSources source files, each opened once for
    // its batch: a table may hold a thousand files, more than a process may have open at once.
    struct Run {
        // Both ends are inclusive: a run of one entry has first == last.
        int first;
        int last;
        QFile *source;
        quint64 offset;
        quint64 length;
    };
    // Owns the open files; `opened` and the runs only borrow pointers, which stay valid when this
    // vector grows because the QFile objects themselves do not move.
    std::vector<std::unique_ptr<QFile>> sources;
    QHash<QString, QFile *> opened;
    std::vector<Run> runs;
    auto failWith = [&](TableWriteFailure::Kind kind, int entry) {
        f.kind = kind;
        f.entry = entry;
        f.sourcePath = table.entries[size_t(entry)].sourcePath;
        return false;
    };
    // Into a file, the runs are copied side by side to the positions they take; anything else
    // is written in order.
    auto copyBatch = [&]() {
        ByteCopy result = ByteCopy::Done;
        int failedRun = -1;
        auto *file = qobject_cast<QFileDevice *>(out);
        // The head may still sit in QFile's buffer, so it is flushed before data is placed by
        // position. Without a native handle, or if the flush fails, the in-order branch is used,
        // and that branch adds nothing to `summed`.
        if (file && file->handle() >= 0 && file->flush()) {
            std::vector<ByteRange> ranges;
            // With the position at 1000, runs of 300 and 200 bytes go to 1000 and 1300. Each batch
            // asks for the position anew, so it relies on the previous copy having left it after
            // its last range.
            qint64 at = file->pos();
            for (const Run &run : runs) {
                ranges.push_back({run.source, run.offset, run.length, at});
                at += qint64(run.length);
            }
            std::function<void(qint64, qint64)> readBack;
            if (summed)
                readBack = [summed, descriptor = file->handle()](qint64 at, qint64 length) {
                    summed->addWritten(descriptor, at, length);
                };
            result = copyByteRanges(ranges, *file, kCopyThreads, &failedRun, readBack);
        } else {
            for (size_t r = 0; r < runs.size() && result == ByteCopy::Done; ++r) {
                result = copyBytes(*runs[r].source, runs[r].offset, runs[r].length, out);
                // Set on every pass, so when the loop stops on a failure it names the run that
                // failed.
                failedRun = int(r);
            }
        }
        if (result != ByteCopy::Done) {
            const Run &run = runs[size_t(std::max(failedRun, 0))];
            const TableWriteFailure::Kind kind = failureKind(result);
            // The entry that runs past the end of a short source, else the first of the run.
            int culprit = run.first;
            // Three 100-byte entries at offsets 0, 100 and 200 of a 250-byte source: the third
            // ends at 300, so it is the one reported.
            for (int k = run.first; kind == TableWriteFailure::Kind::SourceShort && k <= run.last;
                 ++k) {
                const auto &e = table.entries[size_t(k)];
                if (quint64(e.sourceOffset) + e.dataLength > quint64(run.source->size())) {
                    culprit = k;
                    break;
                }
            }
            return failWith(kind, culprit);
        }
        // The borrowed pointers go first; clearing `sources` then closes the files.
        runs.clear();
        opened.clear();
        sources.clear();
        return true;
    };
    for (int i = 0; i < count; ++i) {
        const auto &slot = table.entries[size_t(i)];
        if (slot.dataLength == 0)
            continue;
        QFile *source = opened.value(slot.sourcePath);
        if (!source) {
            // Only a path not yet open can end a batch: the 65th distinct source copies the
            // pending runs first. A path from an earlier batch is simply opened again.
            if (sources.size() == kBatchSources && !copyBatch())
                return false;
            auto file = std::make_unique<QFile>(slot.sourcePath);
            // Pending runs are copied before the open failure is reported, so a failure in an
            // earlier entry takes precedence. The result is false either way.
            if (slot.sourcePath.isEmpty() || !file->open(QIODevice::ReadOnly))
                return copyBatch() && failWith(TableWriteFailure::Kind::SourceOpen, i);
            source = file.get();
            opened.insert(slot.sourcePath, source);
            sources.push_back(std::move(file));
        }
        // Extends the run while the next entry continues in the same file: offset 0 length 100
        // followed by offset 100 length 50 gives one run of 150 bytes.
        int last = i;
        quint64 end = quint64(slot.sourceOffset) + slot.dataLength;
        while (last + 1 < count) {
            const auto &next = table.entries[size_t(last + 1)];
            if (next.sourcePath != slot.sourcePath || next.sourceOffset != end)
                break;
            end += next.dataLength;
            ++last;
        }
        runs.push_back({i, last, source, slot.sourceOffset, end - slot.sourceOffset});
        // The loop's increment then moves on to the first entry after the run.
        i = last;
    }
    return copyBatch();
}

} // namespace

bool writeMidiTable(QIODevice *out, const MidiTable &table, TableWriteFailure *failure,
                    SummedRanges *summed)
{
    return writeTable(out, table, failure, summed);
}

bool writeSoundTable(QIODevice *out, const SoundTable &table, TableWriteFailure *failure,
                     SummedRanges *summed)
{
    return writeTable(out, table, failure, summed);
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
    // A completed copy maps to None, which is what the return value tests.
    f = failureKind(copyBytes(source, offset, length, out));
    return f == TableWriteFailure::Kind::None;
}
