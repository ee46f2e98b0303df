#include "contentverify.h"

#include "contentchecksum.h"
#include "contentopen.h"
#include "contentreader.h"
#include "deviceread.h"
#include "littleendian.h"
#include "padreference.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Each entry's data lies inside the file, and inside its own chunk after the table.
template <typename Table>
void checkData(const Table &table, quint32 chunkOffset, int entrySize, quint64 fileSize,
               const char *label, QStringList &problems)
{
    const int count = std::min<int>(table.count, int(table.entries.size()));
    const quint64 tableEnd = quint64(kCountedChunkHeadSize) + quint64(entrySize) * quint64(count);
    for (int i = 0; i < count; ++i) {
        const auto &entry = table.entries[size_t(i)];
        const quint64 end = quint64(entry.dataOffset) + entry.dataLength;
        if (quint64(chunkOffset) + end > fileSize)
            problems << QStringLiteral("the data of %1 %2 lies outside the file")
                            .arg(QLatin1String(label))
                            .arg(i + 1);
        else if (entry.dataOffset < tableEnd || end > table.length)
            problems << QStringLiteral("the data of %1 %2 (offset %3, length %4) lies outside "
                                       "its chunk's data (offset %5 to %6)")
                            .arg(QLatin1String(label))
                            .arg(i + 1)
                            .arg(entry.dataOffset)
                            .arg(entry.dataLength)
                            .arg(tableEnd)
                            .arg(table.length);
    }
}

// Each kit's pad block is where the reader found its pads: after the header, its tables and
// every kit entry, 15 pad entries per kit.
void checkPadBlocks(const SkitState &skit, QStringList &problems)
{
    const int kits = skit.presetCount + skit.userCount;
    const quint64 first = quint64(kSkitHeadFixedSize) +
                          quint64(skit.tableCRows) * skit.tableCRowLength + skit.tableDLength +
                          quint64(kits) * kKitEntrySize;
    for (int k = 0; k < kits; ++k) {
        const quint64 expected = first + quint64(k) * kPadCount * kPadEntrySize;
        const quint32 offset = skit.kits[size_t(k)].padBlockOffset;
        if (offset != expected)
            problems << QStringLiteral("kit %1 gives its pads at offset %2, but they are at %3")
                            .arg(k + 1)
                            .arg(offset)
                            .arg(expected);
    }
}

// A pad reference is 0xFFFF, an internal item below the INTE count, or 0x8000 + an entry of
// the table.
void checkReference(quint16 ref, int internalCount, int storedCount, int kit, int pad,
                    const char *what, QStringList &problems)
{
    const PadReference decoded = decodePadReference(ref);
    if (decoded.form == PadReference::Stored && decoded.index >= storedCount)
        problems << QStringLiteral("kit %1 pad %2: %3 reference 0x%4 is beyond the %5 stored items")
                        .arg(kit + 1)
                        .arg(pad + 1)
                        .arg(QLatin1String(what))
                        .arg(ref, 4, 16, QLatin1Char('0'))
                        .arg(storedCount);
    else if (decoded.form == PadReference::Internal && decoded.index >= internalCount)
        problems << QStringLiteral("kit %1 pad %2: %3 reference %4 is beyond the %5 internal items")
                        .arg(kit + 1)
                        .arg(pad + 1)
                        .arg(QLatin1String(what))
                        .arg(ref)
                        .arg(internalCount);
}

void checkReferences(const ContentImage &image, bool soundsRead, bool midiRead,
                     QStringList &problems)
{
    for (int k = 0; k < image.kitCount(); ++k) {
        for (int i = 0; i < kPadCount; ++i) {
            const PadEntry &pad = image.skit.pads[size_t(k)][size_t(i)];
            if (soundsRead) {
                checkReference(pad.sound1Ref, image.inte.soundNameCount, image.sound.count, k, i,
                               "sound 1", problems);
                checkReference(pad.sound2Ref, image.inte.soundNameCount, image.sound.count, k, i,
                               "sound 2", problems);
            }
            if (midiRead)
                checkReference(pad.midiRef, image.inte.midiNameCount, image.midi.count, k, i,
                               "MIDI", problems);
        }
    }
}

// Reads exactly `size` bytes at `offset`.
bool readAt(QIODevice *device, quint64 offset, quint8 *out, qint64 size)
{
    return offset + quint64(size) <= quint64(device->size()) && device->seek(qint64(offset)) &&
           readExact(device, out, size);
}

template <size_t N> bool readAt(QIODevice *device, quint64 offset, std::array<quint8, N> &bytes)
{
    return readAt(device, offset, bytes.data(), qint64(N));
}

quint32 readBe32(const quint8 *p)
{
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
}

// A piece of the file that the header or a chunk takes.
struct Extent {
    QString what;
    quint64 start = 0;
    quint64 length = 0;
    quint64 end() const { return start + length; }
};

QString describe(const Extent &e)
{
    return QStringLiteral("%1 (offset %2, length %3)").arg(e.what).arg(e.start).arg(e.length);
}

// The header, the directory and every chunk it names cover the file exactly: no two overlap,
// no byte between them or after the last belongs to none.
void checkTiling(std::vector<Extent> extents, quint64 size, QStringList &problems)
{
    std::stable_sort(extents.begin(), extents.end(),
                     [](const Extent &a, const Extent &b) { return a.start < b.start; });
    quint64 end = 0;
    const Extent *last = nullptr;
    for (const Extent &e : extents) {
        if (last && e.start < end)
            problems << QStringLiteral("%1 overlaps %2").arg(describe(e), describe(*last));
        else if (e.start > end)
            problems << QStringLiteral("the %1 bytes at offset %2 before %3 belong to no chunk")
                            .arg(e.start - end)
                            .arg(end)
                            .arg(e.what);
        if (!last || e.end() > end) {
            end = e.end();
            last = &e;
        }
    }
    if (end < size)
        problems << QStringLiteral("the %1 bytes at offset %2 after the last chunk belong to no "
                                   "chunk")
                        .arg(size - end)
                        .arg(end);
}

// The directory's own fields and entries: its length, reserved fields 0, each known chunk named
// once, PARA where the directory says, and a chunk with its tag wherever another tag points.
// The extents of the chunks found go into `extents`.
void checkDirectory(QIODevice *device, const ContentImage &image, std::vector<Extent> &extents,
                    QStringList &problems)
{
    CountedChunkHeadBytes headBytes{};
    if (!readAt(device, kDirectoryOffset, headBytes))
        return;
    const CountedChunkHead head = decodeCountedChunkHead(headBytes);
    const quint32 expected = kCountedChunkHeadSize + kDirectoryEntrySize * quint32(head.count);
    if (head.length != expected)
        problems << QStringLiteral("INDE length %1 does not match its %2 entries (%3 bytes)")
                        .arg(head.length)
                        .arg(head.count)
                        .arg(expected);
    if (head.reserved1 != 0 || head.reserved2 != 0)
        problems << QStringLiteral("the INDE chunk's reserved fields are not 0");
    extents.push_back({QStringLiteral("the INDE chunk"), kDirectoryOffset, expected});

    int named[kKnownChunkCount] = {};
    for (int i = 0; i < head.count; ++i) {
        DirectoryEntryBytes bytes{};
        if (!readAt(device, kDirectoryOffset + kCountedChunkHeadSize + quint64(i) * 8, bytes))
            return;
        const DirectoryEntry entry = decodeDirectoryEntry(bytes);
        const auto known = std::find(kKnownChunkTags.begin(), kKnownChunkTags.end(), entry.tag);
        if (known != kKnownChunkTags.end()) {
            ++named[known - kKnownChunkTags.begin()];
            continue;
        }
        // A chunk of another kind: its own tag and length where the entry points.
        ChunkHeadBytes chunkBytes{};
        if (entry.offset < kHeaderSize || !readAt(device, entry.offset, chunkBytes) ||
            decodeChunkHead(chunkBytes).tag != entry.tag) {
            problems << QStringLiteral("directory entry %1 names a %2 chunk at offset %3, but "
                                       "there is none")
                            .arg(i + 1)
                            .arg(tagText(entry.tag))
                            .arg(entry.offset);
            continue;
        }
        extents.push_back({QStringLiteral("the %1 chunk").arg(tagText(entry.tag)), entry.offset,
                           decodeChunkHead(chunkBytes).length});
    }
    for (int c = 0; c < kKnownChunkCount; ++c) {
        if (named[c] > 1)
            problems << QStringLiteral("the directory names the %1 chunk %2 times")
                            .arg(tagText(kKnownChunkTags[size_t(c)]))
                            .arg(named[c]);
    }
    // The reader takes a PARA it cannot find as absent; the others fail their readers.
    if (named[ParaChunk] == 0)
        problems << QStringLiteral("the directory names no PARA chunk");
    else if (image.para.foundAt == 0)
        problems << QStringLiteral("no PARA chunk at offset %1").arg(image.chunkOffset(ParaChunk));

    // Every known chunk that is there takes the bytes its length says, even one whose reader
    // refused it (that is reported already).
    for (int c = 0; c < kKnownChunkCount; ++c) {
        const quint32 offset = image.chunkOffset(ChunkId(c));
        ChunkHeadBytes chunkBytes{};
        if (offset >= kHeaderSize && readAt(device, offset, chunkBytes) &&
            decodeChunkHead(chunkBytes).tag == kKnownChunkTags[size_t(c)])
            extents.push_back(
                {QStringLiteral("the %1 chunk").arg(tagText(kKnownChunkTags[size_t(c)])), offset,
                 decodeChunkHead(chunkBytes).length});
    }
    if (image.para.foundAt != 0 && image.para.length < quint32(kChunkHeadSize))
        problems << QStringLiteral("PARA length %1 is shorter than its tag and length")
                        .arg(image.para.length);
}

// INTE: its length is its fixed part and its names; its reserved field is 0.
void checkInte(QIODevice *device, const ContentImage &image, QStringList &problems)
{
    InteHeadBytes bytes{};
    if (!readAt(device, image.chunkOffset(InteChunk), bytes))
        return;
    const InteHead head = decodeInteHead(bytes);
    const quint64 expected =
        kInteHeadSize + quint64(kItemNameWidth) * (head.midiNameCount + head.soundNameCount);
    if (head.length != expected)
        problems << QStringLiteral("INTE length %1 does not match its %2 MIDI and %3 sound names "
                                   "(%4 bytes)")
                        .arg(head.length)
                        .arg(head.midiNameCount)
                        .arg(head.soundNameCount)
                        .arg(expected);
    if (head.reserved != 0)
        problems << QStringLiteral("the INTE chunk's reserved field is not 0");
}

// SKIT: the size bytes describe the records and tables that are there, the length is the header
// with its tables, the kit entries and their pads, and the reserved bytes are 0.
void checkSkit(QIODevice *device, const ContentImage &image, QStringList &problems)
{
    SkitHeadFixedBytes bytes{};
    if (!readAt(device, image.chunkOffset(SkitChunk), bytes))
        return;
    const SkitHead head = decodeSkitHeadFixed(bytes);
    if (head.kitEntrySize != kKitEntrySize)
        problems << QStringLiteral("SKIT gives kit entries of %1 bytes, but they are %2 bytes")
                        .arg(head.kitEntrySize)
                        .arg(kKitEntrySize);
    if (head.padEntrySize != kPadEntrySize)
        problems << QStringLiteral("SKIT gives pad entries of %1 bytes, but they are %2 bytes")
                        .arg(head.padEntrySize)
                        .arg(kPadEntrySize);
    const quint32 tables = quint32(head.tableCRows) * head.tableCRowLength + head.tableDLength;
    if (head.tailBytes != tables)
        problems << QStringLiteral("SKIT gives %1 header bytes after offset 24, but its tables "
                                   "take %2")
                        .arg(head.tailBytes)
                        .arg(tables);
    const int kits = head.presetCount + head.userCount;
    const quint64 expected = kSkitHeadFixedSize + quint64(tables) +
                             quint64(kits) * (kKitEntrySize + kPadCount * kPadEntrySize);
    if (head.length != expected)
        problems << QStringLiteral("SKIT length %1 does not match its %2 kits (%3 bytes)")
                        .arg(head.length)
                        .arg(kits)
                        .arg(expected);
    if (head.reserved14 != 0 || head.reserved19 != 0 || head.reserved23 != 0)
        problems << QStringLiteral("the SKIT chunk's reserved bytes are not 0");
}

// MIDI or SOUN: the entries' data back to back right after the table, the length the table and
// all of the data, the reserved fields 0.
template <typename Table>
void checkTableLayout(QIODevice *device, const Table &table, quint32 chunkOffset, int entrySize,
                      const char *chunkLabel, const char *label, QStringList &problems)
{
    CountedChunkHeadBytes bytes{};
    if (readAt(device, chunkOffset, bytes)) {
        const CountedChunkHead head = decodeCountedChunkHead(bytes);
        if (head.reserved1 != 0 || head.reserved2 != 0)
            problems << QStringLiteral("the %1 chunk's reserved fields are not 0")
                            .arg(QLatin1String(chunkLabel));
    }
    const int count = std::min<int>(table.count, int(table.entries.size()));
    quint64 v = kCountedChunkHeadSize + quint64(entrySize) * quint64(count);
    for (int i = 0; i < count; ++i) {
        const auto &entry = table.entries[size_t(i)];
        if (entry.dataOffset != v)
            problems << QStringLiteral("the data of %1 %2 starts at offset %3, not at %4 %5")
                            .arg(QLatin1String(label))
                            .arg(i + 1)
                            .arg(entry.dataOffset)
                            .arg(v)
                            .arg(i == 0 ? QStringLiteral("right after the table")
                                        : QStringLiteral("where entry %1's data ends").arg(i));
        v = quint64(entry.dataOffset) + entry.dataLength;
    }
    quint64 expected = kCountedChunkHeadSize + quint64(entrySize) * quint64(count);
    for (int i = 0; i < count; ++i)
        expected += table.entries[size_t(i)].dataLength;
    if (table.length != expected)
        problems << QStringLiteral("%1 length %2 does not match its %3 entries and their data "
                                   "(%4 bytes)")
                        .arg(QLatin1String(chunkLabel))
                        .arg(table.length)
                        .arg(count)
                        .arg(expected);
}

// Why `length` bytes at `start` are not a Standard MIDI File (empty when they are one): a
// header chunk "MThd" of at least 6 bytes with format 0 to 2 and at least one track (one for
// format 0), then chunks that end exactly with the data, as many "MTrk" among them as the
// header says. Only the chunk heads are read.
QString midiFileProblem(QIODevice *device, quint64 start, quint32 length)
{
    std::array<quint8, 14> head{};
    if (length < head.size() || !readAt(device, start, head))
        return QStringLiteral("shorter than a MIDI file header");
    if (std::memcmp(head.data(), "MThd", 4) != 0)
        return QStringLiteral("it does not start with \"MThd\"");
    const quint32 headerLength = readBe32(&head[4]);
    const quint32 format = quint32(head[8]) << 8 | head[9];
    const quint32 tracks = quint32(head[10]) << 8 | head[11];
    if (headerLength < 6 || quint64(headerLength) + 8 > length)
        return QStringLiteral("its header chunk of %1 bytes does not fit").arg(headerLength);
    if (format > 2)
        return QStringLiteral("unknown format %1").arg(format);
    if (tracks == 0 || (format == 0 && tracks != 1))
        return QStringLiteral("format %1 with %2 tracks").arg(format).arg(tracks);
    quint64 at = 8 + quint64(headerLength);
    quint32 found = 0;
    while (at < length) {
        std::array<quint8, 8> chunk{};
        if (at + chunk.size() > length || !readAt(device, start + at, chunk))
            return QStringLiteral("a chunk at byte %1 is cut short").arg(at);
        const quint64 end = at + 8 + readBe32(&chunk[4]);
        if (end > length)
            return QStringLiteral("the chunk at byte %1 runs past the end of the data").arg(at);
        if (std::memcmp(chunk.data(), "MTrk", 4) == 0)
            ++found;
        at = end;
    }
    if (found != tracks)
        return QStringLiteral("%1 track chunks where its header says %2").arg(found).arg(tracks);
    return {};
}

void checkMidiData(QIODevice *device, const ContentImage &image, QStringList &problems)
{
    const int count = std::min<int>(image.midi.count, int(image.midi.entries.size()));
    const quint64 chunk = image.chunkOffset(MidiChunk);
    for (int i = 0; i < count; ++i) {
        const MidiSlot &entry = image.midi.entries[size_t(i)];
        const quint64 start = chunk + entry.dataOffset;
        if (start + entry.dataLength > quint64(device->size()))
            continue; // reported as outside the file
        const QString why = midiFileProblem(device, start, entry.dataLength);
        if (!why.isEmpty())
            problems << QStringLiteral("MIDI entry %1 is not a Standard MIDI File: %2")
                            .arg(i + 1)
                            .arg(why);
    }
}

} // namespace

namespace {

// What the checks look at. A file just written holds INTE and stored MIDI data copied byte for
// byte from the user's own files, which the readers accept as they are; the writer's check leaves
// their insides to `verify` so that such a file can still be exported.
enum class Scope { Everything, LayoutOnly };

// Every check but the sum's; the word sum of the whole file goes into `sum` (when it could be
// read: `summed`).
QStringList checkContent(QIODevice *device, quint32 &sum, bool &summed, Scope scope,
                         const SummedRanges *known = nullptr)
{
    QStringList found;
    QString reason;
    if (!checkContentHeader(device, &reason)) {
        found << reason;
    } else {
        const quint64 size = quint64(device->size());
        ContentHeader header;
        if (readContentHeader(device, header) && header.reserved != 0)
            found << QStringLiteral("the header's reserved word is 0x%1, not 0")
                         .arg(header.reserved, 8, 16, QLatin1Char('0'));
        auto image = std::make_unique<ContentImage>();
        image->initialise();
        if (!readDirectory(*image, device, &reason)) {
            found << reason;
        } else {
            // A chunk whose reader failed has no length to check.
            using Reader = bool (*)(ContentImage &, QIODevice *, QString *);
            const struct {
                Reader read;
                ChunkId chunk;
            } readers[] = {{readInte, InteChunk},
                           {readSkit, SkitChunk},
                           {readMidi, MidiChunk},
                           {readSoun, SounChunk}};
            bool read[kKnownChunkCount] = {true, false, false, false, false};
            for (const auto &r : readers) {
                read[r.chunk] = r.read(*image, device, &reason);
                if (!read[r.chunk])
                    found << reason;
            }
            const quint32 lengths[kKnownChunkCount] = {image->para.length, image->inte.length,
                                                       image->skit.length, image->midi.length,
                                                       image->sound.length};
            for (int c = 0; c < kKnownChunkCount; ++c) {
                const quint32 offset = image->chunkOffset(ChunkId(c));
                if (read[c] && offset != 0 && quint64(offset) + lengths[c] > size)
                    found << QStringLiteral("%1 chunk at offset %2 with length %3 ends beyond "
                                            "the end of the file")
                                 .arg(tagText(kKnownChunkTags[size_t(c)]))
                                 .arg(offset)
                                 .arg(lengths[c]);
            }
            checkData(image->midi, image->chunkOffset(MidiChunk), kMidiEntrySize, size,
                      "MIDI entry", found);
            checkData(image->sound, image->chunkOffset(SounChunk), kSoundEntrySize, size,
                      "sound entry", found);

            // The layout: what the readers pass over but a written file never holds.
            std::vector<Extent> extents{{QStringLiteral("the header"), 0, kHeaderSize}};
            checkDirectory(device, *image, extents, found);
            checkTiling(extents, size, found);
            if (read[InteChunk] && scope == Scope::Everything)
                checkInte(device, *image, found);
            if (read[SkitChunk])
                checkSkit(device, *image, found);
            if (read[MidiChunk]) {
                checkTableLayout(device, image->midi, image->chunkOffset(MidiChunk), kMidiEntrySize,
                                 "MIDI", "MIDI entry", found);
                if (scope == Scope::Everything)
                    checkMidiData(device, *image, found);
            }
            if (read[SounChunk])
                checkTableLayout(device, image->sound, image->chunkOffset(SounChunk),
                                 kSoundEntrySize, "SOUN", "sound entry", found);
            if (read[SkitChunk]) {
                checkPadBlocks(image->skit, found);
                if (read[InteChunk])
                    checkReferences(*image, read[SounChunk], read[MidiChunk], found);
            }
        }
        QString unsummed;
        sum = known ? contentWordSum(device, *known, &summed, &unsummed)
                    : contentWordSum(device, &summed, &unsummed);
        if (!summed)
            found << unsummed;
    }
    return found;
}

} // namespace

bool verifyContentFile(QIODevice *device, QStringList *problems)
{
    quint32 sum = 0;
    bool summed = false;
    QStringList found = checkContent(device, sum, summed, Scope::Everything);
    if (summed && sum != kChecksumTotal)
        found << QStringLiteral("the words sum to 0x%1, not 0xffffffff")
                     .arg(sum, 8, 16, QLatin1Char('0'));
    if (problems)
        *problems = found;
    return found.isEmpty();
}

bool verifyAndSealContentFile(QIODevice *device, QStringList *problems, const SummedRanges *known)
{
    quint32 sum = 0;
    bool summed = false;
    QStringList found = checkContent(device, sum, summed, Scope::LayoutOnly, known);
    ContentHeader header;
    if (found.isEmpty() && (!readContentHeader(device, header) || header.checksum != 0))
        found << QStringLiteral("the checksum field is not empty");
    if (found.isEmpty()) {
        // The field is 0, so the complement of the sum makes the whole sum 0xFFFFFFFF.
        std::array<quint8, 4> bytes{};
        writeLe32(bytes.data(), ~sum);
        std::array<quint8, 4> back{};
        if (!device->seek(kChecksumOffset) ||
            device->write(reinterpret_cast<const char *>(bytes.data()), 4) != 4 ||
            !device->seek(kChecksumOffset) ||
            device->read(reinterpret_cast<char *>(back.data()), 4) != 4 || back != bytes)
            found << QStringLiteral("the checksum cannot be written");
    }
    if (problems)
        *problems = found;
    return found.isEmpty();
}

bool verifyContentFile(const QString &path, QStringList *problems)
{
    QFile file;
    QString reason;
    if (!openRegularFile(path, file, &reason)) {
        if (problems)
            *problems = QStringList{reason};
        return false;
    }
    return verifyContentFile(&file, problems);
}
