// kitwright-cli export: every stored sound as a WAV file and every stored MIDI file as a .mid
// file, named and copied as the window's export does.
#include "cliargs.h"
#include "cliescape.h"
#include "clifailure.h"
#include "commands.h"

#include "contentformat.h"
#include "contentopen.h"
#include "reporter.h"
#include "storedexport.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

const char kExportUsage[] = "Usage: kitwright-cli export FILE.pcdx DIR [--sounds] [--midi]\n";

// A malformed command line gives exit code 2, apart from the 1 of a failed read or write, so that
// a script can tell the two apart.
int usage()
{
    std::fputs(kExportUsage, stderr);
    return 2;
}

int fail(const QString &path, const QString &reason)
{
    return reportFailure(kCannotRead, path, reason);
}

// Messages of one item's copy, each a line on standard error naming the file written.
class ExportReporter : public Reporter {
public:
    // Answers Ok to whatever is asked, since nobody is there to choose. The line names outputPath,
    // so that field has to be set before the reporter is handed on.
    UserMessage::Button message(const UserMessage &message) override
    {
        reportFailure(kCannotWrite, outputPath, message.text);
        return UserMessage::Ok;
    }
    QString outputPath;
};

// Writes every entry of one table; false when any could not be written. The copies run side by
// side (ExportQueue); their lines come out in table order.
template <typename Table>
bool exportTable(const ContentImage &image, const Table &table, ExportKind kind,
                 const QString &folder)
{
    const bool midi = kind == ExportKind::Midi;
    const QString extension = midi ? QStringLiteral(".mid") : QStringLiteral(".wav");
    // The smaller of the stated count and the entries really held: a count of 5 with 3 entries
    // gives 3, so the index below stays in range.
    const int count = std::min(int(table.count), int(table.entries.size()));
    const QDir dir(folder);
    bool allWritten = true;
    ExportReporter reporter;
    ExportQueue queue;
    for (int i = 0; i < count; ++i) {
        const QString name = decodeName(table.entries[size_t(i)].name, kItemNameWidth);
        const QString safe = exportStem(kind, name, i);
        const QString fileName = queue.chooseFileName(folder, safe, extension);
        if (fileName.isEmpty()) {
            // Completes the copies queued so far before reporting, so that their lines come before
            // this one and table order holds.
            queue.finish();
            reportFailure(kCannotWrite, dir.filePath(safe + extension),
                          QStringLiteral("this name and its 99 numbered forms are all taken"));
            allWritten = false;
            continue;
        }
        const QString outputPath = dir.filePath(fileName);
        // The index, name and path are captured by value because they change with each turn of the
        // loop. The reporter, allWritten and midi are captured by reference and must outlive the
        // queued work.
        queue.queue(
            image, kind, i, outputPath, [&, i, name, outputPath](const ExportOutcome &outcome) {
                reporter.outputPath = outputPath;
                if (!reportExport(outcome, reporter)) {
                    allWritten = false;
                    return;
                }
                std::printf(
                    "%s %d %s -> %s\n", midi ? "midi" : "sound", i,
                    escapeControls(name).toUtf8().constData(),
                    escapeControls(QDir::toNativeSeparators(outputPath)).toUtf8().constData());
            });
    }
    // allWritten is final only once the outstanding callbacks have run, so this has to come before
    // the return.
    queue.finish();
    return allWritten;
}

} // namespace

int runExportCommand(const QStringList &args)
{
    const CliArgs split = splitCliArgs(args);
    bool sounds = false, midi = false;
    for (const QString &option : split.options) {
        if (option == QLatin1String("--sounds"))
            sounds = true;
        else if (option == QLatin1String("--midi"))
            midi = true;
        else
            return usage();
    }
    const QStringList &positional = split.operands;
    if (positional.size() != 2)
        return usage();
    // Naming neither kind means the same as naming both.
    if (!sounds && !midi)
        sounds = midi = true;
    const QString path = positional[0];
    const QString folder = positional[1];

    ContentReading reading;
    // Asks only for the chunks whose tables are walked below: with --midi alone the mask is just
    // the MIDI bit.
    reading.required = (sounds ? chunkBit(SounChunk) : 0) | (midi ? chunkBit(MidiChunk) : 0);
    auto image = std::make_unique<ContentImage>();
    ContentOpenDetail detail;
    if (openContentFile(path, *image, reading, &detail) != ContentOpenFailure::None)
        return fail(path, detail.reason);

    // The folder is made only after the content file has opened, so an unreadable input leaves no
    // new folder behind.
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
        return reportFailure(kCannotWrite, folder, QStringLiteral("the folder cannot be created"));
    bool allWritten = true;
    // The call stands to the left of && so that it runs whatever came before. With the operands
    // swapped, a failed sound would skip the whole MIDI export below.
    if (sounds)
        allWritten = exportTable(*image, image->sound, ExportKind::SoundWav, folder) && allWritten;
    if (midi)
        allWritten = exportTable(*image, image->midi, ExportKind::Midi, folder) && allWritten;
    return allWritten ? 0 : 1;
}
