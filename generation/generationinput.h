#ifndef KITWRIGHT_GENERATIONINPUT_H
#define KITWRIGHT_GENERATIONINPUT_H

// What a generation of a content file takes and gives.

#include "contentimage.h"
#include "dataitem.h"
#include "kitrecord.h"
#include "kitstate.h"
#include "reporter.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdio>
#include <functional>

// Converts the sound of a library file (key) into outputPath: raw PCM (asWav false) or a WAV
// file. Returns the bytes written, or 0 after it has reported why through the reporter.
using SoundConverter =
    std::function<quint32(const QString &key, const QString &outputPath, bool asWav,
                          const QVector<ImportedContent> &importedContents, Reporter &reporter)>;

// Checks a library sound before anything is converted: empty when it can be converted, otherwise
// why not, in plain words. convertedBytes receives the expected size of its conversion, which the
// check adds up against the file's 32-bit sizes (-1: not known, counted as nothing).
// Called on several threads at a time.
using SoundCheck = std::function<QString(const QString &path, qint64 &convertedBytes)>;

// One row of a MIDI list group: the item's name and key.
struct ListedItem {
    QString name;
    QString key;
};

struct GenerationInput {
    // The kits to write (preset kits first; their pads' references are resolved in place), the
    // base content file and the imported content files (those whose stored items are written,
    // through a pad or the MIDI list, are re-read).
    KitState *kits = nullptr;
    // The MIDI list's groups in order, each with its rows in order.
    QVector<QVector<ListedItem>> midiListGroups;
    QStringList midiListNames; // the groups' names, for the places of problems; may be empty
    QString tempDirPath;       // where the converted sounds and MIDI files go
    QString chosenPath;        // the file to write (replaced when it exists)
    SoundConverter convertSound;
    SoundCheck checkSound; // none: sounds are only checked to be readable files
    // Conversions of library sounds at a time: 0 one per processor core, 1 one after another.
    int conversionJobs = 0;
    Reporter *reporter = nullptr;
    // Where the MIDI reader's lines about text events go while MIDI files are converted.
    FILE *midiTextOutput = stdout;
};

struct GenerationResult {
    bool ok = false;
    // The reporter said to stop: nothing is left of the new file or the converted items, an
    // existing file is as it was, and nothing was reported.
    bool cancelled = false;
    // What the checks before the export found, one problem a line; nothing was written then,
    // and nothing was reported: the caller shows them (exportProblemsText).
    QStringList problems;
    QString outputPath; // where the new file was written, beside the chosen one
    bool replacedExisting = false;
    QStringList referencedPaths; // content files that pad keys point into, in collection order
    QVector<DataItem> soundItems;
    QVector<DataItem> midiItems;
};

#endif
