/*
 * Turns the kits, the kit tree's shape and the content library groups into one JSON object and
 * back, and writes and loads that object as a file. Reading goes through FieldReader objects that
 * share one fault string, so the first fault found at any depth stops the rest of the read, and
 * the caller's SavedKits changes only when the whole object was accepted. A loaded state carries
 * just paths and stamps for its imported content files. restoreContents therefore has to follow a
 * load: it reads those files again and empties the slots and drops the groups of the ones it lost.
 * Slots are emptied through removeFromInput, so the pads stay consistent with edits made by hand.
 */
#include "kitstatefile.h"

#include "contentformat.h"
#include "contentopen.h"
#include "itemkey.h"
#include "kitcode.h"
#include "padpanel.h"
#include "replacement.h"
#include "reporter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>

const char kKitStateFileName[] = "kitstate.json";

namespace {

// Stored with the state and compared on reading. A file with another number is refused whole, so a
// change to the fields that older readers would misread needs a new number.
constexpr int kFormat = 1;

// Two lower case digits a byte, so an array of N bytes gives 2 * N characters. FieldReader::bytes
// takes back exactly that length.
template <size_t N> QString hexOf(const std::array<quint8, N> &bytes)
{
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char *>(bytes.data()), int(N)).toHex());
}

QJsonObject padObject(const PadRecord &pad)
{
    QJsonObject o;
    o[QStringLiteral("sound1Name")] = pad.sound1Name;
    o[QStringLiteral("sound1Key")] = pad.sound1Key;
    o[QStringLiteral("sound2Name")] = pad.sound2Name;
    o[QStringLiteral("sound2Key")] = pad.sound2Key;
    o[QStringLiteral("midiName")] = pad.midiName;
    o[QStringLiteral("midiKey")] = pad.midiKey;
    o[QStringLiteral("sound1Byte")] = int(pad.sound1Byte);
    o[QStringLiteral("sound2Byte")] = int(pad.sound2Byte);
    o[QStringLiteral("padBytesABC")] = hexOf(pad.padBytesABC);
    // As a double, because the value is 32 bits wide without a sign: 0xFFFFFFFF cast to int would
    // be stored as a negative number and refused by readPad. A double holds every 32-bit number
    // exactly.
    o[QStringLiteral("padKind")] = double(pad.padKind);
    o[QStringLiteral("sound1Ref")] = int(pad.sound1Ref);
    o[QStringLiteral("sound2Ref")] = int(pad.sound2Ref);
    o[QStringLiteral("midiRef")] = int(pad.midiRef);
    o[QStringLiteral("padByteD")] = int(pad.padByteD);
    o[QStringLiteral("padExtra")] = hexOf(pad.padExtra);
    return o;
}

QJsonObject kitObject(const KitRecord &kit)
{
    QJsonObject o;
    o[QStringLiteral("name")] = kit.name;
    // Kept as hex and not as text, so that bytes which are not valid in a text encoding survive
    // the round trip.
    o[QStringLiteral("storedName")] = QString::fromLatin1(kit.storedName.toHex());
    o[QStringLiteral("kitBytes")] = hexOf(kit.kitBytes);
    o[QStringLiteral("kitWord1")] = double(kit.kitWord1);
    o[QStringLiteral("kitWord2")] = double(kit.kitWord2);
    o[QStringLiteral("kitExtra")] = hexOf(kit.kitExtra);
    QJsonArray pads;
    // The position in the array is the input number; no pad stores its own.
    for (const PadRecord &pad : kit.pads)
        pads.append(padObject(pad));
    o[QStringLiteral("pads")] = pads;
    return o;
}

// Reads fields of one object; the first fault is kept and every later read does nothing.
class FieldReader {
public:
    // Keeps references to the object and the fault, so both must outlive the reader. This is why
    // callers hold each nested object in a local variable first. The text in where is copied and
    // goes in front of a fault message.
    FieldReader(const QJsonObject &object, QString &fault, const QString &where)
        : object_(object), fault_(fault), where_(where)
    {
    }

    QJsonValue value(const char *name)
    {
        // With a fault already set nothing is looked up. The typed readers test the fault again
        // after this call, so a missing field is not reported a second time as one of the wrong
        // type.
        if (!fault_.isEmpty())
            return QJsonValue();
        const QJsonValue v = object_.value(QLatin1String(name));
        if (v.isUndefined())
            fail(name, "is missing");
        return v;
    }

    QString text(const char *name)
    {
        const QJsonValue v = value(name);
        if (!fault_.isEmpty())
            return QString();
        if (!v.isString())
            fail(name, "is not a string");
        return v.toString();
    }

    // Strict about the type: 0, 1 or "true" in quotes is refused.
    bool boolean(const char *name)
    {
        const QJsonValue v = value(name);
        if (!fault_.isEmpty())
            return false;
        if (!v.isBool())
            fail(name, "is not true or false");
        return v.toBool();
    }

    // Both ends of the range are allowed. On a fault the result is low, so the narrowing casts of
    // the callers still get a number within their range.
    qint64 integer(const char *name, qint64 low, qint64 high)
    {
        const QJsonValue v = value(name);
        if (!fault_.isEmpty())
            return low;
        // The default is returned for values that are not numbers, which the isDouble test refuses
        // in any case. A fraction such as 2.5 fails the comparison with its floor.
        const double d = v.toDouble(-1.5);
        // The range is checked on the double: converting one beyond 64 bits is undefined.
        if (!v.isDouble() || !(d >= double(low) && d <= double(high)) || d != std::floor(d)) {
            fail(name, "is not a whole number in range");
            return low;
        }
        return qint64(d);
    }

    // A size of -1 accepts any length, which the stored name needs; otherwise the number of
    // decoded bytes must match.
    QByteArray hex(const char *name, int size)
    {
        const QString t = text(name);
        if (!fault_.isEmpty())
            return QByteArray();
        const QByteArray latin = t.toLatin1();
        const QByteArray bytes = QByteArray::fromHex(latin);
        // fromHex skips characters that are not hex digits, so bad text would decode to fewer
        // bytes without an error. Encoding the result again shows it: "0g1f" cannot come back as
        // it was. Comparing with the lower case text lets upper case digits through.
        if (latin.size() % 2 != 0 || bytes.toHex() != latin.toLower() ||
            (size >= 0 && bytes.size() != size))
            fail(name, "is not the hexadecimal bytes expected");
        return bytes;
    }

    // The target is written only when all N bytes were read; otherwise it keeps the values it had.
    template <size_t N> void bytes(const char *name, std::array<quint8, N> &to)
    {
        const QByteArray b = hex(name, int(N));
        if (fault_.isEmpty() && size_t(b.size()) == N)
            std::copy_n(b.constData(), N, to.begin());
    }

    QJsonArray array(const char *name)
    {
        const QJsonValue v = value(name);
        if (!fault_.isEmpty())
            return QJsonArray();
        if (!v.isArray())
            fail(name, "is not an array");
        return v.toArray();
    }

    // Keeps the first fault, since later ones would often only follow from it. With the place in
    // front, a message reads: userKits 2: pad 3: "midiRef" is missing.
    void fail(const char *name, const char *what)
    {
        if (fault_.isEmpty())
            fault_ =
                QStringLiteral("%1\"%2\" %3").arg(where_, QLatin1String(name), QLatin1String(what));
    }

private:
    const QJsonObject &object_;
    QString &fault_;
    QString where_;
};

// Reads the fields padObject writes, each limited to the width of its member so that the casts
// lose nothing. After a fault the rest of the record keeps defaults or low values, and the caller
// must look at fault before using it.
PadRecord readPad(const QJsonObject &o, QString &fault, const QString &where)
{
    FieldReader r(o, fault, where);
    PadRecord pad;
    pad.sound1Name = r.text("sound1Name");
    pad.sound1Key = r.text("sound1Key");
    pad.sound2Name = r.text("sound2Name");
    pad.sound2Key = r.text("sound2Key");
    pad.midiName = r.text("midiName");
    pad.midiKey = r.text("midiKey");
    pad.sound1Byte = quint8(r.integer("sound1Byte", 0, 0xFF));
    pad.sound2Byte = quint8(r.integer("sound2Byte", 0, 0xFF));
    r.bytes("padBytesABC", pad.padBytesABC);
    pad.padKind = quint32(r.integer("padKind", 0, 0xFFFFFFFF));
    pad.sound1Ref = quint16(r.integer("sound1Ref", 0, 0xFFFF));
    pad.sound2Ref = quint16(r.integer("sound2Ref", 0, 0xFFFF));
    pad.midiRef = quint16(r.integer("midiRef", 0, 0xFFFF));
    pad.padByteD = quint8(r.integer("padByteD", 0, 0xFF));
    r.bytes("padExtra", pad.padExtra);
    return pad;
}

KitRecord readKit(const QJsonObject &o, QString &fault, const QString &where)
{
    FieldReader r(o, fault, where);
    KitRecord kit;
    kit.name = r.text("name");
    // No fixed length here, unlike the byte arrays of the kit.
    kit.storedName = r.hex("storedName", -1);
    r.bytes("kitBytes", kit.kitBytes);
    kit.kitWord1 = quint32(r.integer("kitWord1", 0, 0xFFFFFFFF));
    kit.kitWord2 = quint32(r.integer("kitWord2", 0, 0xFFFFFFFF));
    r.bytes("kitExtra", kit.kitExtra);
    const QJsonArray pads = r.array("pads");
    // The count is tested before the loop, which can then index all kPadCount entries. More pads
    // are refused as well as fewer, so none is dropped unnoticed.
    if (fault.isEmpty() && pads.size() != kPadCount)
        r.fail("pads", "does not hold 15 pads");
    // The shared fault ends the loop too: when readPad fails on pad 3, pad 4 is not read.
    for (int i = 0; fault.isEmpty() && i < kPadCount; ++i) {
        if (!pads.at(i).isObject()) {
            r.fail("pads", "holds a pad that is not an object");
            break;
        }
        kit.pads[size_t(i)] =
            readPad(pads.at(i).toObject(), fault, where + QStringLiteral("pad %1: ").arg(i + 1));
    }
    return kit;
}

// Appends to kits and, when imported is not null, one flag for each kit, so the two lists keep the
// same length. After a failure both may hold part of the array; readKitStateBytes passes lists of
// a temporary and throws them away.
bool readKits(FieldReader &r, const char *name, int most, QVector<KitRecord> &kits,
              QVector<bool> *imported, QString &fault)
{
    const QJsonArray array = r.array(name);
    if (!fault.isEmpty())
        return false;
    // Refused before any kit is read, so an oversized array costs no work on its entries.
    if (array.size() > most) {
        r.fail(name, "holds too many kits");
        return false;
    }
    for (int i = 0; i < array.size(); ++i) {
        const QString where = QStringLiteral("%1 %2: ").arg(QLatin1String(name)).arg(i + 1);
        if (!array.at(i).isObject()) {
            r.fail(name, "holds a kit that is not an object");
            return false;
        }
        const QJsonObject o = array.at(i).toObject();
        kits.append(readKit(o, fault, where));
        if (imported) {
            // A second reader on the same object, because the flag belongs to the tree's shape and
            // not to the KitRecord that readKit fills. If readKit failed, it does nothing and
            // returns false.
            FieldReader kr(o, fault, where);
            imported->append(kr.boolean("imported"));
        }
        if (!fault.isEmpty())
            return false;
    }
    return true;
}

// Keeps the order of the groups and of the items in them; the row goes along as a number of its
// own.
QJsonArray groupsArray(const QVector<PlacedGroup> &groups)
{
    QJsonArray array;
    for (const PlacedGroup &placed : groups) {
        QJsonArray items;
        for (const LibraryItem &item : placed.group.items) {
            QJsonObject o;
            o[QStringLiteral("name")] = item.name;
            o[QStringLiteral("file")] = item.file;
            items.append(o);
        }
        QJsonObject o;
        o[QStringLiteral("row")] = placed.row;
        o[QStringLiteral("name")] = placed.group.name;
        o[QStringLiteral("items")] = items;
        array.append(o);
    }
    return array;
}

// The counterpart of groupsArray. A fault inside a group may still leave that group in the list,
// so the caller has to check fault before using groups. Item keys are taken as plain text here and
// parsed later, by contentPathOf.
void readGroups(FieldReader &r, const char *name, QVector<PlacedGroup> &groups, QString &fault)
{
    const QJsonArray array = r.array(name);
    for (int g = 0; fault.isEmpty() && g < array.size(); ++g) {
        if (!array.at(g).isObject()) {
            r.fail(name, "holds a group that is not an object");
            return;
        }
        const QJsonObject o = array.at(g).toObject();
        const QString where = QStringLiteral("%1 %2: ").arg(QLatin1String(name)).arg(g + 1);
        FieldReader gr(o, fault, where);
        PlacedGroup placed;
        // The upper limit is the largest int, so the cast cannot overflow.
        placed.row = int(gr.integer("row", 0, std::numeric_limits<int>::max()));
        placed.group.name = gr.text("name");
        const QJsonArray items = gr.array("items");
        for (int i = 0; fault.isEmpty() && i < items.size(); ++i) {
            if (!items.at(i).isObject()) {
                gr.fail("items", "holds an item that is not an object");
                return;
            }
            const QJsonObject io = items.at(i).toObject();
            FieldReader ir(io, fault, where + QStringLiteral("item %1: ").arg(i + 1));
            LibraryItem item;
            item.name = ir.text("name");
            item.file = ir.text("file");
            placed.group.items.append(item);
        }
        groups.append(placed);
    }
}

// The content file whose items the group shows, by the key of its first item.
QString contentPathOf(const LibraryGroup &group)
{
    // Empty for a group without items and for one whose first item is a plain file. The first item
    // stands for the whole group, so the items of one group are taken to come from the same
    // content file.
    if (group.items.isEmpty())
        return QString();
    const ItemKey key = parseItemKey(group.items.first().file.trimmed());
    return key.form == ItemKey::Form::File ? QString() : key.path;
}

void dropGroupsOf(QVector<PlacedGroup> &groups, const QStringList &paths, QString &label)
{
    // Runs backwards, because removeAt moves the later groups down by one and those have been
    // looked at already.
    for (int g = groups.size() - 1; g >= 0; --g) {
        if (!paths.contains(contentPathOf(groups[g].group)))
            continue;
        // Compared before the removal, while the group's name can still be read. A label that
        // names another group stays.
        if (groups[g].group.name == label)
            label.clear();
        groups.removeAt(g);
    }
}

// Empties slot of pad when its reference is lost; true when it did.
bool emptyIfLost(PadRecord &pad, int input, PadSlot slot, const QStringList &paths, bool base)
{
    // A reference into the pad, so it changes once removeFromInput has run; it is used only before
    // that.
    const QString &key = slot == PadSlot::FirstSound    ? pad.sound1Key
                         : slot == PadSlot::SecondSound ? pad.sound2Key
                                                        : pad.midiKey;
    const quint16 ref = slot == PadSlot::FirstSound    ? pad.sound1Ref
                        : slot == PadSlot::SecondSound ? pad.sound2Ref
                                                       : pad.midiRef;
    bool lost = false;
    // A key takes precedence over the reference number. Without a key the number points into the
    // base content file, so it is lost only together with that file, and kRefNone means there was
    // nothing to lose. With a key, a plain file stays even if its path is in the list.
    if (key.isEmpty()) {
        lost = base && ref != kRefNone;
    } else {
        const ItemKey parsed = parseItemKey(key);
        lost = parsed.form != ItemKey::Form::File && paths.contains(parsed.path);
    }
    if (lost)
        removeFromInput(pad, input, slot);
    return lost;
}

void emptyKits(QVector<KitRecord> &kits, bool user, const QStringList &paths, bool base,
               QVector<LostInput> &lost)
{
    for (int k = 0; k < kits.size(); ++k) {
        for (int input = 0; input < kPadCount; ++input) {
            PadRecord &pad = kits[k].pads[size_t(input)];
            // The second sound first: emptying the first moves the second up.
            bool changed = emptyIfLost(pad, input, PadSlot::SecondSound, paths, base);
            // The call stands left of the || so that it runs even when changed is true already.
            changed = emptyIfLost(pad, input, PadSlot::FirstSound, paths, base) || changed;
            changed = emptyIfLost(pad, input, PadSlot::Midi, paths, base) || changed;
            // One entry for an input, however many of its slots were emptied.
            if (changed)
                lost.append({user, k, input});
        }
    }
}

} // namespace

QByteArray kitStateBytes(const KitState &state, const KitTreeShape &shape,
                         const ContentGroups &groups)
{
    QJsonObject root;
    root[QStringLiteral("format")] = kFormat;
    root[QStringLiteral("selectedKit")] = int(state.selectedKit);
    root[QStringLiteral("maxUserKits")] = int(state.maxUserKits);
    root[QStringLiteral("baseContentPath")] = state.baseContentPath;
    root[QStringLiteral("userGroup")] = shape.userGroup;
    QJsonArray presets;
    for (const KitRecord &kit : state.presetKits)
        presets.append(kitObject(kit));
    root[QStringLiteral("presetKits")] = presets;
    QJsonArray users;
    for (int i = 0; i < state.userKits.size(); ++i) {
        QJsonObject o = kitObject(state.userKits[i]);
        // A kit past the end of the flag list is written as not imported, so a shorter list does
        // no harm.
        o[QStringLiteral("imported")] =
            i < shape.importedUserKits.size() && shape.importedUserKits[i];
        users.append(o);
    }
    root[QStringLiteral("userKits")] = users;
    QJsonArray contents;
    for (int i = 0; i < state.importedContents.size(); ++i) {
        // Only the path and the stamp are kept, not the image's contents. The stamp later decides
        // whether the file is still the one that was imported.
        const FileStamp &stamp = state.importedContents[i].image.sourceStamp;
        QJsonObject o;
        o[QStringLiteral("path")] = state.importedContents[i].path;
        // A JSON number is a double, exact for whole numbers up to 2^53; readKitStateBytes uses
        // the same bound.
        o[QStringLiteral("size")] = double(stamp.size);
        o[QStringLiteral("modified")] = double(stamp.modifiedMs);
        contents.append(o);
    }
    root[QStringLiteral("importedContents")] = contents;
    root[QStringLiteral("soundGroups")] = groupsArray(groups.sound);
    root[QStringLiteral("midiGroups")] = groupsArray(groups.midi);
    root[QStringLiteral("presetSoundGroupLabel")] = groups.labels.presetSoundGroupLabel;
    root[QStringLiteral("presetMidiGroupLabel")] = groups.labels.presetMidiGroupLabel;
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

bool readKitStateBytes(const QByteArray &bytes, SavedKits &saved, QString *reason)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    QString fault;
    if (parseError.error != QJsonParseError::NoError)
        fault =
            QStringLiteral("%1 at byte %2").arg(parseError.errorString()).arg(parseError.offset);
    else if (!document.isObject())
        fault = QStringLiteral("the file does not hold a JSON object");
    // Filled in place of saved, which is assigned only after the last check. A refused file leaves
    // the caller's data as it was.
    SavedKits read;
    if (fault.isEmpty()) {
        const QJsonObject root = document.object();
        FieldReader r(root, fault, QString());
        // Any whole number from 0 up passes the range, so format 2 is reported as not known
        // instead of as out of range. If the field itself is faulty, integer returns 0 and its own
        // message stands.
        if (r.integer("format", 0, std::numeric_limits<int>::max()) != kFormat && fault.isEmpty())
            r.fail("format", "is not a known format");
        // Only the width of a byte is checked, not whether such a kit exists in the lists.
        read.state.selectedKit = quint8(r.integer("selectedKit", 0, 0xFF));
        read.state.maxUserKits = quint8(r.integer("maxUserKits", 0, kMaxCodedUserKits));
        read.state.baseContentPath = r.text("baseContentPath");
        read.shape.userGroup = r.boolean("userGroup");
        readKits(r, "presetKits", kMaxKits, read.state.presetKits, nullptr, fault);
        readKits(r, "userKits", kMaxCodedUserKits, read.state.userKits,
                 &read.shape.importedUserKits, fault);
        const QJsonArray contents = r.array("importedContents");
        for (int i = 0; fault.isEmpty() && i < contents.size(); ++i) {
            if (!contents.at(i).isObject()) {
                r.fail("importedContents", "holds an entry that is not an object");
                break;
            }
            const QJsonObject o = contents.at(i).toObject();
            FieldReader cr(o, fault, QStringLiteral("importedContents %1: ").arg(i + 1));
            ImportedContent content;
            content.path = cr.text("path");
            // Up to 2^53 a double holds every whole number, so a larger value might already have
            // been rounded.
            const qint64 most = qint64(1) << 53;
            // A size of -1 is accepted, but restoreContents counts an entry with a negative size
            // as lost without reading the file.
            content.image.sourceStamp.size = cr.integer("size", -1, most);
            // Negative times are valid: they lie before the epoch.
            content.image.sourceStamp.modifiedMs = cr.integer("modified", -most, most);
            read.state.importedContents.append(content);
        }
        readGroups(r, "soundGroups", read.groups.sound, fault);
        readGroups(r, "midiGroups", read.groups.midi, fault);
        read.groups.labels.presetSoundGroupLabel = r.text("presetSoundGroupLabel");
        read.groups.labels.presetMidiGroupLabel = r.text("presetMidiGroupLabel");
        // A rule between two fields that no single read can check. It comes after the reads so
        // that a plain field fault is reported first.
        if (fault.isEmpty() && !read.state.userKits.isEmpty() && !read.shape.userGroup)
            fault = QStringLiteral("user kits are kept without their group");
    }
    if (!fault.isEmpty()) {
        if (reason)
            *reason = fault;
        return false;
    }
    saved = read;
    return true;
}

bool writeKitStateFile(const QString &path, const QByteArray &bytes, QString *reason)
{
    // Returns false so that each failing step can report and leave in one statement.
    auto fail = [reason](const QString &text) {
        if (reason)
            *reason = text;
        return false;
    };
    const QString folder = QFileInfo(path).absolutePath();
    // mkpath also succeeds when the folder is there already.
    if (!QDir().mkpath(folder))
        return fail(mainWindowTr("The folder %1 could not be created.").arg(folder));
    ReplacementFile replacement(path);
    if (!replacement.create())
        return fail(replacement.errorString());
    QFile file(replacement.path());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(file.errorString());
    // A write that took fewer bytes than given, as on a full disk, counts as failed. The flush is
    // tested here because its errors would be ignored by close.
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    if (!written || file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    // Comes last, after the new file is complete and closed. Each return before this line leaves
    // the file at path untouched.
    if (!replacement.commit())
        return fail(replacement.errorString());
    return true;
}

KitStateLoad loadKitStateFile(const QString &path, SavedKits &saved)
{
    KitStateLoad load;
    QFile file(path);
    // No file is no fault: the status stays Missing and the reason empty, as on a first start.
    if (!file.exists())
        return load;
    // Set before the first step that can fail, so that each early return below reports Unreadable.
    // Only a complete read changes it to Loaded, and only then has saved been changed.
    load.status = KitStateLoad::Unreadable;
    // Only a regular file is opened: a FIFO put there would hold up the start for ever.
    if (!openRegularFile(path, file, &load.reason))
        return load;
    const QByteArray bytes = file.readAll();
    // readAll gives back what it got even after a read error, so the bytes alone do not show that
    // the file was cut short.
    if (file.error() != QFileDevice::NoError) {
        load.reason = file.errorString();
        return load;
    }
    if (readKitStateBytes(bytes, saved, &load.reason))
        load.status = KitStateLoad::Loaded;
    return load;
}

// The preset flag, kit index and input of each entry together find the pad again, since kits are
// counted from 0 in each group. Imported contents, groups and the base path are left to the
// caller.
QVector<LostInput> emptyReferencesTo(KitState &state, const QStringList &paths, bool base)
{
    QVector<LostInput> lost;
    emptyKits(state.presetKits, false, paths, base, lost);
    emptyKits(state.userKits, true, paths, base, lost);
    return lost;
}

// Works in a fixed order: read every file, settle which paths are lost, empty the slots that refer
// to them, then forget the base file and drop the groups. The lost list must be complete before
// the slots are emptied, because a path can occur more than once.
RestoredContents restoreContents(SavedKits &saved,
                                 const std::function<bool(const QString &, ContentImage &)> &read)
{
    RestoredContents restored;
    QVector<ImportedContent> kept;
    for (const ImportedContent &entry : saved.state.importedContents) {
        const FileStamp stamp = entry.image.sourceStamp;
        ImportedContent content;
        content.path = entry.path;
        // Read first, then compared: the stamp is the one the read itself took.
        const bool ok = stamp.size >= 0 && read(content.path, content.image) &&
                        content.image.sourceStamp == stamp;
        if (ok)
            kept.append(content);
        else if (!restored.lostFiles.contains(content.path))
            restored.lostFiles.append(content.path);
    }
    // A path kept twice and lost once is lost: its references cannot be trusted.
    for (int i = kept.size() - 1; i >= 0; --i) {
        // Two entries of one path can differ in their stamps, and the file on disk then matches at
        // most one of them. The file may also change between the two reads.
        if (restored.lostFiles.contains(kept[i].path))
            kept.removeAt(i);
    }
    saved.state.importedContents = kept;
    // Worked out before the base path is cleared below. A base file that is not among the imported
    // contents is not read here and so never counts as lost.
    const bool baseLost = !saved.state.baseContentPath.isEmpty() &&
                          restored.lostFiles.contains(saved.state.baseContentPath);
    if (!restored.lostFiles.isEmpty())
        restored.lostInputs = emptyReferencesTo(saved.state, restored.lostFiles, baseLost);
    if (baseLost)
        saved.state.baseContentPath.clear();
    dropGroupsOf(saved.groups.sound, restored.lostFiles, saved.groups.labels.presetSoundGroupLabel);
    dropGroupsOf(saved.groups.midi, restored.lostFiles, saved.groups.labels.presetMidiGroupLabel);
    return restored;
}
