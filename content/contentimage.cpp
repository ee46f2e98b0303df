/*
 * Gives a content image its default state, lays out its chunks, compares two images and looks up
 * imported ones. Before an image is written, computeLayout turns counts and data lengths into
 * lengths and offsets; layoutFileSize depends on those results. Chunk offsets in the directory are
 * absolute, while pad block and data offsets count from the start of their own chunk. Sums run in
 * 64 bits and are stored in 32, so the flag computeLayout returns decides whether the stored
 * values can be used.
 */
#include "contentimage.h"

#include <algorithm>

void ContentImage::initialise()
{
    header.magic = kContentMagic;
    header.formatId = kContentFormatId;
    header.version = kContentFormatVersion;
    header.reserved = 0;
    header.checksum = 0;

    directory.tag = kTagInde;
    directory.length = 0;
    directory.count = kDirectoryWrittenEntries;
    directory.reserved1 = 0;
    directory.reserved2 = 0;
    for (int i = 0; i < kKnownChunkCount; ++i)
        directory.entries[size_t(i)] = DirectoryEntry{kKnownChunkTags[size_t(i)], 0};

    para.tag = kTagPara;
    para.length = kDefaultParaLength;
    para.params.fill(0);
    para.foundAt = 0;

    inte.tag = kTagInte;
    inte.length = kInteHeadSize;
    inte.midiNameCount = 0;
    inte.soundNameCount = 0;
    inte.tableA.fill(0xFF);
    inte.tableB.fill(0xFF);
    inte.reserved = 0;
    inte.foundAt = 0;

    skit.tag = kTagSkit;
    skit.length = kChunkHeadSize;
    skit.presetCount = 0;
    skit.userCount = 0;
    skit.kitEntrySize = kKitEntrySize;
    skit.padEntrySize = kPadEntrySize;
    skit.tailBytes = kSkitTailBytes;
    skit.reserved14 = 0;
    skit.tableCRows = kTableCRows;
    skit.tableCRowLength = kTableCRowBytes;
    skit.tableDLength = kTableDBytes;
    skit.reserved19 = 0;
    skit.reserved23 = 0;
    // A later readSkit may bring fewer or shorter rows than these; the bytes it does not bring
    // keep the 0xFF.
    for (auto &row : skit.tableC)
        row.fill(0xFF);
    skit.tableD.fill(0xFF);

    for (CountedChunkHead *table :
         {static_cast<CountedChunkHead *>(&midi), static_cast<CountedChunkHead *>(&sound)}) {
        table->length = kChunkHeadSize;
        table->count = 0;
        table->reserved1 = 0;
        table->reserved2 = 0;
    }
    midi.tag = kTagMidi;
    sound.tag = kTagSoun;
}

namespace {

// Lays out the data of the first `count` slots back to back after the entry table and returns
// the chunk length.
template <typename Slots> quint64 layoutTable(Slots &entries, int count, int entrySize)
{
    // The first data byte follows the chunk head and the entries. Two sounds of 100 and 50 bytes
    // start at 2 * 40 + 16 = 96 and at 196, and the chunk is 246 bytes long.
    quint64 v = quint64(count) * quint64(entrySize) + kCountedChunkHeadSize;
    for (int i = 0; i < count; ++i) {
        entries[size_t(i)].dataOffset = quint32(v);
        v += entries[size_t(i)].dataLength;
    }
    return v;
}

} // namespace

// Does not stop at a count or size that is too large: counts are capped to the arrays, so no slot
// past their end is touched, and the result is reported at the end.
bool computeLayout(ContentImage &image)
{
    constexpr quint64 kLimit = 0xFFFFFFFFu;
    bool fits = true;

    // The directory is always written with its five known entries.
    image.directory.count = kDirectoryWrittenEntries;
    image.directory.length = kDirectoryEntrySize * kDirectoryWrittenEntries + kCountedChunkHeadSize;
    for (int i = 0; i < kKnownChunkCount; ++i)
        image.directory.entries[size_t(i)].tag = kKnownChunkTags[size_t(i)];

    // PARA and INTE are copied from the base file only when found there and longer than their
    // fixed part; otherwise the fixed part is written, and the image no longer counts on the
    // base file's chunk (the writer would copy the fixed part's length of it).
    if (image.para.foundAt == 0 || image.para.length <= kParaBytes) {
        // A PARA found with a length of 8, for example, is only a head, so the default of 16
        // replaces it.
        image.para.length = kDefaultParaLength;
        image.para.foundAt = 0;
    }
    if (image.inte.foundAt == 0 || image.inte.length <= quint32(kInteHeadSize)) {
        image.inte.length = kInteHeadSize;
        image.inte.foundAt = 0;
    }

    // Kits: the header and kit entries, then one block of 15 pad entries per kit. The writer
    // always writes the fixed record sizes, so the layout uses them too.
    const int kits = image.kitCount();
    if (kits > kMaxKits)
        fits = false;
    const int laidKits = std::min(kits, kMaxKits);
    quint64 v = quint64(laidKits) * kKitEntrySize + kSkitHeaderSize;
    for (int k = 0; k < laidKits; ++k) {
        // With 2 kits the blocks start at 2 * 160 + 79 = 399 and, 15 * 80 bytes later, at 1599;
        // the chunk length is 2799.
        image.skit.kits[size_t(k)].padBlockOffset = quint32(v);
        v += quint64(kPadCount) * kPadEntrySize;
    }
    const quint64 skitLength = v;

    if (image.midi.count > kMaxMidiEntries || image.sound.count > kMaxSoundEntries)
        fits = false;
    const quint64 midiLength = layoutTable(
        image.midi.entries, std::min<int>(image.midi.count, kMaxMidiEntries), kMidiEntrySize);
    const quint64 soundLength = layoutTable(
        image.sound.entries, std::min<int>(image.sound.count, kMaxSoundEntries), kSoundEntrySize);

    // The chunks follow each other without gaps. With the default PARA and INTE lengths, PARA
    // starts at 16 + 56 = 72, INTE at 88 and SKIT at 120.
    const quint64 paraOffset = kHeaderSize + image.directory.length;
    const quint64 inteOffset = paraOffset + image.para.length;
    const quint64 skitOffset = inteOffset + image.inte.length;
    const quint64 midiOffset = skitOffset + skitLength;
    const quint64 soundOffset = midiOffset + midiLength;
    // SOUN is the last chunk, so when its end fits in 32 bits, the offsets and lengths before it
    // fit too.
    if (soundOffset + soundLength > kLimit)
        fits = false;

    image.skit.length = quint32(skitLength);
    image.midi.length = quint32(midiLength);
    image.sound.length = quint32(soundLength);
    image.directory.entries[ParaChunk].offset = quint32(paraOffset);
    image.directory.entries[InteChunk].offset = quint32(inteOffset);
    image.directory.entries[SkitChunk].offset = quint32(skitOffset);
    image.directory.entries[MidiChunk].offset = quint32(midiOffset);
    image.directory.entries[SounChunk].offset = quint32(soundOffset);
    return fits;
}

quint64 layoutFileSize(const ContentImage &image)
{
    // The end of SOUN is the end of the file; the 64-bit sum cannot wrap.
    return quint64(image.chunkOffset(SounChunk)) + image.sound.length;
}

const ImportedContent *findImportedContent(const QVector<ImportedContent> &contents,
                                           const QString &path)
{
    const auto found = std::find_if(contents.begin(), contents.end(),
                                    [&](const ImportedContent &c) { return c.path == path; });
    return found == contents.end() ? nullptr : &*found;
}

ImportedContent *findImportedContent(QVector<ImportedContent> &contents, const QString &path)
{
    // The const reference keeps the search from detaching a shared vector. The index is worked out
    // against the old storage before operator[] detaches; the found pointer itself could still
    // lead into the shared copy.
    const auto &constContents = contents;
    const ImportedContent *found = findImportedContent(constContents, path);
    // Detaches the vector only when there is something to hand out.
    return found ? &contents[int(found - constContents.constData())] : nullptr;
}

namespace {

// Records are equal when they encode to the same bytes, so a difference that the encoding drops
// does not count.
template <typename Record, typename Bytes, std::size_t N>
bool sameRecords(const std::array<Record, N> &a, const std::array<Record, N> &b,
                 Bytes (*encode)(const Record &))
{
    for (std::size_t i = 0; i < N; ++i) {
        if (encode(a[i]) != encode(b[i]))
            return false;
    }
    return true;
}

// Entry is a separate parameter because the encoder takes the slot's base type; a single one could
// not be deduced. The source path and offset are not part of the entry, so they are compared
// directly.
template <typename Slot, typename Entry, typename Bytes, std::size_t N>
bool sameSlots(const std::array<Slot, N> &a, const std::array<Slot, N> &b,
               Bytes (*encode)(const Entry &))
{
    for (std::size_t i = 0; i < N; ++i) {
        if (a[i].sourcePath != b[i].sourcePath || a[i].sourceOffset != b[i].sourceOffset ||
            encode(a[i]) != encode(b[i]))
            return false;
    }
    return true;
}

} // namespace

// Goes through the whole arrays, not just the part in use, so contents left over past a count make
// two images differ.
bool operator==(const ContentImage &a, const ContentImage &b)
{
    if (encodeHeader(a.header) != encodeHeader(b.header) || a.sourcePath != b.sourcePath)
        return false;
    if (encodeCountedChunkHead(a.directory) != encodeCountedChunkHead(b.directory) ||
        !sameRecords(a.directory.entries, b.directory.entries, &encodeDirectoryEntry))
        return false;
    if (encodeChunkHead(a.para) != encodeChunkHead(b.para) || a.para.params != b.para.params ||
        a.para.foundAt != b.para.foundAt)
        return false;
    if (encodeInteHead(a.inte) != encodeInteHead(b.inte) || a.inte.midiNames != b.inte.midiNames ||
        a.inte.soundNames != b.inte.soundNames || a.inte.foundAt != b.inte.foundAt)
        return false;
    if (encodeSkitHeader(a.skit) != encodeSkitHeader(b.skit) ||
        !sameRecords(a.skit.kits, b.skit.kits, &encodeKitEntry))
        return false;
    for (std::size_t k = 0; k < a.skit.pads.size(); ++k) {
        if (!sameRecords(a.skit.pads[k], b.skit.pads[k], &encodePadEntry))
            return false;
    }
    return encodeCountedChunkHead(a.midi) == encodeCountedChunkHead(b.midi) &&
           encodeCountedChunkHead(a.sound) == encodeCountedChunkHead(b.sound) &&
           sameSlots(a.midi.entries, b.midi.entries, &encodeMidiEntry) &&
           sameSlots(a.sound.entries, b.sound.entries, &encodeSoundEntry);
}
