#ifndef KITWRIGHT_RECORDS_H
#define KITWRIGHT_RECORDS_H

// The fixed-size records of the content file, each with one encoder and one decoder of its
// bytes. Both the reader and the generator go through these; nothing is written as a raw struct.

#include "contentformat.h"

#include <QByteArray>
#include <array>

using HeaderBytes = std::array<quint8, kHeaderSize>;
using DirectoryEntryBytes = std::array<quint8, kDirectoryEntrySize>;
using ChunkHeadBytes = std::array<quint8, kChunkHeadSize>;
using CountedChunkHeadBytes = std::array<quint8, kCountedChunkHeadSize>;
using InteHeadBytes = std::array<quint8, kInteHeadSize>;
using SkitHeadFixedBytes = std::array<quint8, kSkitHeadFixedSize>;
using SkitHeaderBytes = std::array<quint8, kSkitHeaderSize>;
using KitEntryBytes = std::array<quint8, kKitEntrySize>;
using PadEntryBytes = std::array<quint8, kPadEntrySize>;
using MidiEntryBytes = std::array<quint8, kMidiEntrySize>;
using SoundEntryBytes = std::array<quint8, kSoundEntrySize>;

// File header (offset 0, 16 bytes).
struct ContentHeader {
    quint32 magic = 0;
    quint16 formatId = 0;
    quint16 version = 0;
    quint32 reserved = 0;
    quint32 checksum = 0;
};

// One directory entry: a chunk tag and the chunk's absolute file offset (8 bytes).
struct DirectoryEntry {
    quint32 tag = 0;
    quint32 offset = 0;
};

// Tag and total length, the first 8 bytes of every chunk.
struct ChunkHead {
    quint32 tag = 0;
    quint32 length = 0;
};

// The 16-byte head shared by INDE, MIDI and SOUN: tag, length, count, two reserved fields.
struct CountedChunkHead {
    quint32 tag = 0;
    quint32 length = 0;
    quint16 count = 0;
    quint32 reserved1 = 0; // offset 10
    quint16 reserved2 = 0; // offset 14
};

// Fixed part of the INTE chunk (32 bytes); the name fields follow it.
struct InteHead {
    quint32 tag = 0;
    quint32 length = 0;
    quint16 midiNameCount = 0;  // IM
    quint16 soundNameCount = 0; // IS
    std::array<quint8, kInteTableSize> tableA{};
    std::array<quint8, kInteTableSize> tableB{};
    quint16 reserved = 0;
};

// SKIT header: 24 fixed bytes, then table C (rows x row length) and table D. A written header
// always holds the full 5 x 8 table C and 15-byte table D (79 bytes).
struct SkitHead {
    quint32 tag = 0;
    quint32 length = 0;
    quint8 presetCount = 0;  // P
    quint8 userCount = 0;    // U
    quint8 kitEntrySize = 0; // 160
    quint8 padEntrySize = 0; // 80
    quint16 tailBytes = 0;   // header bytes that follow offset 24, 55
    quint16 reserved14 = 0;
    quint8 tableCRows = 0;      // 5
    quint8 tableCRowLength = 0; // 8
    quint8 tableDLength = 0;    // 15
    quint32 reserved19 = 0;
    quint8 reserved23 = 0;
    std::array<std::array<quint8, kTableCRowBytes>, kTableCRows> tableC{};
    std::array<quint8, kTableDBytes> tableD{};
};

// One kit (160 bytes). The name is the raw 13-byte field.
struct KitEntry {
    QByteArray name;
    quint32 padBlockOffset = 0; // from the start of the SKIT chunk
    std::array<quint8, 6> kitBytes{};
    quint32 kitWord1 = 0;
    quint32 kitWord2 = 0;
    std::array<quint8, 129> kitExtra{};
};

// One trigger input of a kit (80 bytes).
struct PadEntry {
    quint16 sound1Ref = kRefNone;
    quint8 sound1Byte = 0;
    quint16 sound2Ref = kRefNone;
    quint8 sound2Byte = 0;
    quint16 midiRef = kRefNone;
    std::array<quint8, 5> padBytesABC{}; // pad byte A, pad byte B, pad bytes C
    quint32 padKind = 0;
    quint8 padByteD = 0;
    std::array<quint8, 62> padExtra{};
};

// One entry of the MIDI table (32 bytes). The name is the raw 20-byte field; the data offset
// counts from the start of the MIDI chunk. Byte 31 is written as 0.
struct MidiEntry {
    QByteArray name;
    quint32 dataOffset = 0;
    quint32 dataLength = 0;
    quint8 midiByteA = 0;
    quint8 midiByteB = 0;
    quint8 midiByteC = 0;
};

// One entry of the SOUN table (40 bytes). The name is the raw 20-byte field; the data offset
// counts from the start of the SOUN chunk.
struct SoundEntry {
    QByteArray name;
    quint32 dataOffset = 0;
    quint32 dataLength = 0;
    quint16 soundWordA = 0;
    quint8 soundByteA = 0;
    quint8 soundByteB = 0;
    quint32 soundWordB = 0;
    quint32 soundWordC = 0;
};

HeaderBytes encodeHeader(const ContentHeader &header);
ContentHeader decodeHeader(const HeaderBytes &bytes);

DirectoryEntryBytes encodeDirectoryEntry(const DirectoryEntry &entry);
DirectoryEntry decodeDirectoryEntry(const DirectoryEntryBytes &bytes);

ChunkHeadBytes encodeChunkHead(const ChunkHead &head);
ChunkHead decodeChunkHead(const ChunkHeadBytes &bytes);

CountedChunkHeadBytes encodeCountedChunkHead(const CountedChunkHead &head);
CountedChunkHead decodeCountedChunkHead(const CountedChunkHeadBytes &bytes);

InteHeadBytes encodeInteHead(const InteHead &head);
InteHead decodeInteHead(const InteHeadBytes &bytes);

// The 24 fixed bytes of the SKIT header (tables C and D are not part of them).
SkitHeadFixedBytes encodeSkitHeadFixed(const SkitHead &head);
SkitHead decodeSkitHeadFixed(const SkitHeadFixedBytes &bytes);

// The whole 79-byte SKIT header as written: the fixed bytes, all of table C, all of table D.
SkitHeaderBytes encodeSkitHeader(const SkitHead &head);
SkitHead decodeSkitHeader(const SkitHeaderBytes &bytes);

KitEntryBytes encodeKitEntry(const KitEntry &entry);
KitEntry decodeKitEntry(const KitEntryBytes &bytes);

PadEntryBytes encodePadEntry(const PadEntry &entry);
PadEntry decodePadEntry(const PadEntryBytes &bytes);

MidiEntryBytes encodeMidiEntry(const MidiEntry &entry);
MidiEntry decodeMidiEntry(const MidiEntryBytes &bytes);

SoundEntryBytes encodeSoundEntry(const SoundEntry &entry);
SoundEntry decodeSoundEntry(const SoundEntryBytes &bytes);

#endif
