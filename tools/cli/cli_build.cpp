// kitwright-cli build: a content file from a JSON description of its kits (buildfile/), over the
// same generation as the window's Export (atomic replace, verification before anything is
// replaced).
#include "cliargs.h"
#include "cliescape.h"
#include "clireporter.h"
#include "commands.h"

#include "buildfile.h"
#include "generator.h"
#include "interruption.h"
#include "soundconversion.h"
#include "soundprobe.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

#ifdef Q_OS_WIN
#include <io.h>
#define KW_ISATTY _isatty
#define KW_FILENO _fileno
#else
#include <unistd.h>
#define KW_ISATTY isatty
#define KW_FILENO fileno
#endif

namespace {

const char kBuildUsage[] = "Usage: kitwright-cli build [--jobs=N] [--] BUILD.json OUT.pcdx\n";

// Messages on standard error; progress too, as one rewritten line, when it is a terminal.
class BuildReporter : public CliReporter {
public:
    explicit BuildReporter(const QString &outputPath)
        : CliReporter(kCannotBuild, outputPath), showProgress_(KW_ISATTY(KW_FILENO(stderr)) != 0)
    {
    }
    UserMessage::Button message(const UserMessage &message) override
    {
        endProgressLine();
        return CliReporter::message(message);
    }
    void progress(int value) override
    {
        if (!showProgress_ || value == last_)
            return;
        last_ = value;
        std::fprintf(stderr, "\rkitwright-cli: generating %3d%%", value);
        std::fflush(stderr);
        lineOpen_ = true;
    }
    void endProgressLine()
    {
        if (lineOpen_)
            std::fputc('\n', stderr);
        lineOpen_ = false;
    }

private:
    bool showProgress_;
    bool lineOpen_ = false;
    int last_ = -1;
};

// Keeps a temporary folder registered for removal on a signal while it exists.
struct TemporaryFolderGuard {
    explicit TemporaryFolderGuard(const QString &path) : path(path)
    {
        registerTemporaryFolder(path);
    }
    ~TemporaryFolderGuard() { releaseTemporaryFolder(path); }
    QString path;
};

// Passes on to standard output the MIDI reader's lines that text held during the generation;
// true when they do not end with a line break.
bool passOnText(FILE *text)
{
    bool open = false;
    std::rewind(text);
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, text)) > 0) {
        std::fwrite(buffer, 1, n, stdout);
        open = buffer[n - 1] != '\n';
    }
    std::fflush(stdout);
    return open;
}

} // namespace

int runBuildCommand(const QStringList &args)
{
    const CliArgs split = splitCliArgs(args);
    int jobs = 0;
    for (int i = 0; i < split.options.size(); ++i) {
        const QString &option = split.options.at(i);
        bool ok = false;
        // "--jobs=N"; the value may not follow as an operand, which "--" could make ambiguous.
        if (option.startsWith(QLatin1String("--jobs=")))
            jobs = option.mid(7).toInt(&ok);
        if (!ok || jobs < 0) {
            std::fprintf(stderr, "kitwright-cli build: unknown option '%s'\n%s",
                         qPrintable(escapeControls(option)), kBuildUsage);
            return 2;
        }
    }
    const QStringList &files = split.operands;
    if (files.size() != 2) {
        std::fputs(kBuildUsage, stderr);
        return 2;
    }

    auto build = std::make_unique<BuildFile>();
    BuildFileError error;
    if (!readBuildFile(files.at(0), *build, error)) {
        return reportFailure(
            kCannotRead, files.at(0),
            error.field.isEmpty() ? error.text : error.field + QStringLiteral(": ") + error.text);
    }

    // The converted sounds' folder is named after this process, so that a later run can remove
    // it when a SIGKILL left it behind; a signal that the program handles removes it at once.
    removeStaleLeftovers(QDir::tempPath(), false);
    QTemporaryDir temp(QDir::tempPath() + QLatin1Char('/') + temporaryFolderPrefix() +
                       QStringLiteral("XXXXXX"));
    const TemporaryFolderGuard guard(temp.path());
    if (!temp.isValid())
        return reportFailure(kCannotBuild, files.at(1),
                             QStringLiteral("cannot create a temporary folder"));
    BuildReporter reporter(files.at(1));
    GenerationInput input;
    input.kits = &build->kits;
    input.midiListGroups = build->midiList;
    input.tempDirPath = QDir::toNativeSeparators(temp.path());
    input.chosenPath = QDir::toNativeSeparators(QFileInfo(files.at(1)).absoluteFilePath());
    // Each library sound prepared as the description says; the conversions run on worker
    // threads and only read the description.
    const BuildFile &description = *build;
    input.convertSound = [&description](const QString &key, const QString &outputPath, bool asWav,
                                        const QVector<ImportedContent> &imported,
                                        Reporter &convertReporter) {
        return convertPreparedSound(key, outputPath, asWav, description.preparationOf(key),
                                    imported, convertReporter);
    };
    input.checkSound = [&description](const QString &path, qint64 &bytes) {
        return exportCheckOf(path, probeSoundFile(path), description.preparationOf(path).trimStart,
                             bytes);
    };
    input.conversionJobs = jobs;
    input.reporter = &reporter;
    // The MIDI reader's lines about text events are held until the generation is done, so that
    // the summary can start on a line of its own.
    FILE *text = std::tmpfile();
    input.midiTextOutput = text ? text : stdout;
    const GenerationResult result = generateContentFile(input);
    const bool lineOpen = text && passOnText(text);
    if (text)
        std::fclose(text);
    reporter.endProgressLine();
    // Every problem the checks found, one a line.
    for (const QString &problem : result.problems)
        reportFailure(kCannotBuild, input.chosenPath, problem);
    if (!result.ok)
        return 1;
    if (lineOpen)
        std::fputc('\n', stdout);
    std::printf("%s: %d preset kits, %d user kits, %d sounds, %d MIDI files, %lld bytes\n",
                qPrintable(escapeControls(input.chosenPath)), build->kits.presetKits.size(),
                build->kits.userKits.size(), result.soundItems.size(), result.midiItems.size(),
                static_cast<long long>(QFileInfo(input.chosenPath).size()));
    return 0;
}
