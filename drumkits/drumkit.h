#ifndef KITWRIGHT_DRUMKIT_H
#define KITWRIGHT_DRUMKIT_H

// A drum kit read from the formats other drum programs keep their kits in: a Hydrogen drumkit
// (a folder with drumkit.xml, or a .h2drumkit archive of one) or an SFZ file. Each instrument
// comes with the one sample chosen for it (the loudest layer or region) and the place in its
// file where it was written, so that every message can name file and line.

#include "drumroles.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

struct DrumkitInstrument {
    QString name;
    QString type;   // Hydrogen's <type>; empty when the file gives none
    int note = -1;  // the MIDI note it plays on, -1 for none
    QString sample; // absolute path of the chosen sample
    QString origin; // "file:line" where the instrument (or region) is written
    DrumRole role = DrumRole::Other;
};

struct Drumkit {
    QString name; // Hydrogen's <name>, else the file's base name
    QVector<DrumkitInstrument> instruments;
    QStringList skipped; // one line per instrument left out: "file:line: reason"
};

enum class DrumkitFormat { None, HydrogenFolder, HydrogenArchive, Sfz };

// The format a path names, from its file name: "drumkit.xml", a ".h2drumkit" file or an ".sfz"
// file (letter case ignored); None for anything else.
DrumkitFormat drumkitFormatOf(const QString &path);

// Reads a Hydrogen drumkit.xml, with or without its namespace, in either layout (layers under
// <instrument> or under <instrumentComponent>). Instruments whose sample is missing are
// skipped with a line in kit.skipped. False with a "file:line: reason" error when the file
// cannot be read at all.
bool readHydrogenDrumkit(const QString &xmlPath, Drumkit &kit, QString *error);

// Reads an SFZ kit: one instrument per note, the region with the highest hivel (the lowest
// seq_position among round robins). False with a "file:line: reason" error when a file cannot
// be read, an include is missing or cyclic, or includes nest more than 16 deep.
bool readSfzDrumkit(const QString &sfzPath, Drumkit &kit, QString *error);

// Checks that a sample can be used as a sound: empty on success, else why not.
using SampleProbe = std::function<QString(const QString &samplePath)>;

// Everything needed to use a drum kit, in order: the archive extracted into a new folder under
// extractParent, the instruments read, each sample checked by `probe` (when given) with
// progress from 1 to 100, the roles given. Instruments whose sample fails the probe are
// skipped. False with an error when the kit cannot be read or leaves no instrument to use;
// a folder extracted for it is then removed again. extractedFolder receives the folder that
// an archive was extracted into (empty for the other formats).
struct DrumkitLoad {
    QString extractParent;
    SampleProbe probe;
    std::function<void(int)> progress;
};
bool loadDrumkit(const QString &path, const DrumkitLoad &how, Drumkit &kit, QString *error,
                 QString *extractedFolder = nullptr);

#endif
