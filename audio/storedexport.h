#ifndef KITWRIGHT_STOREDEXPORT_H
#define KITWRIGHT_STOREDEXPORT_H

// Export of sounds and MIDI files stored in imported content files: each becomes a WAV or .mid
// file of its own in a folder the user chose. Shared by the window and kitwright-cli export.

#include "contentimage.h"
#include "reporter.h"

#include <QString>
#include <QStringList>
#include <QVector>

enum class ExportKind {
    Midi = 0,     // the stored single-track MIDI file
    SoundRaw = 1, // the stored samples alone
    SoundWav = 2  // a WAV header, then the stored samples
};

// The most "~N" numbers tried after the plain name.
constexpr int kMaxExportSuffix = 99;

// A stored name as a file name that stays inside the folder: directory separators, control
// characters and format characters (bidirectional and zero-width ones) become "_"; a name that is
// then empty, "." or ".." becomes the entry's index.
QString safeExportName(const QString &name, int index);

// The file name of an item without its extension: for a MIDI file the name without a ".mid"
// ending (in any letter case, since ".mid" is added again), then safeExportName.
QString exportStem(ExportKind kind, const QString &name, int index);

// The first name of "name.ext", "name~1.ext" ... "name~99.ext" that does not exist in folder
// (a symbolic link, even a dangling one, exists); empty when all 100 do. extension includes its
// dot.
QString chooseExportFileName(const QString &folder, const QString &name, const QString &extension);

// Writes item `index` of the image out to a new file at outputPath; anything already there
// (a file written meanwhile, a link) makes the write fail. A content file that cannot be read (or
// ends before the item does) is reported as "Failed to read the file", an output file that
// cannot be written as "Failed to write the file"; either way the export leaves no file of its own
// at outputPath. True when the file was written whole.
bool exportData(const ContentImage &image, ExportKind kind, int index, const QString &outputPath,
                Reporter &reporter);

// One selected row of a list: a group row, or an item with its name and key cells.
struct ExportRow {
    bool isGroup = false;
    QString name;
    QString key;
};

// The export of the selected rows of the sound list (Sound: WAV files) or of the MIDI list
// (Midi: .mid files) into folder, with every message and the closing summary, and progress
// from 1 to 100 by row. Returns the names of the files written. When the reporter says to stop,
// the files this export wrote are removed again, nothing more is shown, an empty list is
// returned and *cancelled (when given) is set.
QStringList exportRows(ExportKind kind, const QVector<ExportRow> &rows, const QString &folder,
                       const QVector<ImportedContent> &importedContents, Reporter &reporter,
                       bool *cancelled = nullptr);

#endif
