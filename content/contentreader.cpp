/*
 * Reads a content file from a random-access device into a ContentImage and checks counts, lengths
 * and offsets on the way. readDirectory has to run first, since the chunk readers take their
 * offsets from the image's directory. Each reader decodes into local variables and writes to the
 * image only after its last check, so a reader that fails leaves the image as it was. Failures
 * come back as false with a text in the optional reason. The data bytes of MIDI and sound entries
 * are not read, only checked to lie inside the file.
 */
#include "contentreader.h"

#include "contenttable.h"
#include "deviceread.h"

#include <QFile>
#include <QIODevice>

#include <vector>

namespace {

bool fail(QString *reason, const QString &text)
{
    // Callers may pass no reason; the constant false lets them report and return in one statement.
    if (reason)
        *reason = text;
    return false;
}

QString hex32(quint32 value)
{
    // Pads to eight digits, so 255 becomes 0x000000ff.
    return QStringLiteral("0x%1").arg(value, 8, 16, QChar('0'));
}

bool usable(QIODevice *device, QString *reason)
{
    if (!device || !device->isOpen() || !device->isReadable())
        return fail(reason, QStringLiteral("the file is not open for reading"));
    // The readers jump to offsets taken from the directory, which a pipe or socket cannot do.
    if (device->isSequential())
        return fail(reason, QStringLiteral("the file cannot be read at random positions"));
    return true;
}

bool seekTo(QIODevice *device, quint64 offset)
{
    // The size is compared first because seeking a file past its end can succeed. An offset equal
    // to the size passes, and the read that follows then fails.
    return offset <= quint64(device->size()) && device->seek(qint64(offset));
}

template <size_t N> bool readRecord(QIODevice *device, std::array<quint8, N> &bytes)
{
    return readExact(device, bytes.data(), qint64(N));
}

// Whether `size` more bytes are available from the current position.
bool remains(QIODevice *device, quint64 size)
{
    // The subtraction relies on the position not lying past the end, which seekTo sees to.
    return quint64(device->size() - device->pos()) >= size;
}

// Seeks to a chunk and reads its first bytes, checking the tag.
template <size_t N>
bool openChunk(QIODevice *device, quint32 offset, quint32 tag, std::array<quint8, N> &head,
               QString *reason)
{
    // On success the device stands right behind the head, and the callers read on from there
    // without another seek.
    const QString name = tagText(tag);
    if (offset == 0)
        return fail(reason, QStringLiteral("no %1 chunk in the directory").arg(name));
    if (!seekTo(device, offset) || !readRecord(device, head))
        return fail(reason, QStringLiteral("%1 chunk at offset %2 is cut short by the end of "
                                           "the file")
                                .arg(name)
                                .arg(offset));
    // Heads differ in size from chunk to chunk, but the tag is in the first 8 bytes of each, so
    // only these are copied for the check.
    ChunkHeadBytes tagBytes{};
    std::copy(head.begin(), head.begin() + kChunkHeadSize, tagBytes.begin());
    if (decodeChunkHead(tagBytes).tag != tag)
        return fail(reason, QStringLiteral("no %1 chunk at offset %2").arg(name).arg(offset));
    return true;
}

// The PARA or INTE chunk named by the directory: its length and where it was found, or the
// defaults when the directory names none, another chunk lies there, or the offset leaves no
// room for a tag before the end of the file. A chunk that is there must lie inside the file.
bool locateChunk(QIODevice *device, quint32 offset, quint32 tag, quint32 defaultLength,
                 quint32 &length, quint32 &foundAt, QString *reason)
{
    // Set first, so that the early successful returns below mean "use the defaults".
    length = defaultLength;
    foundAt = 0;
    const quint64 size = quint64(device->size());
    if (offset == 0 || quint64(offset) + 4 > size)
        return true;
    ChunkHeadBytes bytes{};
    // Near the end of the file fewer than 8 bytes may be left. With 6 bytes the tag can still be
    // compared: a different tag means the chunk is absent, while the right tag without its full
    // length is an error.
    const qint64 available = qint64(qMin<quint64>(size - offset, kChunkHeadSize));
    if (!seekTo(device, offset) || !readExact(device, bytes.data(), available))
        return fail(
            reason,
            QStringLiteral("%1 chunk at offset %2 cannot be read").arg(tagText(tag)).arg(offset));
    const ChunkHead head = decodeChunkHead(bytes);
    if (head.tag != tag)
        return true;
    if (available < kChunkHeadSize)
        return fail(reason, QStringLiteral("%1 chunk at offset %2 is cut short by the end of "
                                           "the file")
                                .arg(tagText(tag))
                                .arg(offset));
    // The whole chunk is copied into new files, so it must lie inside this one.
    if (quint64(offset) + head.length > size)
        return fail(reason,
                    QStringLiteral("%1 chunk at offset %2 with length %3 ends beyond the end of "
                                   "the file")
                        .arg(tagText(tag))
                        .arg(offset)
                        .arg(head.length));
    length = head.length;
    foundAt = offset;
    return true;
}

// Whether an entry's data (chunk offset + data offset + length) lies inside a file of fileSize
// bytes.
bool dataInFile(quint64 fileSize, quint32 chunkOffset, quint32 dataOffset, quint32 dataLength)
{
    // The cast makes the whole sum 64-bit, so three large 32-bit values cannot wrap to a small
    // one. A chunk at 1000 with data offset 96 and length 100 needs a file of at least 1196 bytes.
    return quint64(chunkOffset) + dataOffset + dataLength <= fileSize;
}

} // namespace

bool readContentHeader(QIODevice *device, ContentHeader &header, QString *reason)
{
    if (!usable(device, reason))
        return false;
    HeaderBytes bytes{};
    if (!device->seek(0) || !readRecord(device, bytes))
        return fail(reason, QStringLiteral("shorter than the 16-byte header"));
    // The values are passed on as they are; checkContentHeader is what judges them.
    header = decodeHeader(bytes);
    return true;
}

bool checkContentHeader(QIODevice *device, QString *reason)
{
    ContentHeader header;
    if (!readContentHeader(device, header, reason))
        return false;
    // The magic is tested first, so a foreign file is reported as such and not as one with an
    // unknown format or version.
    if (header.magic != kContentMagic)
        return fail(reason,
                    QStringLiteral("not a content file (magic %1)").arg(hex32(header.magic)));
    if (header.formatId != kContentFormatId)
        return fail(reason, QStringLiteral("unknown format identifier 0x%1")
                                .arg(header.formatId, 4, 16, QChar('0')));
    if (header.version != kContentFormatVersion)
        return fail(reason, QStringLiteral("unsupported format version %1").arg(header.version));
    return true;
}

bool checkContentHeader(const QString &path, QString *reason)
{
    if (path.trimmed().isEmpty())
        return fail(reason, QStringLiteral("no file name"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(reason, QStringLiteral("cannot open the file: %1").arg(file.errorString()));
    const bool ok = checkContentHeader(&file, reason);
    file.close();
    return ok;
}

bool readDirectory(ContentImage &image, QIODevice *device, QString *reason)
{
    if (!usable(device, reason))
        return false;
    CountedChunkHeadBytes headBytes{};
    if (!seekTo(device, kDirectoryOffset) || !readRecord(device, headBytes))
        return fail(reason, QStringLiteral("no INDE chunk at offset 16 (file too short)"));
    const CountedChunkHead head = decodeCountedChunkHead(headBytes);
    if (head.tag != kTagInde)
        return fail(reason, QStringLiteral("no INDE chunk at offset 16"));
    if (head.count < kDirectoryMinEntries || head.count > kDirectoryMaxEntries)
        return fail(
            reason,
            QStringLiteral("directory with %1 entries (5 to 10 are allowed)").arg(head.count));

    // Offsets start at 0, which openChunk and locateChunk take to mean that the directory does not
    // name the chunk.
    std::array<DirectoryEntry, kKnownChunkCount> entries{};
    for (int i = 0; i < kKnownChunkCount; ++i)
        entries[size_t(i)].tag = kKnownChunkTags[size_t(i)];
    for (int i = 0; i < head.count; ++i) {
        DirectoryEntryBytes bytes{};
        if (!readRecord(device, bytes))
            return fail(
                reason,
                QStringLiteral("directory ends after %1 of %2 entries").arg(i).arg(head.count));
        const DirectoryEntry entry = decodeDirectoryEntry(bytes);
        for (int k = 0; k < kKnownChunkCount; ++k) {
            // Entries with an unknown tag are passed over. When a tag occurs twice, the later
            // entry wins.
            if (entry.tag == kKnownChunkTags[size_t(k)])
                entries[size_t(k)].offset = entry.offset;
        }
    }

    // Has to wait until the entries are read, because locateChunk moves the device position that
    // the loop above relies on. The offsets of SKIT, MIDI and SOUN are checked later, when those
    // chunks are opened.
    quint32 paraLength = 0, paraFound = 0, inteLength = 0, inteFound = 0;
    if (!locateChunk(device, entries[ParaChunk].offset, kTagPara, kDefaultParaLength, paraLength,
                     paraFound, reason) ||
        !locateChunk(device, entries[InteChunk].offset, kTagInte, kInteHeadSize, inteLength,
                     inteFound, reason))
        return false;

    image.directory.tag = head.tag;
    image.directory.length = head.length;
    // This is the count in the file, up to 10, while the image holds just the five known entries.
    // computeLayout sets it back to 5.
    image.directory.count = head.count;
    image.directory.entries = entries;
    image.para.length = paraLength;
    image.para.foundAt = paraFound;
    image.inte.length = inteLength;
    image.inte.foundAt = inteFound;
    return true;
}

bool readInte(ContentImage &image, QIODevice *device, QString *reason)
{
    if (!usable(device, reason))
        return false;
    InteHeadBytes headBytes{};
    if (!openChunk(device, image.chunkOffset(InteChunk), kTagInte, headBytes, reason))
        return false;
    const InteHead head = decodeInteHead(headBytes);
    // Each name takes 20 bytes: 3 MIDI and 2 sound names make 100, so the chunk must declare at
    // least 132. A chunk without names passes whatever its length says.
    const quint64 nameBytes =
        (quint64(head.midiNameCount) + head.soundNameCount) * quint64(kItemNameWidth);
    // Names past the declared length would be read from whatever follows the chunk.
    if (nameBytes > 0 && kInteHeadSize + nameBytes > head.length)
        return fail(reason, QStringLiteral("INTE chunk of %1 bytes cannot hold its %2 MIDI and "
                                           "%3 sound names")
                                .arg(head.length)
                                .arg(head.midiNameCount)
                                .arg(head.soundNameCount));
    // The declared length may itself go past the end of the file, so the bytes really left are
    // checked before the buffer is allocated.
    if (!remains(device, nameBytes))
        return fail(reason, QStringLiteral("INTE chunk ends before its %1 MIDI and %2 sound names")
                                .arg(head.midiNameCount)
                                .arg(head.soundNameCount));
    QByteArray names(int(nameBytes), Qt::Uninitialized);
    if (!readExact(device, reinterpret_cast<quint8 *>(names.data()), names.size()))
        return fail(reason, QStringLiteral("INTE chunk: the names cannot be read"));

    QStringList midiNames, soundNames;
    // MIDI names come first, then sound names, in one run. With 3 MIDI names, index 3 is the first
    // sound name and starts at byte 60.
    for (int i = 0; i < head.midiNameCount + head.soundNameCount; ++i) {
        const QString name =
            decodeName(names.mid(i * kItemNameWidth, kItemNameWidth), kItemNameWidth);
        (i < head.midiNameCount ? midiNames : soundNames).append(name);
    }

    // foundAt is not touched here; it keeps what readDirectory found.
    image.inte.tag = head.tag;
    image.inte.length = head.length;
    image.inte.midiNameCount = head.midiNameCount;
    image.inte.soundNameCount = head.soundNameCount;
    image.inte.tableA = head.tableA;
    image.inte.tableB = head.tableB;
    image.inte.midiNames = midiNames;
    image.inte.soundNames = soundNames;
    return true;
}

bool readSkit(ContentImage &image, QIODevice *device, QString *reason)
{
    if (!usable(device, reason))
        return false;
    SkitHeadFixedBytes fixedBytes{};
    if (!openChunk(device, image.chunkOffset(SkitChunk), kTagSkit, fixedBytes, reason))
        return false;
    const SkitHead read = decodeSkitHeadFixed(fixedBytes);
    const int kits = read.presetCount + read.userCount;
    if (kits > kMaxKits)
        return fail(reason, QStringLiteral("SKIT chunk with %1 preset and %2 user kits (at most "
                                           "50 kits)")
                                .arg(read.presetCount)
                                .arg(read.userCount));
    // These sizes come from the file and set how much is read into fixed arrays below, so they
    // must be checked before those reads.
    if (read.tableCRows > kTableCRows || read.tableCRowLength > kTableCRowBytes ||
        read.tableDLength > kTableDBytes)
        return fail(reason, QStringLiteral("SKIT tables too large: %1 rows of %2 bytes and %3 "
                                           "bytes (at most 5 rows of 8 bytes and 15 bytes)")
                                .arg(read.tableCRows)
                                .arg(read.tableCRowLength)
                                .arg(read.tableDLength));

    // Starts from the image's head, not from the one read, so fields that are not assigned below,
    // such as the tag and the reserved ones, keep the image's values. The same goes for table
    // bytes the file does not supply: with 3 rows in the file, rows 3 and 4 stay as they were.
    SkitHead head = image.skit;
    head.length = read.length;
    head.presetCount = read.presetCount;
    head.userCount = read.userCount;
    head.kitEntrySize = read.kitEntrySize;
    head.padEntrySize = read.padEntrySize;
    head.tailBytes = read.tailBytes;
    head.tableCRows = read.tableCRows;
    head.tableCRowLength = read.tableCRowLength;
    head.tableDLength = read.tableDLength;
    // The tables follow the 24 fixed bytes directly. At full size they take 5 * 8 + 15 = 55 bytes,
    // which ends the header at 79.
    for (int r = 0; r < read.tableCRows; ++r) {
        if (!readExact(device, head.tableC[size_t(r)].data(), read.tableCRowLength))
            return fail(reason, QStringLiteral("SKIT chunk ends inside table C"));
    }
    if (!readExact(device, head.tableD.data(), read.tableDLength))
        return fail(reason, QStringLiteral("SKIT chunk ends inside table D"));

    // Uses the fixed record sizes, not the ones declared in the head, which are only stored. A kit
    // takes 160 + 15 * 80 = 1360 bytes, so 2 kits need 2720.
    const quint64 recordBytes = quint64(kits) * (kKitEntrySize + kPadCount * kPadEntrySize);
    if (!remains(device, recordBytes))
        return fail(reason,
                    QStringLiteral("SKIT chunk ends before its %1 kits and their pads").arg(kits));
    std::vector<KitEntry> kitEntries;
    kitEntries.reserve(size_t(kits));
    for (int k = 0; k < kits; ++k) {
        KitEntryBytes bytes{};
        if (!readRecord(device, bytes))
            return fail(reason, QStringLiteral("SKIT chunk ends inside kit %1").arg(k + 1));
        kitEntries.push_back(decodeKitEntry(bytes));
    }
    // The pad blocks come after all kit entries, in kit order. They are read straight on, without
    // using the block offsets stored in the kits.
    std::vector<std::array<PadEntry, kPadCount>> padBlocks(static_cast<size_t>(kits));
    for (int k = 0; k < kits; ++k) {
        for (int i = 0; i < kPadCount; ++i) {
            PadEntryBytes bytes{};
            if (!readRecord(device, bytes))
                return fail(reason,
                            QStringLiteral("SKIT chunk ends inside the pads of kit %1").arg(k + 1));
            padBlocks[size_t(k)][size_t(i)] = decodePadEntry(bytes);
        }
    }

    // Assigning through the base type replaces the head fields alone. The kits and pads are copied
    // after it, and slots past the new count keep their old contents.
    static_cast<SkitHead &>(image.skit) = head;
    for (int k = 0; k < kits; ++k) {
        image.skit.kits[size_t(k)] = kitEntries[size_t(k)];
        image.skit.pads[size_t(k)] = padBlocks[size_t(k)];
    }
    return true;
}

namespace {

// The MIDI or SOUN table: head, entries, and every entry's data inside the file.
template <typename Table> bool readTable(ContentImage &image, QIODevice *device, QString *reason)
{
    using Traits = TableTraits<Table>;
    if (!usable(device, reason))
        return false;
    const QString label = QString::fromLatin1(Traits::label());
    const quint32 chunkOffset = image.chunkOffset(Traits::chunk);
    CountedChunkHeadBytes headBytes{};
    if (!openChunk(device, chunkOffset, Traits::tag, headBytes, reason))
        return false;
    const CountedChunkHead head = decodeCountedChunkHead(headBytes);
    // The image's table is a fixed array, so a larger count would write past its end.
    if (head.count > Traits::capacity)
        return fail(reason, QStringLiteral("%1 table with %2 entries (at most %3)")
                                .arg(label)
                                .arg(head.count)
                                .arg(Traits::capacity));
    std::vector<typename Traits::Entry> entries;
    entries.reserve(head.count);
    // Asked once: a file's size is a system call each time.
    const quint64 fileSize = quint64(device->size());
    for (int i = 0; i < head.count; ++i) {
        typename Traits::Bytes bytes{};
        if (!readRecord(device, bytes))
            return fail(reason, QStringLiteral("%1 table ends inside entry %2 of %3")
                                    .arg(label)
                                    .arg(i + 1)
                                    .arg(head.count));
        const typename Traits::Entry entry = Traits::decode(bytes);
        // An entry's data offset counts from the start of the chunk, not of the file, which is why
        // the chunk offset is added.
        if (!dataInFile(fileSize, chunkOffset, entry.dataOffset, entry.dataLength))
            return fail(reason, QStringLiteral("the data of %1 %2 lies outside the file")
                                    .arg(QString::fromLatin1(Traits::entryLabel()))
                                    .arg(i + 1));
        entries.push_back(entry);
    }

    // From here on nothing can fail. Slots past the new count are not cleared, so the count alone
    // tells which ones are in use.
    Table &table = Traits::of(image);
    table.length = head.length;
    table.count = head.count;
    for (int i = 0; i < head.count; ++i)
        Traits::keep(table.entries[size_t(i)], entries[size_t(i)]);
    return true;
}

} // namespace

bool readMidi(ContentImage &image, QIODevice *device, QString *reason)
{
    return readTable<MidiTable>(image, device, reason);
}

bool readSoun(ContentImage &image, QIODevice *device, QString *reason)
{
    return readTable<SoundTable>(image, device, reason);
}

// Stops at the first failure, and the chunks read before it stay in the image. It neither resets
// the image nor checks the header nor sets the source path, so a caller who needs these has to see
// to them, as openContentFile does.
bool readContent(ContentImage &image, QIODevice *device, QString *reason)
{
    return readDirectory(image, device, reason) && readInte(image, device, reason) &&
           readSkit(image, device, reason) && readSoun(image, device, reason) &&
           readMidi(image, device, reason);
}
