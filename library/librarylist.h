#ifndef KITWRIGHT_LIBRARYLIST_H
#define KITWRIGHT_LIBRARYLIST_H

#include <QString>
#include <QVector>

// One entry of a user library: the shown name and its key (the File column text).
struct LibraryItem {
    QString name;
    QString file;
};

struct LibraryGroup {
    QString name;
    QVector<LibraryItem> items;
};

// A user library: its groups in display order, mirroring the top-level rows of its model.
using LibraryList = QVector<LibraryGroup>;

// The two libraries are twins: the same code serves both, told apart by their kind.
enum class LibraryKind { Sound, Midi };

// The labels of the newest preset groups of the two libraries, empty while there is none. The
// names of items in a group carrying either label cannot be edited.
struct PresetGroupLabels {
    QString presetSoundGroupLabel;
    QString presetMidiGroupLabel;
};

// Where stepping through the hits of a library's last search stands.
struct MatchCursor {
    int pos = 0;   // position of the hit shown last
    int last = -1; // index of the last hit, -1 when there is none
};

#endif
