#ifndef KITWRIGHT_KITSTATEFILE_H
#define KITWRIGHT_KITSTATEFILE_H

// The kit state kept between runs, "kitstate.json" in the data folder beside the library lists.
// One JSON object (written compact; shown here indented):
//
//   { "format": 1,
//     "selectedKit": 128, "maxUserKits": 20, "baseContentPath": "/home/u/pad.pcdx",
//     "userGroup": true,
//     "presetKits": [ KIT, ... ],
//     "userKits": [ KIT, ... ],              each KIT of a user kit also has "imported": bool
//     "importedContents": [ { "path": "...", "size": 1234, "modified": 1767000000000 }, ... ],
//     "soundGroups": [ GROUP, ... ], "midiGroups": [ GROUP, ... ],
//     "presetSoundGroupLabel": "...", "presetMidiGroupLabel": "..." }
//
//   KIT: { "name", "storedName" (hex), "kitBytes" (hex), "kitWord1", "kitWord2",
//          "kitExtra" (hex), "pads": [ PAD x 15 ] }
//   PAD: { "sound1Name", "sound1Key", "sound2Name", "sound2Key", "midiName", "midiKey",
//          "sound1Byte", "sound2Byte", "padBytesABC" (hex), "padKind", "sound1Ref",
//          "sound2Ref", "midiRef", "padByteD", "padExtra" (hex) }
//
//   GROUP: { "row": 0, "name": "pad Preset Sound", "items": [ { "name": "...", "file": "..." } ] }
//
// The groups are the library groups that show the items of imported content files (the lists'
// own files do not keep them), each with its row in the library.
//
// Every field of the editor's kit records is kept, so that a kit comes back byte for byte. The
// imported content files are kept by path with the size and modification time (milliseconds
// since the epoch, UTC) they had when imported; their contents are read again at start. Reading
// is strict: a missing field, a wrong type or a value out of range refuses the whole file.

#include "kitstate.h"
#include "librarylist.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

extern const char kKitStateFileName[]; // "kitstate.json"

// What the kit tree shows beyond the kit lists: whether the "User Kit" group row is there, and
// for each user kit whether it carries the "*" of a kit read from a content file.
struct KitTreeShape {
    bool userGroup = true;
    QVector<bool> importedUserKits;
};

inline bool operator==(const KitTreeShape &a, const KitTreeShape &b)
{
    return a.userGroup == b.userGroup && a.importedUserKits == b.importedUserKits;
}
inline bool operator!=(const KitTreeShape &a, const KitTreeShape &b)
{
    return !(a == b);
}

// A library group that shows the items of a content file, and its row in the library.
struct PlacedGroup {
    int row = 0;
    LibraryGroup group;
};

// The groups of both libraries that show content files, and the labels of the newest preset
// groups.
struct ContentGroups {
    QVector<PlacedGroup> sound;
    QVector<PlacedGroup> midi;
    PresetGroupLabels labels;
};

// The kits as the file holds them: the state (each imported content with its path and the
// stamp of its image only), the tree's shape and the library groups of content files.
struct SavedKits {
    KitState state;
    KitTreeShape shape;
    ContentGroups groups;
};

// The file's bytes; each imported content file is kept with the stamp of its image's read.
QByteArray kitStateBytes(const KitState &state, const KitTreeShape &shape,
                         const ContentGroups &groups);

// Reads the bytes; false with a reason (not translated: it names the JSON fault) when they are
// refused.
bool readKitStateBytes(const QByteArray &bytes, SavedKits &saved, QString *reason);

// Writes the file atomically (a new file beside it, renamed over it); the folder is created when
// needed. False with the reason when it could not be written; the previous file is then kept.
bool writeKitStateFile(const QString &path, const QByteArray &bytes, QString *reason);

struct KitStateLoad {
    enum Status { Missing, Loaded, Unreadable } status = Missing;
    QString reason; // for Unreadable
};

// Reads the file at path into saved.
KitStateLoad loadKitStateFile(const QString &path, SavedKits &saved);

// An input that lost an item because its content file is gone or changed.
struct LostInput {
    bool userKit = true;
    int kit = 0;   // index in its group
    int input = 0; // 0 to 14
};

struct RestoredContents {
    QStringList lostFiles;         // each path once, in import order
    QVector<LostInput> lostInputs; // kit by kit, preset kits first
};

// Reads the imported content files of saved again with read (which fills the image from the
// file at the path, read-only, with the stamp of that read, and returns false when it cannot).
// A file that is gone, whose size or time differs from its kept stamp, or that cannot be read
// is dropped from the imported
// contents, and every reference into it is emptied; when it is the base content file, the
// references without a key (into the base file) are emptied too and the base is forgotten.
// The library groups of such a file are dropped, and a preset label that named one is cleared.
RestoredContents restoreContents(SavedKits &saved,
                                 const std::function<bool(const QString &, ContentImage &)> &read);

// Empties the slots of every pad of state that refer to one of paths (by the content file path
// of their key) and, with base, the slots without a key; a pad's second sound moves up when its
// first is emptied. Returns the inputs that changed.
QVector<LostInput> emptyReferencesTo(KitState &state, const QStringList &paths, bool base);

#endif
