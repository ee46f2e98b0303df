#ifndef KITWRIGHT_BUILDFILE_H
#define KITWRIGHT_BUILDFILE_H

// The JSON description (BUILD.json) that kitwright-cli build turns into a content file:
//   {"base": "old.pcdx", "imports": ["other.pcdx"],
//    "kits": [{"name": "Rock", "inputs": {"1": {"sound1": "kick.wav", "sound2": KEY, "midi": KEY},
//                                        "10": {"sound1": {"key": KEY, "name": "Clap"}}}}],
//    "midiList": ["fill.mid"],
//    "prepare": {"trimStart": true, "thresholdDb": -50, "normalize": true}}
// "prepare" (at the top, for every library sound, or in a sound's reference object, for that
// sound, its fields left out taken from the top) makes the converted sounds ready for a pad.
// A kit may also name a drum kit, "drumkit": "GMRockKit.h2drumkit" (or a drumkit.xml or an .sfz
// file): its inputs are then filled by the placement of the drum kit's instruments, its name
// defaults to the drum kit's, and the entries of "inputs" replace single inputs.
// Paths are relative to the description's folder. The base file's preset kits come first, the
// described kits are the user kits; the MIDI list holds the stored MIDI items of the base and
// the imports, as an import in the window lists them, then the description's own list. Every
// key is checked against what it names (a file that exists, an item that the content file
// holds) before anything is generated.

#include "generationinput.h"
#include "kitstate.h"
#include "soundprepare.h"

#include <QByteArray>
#include <QDir>
#include <QHash>
#include <QString>
#include <QVector>

#include <memory>

class QTemporaryDir;

struct BuildFile {
    KitState kits; // importedContents: the base first, then the imports
    QVector<QVector<ListedItem>> midiList;
    // Where the .h2drumkit files that kits name are extracted; removed with the last copy.
    std::shared_ptr<QTemporaryDir> drumkitFolder;
    // How library sounds are prepared: `prepare` for all, `soundPreparations` by key for those
    // whose reference has its own.
    SoundPreparation prepare;
    QHash<QString, SoundPreparation> soundPreparations;

    // The preparation of the sound of `key`.
    SoundPreparation preparationOf(const QString &key) const
    {
        return soundPreparations.value(key, prepare);
    }
};

// A refusal of the description: the field that it names ("kits[0].inputs.10.midi"; empty for
// the whole file) and why.
struct BuildFileError {
    QString field;
    QString text;
};

// Reads the description at path; false with the error when it is refused.
bool readBuildFile(const QString &path, BuildFile &build, BuildFileError &error);

// The same from the description's bytes, its relative paths taken from folder.
bool readBuildDescription(const QByteArray &json, const QDir &folder, BuildFile &build,
                          BuildFileError &error);

#endif
