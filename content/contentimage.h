#ifndef KITWRIGHT_CONTENTIMAGE_H
#define KITWRIGHT_CONTENTIMAGE_H

// The in-memory image of one content file, in the file's own terms, plus where the data bytes
// of every MIDI and sound entry come from.

#include "contentformat.h"
#include "kitrecord.h"
#include "records.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <array>

// Index of a known chunk in the directory of a ContentImage, in the order they are written.
enum ChunkId { ParaChunk = 0, InteChunk, SkitChunk, MidiChunk, SounChunk, kKnownChunkCount };

// The tag of each known chunk, indexed by ChunkId.
constexpr std::array<quint32, kKnownChunkCount> kKnownChunkTags{
    {kTagPara, kTagInte, kTagSkit, kTagMidi, kTagSoun}};

// INDE chunk: its head, and for each known chunk its tag and absolute offset (0: not found).
struct ContentDirectory : CountedChunkHead {
    std::array<DirectoryEntry, kKnownChunkCount> entries{};
};

struct ParaState : ChunkHead {
    std::array<quint8, kParaBytes> params{};
    quint32 foundAt = 0; // offset of the PARA chunk in the file last read, 0: none
};

struct InteState : InteHead {
    QStringList midiNames;  // IM internal MIDI names, file order
    QStringList soundNames; // IS internal sound names, file order
    quint32 foundAt = 0;    // offset of the INTE chunk in the file last read, 0: none
};

struct SkitState : SkitHead {
    std::array<KitEntry, kMaxKits> kits{};                        // P preset kits, then U user kits
    std::array<std::array<PadEntry, kPadCount>, kMaxKits> pads{}; // pads[kit][input]
};

// A table slot: the entry's fields and the file and byte offset that hold its data bytes.
struct MidiSlot : MidiEntry {
    QString sourcePath;
    quint32 sourceOffset = 0;
};

struct SoundSlot : SoundEntry {
    QString sourcePath;
    quint32 sourceOffset = 0;
};

// The tables' member is `entries`: `slots` is a Qt keyword macro and cannot name a member.
struct MidiTable : CountedChunkHead {
    std::array<MidiSlot, kMaxMidiEntries> entries{}; // the first `count` are in use
};

struct SoundTable : CountedChunkHead {
    std::array<SoundSlot, kMaxSoundEntries> entries{}; // the first `count` are in use
};

// The size and modification time of a file as a read found it, so that a later copy can tell
// whether the file is still the one read. A size of -1: not known.
struct FileStamp {
    qint64 size = -1;
    qint64 modifiedMs = 0; // milliseconds since the epoch
};
inline bool operator==(const FileStamp &a, const FileStamp &b)
{
    return a.size == b.size && a.modifiedMs == b.modifiedMs;
}
inline bool operator!=(const FileStamp &a, const FileStamp &b)
{
    return !(a == b);
}

struct ContentImage {
    ContentHeader header;
    ContentDirectory directory;
    ParaState para;
    InteState inte;
    SkitState skit;
    MidiTable midi;
    SoundTable sound;
    QString sourcePath; // the file this image was read from; empty for a generated image
    // sourcePath's size and time when it was opened for the read; not compared by ==, since
    // two reads of one file at different times hold the same content.
    FileStamp sourceStamp;

    // The initial state before a generation or a read: default header, directory, PARA, INTE,
    // SKIT header and empty tables. Name lists, slot paths, sourcePath and the kit, pad and
    // slot contents are left as they are.
    void initialise();

    quint32 chunkOffset(ChunkId chunk) const { return directory.entries[size_t(chunk)].offset; }
    int kitCount() const { return skit.presetCount + skit.userCount; }
};

// Field by field; the fixed records compare by their encoded bytes, the slots also by the file
// and offset of their data.
bool operator==(const ContentImage &a, const ContentImage &b);
inline bool operator!=(const ContentImage &a, const ContentImage &b)
{
    return !(a == b);
}

// A content file the user imported, or whose sounds or MIDI files were added to a list.
struct ImportedContent {
    QString path;
    ContentImage image;
};

// The first imported file whose path is exactly `path` (case-sensitive); null when there is none.
const ImportedContent *findImportedContent(const QVector<ImportedContent> &contents,
                                           const QString &path);
ImportedContent *findImportedContent(QVector<ImportedContent> &contents, const QString &path);

inline bool operator==(const ImportedContent &a, const ImportedContent &b)
{
    return a.path == b.path && a.image == b.image;
}
inline bool operator!=(const ImportedContent &a, const ImportedContent &b)
{
    return !(a == b);
}

// Fills in every length and offset field from the counts and data lengths: the directory
// offsets, the INDE, PARA, INTE, SKIT, MIDI and SOUN lengths, the kits' pad block offsets and
// the entries' data offsets. The directory is laid out with its five written entries. False when
// the counts exceed the image or the file would not fit in 32-bit offsets (values then unusable).
bool computeLayout(ContentImage &image);

// The size of the file that the image describes once computeLayout has run.
quint64 layoutFileSize(const ContentImage &image);

#endif
