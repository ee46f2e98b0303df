/*
 * Writes a laid-out image as one front-to-back stream. Each chunk writer appends at the device's
 * current position and never seeks, while the offsets in the directory come from the image, so
 * every writer has to produce exactly the length that was laid out and run in file order.
 * writeContentFile drives the sequence, stops at the first failure and notes its stage. Sealing
 * comes last, because the checksum covers everything written before it.
 */
#include "contentwriter.h"

#include "contentchecksum.h"
#include "littleendian.h"

#include <QIODevice>

#include <vector>

namespace {

template <size_t N> bool writeBytes(QIODevice *out, const std::array<quint8, N> &bytes)
{
    // A short write counts as a failure, just like an error: anything but the full N bytes would
    // shift every chunk after it.
    return out->write(reinterpret_cast<const char *>(bytes.data()), qint64(N)) == qint64(N);
}

bool writeBytes(QIODevice *out, const std::vector<quint8> &bytes)
{
    return out->write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size())) ==
           qint64(bytes.size());
}

// Whether the layout counts on the base file's chunk (found there and longer than its fixed
// part), as computeLayout decides.
bool copiedFromBase(quint32 foundAt, quint32 length, quint32 fixedPart)
{
    // An offset of 0 means not found; the file header sits there, so no chunk can. A chunk no
    // longer than its fixed part is rebuilt from the image instead of copied.
    return foundAt != 0 && length > fixedPart;
}

} // namespace

bool writeHeader(QIODevice *out, const ContentImage &image)
{
    ContentHeader header = image.header;
    // Both fields stay 0 while the file is summed; a stale checksum from a base file would be
    // counted into the new one.
    header.reserved = 0;
    header.checksum = 0;
    return writeBytes(out, encodeHeader(header));
}

bool writeDirectory(QIODevice *out, const ContentImage &image)
{
    CountedChunkHead head = image.directory;
    head.tag = kTagInde;
    head.count = kDirectoryWrittenEntries;
    // The length covers the head as well as the entries. The loop below appends kKnownChunkCount
    // entries, so that constant and kDirectoryWrittenEntries have to agree.
    head.length = kCountedChunkHeadSize + kDirectoryEntrySize * kDirectoryWrittenEntries;
    head.reserved1 = 0;
    head.reserved2 = 0;
    std::vector<quint8> bytes;
    const CountedChunkHeadBytes headBytes = encodeCountedChunkHead(head);
    bytes.insert(bytes.end(), headBytes.begin(), headBytes.end());
    for (int i = 0; i < kKnownChunkCount; ++i) {
        // Tag and offset are paired by index alone, so the image's entries must be in the order of
        // kKnownChunkTags.
        const DirectoryEntry entry{kKnownChunkTags[size_t(i)],
                                   image.directory.entries[size_t(i)].offset};
        const DirectoryEntryBytes e = encodeDirectoryEntry(entry);
        bytes.insert(bytes.end(), e.begin(), e.end());
    }
    return writeBytes(out, bytes);
}

bool writePara(QIODevice *out, const ContentImage &image, const QString &basePath)
{
    if (copiedFromBase(image.para.foundAt, image.para.length, kParaBytes))
        return !basePath.isEmpty() &&
               copyFileRange(out, basePath, image.para.foundAt, image.para.length);
    std::vector<quint8> bytes;
    const ChunkHeadBytes head = encodeChunkHead(ChunkHead{kTagPara, kDefaultParaLength});
    bytes.insert(bytes.end(), head.begin(), head.end());
    bytes.insert(bytes.end(), image.para.params.begin(), image.para.params.end());
    return writeBytes(out, bytes);
}

bool writeInte(QIODevice *out, const ContentImage &image, const QString &basePath)
{
    if (copiedFromBase(image.inte.foundAt, image.inte.length, kInteHeadSize))
        return !basePath.isEmpty() &&
               copyFileRange(out, basePath, image.inte.foundAt, image.inte.length);
    InteHead head = image.inte;
    head.tag = kTagInte;
    // Only the head is written here, so the length is the head's own size and no names follow.
    head.length = kInteHeadSize;
    head.reserved = 0;
    return writeBytes(out, encodeInteHead(head));
}

bool writeSkitHeader(QIODevice *out, const ContentImage &image)
{
    SkitHead head = image.skit;
    head.tag = kTagSkit;
    head.kitEntrySize = kKitEntrySize;
    head.padEntrySize = kPadEntrySize;
    head.tailBytes = kSkitTailBytes;
    head.tableCRows = kTableCRows;
    head.tableCRowLength = kTableCRowBytes;
    head.tableDLength = kTableDBytes;
    head.reserved14 = 0;
    head.reserved19 = 0;
    head.reserved23 = 0;
    return writeBytes(out, encodeSkitHeader(head));
}

bool writeKitEntries(QIODevice *out, const ContentImage &image)
{
    // The same bound as in writePadEntries, so each kit entry written gets its pad block.
    const int kits = std::min(image.kitCount(), kMaxKits);
    std::vector<quint8> bytes;
    bytes.reserve(size_t(kits * kKitEntrySize));
    for (int k = 0; k < kits; ++k) {
        const KitEntryBytes e = encodeKitEntry(image.skit.kits[size_t(k)]);
        bytes.insert(bytes.end(), e.begin(), e.end());
    }
    // An image with no kits writes nothing and still succeeds.
    return bytes.empty() || writeBytes(out, bytes);
}

bool writePadEntries(QIODevice *out, const ContentImage &image)
{
    const int kits = std::min(image.kitCount(), kMaxKits);
    for (int k = 0; k < kits; ++k) {
        // One block per kit, in kit order. A failure leaves the earlier blocks in the device.
        std::vector<quint8> block;
        block.reserve(size_t(kPadCount * kPadEntrySize));
        for (const PadEntry &pad : image.skit.pads[size_t(k)]) {
            const PadEntryBytes e = encodePadEntry(pad);
            block.insert(block.end(), e.begin(), e.end());
        }
        if (!writeBytes(out, block))
            return false;
    }
    return true;
}

bool writeContentFile(QIODevice *out, const ContentImage &image, const QString &basePath,
                      ContentWriteFailure *failure,
                      const std::function<void(ContentWriteFailure::Stage)> &stageDone, bool seal,
                      SummedRanges *summed)
{
    // Stands in when the caller passes no `failure`, so the code below can fill `f` without null
    // checks. Resetting it clears the result of an earlier run.
    ContentWriteFailure ignored;
    ContentWriteFailure &f = failure ? *failure : ignored;
    f = ContentWriteFailure{};
    auto stop = [&f](ContentWriteFailure::Stage stage) {
        f.stage = stage;
        return false;
    };
    // Called after the directory, the SKIT chunk and the MIDI chunk; the end of the work is told
    // by the return value.
    auto done = [&stageDone](ContentWriteFailure::Stage stage) {
        if (stageDone)
            stageDone(stage);
    };
    if (!out->seek(0))
        return stop(ContentWriteFailure::Stage::Header);
    if (!writeHeader(out, image))
        return stop(ContentWriteFailure::Stage::Header);
    if (!writeDirectory(out, image))
        return stop(ContentWriteFailure::Stage::Directory);
    done(ContentWriteFailure::Stage::Directory);
    if (!writePara(out, image, basePath))
        return stop(ContentWriteFailure::Stage::Para);
    if (!writeInte(out, image, basePath))
        return stop(ContentWriteFailure::Stage::Inte);
    // Header, kits and pads together form one chunk, so a failure in any of them is reported as
    // Skit.
    if (!writeSkitHeader(out, image) || !writeKitEntries(out, image) ||
        !writePadEntries(out, image))
        return stop(ContentWriteFailure::Stage::Skit);
    done(ContentWriteFailure::Stage::Skit);
    if (!writeMidiTable(out, image.midi, &f.table, summed))
        return stop(ContentWriteFailure::Stage::Midi);
    done(ContentWriteFailure::Stage::Midi);
    if (!writeSoundTable(out, image.sound, &f.table, summed))
        return stop(ContentWriteFailure::Stage::Sound);

    if (!seal)
        return true;
    // Summed with header bytes 8 to 15 still zero, so the finished file sums to 0xFFFFFFFF.
    bool read = false;
    // Reads back through `out`, which is why it must be readable too. If the words sum to
    // 0x12345678, the field gets 0xEDCBA987.
    const quint32 checksum = contentChecksum(out, &read);
    std::array<quint8, 4> bytes{};
    writeLe32(bytes.data(), checksum);
    // `read` is tested first, so a sum from a failed read is never stored. The last seek leaves
    // the device at its end, not just past the checksum field.
    if (!read || !out->seek(kChecksumOffset) || !writeBytes(out, bytes) || !out->seek(out->size()))
        return stop(ContentWriteFailure::Stage::Checksum);
    return true;
}
