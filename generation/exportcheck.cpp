/*
 * Gathers the reasons an export would fail and returns them as lines of text, converting nothing
 * for keeps. One walk over the kits and the MIDI list records each use of a library file with its
 * place and, separately, the distinct user items needed for the limits and the size sum. The files
 * are then checked, sounds on several threads through runOnCores and MIDI files in turn on the
 * calling thread. The verdicts are joined back to the recorded uses by key, so a bad file on three
 * pads is checked once but gives three lines.
 */
#include "exportcheck.h"

#include "contentformat.h"
#include "generationtexts.h"
#include "itemkey.h"
#include "midiconvert.h"
#include "midisection.h"
#include "storeditem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// One use of a library file: where it is and its key.
struct Use {
    QString place;
    QString key;
    bool midi;
};

// Missing, unreadable or empty: the problem every library file is checked for first.
QString fileProblem(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return mainWindowTr("file not found");
    QFile file(path);
    // isFile is asked first, so a folder or device is turned away without being opened. The open
    // itself then tests whether this process may read the file.
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return mainWindowTr("the file cannot be read");
    if (info.size() == 0)
        return mainWindowTr("the file is empty");
    return QString();
}

// Empty when the file can be converted. The output is the same check.mid on every call, so two
// calls with one temporary folder must not overlap; both callers run it in a plain loop on their
// own thread.
QString midiProblem(const QString &path, const QString &tempDirPath)
{
    const QString problem = fileProblem(path);
    if (!problem.isEmpty())
        return problem;
    // The conversion itself is the check, into a file that is removed again.
    const QString output = QDir(tempDirPath).filePath(QStringLiteral("check.mid"));
    const quint8 code = convertMidiToSingleTrack(QFile::encodeName(path).constData(),
                                                 QFile::encodeName(output).constData(),
                                                 MidiStepping::ToNextEvent, nullptr);
    QFile::remove(output);
    // An output that cannot be written is no fault of the file; the conversion reports it.
    return code == kMidiConverted || code == kMidiCannotWrite ? QString()
                                                              : midiConversionText(code);
}

// Runs check(i) for i below count on one thread per processor core, while the calling thread
// asks `cancelled` every few tens of milliseconds; once it is true no check starts. Returns
// whether every check ran.
template <typename Check>
bool runOnCores(int count, Check check, const std::function<bool()> &cancelled)
{
    // No more threads start than there are checks: 3 files on 8 cores take 3 threads. With a count
    // of 0 none starts, the wait below is skipped and the result is true.
    const int threads = std::min(count, std::max(1, QThread::idealThreadCount()));
    std::atomic<int> next{0};
    std::atomic<int> done{0};
    std::atomic<bool> stop{false};
    auto work = [&] {
        // fetch_add gives an index to one thread only. Stop is read between checks, so a check
        // under way runs to its end, while an index drawn after the stop is dropped and leaves
        // done below count.
        for (int i = next.fetch_add(1); i < count && !stop.load(); i = next.fetch_add(1)) {
            check(i);
            ++done;
        }
    };
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back(work);
    while (done.load() < count && !stop.load()) {
        // Only this thread calls `cancelled`, so a callback that touches the window stays off the
        // workers. It is first asked after 20 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (cancelled && cancelled())
            stop = true;
    }
    // The workers use this function's locals by reference, so they must end before it returns.
    // Joining first also lets checks already running add to done: a stop that comes while the last
    // ones run can still end in true.
    for (std::thread &worker : workers)
        worker.join();
    return done.load() == count;
}

// Gives, for example, `Kit 2 "808 Electro", pad 3, sound 1` for number 2 and input 2. The name is
// filled in last, so a "%1" inside a kit name stays as typed.
QString kitPlace(int number, const KitRecord &kit, int input, const char *slot)
{
    return mainWindowTr(QT_TRANSLATE_NOOP("MainWindow", "Kit %1 \"%2\""))
               .arg(number)
               .arg(kit.name) +
           QStringLiteral(", ") + inputPlaceName(input) + QStringLiteral(", ") + mainWindowTr(slot);
}

} // namespace

QString inputPlaceName(int input)
{
    // Inputs count from 0: 0 to 8 give pad 1 to pad 9, 9 to 12 give EXT TRIG1 to EXT TRIG4, and 13
    // gives FOOT SW1.
    if (input < 9)
        return mainWindowTr(QT_TRANSLATE_NOOP("MainWindow", "pad %1")).arg(input + 1);
    if (input < 13)
        return QStringLiteral("EXT TRIG%1").arg(input - 8);
    return QStringLiteral("FOOT SW%1").arg(input - 12);
}

QStringList exportProblems(const GenerationInput &input, bool *cancelled)
{
    Reporter *reporter = input.reporter;
    // Showing the first value again lets the window take a Cancel.
    const auto stopAsked = [reporter] {
        // Without a reporter nobody can cancel, and the checks run to their end.
        if (!reporter)
            return false;
        reporter->progress(1);
        return reporter->cancelled();
    };
    if (cancelled)
        *cancelled = false;
    const KitState &kits = *input.kits;
    QVector<Use> uses;     // in kit and input order, then the MIDI list
    QStringList soundKeys; // distinct user sounds, as the sound section counts them
    QStringList midiKeys;  // distinct user MIDI items, before equal ones are merged
    const auto addKey = [](QStringList &keys, const QString &key) {
        if (parseItemKey(key).form != ItemKey::Form::Internal && !keys.contains(key))
            keys.append(key);
    };
    // Runs on across both lists: after 3 preset kits the first user kit is Kit 4.
    int number = 0;
    for (const QVector<KitRecord> *list : {&kits.presetKits, &kits.userKits}) {
        for (const KitRecord &kit : *list) {
            ++number;
            for (int i = 0; i < kPadCount; ++i) {
                const PadRecord &pad = kit.pads[size_t(i)];
                const struct {
                    const QString &key;
                    const char *slot;
                    bool midi;
                } parts[] = {{pad.sound1Key, QT_TRANSLATE_NOOP("MainWindow", "sound 1"), false},
                             {pad.sound2Key, QT_TRANSLATE_NOOP("MainWindow", "sound 2"), false},
                             {pad.midiKey, QT_TRANSLATE_NOOP("MainWindow", "MIDI"), true}};
                for (const auto &slot : parts) {
                    if (slot.key.isEmpty())
                        continue;
                    // Stored items of content files count toward the limits too, but only library
                    // files go into `uses`, since only those are checked on disk.
                    addKey(slot.midi ? midiKeys : soundKeys, slot.key);
                    if (parseItemKey(slot.key).form == ItemKey::Form::File)
                        uses.append({kitPlace(number, kit, i, slot.slot), slot.key, slot.midi});
                }
            }
        }
    }
    for (int g = 0; g < input.midiListGroups.size(); ++g) {
        const QString place =
            g < input.midiListNames.size()
                ? mainWindowTr(QT_TRANSLATE_NOOP("MainWindow", "MIDI list, group \"%1\""))
                      .arg(input.midiListNames.at(g))
                : mainWindowTr(QT_TRANSLATE_NOOP("MainWindow", "MIDI list"));
        for (const ListedItem &row : input.midiListGroups.at(g)) {
            // Trimmed before it is parsed and compared, so that surrounding spaces do not make one
            // item count as two.
            const QString key = row.key.trimmed();
            // A group is left at its first internal pattern, as the MIDI section leaves it.
            if (parseItemKey(key).form == ItemKey::Form::Internal)
                break;
            if (!midiKeys.contains(key))
                midiKeys.append(key);
            if (parseItemKey(key).form == ItemKey::Form::File)
                uses.append({place, key, true});
        }
    }

    // Each distinct file once; sounds on every core, as ffmpeg reads them one process each.
    QStringList soundFiles;
    for (const Use &use : uses) {
        if (!use.midi && !soundFiles.contains(use.key))
            soundFiles.append(use.key);
    }
    // Sized before the threads start: a check writes only the elements of its own index, so no
    // lock is needed as long as nothing resizes or copies these vectors meanwhile.
    QVector<QString> soundProblems(soundFiles.size());
    QVector<qint64> convertedBytes(soundFiles.size(), 0);
    const bool allChecked = runOnCores(
        soundFiles.size(),
        [&](int i) {
            QString problem = fileProblem(soundFiles.at(i));
            qint64 bytes = -1;
            if (problem.isEmpty() && input.checkSound)
                problem = input.checkSound(soundFiles.at(i), bytes);
            soundProblems[i] = problem;
            convertedBytes[i] = bytes;
        },
        stopAsked);
    // Some entries may never have been filled in, and an empty one would read as "no problem", so
    // the partial results are dropped. The flag is what tells this empty list from a good one.
    if (!allChecked) {
        if (cancelled)
            *cancelled = true;
        return {};
    }
    QHash<QString, QString> midiProblems;
    qint64 midiBytes = 0;
    for (const Use &use : uses) {
        // The hash doubles as the record of files already done, good ones included, as they are
        // stored with an empty text.
        if (!use.midi || midiProblems.contains(use.key))
            continue;
        if (stopAsked()) {
            if (cancelled)
                *cancelled = true;
            return {};
        }
        midiProblems.insert(use.key, midiProblem(use.key, input.tempDirPath));
        // Reached once per distinct file, so a file used on ten pads adds its size once.
        midiBytes += QFileInfo(use.key).size();
    }

    QStringList problems;
    for (const Use &use : uses) {
        // A sound's verdict has the same index as its key in soundFiles, which holds the key of
        // every sound in `uses`, so indexOf finds it.
        const QString problem =
            use.midi ? midiProblems.value(use.key) : soundProblems.at(soundFiles.indexOf(use.key));
        if (!problem.isEmpty())
            problems << use.place + QStringLiteral(": ") + QFileInfo(use.key).fileName() +
                            QStringLiteral(": ") + problem;
    }

    if (kits.presetKits.size() + kits.userKits.size() > kMaxKits)
        problems << mainWindowTr("A content file holds at most 50 drum kits. Please delete some "
                                 "drum kits!");
    if (soundKeys.size() > kMaxSoundEntries)
        problems << mainWindowTr("The number of sounds is more than 1200! Please remove some "
                                 "sounds from the pads.");
    if (midiKeys.size() > kMaxGeneratedMidiItems)
        problems << mainWindowTr("The number of MIDI file is exceeded 100!");

    // The data and the tables; the chunks of the base file are small beside them.
    qint64 total = 16 + 16 + 8 * 5 + 79 +
                   qint64(kits.presetKits.size() + kits.userKits.size()) * (160 + 80 * kPadCount);
    total += 16 + 32 * qint64(midiKeys.size()) + midiBytes;
    total += 16 + 40 * qint64(soundKeys.size());
    // Each sound counts for 4 GiB at most, which is enough to refuse it, so that the sum cannot
    // overflow whatever lengths the probes give.
    for (qint64 bytes : convertedBytes)
        total += std::clamp<qint64>(bytes, 0, qint64(0xFFFFFFFF) + 1);
    // Library sounds were added above through convertedBytes. This loop adds the sounds stored in
    // imported content files, whose length is read from the image in memory; one that cannot be
    // located adds nothing.
    for (const QString &key : soundKeys) {
        const ItemKey parsed = parseItemKey(key);
        const ImportedContent *content =
            parsed.form == ItemKey::Form::Embedded
                ? findImportedContent(kits.importedContents, parsed.path)
                : nullptr;
        StoredItemLocation location;
        // The mask keeps the low 15 bits of the index: 0x8003 looks up 3.
        if (content && storedSoundLocation(content->image, parsed.index & 0x7FFF, location))
            total += location.length;
    }
    // A total of 4294967295 still passes, one byte more does not.
    if (total > qint64(0xFFFFFFFF))
        problems << mainWindowTr("The content file would be larger than 4 GB. Please use fewer or "
                                 "shorter sounds!");
    return problems;
}

QStringList unusableFileReasons(const QStringList &paths, bool midi, const SoundCheck &checkSound,
                                const QString &tempDirPath, const std::function<void()> &poll)
{
    // Kept in step with `paths`: reasons[i] belongs to paths[i], and a path given twice is checked
    // twice.
    QVector<QString> reasons(paths.size());
    if (midi) {
        for (int i = 0; i < paths.size(); ++i) {
            if (poll)
                poll();
            reasons[i] = midiProblem(paths.at(i), tempDirPath);
        }
    } else {
        runOnCores(
            paths.size(),
            [&](int i) {
                QString problem = fileProblem(paths.at(i));
                qint64 bytes = -1;
                if (problem.isEmpty() && checkSound)
                    problem = checkSound(paths.at(i), bytes);
                reasons[i] = problem;
            },
            [&poll] {
                if (poll)
                    poll();
                // Never asks for a stop, so all paths get checked and the result of runOnCores can
                // be ignored.
                return false;
            });
    }
    return QStringList(reasons.begin(), reasons.end());
}

QString exportProblemsText(const QStringList &problems)
{
    // The count is of problem lines, not of distinct files.
    const QString head =
        problems.size() == 1
            ? mainWindowTr(QT_TRANSLATE_NOOP("MainWindow",
                                             "Export stopped: 1 problem. Nothing was written."))
            : mainWindowTr(QT_TRANSLATE_NOOP("MainWindow",
                                             "Export stopped: %1 problems. Nothing was written."))
                  .arg(problems.size());
    return head + crlf() + problems.join(crlf());
}
