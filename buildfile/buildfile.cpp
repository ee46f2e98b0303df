// Reading the JSON description of kitwright-cli build: what it names is checked and read into
// the kit state and the MIDI list that a generation takes, by the rules of the window's import
// and pad panel.
#include "buildfile.h"

#include "contentopen.h"
#include "drumkit.h"
#include "drumkitkit.h"
#include "interruption.h"
#include "itemkey.h"
#include "kitimage.h"
#include "kitname.h"
#include "libraryxml.h"
#include "padpanel.h"
#include "soundprobe.h"
#include "storeditem.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <memory>

namespace {

// The description being read: its folder, which relative paths start from, and what it gives.
struct BuildPlan {
    QDir folder;
    // A reference, so functions that take a const BuildPlan can still change what it refers to:
    // readPreparation records preparations in it and readDrumkit creates the temporary folder.
    BuildFile &build;
    KitState &kits; // build.kits; importedContents: the base first, then the imports
};

QString absolutePath(const BuildPlan &plan, const QString &path)
{
    // With the folder /work/kits, "../a.wav" becomes /work/a.wav, and an absolute path keeps its
    // place. Cleaning matters because paths are later compared as strings.
    return QDir::cleanPath(plan.folder.absoluteFilePath(path));
}

// Returns true when there is an error, the reverse of the read functions here. Refusing unknown
// names turns a misspelt field into an error instead of silently ignoring it. field is the place
// of the object itself and is empty at the top, where the name stands alone without a dot.
bool unknownFields(const QJsonObject &object, const QStringList &known, const QString &field,
                   BuildFileError &error)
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
              BuildFileError &error)
{
    const QJsonValue value = root.value(field);
    // Only an absent field counts as an empty list; an explicit null is refused like any other
    // wrong type.
    if (!value.isUndefined() && !value.isArray()) {
        error = {field, QStringLiteral("must be a list of ") + what};
        return false;
    }
    list = value.toArray();
    return true;
}

// Adds to importedContents only after the file has been opened, so a failure leaves the list as it
// was. The order of the calls is the order of the list: readDescription reads the base first.
bool readContentFile(BuildPlan &plan, const QJsonValue &value, const QString &field,
                     BuildFileError &error)
{
    if (!value.isString() || value.toString().isEmpty()) {
        error = {field, QStringLiteral("must be the path of a content file")};
        return false;
    }
    const QString path = absolutePath(plan, value.toString());
    auto content = std::make_unique<ImportedContent>();
    // The same form that readReference gives the paths in keys, so that a reference finds its
    // content by this string.
    content->path = QDir::toNativeSeparators(path);
    ContentOpenDetail detail;
    if (openContentFile(content->path, content->image, ContentReading(), &detail) !=
        ContentOpenFailure::None) {
        error = {field, path + QStringLiteral(": ") + detail.reason};
        return false;
    }
    plan.kits.importedContents.append(std::move(*content));
    return true;
}

// The "prepare" object of a sound file's reference, when it has one: fields left out are those
// of the top. One file is converted once, so all its references must agree.
bool readPreparation(const BuildPlan &plan, const QJsonValue &value, const QString &field,
                     const QString &key, BuildFileError &error)
{
    // A reference given as a plain string has no fields, so toObject() is empty and the function
    // returns here.
    const QJsonValue prepare = value.toObject().value(QStringLiteral("prepare"));
    if (prepare.isUndefined())
        return true;
    const QString where = field + QStringLiteral(".prepare");
    // Starts from the values of the top, which therefore have to be read before any reference is.
    SoundPreparation own = plan.build.prepare;
    QString reason;
    if (!prepare.isObject()) {
        error = {where, QStringLiteral("must be an object with trimStart, thresholdDb, normalize")};
        return false;
    }
    if (!preparationFromJson(prepare.toObject(), own, &reason)) {
        // The reason starts with the field's name, then ": " and the text. The name joins the
        // place of the error and the rest becomes its message; a further ": " in the text is kept.
        error = {where + QLatin1Char('.') + reason.section(QStringLiteral(": "), 0, 0),
                 reason.section(QStringLiteral(": "), 1)};
        return false;
    }
    // Keyed by the file's absolute path, so two spellings of one path meet here. Equal
    // preparations may be repeated.
    const auto known = plan.build.soundPreparations.constFind(key);
    if (known != plan.build.soundPreparations.constEnd() && *known != own) {
        error = {where, QStringLiteral("differs from another reference to the same file")};
        return false;
    }
    plan.build.soundPreparations.insert(key, own);
    return true;
}

// A reference once resolved: key holds an absolute path, or an item key built from one, and name
// is never left to the caller to fill in from the file.
struct Reference {
    QString name;
    QString key;
};

// Chooses between the sound and MIDI tables of a content file, and whether "prepare" is allowed.
enum class RefKind { Sound, Midi };

// A reference of the description: a key string, or an object with "key" and "name".
bool readReference(const BuildPlan &plan, const QJsonValue &value, RefKind kind,
                   const QString &field, Reference &ref, BuildFileError &error)
{
    QString key;
    QString name;
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        if (unknownFields(
                object, {QStringLiteral("key"), QStringLiteral("name"), QStringLiteral("prepare")},
                field, error))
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
        // Empty when the field is absent; the item's own name then takes its place below, just as
        // for an explicit empty string.
        name = n.toString();
        if (object.contains(QStringLiteral("prepare")) && kind == RefKind::Midi) {
            error = {field + QStringLiteral(".prepare"),
                     QStringLiteral("only sounds are prepared")};
            return false;
        }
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

    // Parsed as written, before the path is made absolute, because the form decides which part of
    // the key is a path: all of it for a file, only parsed.path for an item of a content file.
    const ItemKey parsed = parseItemKey(key);
    if (parsed.form == ItemKey::Form::File) {
        const QString path = QDir::toNativeSeparators(absolutePath(plan, key));
        // A file whose cleaned path ends like an item of a content file ("x:I00001/") could
        // never be told from one, on a pad or in the lists.
        if (isContentKey(path)) {
            error = {field,
                     QStringLiteral("bad key: %1 reads as an item of a content file").arg(path)};
            return false;
        }
        // A missing file is one of the problems the export's checks list, with its place.
        ref.key = path;
        // The file is not opened here, so the default name comes from the path alone.
        ref.name = name.isEmpty() ? baseNameOf(path) : name;
        return readPreparation(plan, value, field, path, error);
    }
    if (value.toObject().contains(QStringLiteral("prepare"))) {
        error = {
            field + QStringLiteral(".prepare"),
            QStringLiteral("only sound files are prepared: stored sounds are kept as they are")};
        return false;
    }
    const QString path = QDir::toNativeSeparators(absolutePath(plan, parsed.path));
    // Finds only contents already read, which is why the base and the imports come before the kits
    // and the MIDI list in readDescription.
    const ImportedContent *content = findImportedContent(plan.kits.importedContents, path);
    if (!content) {
        error = {field, QStringLiteral("bad key: %1 is neither the base nor an import").arg(path)};
        return false;
    }
    const ContentImage &image = content->image;
    QString stored;
    if (parsed.form == ItemKey::Form::Internal) {
        // Internal items are resolved against the base file's internal names only.
        if (path != plan.kits.baseContentPath) {
            error = {field,
                     QStringLiteral("bad key: internal items are those of the base file only")};
            return false;
        }
        const QStringList &names =
            kind == RefKind::Sound ? image.inte.soundNames : image.inte.midiNames;
        // Checked before names.at() is used. Indexes start at 0, so with 3 items an index of 3 is
        // already refused.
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
        // Stored names are fixed-width fields, hence the width passed along to decode one.
        stored = decodeName(kind == RefKind::Sound ? image.sound.entries[size_t(parsed.index)].name
                                                   : image.midi.entries[size_t(parsed.index)].name,
                            kItemNameWidth);
    }
    // Rebuilt from the absolute path instead of keeping the text given, so a relative and an
    // absolute spelling of the same item give the same key.
    ref.key = makeContentKey(path, parsed.form, parsed.index);
    ref.name = name.isEmpty() ? stored : name;
    return true;
}

// Fills one input of the kit. The fields are read in the fixed order sound1, sound2, midi,
// whatever their order in the JSON, since the check for sound2 looks at what sound1 has put on the
// pad. On an error the pad may be partly filled; the caller then gives up the whole description.
bool readInput(const BuildPlan &plan, const QJsonValue &value, int input, const QString &field,
               KitRecord &kit, BuildFileError &error)
{
    if (!value.isObject()) {
        error = {field, QStringLiteral("must be an object with sound1, sound2 and midi")};
        return false;
    }
    const QJsonObject object = value.toObject();
    if (unknownFields(object, {"sound1", "sound2", "midi"}, field, error))
        return false;
    // The pad panel's rules: which input takes what, and a second sound only beside a first.
    const int at = input - 1;
    // Reused for all three fields: a successful readReference sets both name and key, so nothing
    // is carried over from the field before.
    Reference ref;
    if (object.contains("sound1")) {
        if (!readReference(plan, object.value("sound1"), RefKind::Sound, field + ".sound1", ref,
                           error))
            return false;
        assignToInput(kit, at, PadSlot::FirstSound, ref.name, ref.key);
    }
    if (object.contains("sound2")) {
        // Tested before the reference is read, so a second sound on the wrong input is reported as
        // that, even if its key is bad too.
        if (!inputTakes(at, PadSlot::SecondSound)) {
            error = {field + ".sound2", QStringLiteral("a second sound goes on pads 1 to 9 only")};
            return false;
        }
        // readKit has emptied the pad beforehand, so the first sound must come from this same
        // object; one that the drum kit had put there does not count.
        if (!holdsFirstSound(kit.pads[size_t(at)])) {
            error = {field + ".sound2", QStringLiteral("a second sound needs sound1")};
            return false;
        }
        if (!readReference(plan, object.value("sound2"), RefKind::Sound, field + ".sound2", ref,
                           error))
            return false;
        assignToInput(kit, at, PadSlot::SecondSound, ref.name, ref.key);
    }
    if (object.contains("midi")) {
        if (!inputTakes(at, PadSlot::Midi)) {
            error = {field + ".midi", QStringLiteral("MIDI goes on pads 1 to 9 only")};
            return false;
        }
        if (!readReference(plan, object.value("midi"), RefKind::Midi, field + ".midi", ref, error))
            return false;
        assignToInput(kit, at, PadSlot::Midi, ref.name, ref.key);
    }
    return true;
}

// The kit that a drum kit's placement makes, as kit number `number` of the user kits.
bool readDrumkit(const BuildPlan &plan, const QJsonValue &value, const QString &field, int number,
                 KitRecord &kit, BuildFileError &error)
{
    if (!value.isString() || value.toString().isEmpty()) {
        error = {field, QStringLiteral("must be the path of a drum kit")};
        return false;
    }
    // Made for the first drum kit and shared by the later ones. The BuildFile holds it, so the
    // folder lasts as long as the build or a copy of it does.
    if (!plan.build.drumkitFolder) {
        // Named after this process and removed on a signal, as the converted sounds' folder is:
        // an interrupted build leaves no extracted kit behind.
        plan.build.drumkitFolder = std::shared_ptr<QTemporaryDir>(
            new QTemporaryDir(QDir::tempPath() + QLatin1Char('/') + temporaryFolderPrefix() +
                              QStringLiteral("XXXXXX")),
            [](QTemporaryDir *folder) {
                // Copied first, as the object is gone after the delete. The delete removes the
                // directory, and only then is the path released, so a signal in between still
                // finds it registered.
                const QString path = folder->path();
                delete folder;
                releaseTemporaryFolder(path);
            });
        if (plan.build.drumkitFolder->isValid())
            registerTemporaryFolder(plan.build.drumkitFolder->path());
    }
    if (!plan.build.drumkitFolder->isValid()) {
        error = {field,
                 QStringLiteral("no temporary folder: ") + plan.build.drumkitFolder->errorString()};
        return false;
    }
    DrumkitLoad how;
    how.extractParent = plan.build.drumkitFolder->path();
    // Hands each sample to the sound probe and returns the problem it found.
    how.probe = [](const QString &sample) { return probeSoundFile(sample).problem; };
    Drumkit drumkit;
    QString reason;
    if (!loadDrumkit(absolutePath(plan, value.toString()), how, drumkit, &reason)) {
        // The reason may span several lines; they are joined with " / " so the error stays on one.
        error = {field, reason.replace(QStringLiteral("\r\n"), QStringLiteral(" / "))};
        return false;
    }
    // Replaces the whole record, so a name or inputs from the description can only be applied
    // after this.
    kit = kitFromDrumkit(drumkit, placeDrumkit(drumkit.instruments), number);
    return true;
}

// Builds a kit in layers: first a new record or the one made from a drum kit, then the name, then
// the inputs. Each later layer overrides the earlier one.
bool readKit(const BuildPlan &plan, const QJsonValue &value, const QString &field, int number,
             KitRecord &kit, BuildFileError &error)
{
    if (!value.isObject()) {
        error = {field, QStringLiteral("must be an object with name and inputs")};
        return false;
    }
    const QJsonObject object = value.toObject();
    if (unknownFields(object, {"name", "inputs", "drumkit"}, field, error))
        return false;
    const bool fromDrumkit = object.contains("drumkit");
    const QString name = object.value("name").toString();
    // A kit without a drum kit needs a name. With one, the name may be left out and the drum kit's
    // own is kept, but a name that is given must still pass the check.
    if ((!fromDrumkit || object.contains("name")) &&
        (!object.value("name").isString() || checkKitName(name) != KitNameCheck::Ok)) {
        error = {field + ".name", QStringLiteral("must be a kit name of 1 to 13 letters, digits, "
                                                 "spaces and the allowed symbols")};
        return false;
    }
    if (fromDrumkit) {
        if (!readDrumkit(plan, object.value("drumkit"), field + ".drumkit", number, kit, error))
            return false;
        if (object.contains("name"))
            kit.name = name;
    } else {
        kit = newKitRecord(name);
    }
    const QJsonValue inputs = object.value("inputs");
    // No inputs at all leaves the kit as it is: without pads of its own, or with those of the drum
    // kit.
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
        // toInt() also takes "01" and "+1". Comparing with the number written back refuses those,
        // so two different keys cannot mean the same input.
        if (!ok || input < 1 || input > kPadCount || QString::number(input) != number) {
            error = {inputField, QStringLiteral("input out of range (1 to 15)")};
            return false;
        }
        // An input given here replaces what the drum kit put there.
        PadRecord &pad = kit.pads[size_t(input - 1)];
        // Cleared even when the input's object is empty, so {} removes what the drum kit had
        // there.
        pad = PadRecord();
        // The fresh record does not know its position, so the kind for this input is set again
        // before anything is assigned to it.
        pad.padKind = defaultPadKind(input - 1);
        if (!readInput(plan, pads.value(number), input, inputField, kit, error))
            return false;
    }
    return true;
}

// The MIDI list as after importing the files in the window (each import's stored MIDI group
// goes above the earlier ones, its items named as the import lists them), then the
// description's own list.
void addStoredMidiGroups(BuildPlan &plan)
{
    const QVector<ImportedContent> &contents = plan.kits.importedContents;
    // Backwards, so the latest import comes out on top: a base followed by imports A and B gives
    // the groups B, A, base.
    for (int c = contents.size() - 1; c >= 0; --c) {
        const ImportedContent &content = contents[c];
        const QStringList names = storedMidiNames(content.image);
        QVector<ListedItem> group;
        // The place in the name list is also the index in the key, so the names must stay in
        // stored order.
        for (int i = 0; i < names.size(); ++i)
            group.append({names.at(i), makeContentKey(content.path, ItemKey::Form::Embedded, i)});
        // A content file without MIDI adds no empty group.
        if (!group.isEmpty())
            plan.build.midiList.append(group);
    }
}

// Reads the parts in the order they depend on each other: the top preparation, which references
// start from; the base and the imports, which item keys are looked up in; the kits; and last the
// MIDI list. The first error ends the reading, and what was read until then stays in the build.
bool readDescription(const QByteArray &json, BuildPlan &plan, BuildFileError &error)
{
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parse);
    if (parse.error != QJsonParseError::NoError || !document.isObject()) {
        // An error about the document as a whole has an empty field, since there is no place in it
        // to name.
        error = {QString(), parse.error != QJsonParseError::NoError
                                ? QStringLiteral("not JSON: %1 at offset %2")
                                      .arg(parse.errorString())
                                      .arg(parse.offset)
                                : QStringLiteral("must be a JSON object")};
        return false;
    }
    const QJsonObject root = document.object();
    if (unknownFields(root, {"base", "imports", "kits", "midiList", "prepare"}, QString(), error))
        return false;
    const QJsonValue prepare = root.value(QStringLiteral("prepare"));
    if (!prepare.isUndefined()) {
        QString reason;
        if (!prepare.isObject()) {
            error = {"prepare",
                     QStringLiteral("must be an object with trimStart, thresholdDb, normalize")};
            return false;
        }
        // Read straight into the build, so fields left out keep the defaults of SoundPreparation.
        if (!preparationFromJson(prepare.toObject(), plan.build.prepare, &reason)) {
            error = {QStringLiteral("prepare.") + reason.section(QStringLiteral(": "), 0, 0),
                     reason.section(QStringLiteral(": "), 1)};
            return false;
        }
    }

    if (root.contains("base")) {
        if (!readContentFile(plan, root.value("base"), "base", error))
            return false;
        // Refers to an element of the list, so it must not be used once the imports below are
        // appended, which may move the elements.
        const ImportedContent &base = plan.kits.importedContents.last();
        // Only the base gives preset kits; the imports add just their stored items.
        plan.kits.presetKits = kitsOfImage(base.image).presets;
        presetKitsLoaded(plan.kits, base.path);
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
        // User kits count from 1, so the first gets 1, while the error's place counts from 0 as
        // "kits[0]".
        if (!readKit(plan, kitList.at(k), QStringLiteral("kits[%1]").arg(k),
                     int(plan.kits.userKits.size()) + 1, kit, error))
            return false;
        plan.kits.userKits.append(kit);
    }
    // Counted after all kits have been read, so a mistake inside a kit is reported before there
    // being too many.
    if (plan.kits.userKits.size() > plan.kits.maxUserKits) {
        error = {"kits", QStringLiteral("%1 user kits, at most %2 beside %3 preset kits")
                             .arg(plan.kits.userKits.size())
                             .arg(plan.kits.maxUserKits)
                             .arg(plan.kits.presetKits.size())};
        return false;
    }
    // A base with preset kits is enough by itself; without one, at least one kit must be
    // described.
    if (plan.kits.presetKits.isEmpty() && plan.kits.userKits.isEmpty()) {
        error = {"kits", QStringLiteral("no drum kit: give kits or a base file with preset kits")};
        return false;
    }

    // Comes before the description's own list is appended, which puts that list below the groups
    // of the content files.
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
        if (parseItemKey(ref.key).form == ItemKey::Form::Internal) {
            error = {field, QStringLiteral("internal patterns cannot be listed")};
            return false;
        }
        listed.append({ref.name, ref.key});
    }
    // All the listed files form one group; an empty or absent list adds none.
    if (!listed.isEmpty())
        plan.build.midiList.append(listed);
    return true;
}

} // namespace

bool readBuildDescription(const QByteArray &json, const QDir &folder, BuildFile &build,
                          BuildFileError &error)
{
    // Clears whatever an earlier reading left. It has to come before the plan is filled, as the
    // plan writes directly into this object.
    build = BuildFile();
    BuildPlan plan{folder, build, build.kits};
    return readDescription(json, plan, error);
}

bool readBuildFile(const QString &path, BuildFile &build, BuildFileError &error)
{
    // A FIFO or a folder is refused before it is opened, as the content files it names are.
    QFile file;
    QString reason;
    if (!openRegularFile(path, file, &reason)) {
        error = {QString(), reason};
        return false;
    }
    // Relative paths start from the folder of the description file, not from the working
    // directory, so a build gives the same result wherever it is started.
    return readBuildDescription(file.readAll(), QFileInfo(path).absoluteDir(), build, error);
}
