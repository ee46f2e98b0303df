// kitwright-cli build: a content file from a JSON description of its kits, over the same
// generation as the window's Export (atomic replace, verification before anything is replaced).
#include "cliargs.h"
#include "cliescape.h"
#include "clireporter.h"
#include "commands.h"

#include "contentreader.h"
#include "generator.h"
#include "interruption.h"
#include "itemkey.h"
#include "kitcode.h"
#include "kitimage.h"
#include "kitlist.h"
#include "libraryxml.h"
#include "soundconversion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

#ifdef Q_OS_WIN
#include <io.h>
#define KW_ISATTY _isatty
#define KW_FILENO _fileno
#define KW_DUP _dup
#define KW_DUP2 _dup2
#define KW_CLOSE _close
#else
#include <unistd.h>
#define KW_ISATTY isatty
#define KW_FILENO fileno
#define KW_DUP dup
#define KW_DUP2 dup2
#define KW_CLOSE close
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

// Holds what the generation writes to standard output (the text events the MIDI reader prints
// while it converts a file) in a temporary file, then passes it on, so that the summary can
// start on a line of its own.
class StdoutCapture {
public:
    StdoutCapture()
    {
        std::fflush(stdout);
        file_ = std::tmpfile();
        if (file_)
            saved_ = KW_DUP(KW_FILENO(stdout));
        if (saved_ >= 0 && KW_DUP2(KW_FILENO(file_), KW_FILENO(stdout)) < 0) {
            KW_CLOSE(saved_);
            saved_ = -1;
        }
    }
    ~StdoutCapture() { finish(); }
    StdoutCapture(const StdoutCapture &) = delete;
    StdoutCapture &operator=(const StdoutCapture &) = delete;

    // Restores standard output and writes to it what was held; true when that does not end
    // with a line break.
    bool finish()
    {
        bool open = false;
        std::fflush(stdout);
        if (saved_ >= 0) {
            KW_DUP2(saved_, KW_FILENO(stdout));
            KW_CLOSE(saved_);
            saved_ = -1;
            std::rewind(file_);
            char buffer[4096];
            size_t n = 0;
            while ((n = std::fread(buffer, 1, sizeof buffer, file_)) > 0) {
                std::fwrite(buffer, 1, n, stdout);
                open = buffer[n - 1] != '\n';
            }
            std::fflush(stdout);
        }
        if (file_)
            std::fclose(file_);
        file_ = nullptr;
        return open;
    }

private:
    FILE *file_ = nullptr;
    int saved_ = -1;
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

// A refusal of the description, naming the field.
struct PlanError {
    QString field;
    QString text;
};

struct BuildPlan {
    QDir folder;
    QVector<ImportedContent> contents; // base first, then the imports
    QString basePath;
    QVector<KitRecord> presetKits;
    QVector<KitRecord> userKits;
    QVector<QVector<ListedItem>> midiList;
};

QString absolutePath(const BuildPlan &plan, const QString &path)
{
    return QDir::cleanPath(plan.folder.absoluteFilePath(path));
}

bool unknownFields(const QJsonObject &object, const QStringList &known, const QString &field,
                   PlanError &error)
{
    for (const QString &name : object.keys()) {
        if (!known.contains(name)) {
            error = {field.isEmpty() ? name : field + QLatin1Char('.') + name,
                     QStringLiteral("unknown field")};
            return true;
        }
    }
    return false;
}

// The list under field (empty when the field is absent); false with the error when it is not a
// list of what it names.
bool readList(const QJsonObject &root, const QString &field, const QString &what, QJsonArray &list,
              PlanError &error)
{
    const QJsonValue value = root.value(field);
    if (!value.isUndefined() && !value.isArray()) {
        error = {field, QStringLiteral("must be a list of ") + what};
        return false;
    }
    list = value.toArray();
    return true;
}

bool readContentFile(BuildPlan &plan, const QJsonValue &value, const QString &field,
                     PlanError &error)
{
    if (!value.isString() || value.toString().isEmpty()) {
        error = {field, QStringLiteral("must be the path of a content file")};
        return false;
    }
    const QString path = absolutePath(plan, value.toString());
    QString reason;
    QFile file(path);
    if (!checkContentHeader(path, &reason) || !file.open(QIODevice::ReadOnly)) {
        error = {field, path + QStringLiteral(": ") + reason};
        return false;
    }
    ImportedContent content;
    content.path = QDir::toNativeSeparators(path);
    if (!readContent(content.image, &file, &reason)) {
        error = {field, path + QStringLiteral(": ") + reason};
        return false;
    }
    content.image.sourcePath = content.path;
    plan.contents.append(content);
    return true;
}

struct Reference {
    QString name;
    QString key;
};

enum class RefKind { Sound, Midi };

// A reference of the description: a key string, or an object with "key" and "name".
bool readReference(const BuildPlan &plan, const QJsonValue &value, RefKind kind,
                   const QString &field, Reference &ref, PlanError &error)
{
    QString key;
    QString name;
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        if (unknownFields(object, {QStringLiteral("key"), QStringLiteral("name")}, field, error))
            return false;
        if (!object.value(QStringLiteral("key")).isString()) {
            error = {field + QStringLiteral(".key"), QStringLiteral("must be a key string")};
            return false;
        }
        key = object.value(QStringLiteral("key")).toString();
        const QJsonValue n = object.value(QStringLiteral("name"));
        if (!n.isUndefined() && !n.isString()) {
            error = {field + QStringLiteral(".name"), QStringLiteral("must be a string")};
            return false;
        }
        name = n.toString();
    } else if (value.isString()) {
        key = value.toString();
    } else {
        error = {field, QStringLiteral("must be a key string or an object with key and name")};
        return false;
    }
    if (key.isEmpty()) {
        error = {field, QStringLiteral("empty key")};
        return false;
    }

    const ItemKey parsed = parseItemKey(key);
    if (parsed.form == ItemKey::File) {
        const QString path = QDir::toNativeSeparators(absolutePath(plan, key));
        if (!QFileInfo(path).isFile()) {
            error = {field, QStringLiteral("no such file: ") + path};
            return false;
        }
        ref.key = path;
        ref.name = name.isEmpty() ? baseNameOf(path) : name;
        return true;
    }
    const QString path = QDir::toNativeSeparators(absolutePath(plan, parsed.path));
    const ImportedContent *content = nullptr;
    for (const ImportedContent &c : plan.contents) {
        if (c.path == path)
            content = &c;
    }
    if (!content) {
        error = {field, QStringLiteral("bad key: %1 is neither the base nor an import").arg(path)};
        return false;
    }
    const ContentImage &image = content->image;
    QString stored;
    if (parsed.form == ItemKey::Preset) {
        // Internal items are resolved against the base file's internal names only.
        if (path != plan.basePath) {
            error = {field,
                     QStringLiteral("bad key: internal items are those of the base file only")};
            return false;
        }
        const QStringList &names =
            kind == RefKind::Sound ? image.inte.soundNames : image.inte.midiNames;
        if (parsed.index >= names.size()) {
            error = {
                field,
                QStringLiteral("bad key: %1 has %2 internal items").arg(path).arg(names.size())};
            return false;
        }
        stored = names.at(parsed.index);
    } else {
        const int count = kind == RefKind::Sound ? image.sound.count : image.midi.count;
        if (parsed.index >= count) {
            error = {field, QStringLiteral("bad key: %1 stores %2 items").arg(path).arg(count)};
            return false;
        }
        stored = decodeName(kind == RefKind::Sound ? image.sound.entries[size_t(parsed.index)].name
                                                   : image.midi.entries[size_t(parsed.index)].name,
                            kItemNameWidth);
    }
    ref.key = makeContentKey(path, parsed.form, parsed.index);
    ref.name = name.isEmpty() ? stored : name;
    return true;
}

bool readInput(const BuildPlan &plan, const QJsonValue &value, int input, const QString &field,
               PadRecord &pad, PlanError &error)
{
    if (!value.isObject()) {
        error = {field, QStringLiteral("must be an object with sound1, sound2 and midi")};
        return false;
    }
    const QJsonObject object = value.toObject();
    if (unknownFields(object, {"sound1", "sound2", "midi"}, field, error))
        return false;
    Reference ref;
    if (object.contains("sound1")) {
        if (!readReference(plan, object.value("sound1"), RefKind::Sound, field + ".sound1", ref,
                           error))
            return false;
        pad.sound1Name = ref.name;
        pad.sound1Key = ref.key;
    }
    if (object.contains("sound2")) {
        // As on the pad panel: a second sound only on pads 1 to 9, and only beside a first.
        if (input > 9) {
            error = {field + ".sound2", QStringLiteral("a second sound goes on pads 1 to 9 only")};
            return false;
        }
        if (!object.contains("sound1")) {
            error = {field + ".sound2", QStringLiteral("a second sound needs sound1")};
            return false;
        }
        if (!readReference(plan, object.value("sound2"), RefKind::Sound, field + ".sound2", ref,
                           error))
            return false;
        pad.sound2Name = ref.name;
        pad.sound2Key = ref.key;
    }
    // Pad bytes A and B as the pad panel sets them for one or two sounds.
    if (!pad.sound1Key.isEmpty() && !pad.sound2Key.isEmpty())
        pad.setPadBytesAB(100, 2);
    if (object.contains("midi")) {
        if (input > 9) {
            error = {field + ".midi", QStringLiteral("MIDI goes on pads 1 to 9 only")};
            return false;
        }
        if (!readReference(plan, object.value("midi"), RefKind::Midi, field + ".midi", ref, error))
            return false;
        pad.midiName = ref.name;
        pad.midiKey = ref.key;
    }
    return true;
}

bool readKit(const BuildPlan &plan, const QJsonValue &value, const QString &field, KitRecord &kit,
             PlanError &error)
{
    if (!value.isObject()) {
        error = {field, QStringLiteral("must be an object with name and inputs")};
        return false;
    }
    const QJsonObject object = value.toObject();
    if (unknownFields(object, {"name", "inputs"}, field, error))
        return false;
    const QString name = object.value("name").toString();
    if (!object.value("name").isString() || checkKitName(name) != KitNameCheck::Ok) {
        error = {field + ".name", QStringLiteral("must be a kit name of 1 to 13 letters, digits, "
                                                 "spaces and the allowed symbols")};
        return false;
    }
    kit = newKitRecord(name);
    const QJsonValue inputs = object.value("inputs");
    if (inputs.isUndefined())
        return true;
    if (!inputs.isObject()) {
        error = {field + ".inputs", QStringLiteral("must be an object numbered 1 to 15")};
        return false;
    }
    const QJsonObject pads = inputs.toObject();
    for (const QString &number : pads.keys()) {
        bool ok = false;
        const int input = number.toInt(&ok);
        const QString inputField = field + ".inputs." + number;
        if (!ok || input < 1 || input > kPadCount || QString::number(input) != number) {
            error = {inputField, QStringLiteral("input out of range (1 to 15)")};
            return false;
        }
        if (!readInput(plan, pads.value(number), input, inputField, kit.pads[size_t(input - 1)],
                       error))
            return false;
    }
    return true;
}

// The MIDI list as after importing the files in the window (each import's stored MIDI group
// goes above the earlier ones), then the description's own list.
void addStoredMidiGroups(BuildPlan &plan)
{
    for (int c = plan.contents.size() - 1; c >= 0; --c) {
        const ImportedContent &content = plan.contents[c];
        QVector<ListedItem> group;
        for (int i = 0; i < content.image.midi.count; ++i)
            group.append({decodeName(content.image.midi.entries[size_t(i)].name, kItemNameWidth),
                          makeContentKey(content.path, ItemKey::Embedded, i)});
        if (!group.isEmpty())
            plan.midiList.append(group);
    }
}

bool readPlan(const QString &planPath, BuildPlan &plan, PlanError &error)
{
    QFile file(planPath);
    if (!file.open(QIODevice::ReadOnly)) {
        error = {QString(), QStringLiteral("cannot open the file: ") + file.errorString()};
        return false;
    }
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parse);
    if (parse.error != QJsonParseError::NoError || !document.isObject()) {
        error = {QString(), parse.error != QJsonParseError::NoError
                                ? QStringLiteral("not JSON: %1 at offset %2")
                                      .arg(parse.errorString())
                                      .arg(parse.offset)
                                : QStringLiteral("must be a JSON object")};
        return false;
    }
    plan.folder = QFileInfo(planPath).absoluteDir();
    const QJsonObject root = document.object();
    if (unknownFields(root, {"base", "imports", "kits", "midiList"}, QString(), error))
        return false;

    if (root.contains("base")) {
        if (!readContentFile(plan, root.value("base"), "base", error))
            return false;
        const ContentImage &image = plan.contents.last().image;
        plan.basePath = plan.contents.last().path;
        for (int j = 0; j < image.skit.presetCount; ++j)
            plan.presetKits.append(kitFromImage(image, presetKitCode(j)));
    }
    QJsonArray importList;
    if (!readList(root, QStringLiteral("imports"), QStringLiteral("content files"), importList,
                  error))
        return false;
    for (int i = 0; i < importList.size(); ++i) {
        if (!readContentFile(plan, importList.at(i), QStringLiteral("imports[%1]").arg(i), error))
            return false;
    }

    QJsonArray kitList;
    if (!readList(root, QStringLiteral("kits"), QStringLiteral("kits"), kitList, error))
        return false;
    for (int k = 0; k < kitList.size(); ++k) {
        KitRecord kit;
        if (!readKit(plan, kitList.at(k), QStringLiteral("kits[%1]").arg(k), kit, error))
            return false;
        plan.userKits.append(kit);
    }
    const int presets = plan.presetKits.size();
    const int maxUserKits = presets >= 1 && presets <= 49 ? 50 - presets : 20;
    if (plan.userKits.size() > maxUserKits) {
        error = {"kits", QStringLiteral("%1 user kits, at most %2 beside %3 preset kits")
                             .arg(plan.userKits.size())
                             .arg(maxUserKits)
                             .arg(presets)};
        return false;
    }
    if (plan.presetKits.isEmpty() && plan.userKits.isEmpty()) {
        error = {"kits", QStringLiteral("no drum kit: give kits or a base file with preset kits")};
        return false;
    }

    addStoredMidiGroups(plan);
    QJsonArray midiFiles;
    if (!readList(root, QStringLiteral("midiList"), QStringLiteral("MIDI files"), midiFiles, error))
        return false;
    QVector<ListedItem> listed;
    for (int i = 0; i < midiFiles.size(); ++i) {
        Reference ref;
        const QString field = QStringLiteral("midiList[%1]").arg(i);
        if (!readReference(plan, midiFiles.at(i), RefKind::Midi, field, ref, error))
            return false;
        // An internal pattern would end the listed group, dropping the files after it.
        if (parseItemKey(ref.key).form == ItemKey::Preset) {
            error = {field, QStringLiteral("internal patterns cannot be listed")};
            return false;
        }
        listed.append({ref.name, ref.key});
    }
    if (!listed.isEmpty())
        plan.midiList.append(listed);
    return true;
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

    auto plan = std::make_unique<BuildPlan>();
    PlanError error;
    if (!readPlan(files.at(0), *plan, error)) {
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
    input.presetKits = &plan->presetKits;
    input.userKits = &plan->userKits;
    input.midiListGroups = plan->midiList;
    input.importedContents = &plan->contents;
    input.basePath = plan->basePath;
    input.tempDirPath = QDir::toNativeSeparators(temp.path());
    input.chosenPath = QDir::toNativeSeparators(QFileInfo(files.at(1)).absoluteFilePath());
    input.convertSound = convertSound;
    input.conversionJobs = jobs;
    input.reporter = &reporter;
    StdoutCapture capture;
    const GenerationResult result = generateContentFile(input);
    const bool lineOpen = capture.finish();
    reporter.endProgressLine();
    if (!result.ok)
        return 1;
    if (lineOpen)
        std::fputc('\n', stdout);
    std::printf("%s: %d preset kits, %d user kits, %d sounds, %d MIDI files, %lld bytes\n",
                qPrintable(escapeControls(input.chosenPath)), plan->presetKits.size(),
                plan->userKits.size(), result.soundItems.size(), result.midiItems.size(),
                static_cast<long long>(QFileInfo(input.chosenPath).size()));
    return 0;
}
