#include "imagefill.h"

#include <algorithm>

KitEntry kitEntryFromRecord(const KitRecord &kit)
{
    KitEntry entry;
    entry.name = encodeName(kit.name, kKitNameWidth);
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

template <typename Table, typename Entry>
void fillTable(Table &table, const QVector<DataItem> &items, const QVector<Entry> &sources,
               int capacity)
{
    const int count = std::min(items.size(), capacity);
    table.count = quint16(count);
    for (int k = 0; k < count; ++k) {
        auto &slot = table.entries[size_t(k)];
        slot = {};
        if (k < sources.size())
            copyEntryBytes(slot, sources[k]);
        slot.name = encodeName(items[k].name, kItemNameWidth);
        slot.dataLength = items[k].dataLength;
        slot.sourcePath = items[k].key;
        slot.sourceOffset = items[k].sourceOffset;
    }
}

} // namespace

void fillImage(ContentImage &image, const QVector<KitRecord> &presetKits,
               const QVector<KitRecord> &userKits, const QVector<DataItem> &soundItems,
               const QVector<DataItem> &midiItems, const QVector<SoundEntry> &soundSources,
               const QVector<MidiEntry> &midiSources)
{
    const int presets = std::min(presetKits.size(), kMaxKits);
    const int users = std::min(userKits.size(), kMaxKits - presets);
    image.skit.presetCount = quint8(presets);
    image.skit.userCount = quint8(users);
    for (int k = 0; k < presets + users; ++k) {
        const KitRecord &kit = k < presets ? presetKits[k] : userKits[k - presets];
        image.skit.kits[size_t(k)] = kitEntryFromRecord(kit);
        for (int i = 0; i < kPadCount; ++i)
            image.skit.pads[size_t(k)][size_t(i)] = padEntryFromRecord(kit.pads[size_t(i)]);
    }
    fillTable(image.sound, soundItems, soundSources, kMaxSoundEntries);
    fillTable(image.midi, midiItems, midiSources, kMaxMidiEntries);
}
