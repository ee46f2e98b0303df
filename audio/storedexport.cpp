#include "storedexport.h"

#include "itemkey.h"
#include "storedcopy.h"
#include "storeditem.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace {

using Kind = UserMessage::Kind;

// The texts in which the sound and MIDI exports differ.
struct ExportTexts {
    // Appended to the file name as it is; the other texts are only marked for translation here and
    // go through mainWindowTr when shown.
    const char *extension;
    const char *groupRefused;
    const char *groupGoesOn;
    const char *presetRefused;
    // Shown for a row whose key has the Internal form; such a row is skipped and the export goes
    // on.
    const char *alreadyOnComputer;
    // Shown when locate() finds nothing for the index, which ends the whole export.
    const char *noSuchIndex;
};

const ExportTexts kSoundTexts{
    ".wav",
    QT_TRANSLATE_NOOP("MainWindow", "The export of sound group is not supported,"),
    QT_TRANSLATE_NOOP("MainWindow", "but this will not affect the sound export."),
    QT_TRANSLATE_NOOP("MainWindow", "Exporting preset sound is not supported!"),
    QT_TRANSLATE_NOOP("MainWindow", " sound file already exists on the computer"),
    QT_TRANSLATE_NOOP("MainWindow", "The index does not exist!"),
};

const ExportTexts kMidiTexts{
    ".mid",
    QT_TRANSLATE_NOOP("MainWindow", "The export of midi group is not supported,"),
    QT_TRANSLATE_NOOP("MainWindow", "but this will not affect the midi export."),
    QT_TRANSLATE_NOOP("MainWindow", "Exporting preset midi is not supported!"),
    QT_TRANSLATE_NOOP("MainWindow", " midi file already exists on the computer"),
    QT_TRANSLATE_NOOP("MainWindow", "The index is not exist!"),
};

const QString kLineBreak = QStringLiteral("\r\n");

// Both sound kinds look in the same place: SoundRaw and SoundWav differ only in the header that
// the copy puts in front.
bool locate(const ContentImage &image, ExportKind kind, int index, StoredItemLocation &location)
{
    return kind == ExportKind::Midi ? storedMidiLocation(image, index, location)
                                    : storedSoundLocation(image, index, location);
}

} // namespace

QString safeExportName(const QString &name, int index)
{
    // Trimming comes first, so a name of blanks ends up empty and " .. " is recognised as "..",
    // and both give the index.
    const QString trimmed = name.trimmed();
    QString safe;
    safe.reserve(trimmed.size());
    for (int i = 0; i < trimmed.size(); ++i) {
        // Characters beyond U+FFFF take two QChars. They are joined to look up their category,
        // because the halves on their own would be classed as surrogates and a format character
        // among them would pass.
        uint code = trimmed.at(i).unicode();
        int units = 1;
        if (trimmed.at(i).isHighSurrogate() && i + 1 < trimmed.size() &&
            trimmed.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(trimmed.at(i), trimmed.at(i + 1));
            units = 2;
        }
        // Format characters (U+202E, U+200B ...) would hide or reorder what the name shows.
        const QChar::Category category = QChar::category(code);
        if (code == '/' || code == '\\' || category == QChar::Other_Control ||
            category == QChar::Other_Format)
            safe += QLatin1Char('_');
        else
            safe += trimmed.mid(i, units);
        // Steps over the second half of a pair; the loop's own ++i covers the first.
        i += units - 1;
    }
    // Only a whole name of "." or ".." is special. In "../x" the separator has already been
    // replaced, which leaves the harmless ".._x".
    if (safe.isEmpty() || safe == QLatin1String(".") || safe == QLatin1String(".."))
        return QString::number(index);
    return safe;
}

QString exportStem(ExportKind kind, const QString &name, int index)
{
    // Trimmed before the ending is looked for, so "Beat.MID " gives "Beat". A name of just ".mid"
    // becomes empty and then the index. Sounds keep a ".mid" ending, as theirs is a different
    // extension.
    QString stem = name.trimmed();
    if (kind == ExportKind::Midi && stem.endsWith(QLatin1String(".mid"), Qt::CaseInsensitive))
        stem.chop(4);
    return safeExportName(stem, index);
}

QString chooseExportFileName(const QString &folder, const QString &name, const QString &extension)
{
    const QDir dir(folder);
    // With "kick" and ".wav" the names tried are kick.wav, kick~1.wav and so on to kick~99.wav.
    // The name is only looked up, not reserved, so the copy itself still has to refuse an existing
    // file.
    for (int n = 0; n <= kMaxExportSuffix; ++n) {
        const QString candidate =
            n == 0 ? name + extension : name + QLatin1Char('~') + QString::number(n) + extension;
        // A link counts as taken even when it leads nowhere: writing through it would create
        // a file outside the folder.
        struct stat status {};
        if (::lstat(QFile::encodeName(dir.filePath(candidate)).constData(), &status) != 0)
            return candidate;
    }
    return {};
}

namespace {

// An item's copy as a worker runs it, apart from the image it was located in.
struct CopyJob {
    // Kept as a flag instead of failing at once, so an item that was not found still gets an
    // outcome in its turn.
    bool located = false;
    StoredItemLocation location;
    QString imagePath;
    FileStamp imageStamp;
    bool wavHeader = false;
    QString outputPath;
};

// Takes everything the copy needs out of the image on the caller's thread; a worker never touches
// the ContentImage.
CopyJob copyJobOf(const ContentImage &image, ExportKind kind, int index, const QString &outputPath)
{
    CopyJob job;
    job.located = locate(image, kind, index, job.location);
    job.imagePath = image.sourcePath;
    job.imageStamp = image.sourceStamp;
    job.wavHeader = kind == ExportKind::SoundWav;
    job.outputPath = outputPath;
    return job;
}

// Runs on a worker or, from exportData, on the caller's thread, and so shows no message itself. An
// item that was not located keeps the defaults of ExportOutcome, Unchanged and ReadFailed, and is
// reported as a failed read.
ExportOutcome runCopy(const CopyJob &job, StoredSourceFile *sourceFile)
{
    ExportOutcome outcome;
    outcome.sourcePath = job.location.path;
    if (!job.located)
        return outcome;
    // Checked right before the copy, not when the item was queued, because the content file may
    // have changed while the job waited.
    outcome.source = checkStoredSource(job.imagePath, job.imageStamp, job.location);
    if (outcome.source == StoredSource::Unchanged)
        outcome.result = copyStoredItem(job.location, job.wavHeader, job.outputPath,
                                        CopyOutput::NewOnly, sourceFile);
    return outcome;
}

} // namespace

bool reportExport(const ExportOutcome &outcome, Reporter &reporter)
{
    const QString error = mainWindowTr(QT_TRANSLATE_NOOP("MainWindow", "Error"));
    // Comes first and returns: nothing was copied in this case, so result still holds its default
    // ReadFailed and would bring up a second message.
    if (outcome.source != StoredSource::Unchanged) {
        reporter.message(
            {Kind::Warning, error,
             outcome.sourcePath + QLatin1Char(':') + mainWindowTr(storedSourceText(outcome.source)),
             UserMessage::Ok});
        return false;
    }
    if (outcome.result == CopyResult::ReadFailed)
        reporter.message({Kind::Warning, error,
                          mainWindowTr(QT_TRANSLATE_NOOP("MainWindow", "Failed to read the file")),
                          UserMessage::Ok});
    else if (outcome.result == CopyResult::TooLong)
        reporter.message(
            {Kind::Warning, error,
             mainWindowTr(QT_TRANSLATE_NOOP("MainWindow", "The sound is too long for a WAV file!")),
             UserMessage::Ok});
    else if (outcome.result == CopyResult::WriteFailed)
        reporter.message({Kind::Warning, error,
                          mainWindowTr(QT_TRANSLATE_NOOP("MainWindow", "Failed to write the file")),
                          UserMessage::Ok});
    // Success shows nothing here; exportRows names the written files in its closing summary.
    return outcome.result == CopyResult::Done;
}

bool exportData(const ContentImage &image, ExportKind kind, int index, const QString &outputPath,
                Reporter &reporter)
{
    return reportExport(runCopy(copyJobOf(image, kind, index, outputPath), nullptr), reporter);
}

struct ExportQueue::Item {
    CopyJob job;
    Ended ended;
    ExportOutcome outcome; // set by the worker, under the queue's mutex
    // Set together with outcome under the mutex. Once it is true the worker writes to the item no
    // more, so the caller may read outcome without the lock.
    bool over = false;
};

// At least one worker, since with none finish() would wait for ever.
ExportQueue::ExportQueue(int workers) : workers_(std::max(1, workers)) {}

ExportQueue::~ExportQueue()
{
    finish();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex: a worker that has just tested its condition but is not yet waiting
        // would otherwise miss the wake-up, and join() would hang.
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread &thread : threads_)
        thread.join();
}

int ExportQueue::defaultWorkers()
{
    // hardware_concurrency() may return 0 when the number is unknown; the clamp turns that into 1.
    return int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
}

void ExportQueue::queue(const ContentImage &image, ExportKind kind, int index,
                        const QString &outputPath, Ended ended)
{
    auto item = std::make_shared<Item>();
    item->job = copyJobOf(image, kind, index, outputPath);
    item->ended = std::move(ended);
    // Threads start with the first item, so an export that queues nothing starts none.
    if (threads_.empty()) {
        for (int i = 0; i < workers_; ++i)
            threads_.emplace_back([this] { work(); });
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        todo_.push_back(item);
    }
    wake_.notify_one();
    queued_.push_back(std::move(item));
    // Ends finished items from the front only. An item that is over behind one still running
    // waits, which keeps the callbacks in queue order.
    while (!queued_.empty() && endFront(false)) {
    }
    // Enough are under way to keep every worker busy.
    while (int(queued_.size()) > 2 * workers_)
        endFront(true);
}

QString ExportQueue::chooseFileName(const QString &folder, const QString &name,
                                    const QString &extension)
{
    const QString fileName = chooseExportFileName(folder, name, extension);
    const QString path = QDir(folder).filePath(fileName);
    // Compares whole path strings, so queue() has to be given QDir(folder).filePath(fileName) for
    // the match to work.
    const bool running = !fileName.isEmpty() && std::any_of(queued_.begin(), queued_.end(),
                                                            [&](const std::shared_ptr<Item> &item) {
                                                                return item->job.outputPath == path;
                                                            });
    if (!running)
        return fileName;
    // Two rows named "kick" show why: while the first is being written, kick.wav looks free. After
    // waiting, the second gets kick~1.wav, or kick.wav if the first one failed.
    finish();
    return chooseExportFileName(folder, name, extension);
}

void ExportQueue::finish()
{
    while (!queued_.empty())
        endFront(true);
}

bool ExportQueue::endFront(bool wait)
{
    // Holds the item itself, as pop_front() below drops the queue's share of it.
    const std::shared_ptr<Item> item = queued_.front();
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!wait && !item->over)
            return false;
        over_.wait(lock, [&] { return item->over; });
    }
    // The lock is released by now, so a callback that shows a message and waits for the user does
    // not hold up the workers.
    queued_.pop_front();
    if (item->ended)
        item->ended(item->outcome);
    return true;
}

void ExportQueue::work()
{
    // Each worker keeps the content file it reads open for its next items.
    StoredSourceFile sourceFile;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !todo_.empty(); });
        // Tested instead of stopping_, so a worker leaves only when no work remains.
        if (todo_.empty())
            return;
        const std::shared_ptr<Item> item = todo_.front();
        todo_.pop_front();
        // The copy runs unlocked; otherwise the workers would take turns instead of running side
        // by side.
        lock.unlock();
        ExportOutcome outcome = runCopy(item->job, &sourceFile);
        lock.lock();
        item->outcome = std::move(outcome);
        item->over = true;
        over_.notify_all();
    }
}

QStringList exportRows(ExportKind kind, const QVector<ExportRow> &rows, const QString &folder,
                       const QVector<ImportedContent> &importedContents, Reporter &reporter,
                       bool *cancelled)
{
    if (cancelled)
        *cancelled = false;
    const QString error = mainWindowTr(QT_TRANSLATE_NOOP("MainWindow", "Error"));
    const QString tip = mainWindowTr(QT_TRANSLATE_NOOP("MainWindow", "Tip"));
    const QString fileLocation = mainWindowTr(QT_TRANSLATE_NOOP("MainWindow", "File location:"));
    if (folder.isEmpty()) {
        reporter.message(
            {Kind::Information, error,
             mainWindowTr(QT_TRANSLATE_NOOP("MainWindow", "The output file path is not set.")),
             UserMessage::Ok});
        return {};
    }
    const ExportTexts &texts = kind == ExportKind::Midi ? kMidiTexts : kSoundTexts;
    const QDir dir(folder);
    // Declared before the queue and so destroyed after it: the callbacks append to this list, even
    // those run by the queue's destructor.
    QStringList exported;
    ExportQueue queue;
    // A row's message comes after every message of the rows before it.
    const auto say = [&](const UserMessage &message) {
        queue.finish();
        reporter.message(message);
    };
    for (int r = 0; r < rows.size(); ++r) {
        const ExportRow &row = rows.at(r);
        // Four rows give 1, 25, 50 and 75; 100 is reported only after the last copy has ended.
        reporter.progress(1 + 99 * r / rows.size());
        if (reporter.cancelled()) {
            // Ends the running copies first, so that their files are in the list that is removed
            // next.
            queue.finish();
            for (const QString &fileName : exported)
                QFile::remove(dir.filePath(fileName));
            if (cancelled)
                *cancelled = true;
            return {};
        }
        if (row.isGroup) {
            say({Kind::Warning, mainWindowTr(QT_TRANSLATE_NOOP("MainWindow", "Warning")),
                 mainWindowTr(texts.groupRefused) + kLineBreak + mainWindowTr(texts.groupGoesOn),
                 UserMessage::Ok});
            continue;
        }
        const QString name = row.name.trimmed();
        const QString key = row.key.trimmed();
        const ItemKey parsed = parseItemKey(key);
        if (parsed.form == ItemKey::Form::Internal) {
            say({Kind::Information, tip, mainWindowTr(texts.presetRefused), UserMessage::Ok});
            continue;
        }
        if (parsed.form == ItemKey::Form::File) {
            say({Kind::Information, tip,
                 name + mainWindowTr(texts.alreadyOnComputer) + kLineBreak + fileLocation +
                     kLineBreak + key,
                 UserMessage::Ok});
            continue;
        }
        const ImportedContent *content =
            findImportedContent(importedContents, parsed.path.trimmed());
        if (!content) {
            // Without this, items still running would be missing from the returned list. The
            // export stops here without a summary.
            queue.finish();
            return exported;
        }
        StoredItemLocation location;
        // Located here only to stop at a bad index before a name is chosen; queue() locates the
        // item again for its job.
        if (!locate(content->image, kind, parsed.index, location)) {
            say({Kind::Warning, error, mainWindowTr(texts.noSuchIndex), UserMessage::Yes});
            return exported;
        }
        const QString stem = exportStem(kind, name, parsed.index);
        const QString extension = QLatin1String(texts.extension);
        const QString fileName = queue.chooseFileName(folder, stem, extension);
        if (fileName.isEmpty()) {
            say({Kind::Warning, error,
                 mainWindowTr(QT_TRANSLATE_NOOP(
                     "MainWindow", "It is detected that the number of files with the same "
                                   "name has exceeded 100, and the exceeding part will not "
                                   "be exported")),
                 UserMessage::Ok});
            continue;
        }
        // The sound list always gives WAV files, even when called with SoundRaw.
        const ExportKind dataKind =
            kind == ExportKind::Midi ? ExportKind::Midi : ExportKind::SoundWav;
        // fileName is captured by copy because the callback may run after this pass of the loop
        // has ended.
        queue.queue(content->image, dataKind, parsed.index, dir.filePath(fileName),
                    [&, fileName](const ExportOutcome &outcome) {
                        if (reportExport(outcome, reporter))
                            exported.append(fileName);
                    });
    }
    queue.finish();
    reporter.progress(100);
    if (!exported.isEmpty()) {
        QString summary;
        for (const QString &fileName : exported)
            summary += fileName +
                       mainWindowTr(QT_TRANSLATE_NOOP("MainWindow", " is successfully exported.")) +
                       kLineBreak;
        summary += fileLocation + kLineBreak + folder;
        reporter.message({Kind::Information, mainWindowTr(QT_TRANSLATE_NOOP("MainWindow", "Done")),
                          summary, UserMessage::Ok});
    }
    return exported;
}
