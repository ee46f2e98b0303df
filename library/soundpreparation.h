#ifndef KITWRIGHT_SOUNDPREPARATION_H
#define KITWRIGHT_SOUNDPREPARATION_H

// Which preparation each library sound gets: one set for the whole library, kept in the
// program's settings, and the settings of the groups that have their own, kept in a small file
// of their own beside the list files ("soundprepare.json"), so that "soundlist.xml" keeps its
// format:
//
//   {"groups": [{"name": "Drums", "prepare": {"trimStart": true, "thresholdDb": -50,
//                                             "normalize": false}}]}

#include "librarylist.h"
#include "soundprepare.h"

#include <QMap>
#include <QString>

extern const char kPreparationFileName[]; // "soundprepare.json"

// Groups with settings of their own, by group name.
using GroupPreparations = QMap<QString, SoundPreparation>;

// The library's set, from the program's settings (QSettings); the defaults (all off) when
// nothing is stored. A threshold out of range is brought into it.
SoundPreparation readLibraryPreparation();
void writeLibraryPreparation(const SoundPreparation &preparation);

// Reads the groups' settings. A missing file gives none and true; a file that is not the form
// above gives none and false, with the reason in `error`.
bool readGroupPreparations(const QString &path, GroupPreparations &groups,
                           QString *error = nullptr);
// Replaces the file with the groups' settings, atomically; without groups the file is removed.
// False, with the reason in `error`, when it could not be written.
bool writeGroupPreparations(const QString &path, const GroupPreparations &groups,
                            QString *error = nullptr);

// The preparation of a sound: that of the first group in list order holding the key, when
// that group has its own, else the library's.
SoundPreparation preparationForKey(const QString &key, const LibraryList &list,
                                   const SoundPreparation &library,
                                   const GroupPreparations &groups);

#endif
