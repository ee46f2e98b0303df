#ifndef KITWRIGHT_STOREDEXPORT_H
#define KITWRIGHT_STOREDEXPORT_H

// Export of sounds and MIDI files stored in imported content files: each becomes a WAV or .mid
// file of its own in a folder the user chose. Shared by the window and kitwright-cli export.

#include "contentimage.h"
#include "reporter.h"
#include "storedcopy.h"
#include "storeditem.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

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

// What the export of one item came to, before anything is told of it.
struct ExportOutcome {
    StoredSource source = StoredSource::Unchanged; // a source that may not be copied from
    QString sourcePath;                            // the file holding the item's bytes
    CopyResult result = CopyResult::ReadFailed;
};

// Tells the reporter what went wrong with an outcome, as exportData does; true when the file
// was written whole.
bool reportExport(const ExportOutcome &outcome, Reporter &reporter);

// Exports of items that run on a few worker threads while the caller goes on to the next item;
// each one ends on the caller's thread, in the order queued. Exporting many small files is
// bound by the work per file (create, copy, rename) more than by the disk, and that work runs
// side by side. A message the caller shows between items comes after those of the items before
// it when the caller calls finish() first.
class ExportQueue {
public:
    // Runs on the caller's thread, in queue order, once the item's copy is over.
    using Ended = std::function<void(const ExportOutcome &outcome)>;

    explicit ExportQueue(int workers = defaultWorkers());
    // Waits for the items still running and ends them.
    ~ExportQueue();
    ExportQueue(const ExportQueue &) = delete;
    ExportQueue &operator=(const ExportQueue &) = delete;

    // The number of worker threads for this machine: its cores, at most 4.
    static int defaultWorkers();

    // Queues the export of item `index` of the image to outputPath (located now: the image
    // may change once this returns). Ends the items that are over first; with many running it
    // waits for the oldest.
    void queue(const ContentImage &image, ExportKind kind, int index, const QString &outputPath,
               Ended ended);

    // chooseExportFileName for the next item. A name whose file an item still running is
    // writing is not there to be seen yet: the name is then chosen again once the items before
    // have ended, as if they had ended first.
    QString chooseFileName(const QString &folder, const QString &name, const QString &extension);

    // Waits for every item queued and ends each in order.
    void finish();

private:
    struct Item;
    // Ends the oldest item; without `wait`, only when it is over (false when not).
    bool endFront(bool wait);
    void work();

    int workers_;
    std::deque<std::shared_ptr<Item>> queued_; // the caller's: queued and not ended, in order
    std::deque<std::shared_ptr<Item>> todo_;   // under mutex_: not yet taken by a worker
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable over_;
    bool stopping_ = false;
};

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
