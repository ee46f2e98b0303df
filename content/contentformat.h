#ifndef KITWRIGHT_CONTENTFORMAT_H
#define KITWRIGHT_CONTENTFORMAT_H

// Constants of the content file (".pcdx") and the rules that turn tags and names into bytes.
//
// The file is little-endian and unpadded: a 16-byte header, then the chunks INDE (directory),
// PARA (device parameters), INTE (internal names), SKIT (kits and pads), MIDI and SOUN back to
// back. Every chunk starts with its four-character tag and its total length.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The 32-bit value of a tag: its four characters read as a little-endian integer.
constexpr quint32 makeTag(char a, char b, char c, char d)
{
    return quint32(quint8(a)) | (quint32(quint8(b)) << 8) | (quint32(quint8(c)) << 16) |
           (quint32(quint8(d)) << 24);
}

constexpr quint32 kTagInde = makeTag('I', 'N', 'D', 'E');
constexpr quint32 kTagPara = makeTag('P', 'A', 'R', 'A');
constexpr quint32 kTagInte = makeTag('I', 'N', 'T', 'E');
constexpr quint32 kTagSkit = makeTag('S', 'K', 'I', 'T');
constexpr quint32 kTagMidi = makeTag('M', 'I', 'D', 'I');
constexpr quint32 kTagSoun = makeTag('S', 'O', 'U', 'N');

// Header.
constexpr quint32 kContentMagic = 0x15900CF1;
constexpr quint16 kContentFormatId = 0x7E32;
constexpr quint16 kContentFormatVersion = 1;
constexpr int kHeaderSize = 16;
constexpr int kChecksumOffset = 12;

// Directory: always at offset 16; a reader accepts 5 to 10 entries, a writer writes 5.
constexpr int kDirectoryOffset = 16;
constexpr int kDirectoryEntrySize = 8;
constexpr int kDirectoryWrittenEntries = 5;
constexpr int kDirectoryMinEntries = 5;
constexpr int kDirectoryMaxEntries = 10;

// Chunk heads and fixed parts.
constexpr int kChunkHeadSize = 8;         // tag + length
constexpr int kCountedChunkHeadSize = 16; // INDE, MIDI and SOUN: tag, length, count, reserved
constexpr int kDefaultParaLength = 16;
constexpr int kParaBytes = 8;
constexpr int kInteHeadSize = 32;
constexpr int kInteTableSize = 9;
constexpr int kSkitHeadFixedSize = 24;
constexpr int kSkitHeaderSize = 79;
constexpr int kSkitTailBytes = 55; // header bytes that follow offset 24

// Records.
constexpr int kKitEntrySize = 160;
constexpr int kPadEntrySize = 80;
constexpr int kMidiEntrySize = 32;
constexpr int kSoundEntrySize = 40;

// Name field widths.
constexpr int kKitNameWidth = 13;
constexpr int kItemNameWidth = 20; // sound, MIDI and internal names

// Capacities of a ContentImage.
constexpr int kMaxKits = 50;
constexpr int kMaxMidiEntries = 1024;
constexpr int kMaxSoundEntries = 1200;
constexpr int kTableCRows = 5;
constexpr int kTableCRowBytes = 8;
constexpr int kTableDBytes = 15;

// References on pads.
constexpr quint16 kRefNone = 0xFFFF;
constexpr quint16 kRefUserBase = 0x8000;

// The sound data format: mono signed 16-bit little-endian PCM at 48 kHz.
constexpr int kSoundSampleRate = 48000;
constexpr int kSoundBytesPerSample = 2;

// A string of exactly four characters as a tag value, else 0; a character above 255 counts as 0.
quint32 tagValue(const QString &tag);

// The four characters of a tag value ("INDE"); bytes outside printable ASCII show as '.'.
QString tagText(quint32 tag);

// The bytes a new name is stored as, at most `width` of them: Latin-1 when every character
// has a code below 256 (and those bytes read back as the same name), UTF-8 otherwise, cut at a
// character boundary. `utf8` (when given) says which was chosen.
QByteArray storedNameBytes(const QString &name, int width, bool *utf8 = nullptr);

// storedNameBytes padded with 0 to `width` bytes.
QByteArray encodeName(const QString &name, int width);

// The field to write for `name`: `stored` (a field read from a file) while it still reads as
// `name`, so that an unchanged name keeps its bytes; otherwise encodeName. `utf8` (when given)
// says whether the name was encoded anew as UTF-8.
QByteArray keptOrEncodedName(const QString &name, const QByteArray &stored, int width,
                             bool *utf8 = nullptr);

// The first `width` bytes up to the first 0 byte, decoded as UTF-8 when they are valid UTF-8
// and as Latin-1 otherwise.
QString decodeName(const QByteArray &field, int width);

// Whether size bytes are well-formed UTF-8 (no overlong forms, surrogates or codes past
// U+10FFFF, no sequence cut off at the end).
bool isValidUtf8(const char *bytes, int size);

#endif
