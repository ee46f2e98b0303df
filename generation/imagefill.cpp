/*
 * Copies kit records and data items into the fixed tables of a ContentImage, preset kits first and
 * user kits directly after them, then the sound and MIDI tables through one shared template. Pad
 * references are copied as they stand, so they have to be resolved, and the items have to be in
 * their final order, before fillImage runs. Stored name bytes are reused while they still read as
 * the current name; otherwise the name is encoded again.
 */
#include "imagefill.h"

#include <algorithm>

KitEntry kitEntryFromRecord(const KitRecord &kit, bool *utf8)
{
    KitEntry entry;
    entry.name = keptOrEncodedName(kit.name, kit.storedName, kKitNameWidth, utf8);
    entry.padBlockOffset = 0;
    copyKitSettings(entry, kit);
    return entry;
}

PadEntry padEntryFromRecord(const PadRecord &pad)
{
    PadEntry entry;
    entry.sound1Ref = pad.sound1Ref;
    entry.sound2Ref = pad.sound2Ref;
    entry.midiRef = pad.midiRef;
    copyPadSettings(entry, pad);
    return entry;
}

namespace {

// The two overloads let fillTable serve both slot types. Name, length and offset are left out
// because they come from the new item.
void copyEntryBytes(SoundSlot &slot, const SoundEntry &source)
{
    slot.soundWordA = source.soundWordA;
    slot.soundByteA = source.soundByteA;
    slot.soundByteB = source.soundByteB;
}

void copyEntryBytes(MidiSlot &slot, const MidiEntry &source)
{
    slot.midiByteA = source.midiByteA;
    slot.midiByteB = source.midiByteB;
    slot.midiByteC = source.midiByteC;
}

void noteUtf8(QStringList *names, bool utf8, const QString &name)
{
    if (names && utf8 && !names->contains(name))
        names->append(name);
}

// The name field read from an imported entry, when the item's name is still that name: read
// the same, or differing only in the letter case of a ".mid" ending.
QByteArray unchangedStoredName(const QByteArray &stored, const QString &name)
{
    const QString read = decodeName(stored, kItemNameWidth);
    const QLatin1String mid(".mid");
    // "Beat.MID" read from the entry matches an item named "Beat.mid", since both leave "Beat";
    // "beat.mid" does not, as the base is compared exactly.
    const bool same = read == name || (read.endsWith(mid, Qt::CaseInsensitive) &&
                                       name.endsWith(mid, Qt::CaseInsensitive) &&
                                       read.chopped(4) == name.chopped(4));
    // An empty result tells fillTable to encode the name anew.
    return same ? stored : QByteArray();
}

template <typename Table, typename Entry>
void fillTable(Table &table, const QVector<DataItem> &items, const QVector<Entry> &sources,
               int capacity, QStringList *utf8Names)
{
    const int count = std::min(items.size(), capacity);
    table.count = quint16(count);
    for (int k = 0; k < count; ++k) {
        auto &slot = table.entries[size_t(k)];
        // Cleared first, so an item without a source entry gets zeros even when the image was
        // filled before.
        slot = {};
        QByteArray stored;
        // Sources pair with items by index and may be fewer, or none at all.
        if (k < sources.size()) {
            copyEntryBytes(slot, sources[k]);
            stored = unchangedStoredName(sources[k].name, items[k].name);
        }
        bool utf8 = false;
        slot.name =
            stored.isEmpty() ? keptOrEncodedName(items[k].name, {}, kItemNameWidth, &utf8) : stored;
        noteUtf8(utf8Names, utf8, items[k].name);
        slot.dataLength = items[k].dataLength;
        slot.sourcePath = items[k].sourcePath;
        slot.sourceOffset = items[k].sourceOffset;
    }
}

} // namespace

void fillImage(ContentImage &image, const QVector<KitRecord> &presetKits,
               const QVector<KitRecord> &userKits, const QVector<DataItem> &soundItems,
               const QVector<DataItem> &midiItems, const QVector<SoundEntry> &soundSources,
               const QVector<MidiEntry> &midiSources, QStringList *utf8Names)
{
    const int presets = std::min(presetKits.size(), kMaxKits);
    // With a limit of 50, 30 preset kits leave room for at most 20 user kits.
    const int users = std::min(userKits.size(), kMaxKits - presets);
    image.skit.presetCount = quint8(presets);
    image.skit.userCount = quint8(users);
    for (int k = 0; k < presets + users; ++k) {
        const KitRecord &kit = k < presets ? presetKits[k] : userKits[k - presets];
        bool utf8 = false;
        image.skit.kits[size_t(k)] = kitEntryFromRecord(kit, &utf8);
        noteUtf8(utf8Names, utf8, kit.name);
        for (int i = 0; i < kPadCount; ++i)
            image.skit.pads[size_t(k)][size_t(i)] = padEntryFromRecord(kit.pads[size_t(i)]);
    }
    fillTable(image.sound, soundItems, soundSources, kMaxSoundEntries, utf8Names);
    fillTable(image.midi, midiItems, midiSources, kMaxMidiEntries, utf8Names);
}
