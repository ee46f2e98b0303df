#ifndef KITWRIGHT_CONTENTTABLE_H
#define KITWRIGHT_CONTENTTABLE_H

// The MIDI and SOUN tables share one shape: a 16-byte counted head, `count` fixed-size entries,
// then the entries' data back to back. One reader (readMidi/readSoun in contentreader.cpp) and
// one writer serve both, through a small traits type per table.

#include "contentimage.h"

#include <QString>

class QIODevice;
class SummedRanges;

template <typename Table> struct TableTraits;

template <> struct TableTraits<MidiTable> {
    using Entry = MidiEntry;
    using Bytes = MidiEntryBytes;
    static constexpr ChunkId chunk = MidiChunk;
    static constexpr quint32 tag = kTagMidi;
    static constexpr int entrySize = kMidiEntrySize;
    static constexpr int capacity = kMaxMidiEntries;
    static const char *label() { return "MIDI"; }
    static const char *entryLabel() { return "MIDI entry"; }
    static MidiTable &of(ContentImage &image) { return image.midi; }
    static Bytes encode(const Entry &entry) { return encodeMidiEntry(entry); }
    static Entry decode(const Bytes &bytes) { return decodeMidiEntry(bytes); }
    // The fields a read keeps.
    static void keep(MidiSlot &slot, const Entry &entry)
    {
        slot.name = entry.name;
        slot.dataOffset = entry.dataOffset;
        slot.dataLength = entry.dataLength;
        slot.midiByteA = entry.midiByteA;
        slot.midiByteB = entry.midiByteB;
        slot.midiByteC = entry.midiByteC;
    }
};

template <> struct TableTraits<SoundTable> {
    using Entry = SoundEntry;
    using Bytes = SoundEntryBytes;
    static constexpr ChunkId chunk = SounChunk;
    static constexpr quint32 tag = kTagSoun;
    static constexpr int entrySize = kSoundEntrySize;
    static constexpr int capacity = kMaxSoundEntries;
    static const char *label() { return "SOUN"; }
    static const char *entryLabel() { return "sound entry"; }
    static SoundTable &of(ContentImage &image) { return image.sound; }
    static Bytes encode(const Entry &entry) { return encodeSoundEntry(entry); }
    static Entry decode(const Bytes &bytes) { return decodeSoundEntry(bytes); }
    static void keep(SoundSlot &slot, const Entry &entry)
    {
        slot.name = entry.name;
        slot.dataOffset = entry.dataOffset;
        slot.dataLength = entry.dataLength;
        slot.soundWordA = entry.soundWordA;
        slot.soundByteA = entry.soundByteA;
        slot.soundByteB = entry.soundByteB;
    }
};

// Why writing a table chunk failed.
struct TableWriteFailure {
    enum class Kind { None, Head, SourceOpen, SourceSeek, SourceShort, Output };
    Kind kind = Kind::None;
    int entry = -1;     // the entry whose data failed
    QString sourcePath; // its source
};

// Writes the chunk head and the first `count` entries in one write, then each entry's data
// copied in blocks from its source path and offset. A source that holds less than the entry's
// length fails.
// Into a file, the data of the entries is copied on several threads, and `summed` (optional)
// gets its word sums, read back as it is written.
bool writeMidiTable(QIODevice *out, const MidiTable &table, TableWriteFailure *failure = nullptr,
                    SummedRanges *summed = nullptr);
bool writeSoundTable(QIODevice *out, const SoundTable &table, TableWriteFailure *failure = nullptr,
                     SummedRanges *summed = nullptr);

// Copies `length` bytes at `offset` of the file at `path` to `out` in blocks of at most 65536
// bytes. False when the file does not open, the seek fails, it holds fewer bytes, or a write
// fails (which one is put into `failure`).
bool copyFileRange(QIODevice *out, const QString &path, quint64 offset, quint64 length,
                   TableWriteFailure::Kind *failure = nullptr);

#endif
