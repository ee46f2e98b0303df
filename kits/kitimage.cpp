/*
 * Rebuilds one kit record from the tables of a content image. The code is turned into a position
 * in the image's single kit table, the settings are copied, and each pad's three references are
 * resolved to a name and, for the image's own items, a key. Whatever cannot be resolved falls back
 * to the defaults of ResolvedItem, so a reference is never kept without its target.
 */
#include "kitimage.h"

#include "contentimage.h"
#include "itemkey.h"
#include "kitcode.h"
#include "kitstate.h"
#include "padreference.h"

#include <algorithm>

namespace {

struct ResolvedItem {
    quint16 ref = kRefNone;
    QString name;
    QString key;
};

// A reference resolved against the image's table of its own items or its internal names; one
// beyond either (and none) stays none.
template <typename Table>
ResolvedItem resolve(quint16 ref, const Table &table, int tableCapacity,
                     const QStringList &internalNames, int internalCount, const QString &path)
{
    ResolvedItem item;
    const PadReference decoded = decodePadReference(ref);
    if (decoded.form == PadReference::Stored) {
        // The index is bounded by the stored count and also by the array's capacity, so a count
        // larger than the table cannot lead to a read past its end.
        const int count = std::min(int(table.count), tableCapacity);
        if (decoded.index < count) {
            item.ref = ref;
            item.name = decodeName(table.entries[size_t(decoded.index)].name, kItemNameWidth);
            // The key carries the content path and the table index, which is what a later
            // generation parses to find the sound's entry and bytes again.
            item.key = makeContentKey(path, ItemKey::Form::Embedded, decoded.index);
        }
    } else if (decoded.form == PadReference::Internal) {
        // Here too the smaller bound wins, as the count and the length of the name list are held
        // separately.
        const int count = std::min(internalCount, int(internalNames.size()));
        if (decoded.index < count) {
            item.ref = ref;
            item.name = internalNames.at(decoded.index);
        }
    }
    return item;
}

} // namespace

KitRecord kitFromImage(const ContentImage &image, quint8 code)
{
    const int presets = image.skit.presetCount;
    const int kits = std::min(image.kitCount(), kMaxKits);
    // User kits follow the presets in the image's table: with 3 presets, code 0x82 is user index 2
    // and gives position 5.
    const int k = kitIndexOfCode(code) + (isUserKitCode(code) ? presets : 0);
    KitRecord kit;
    if (code == kNoKit || k >= kits)
        return kit;

    const KitEntry &entry = image.skit.kits[size_t(k)];
    kit.name = decodeName(entry.name, kKitNameWidth);
    // The undecoded name field is kept beside the decoded text.
    kit.storedName = entry.name;
    copyKitSettings(kit, entry);

    for (int i = 0; i < kPadCount; ++i) {
        const PadEntry &padEntry = image.skit.pads[size_t(k)][size_t(i)];
        PadRecord &pad = kit.pads[size_t(i)];
        copyPadSettings(pad, padEntry);

        const ResolvedItem s1 =
            resolve(padEntry.sound1Ref, image.sound, kMaxSoundEntries, image.inte.soundNames,
                    image.inte.soundNameCount, image.sourcePath);
        const ResolvedItem s2 =
            resolve(padEntry.sound2Ref, image.sound, kMaxSoundEntries, image.inte.soundNames,
                    image.inte.soundNameCount, image.sourcePath);
        const ResolvedItem m =
            resolve(padEntry.midiRef, image.midi, kMaxMidiEntries, image.inte.midiNames,
                    image.inte.midiNameCount, image.sourcePath);
        pad.sound1Ref = s1.ref;
        pad.sound1Name = s1.name;
        pad.sound1Key = s1.key;
        pad.sound2Ref = s2.ref;
        pad.sound2Name = s2.name;
        pad.sound2Key = s2.key;
        pad.midiRef = m.ref;
        pad.midiName = m.name;
        pad.midiKey = m.key;
    }
    return kit;
}
