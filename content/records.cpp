/*
 * Turns each fixed-size record of the content file into its bytes and back, with integers going
 * through the little-endian helpers and byte tables through putBytes and getBytes. An encoder and
 * its decoder spell out the same literal offsets, so a moved field has to be changed in both. The
 * functions share no state and report no errors: a decoder hands back tags, lengths and counts as
 * it read them, and judging them is left to the caller. The SKIT header is done in two layers, the
 * full form wrapping the 24-byte fixed form.
 */
#include "records.h"

#include "littleendian.h"

#include <algorithm>

namespace {

// Copies a raw name field into `width` bytes at `out`: cut or padded with 0.
void putNameField(quint8 *out, const QByteArray &name, int width)
{
    // A 5-byte name in the 13-byte kit field is followed by 8 zeros; a name of 13 bytes or more
    // fills the field and leaves no terminating 0.
    for (int i = 0; i < width; ++i)
        out[i] = i < name.size() ? quint8(name.at(i)) : 0;
}

// Copies the full width, zeros included, so the result has `width` bytes even for a short name and
// putNameField gives the same bytes back.
QByteArray getNameField(const quint8 *in, int width)
{
    return QByteArray(reinterpret_cast<const char *>(in), width);
}

// The number of bytes comes from the array's type, so the caller must have N bytes free at `out`;
// widening an array in a record shifts the offsets of the fields after it.
template <size_t N> void putBytes(quint8 *out, const std::array<quint8, N> &bytes)
{
    std::copy(bytes.begin(), bytes.end(), out);
}

template <size_t N> void getBytes(const quint8 *in, std::array<quint8, N> &bytes)
{
    std::copy(in, in + N, bytes.begin());
}

} // namespace

HeaderBytes encodeHeader(const ContentHeader &header)
{
    HeaderBytes b{};
    writeLe32(&b[0], header.magic);
    writeLe16(&b[4], header.formatId);
    writeLe16(&b[6], header.version);
    writeLe32(&b[8], header.reserved);
    writeLe32(&b[12], header.checksum);
    return b;
}

ContentHeader decodeHeader(const HeaderBytes &b)
{
    ContentHeader header;
    header.magic = readLe32(&b[0]);
    header.formatId = readLe16(&b[4]);
    header.version = readLe16(&b[6]);
    header.reserved = readLe32(&b[8]);
    header.checksum = readLe32(&b[12]);
    return header;
}

DirectoryEntryBytes encodeDirectoryEntry(const DirectoryEntry &entry)
{
    DirectoryEntryBytes b{};
    writeLe32(&b[0], entry.tag);
    writeLe32(&b[4], entry.offset);
    return b;
}

DirectoryEntry decodeDirectoryEntry(const DirectoryEntryBytes &b)
{
    DirectoryEntry entry;
    entry.tag = readLe32(&b[0]);
    entry.offset = readLe32(&b[4]);
    return entry;
}

ChunkHeadBytes encodeChunkHead(const ChunkHead &head)
{
    ChunkHeadBytes b{};
    writeLe32(&b[0], head.tag);
    writeLe32(&b[4], head.length);
    return b;
}

ChunkHead decodeChunkHead(const ChunkHeadBytes &b)
{
    ChunkHead head;
    head.tag = readLe32(&b[0]);
    head.length = readLe32(&b[4]);
    return head;
}

CountedChunkHeadBytes encodeCountedChunkHead(const CountedChunkHead &head)
{
    CountedChunkHeadBytes b{};
    writeLe32(&b[0], head.tag);
    writeLe32(&b[4], head.length);
    writeLe16(&b[8], head.count);
    // This 32-bit field follows the 16-bit count directly, at offset 10. A plain struct would
    // normally align it at 12, so a raw memory copy would not give this layout.
    writeLe32(&b[10], head.reserved1);
    writeLe16(&b[14], head.reserved2);
    return b;
}

CountedChunkHead decodeCountedChunkHead(const CountedChunkHeadBytes &b)
{
    CountedChunkHead head;
    head.tag = readLe32(&b[0]);
    head.length = readLe32(&b[4]);
    head.count = readLe16(&b[8]);
    head.reserved1 = readLe32(&b[10]);
    head.reserved2 = readLe16(&b[14]);
    return head;
}

InteHeadBytes encodeInteHead(const InteHead &head)
{
    InteHeadBytes b{};
    writeLe32(&b[0], head.tag);
    writeLe32(&b[4], head.length);
    writeLe16(&b[8], head.midiNameCount);
    writeLe16(&b[10], head.soundNameCount);
    // Table A takes bytes 12 to 20 and table B bytes 21 to 29, so kInteTableSize has to be 9 for
    // them to meet the reserved word at 30.
    putBytes(&b[12], head.tableA);
    putBytes(&b[21], head.tableB);
    writeLe16(&b[30], head.reserved);
    return b;
}

InteHead decodeInteHead(const InteHeadBytes &b)
{
    InteHead head;
    head.tag = readLe32(&b[0]);
    head.length = readLe32(&b[4]);
    head.midiNameCount = readLe16(&b[8]);
    head.soundNameCount = readLe16(&b[10]);
    getBytes(&b[12], head.tableA);
    getBytes(&b[21], head.tableB);
    head.reserved = readLe16(&b[30]);
    return head;
}

SkitHeadFixedBytes encodeSkitHeadFixed(const SkitHead &head)
{
    SkitHeadFixedBytes b{};
    writeLe32(&b[0], head.tag);
    writeLe32(&b[4], head.length);
    b[8] = head.presetCount;
    b[9] = head.userCount;
    b[10] = head.kitEntrySize;
    b[11] = head.padEntrySize;
    writeLe16(&b[12], head.tailBytes);
    writeLe16(&b[14], head.reserved14);
    // Three single bytes put the next 32-bit field at the odd offset 19, which the byte-wise
    // helper can write.
    b[16] = head.tableCRows;
    b[17] = head.tableCRowLength;
    b[18] = head.tableDLength;
    writeLe32(&b[19], head.reserved19);
    b[23] = head.reserved23;
    return b;
}

SkitHead decodeSkitHeadFixed(const SkitHeadFixedBytes &b)
{
    // Tables C and D stay zero in this result, since their bytes are not in the input;
    // decodeSkitHeader fills them in afterwards.
    SkitHead head;
    head.tag = readLe32(&b[0]);
    head.length = readLe32(&b[4]);
    head.presetCount = b[8];
    head.userCount = b[9];
    head.kitEntrySize = b[10];
    head.padEntrySize = b[11];
    head.tailBytes = readLe16(&b[12]);
    head.reserved14 = readLe16(&b[14]);
    head.tableCRows = b[16];
    head.tableCRowLength = b[17];
    head.tableDLength = b[18];
    head.reserved19 = readLe32(&b[19]);
    head.reserved23 = b[23];
    return head;
}

SkitHeaderBytes encodeSkitHeader(const SkitHead &head)
{
    SkitHeaderBytes b{};
    const SkitHeadFixedBytes fixed = encodeSkitHeadFixed(head);
    std::copy(fixed.begin(), fixed.end(), b.begin());
    int at = kSkitHeadFixedSize;
    // The array dimensions decide how much is written, not head.tableCRows or
    // head.tableCRowLength. With 5 rows of 8 bytes `at` goes from 24 to 64, where the 15 bytes of
    // table D complete the 79.
    for (const auto &row : head.tableC) {
        putBytes(&b[size_t(at)], row);
        at += kTableCRowBytes;
    }
    putBytes(&b[size_t(at)], head.tableD);
    return b;
}

// Takes the tables at their full size whatever the size fields among the bytes say, so the input
// has to be laid out as encodeSkitHeader writes it.
SkitHead decodeSkitHeader(const SkitHeaderBytes &b)
{
    SkitHeadFixedBytes fixed{};
    std::copy(b.begin(), b.begin() + kSkitHeadFixedSize, fixed.begin());
    SkitHead head = decodeSkitHeadFixed(fixed);
    int at = kSkitHeadFixedSize;
    for (auto &row : head.tableC) {
        getBytes(&b[size_t(at)], row);
        at += kTableCRowBytes;
    }
    getBytes(&b[size_t(at)], head.tableD);
    return head;
}

KitEntryBytes encodeKitEntry(const KitEntry &entry)
{
    // The fields lie end to end: 13 name bytes, the pad block offset at 13, six bytes at 17, two
    // words at 23 and 27, then 129 bytes from 31 to 159.
    KitEntryBytes b{};
    putNameField(&b[0], entry.name, kKitNameWidth);
    writeLe32(&b[13], entry.padBlockOffset);
    putBytes(&b[17], entry.kitBytes);
    writeLe32(&b[23], entry.kitWord1);
    writeLe32(&b[27], entry.kitWord2);
    putBytes(&b[31], entry.kitExtra);
    return b;
}

KitEntry decodeKitEntry(const KitEntryBytes &b)
{
    KitEntry entry;
    entry.name = getNameField(&b[0], kKitNameWidth);
    entry.padBlockOffset = readLe32(&b[13]);
    getBytes(&b[17], entry.kitBytes);
    entry.kitWord1 = readLe32(&b[23]);
    entry.kitWord2 = readLe32(&b[27]);
    getBytes(&b[31], entry.kitExtra);
    return entry;
}

PadEntryBytes encodePadEntry(const PadEntry &entry)
{
    // Each sound reference is followed by its own byte, which puts the second reference at offset
    // 3. The last table starts at 18 and its 62 bytes end the 80-byte entry.
    PadEntryBytes b{};
    writeLe16(&b[0], entry.sound1Ref);
    b[2] = entry.sound1Byte;
    writeLe16(&b[3], entry.sound2Ref);
    b[5] = entry.sound2Byte;
    writeLe16(&b[6], entry.midiRef);
    putBytes(&b[8], entry.padBytesABC);
    writeLe32(&b[13], entry.padKind);
    b[17] = entry.padByteD;
    putBytes(&b[18], entry.padExtra);
    return b;
}

PadEntry decodePadEntry(const PadEntryBytes &b)
{
    PadEntry entry;
    // References stay raw 16-bit values here; decodePadReference tells none, internal and stored
    // apart.
    entry.sound1Ref = readLe16(&b[0]);
    entry.sound1Byte = b[2];
    entry.sound2Ref = readLe16(&b[3]);
    entry.sound2Byte = b[5];
    entry.midiRef = readLe16(&b[6]);
    getBytes(&b[8], entry.padBytesABC);
    entry.padKind = readLe32(&b[13]);
    entry.padByteD = b[17];
    getBytes(&b[18], entry.padExtra);
    return entry;
}

MidiEntryBytes encodeMidiEntry(const MidiEntry &entry)
{
    MidiEntryBytes b{};
    putNameField(&b[0], entry.name, kItemNameWidth);
    writeLe32(&b[20], entry.dataOffset);
    writeLe32(&b[24], entry.dataLength);
    b[28] = entry.midiByteA;
    b[29] = entry.midiByteB;
    b[30] = entry.midiByteC;
    b[31] = 0;
    return b;
}

MidiEntry decodeMidiEntry(const MidiEntryBytes &b)
{
    // Byte 31 has no field to go to, so an entry that held another value than 0 there encodes to
    // different bytes.
    MidiEntry entry;
    entry.name = getNameField(&b[0], kItemNameWidth);
    entry.dataOffset = readLe32(&b[20]);
    entry.dataLength = readLe32(&b[24]);
    entry.midiByteA = b[28];
    entry.midiByteB = b[29];
    entry.midiByteC = b[30];
    return entry;
}

SoundEntryBytes encodeSoundEntry(const SoundEntry &entry)
{
    SoundEntryBytes b{};
    putNameField(&b[0], entry.name, kItemNameWidth);
    writeLe32(&b[20], entry.dataOffset);
    writeLe32(&b[24], entry.dataLength);
    // Up to byte 27 the layout is that of a MIDI entry; from here on it differs, and two more
    // words make it 40 bytes long.
    writeLe16(&b[28], entry.soundWordA);
    b[30] = entry.soundByteA;
    b[31] = entry.soundByteB;
    writeLe32(&b[32], entry.soundWordB);
    writeLe32(&b[36], entry.soundWordC);
    return b;
}

SoundEntry decodeSoundEntry(const SoundEntryBytes &b)
{
    SoundEntry entry;
    entry.name = getNameField(&b[0], kItemNameWidth);
    entry.dataOffset = readLe32(&b[20]);
    entry.dataLength = readLe32(&b[24]);
    entry.soundWordA = readLe16(&b[28]);
    entry.soundByteA = b[30];
    entry.soundByteB = b[31];
    entry.soundWordB = readLe32(&b[32]);
    entry.soundWordC = readLe32(&b[36]);
    return entry;
}
