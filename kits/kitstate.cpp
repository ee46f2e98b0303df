/*
 * Holds the rules for the kit state as a whole: how many user kits fit beside the presets, when
 * two states are equal, and how an image's kits and contents enter it.
 */
#include "kitstate.h"

#include "kitimage.h"

#include <algorithm>

int maxUserKitsFor(int presetCount)
{
    if (presetCount >= 1 && presetCount < kMaxKits)
        return kMaxKits - presetCount;
    return kDefaultMaxUserKits;
}

bool operator==(const KitState &a, const KitState &b)
{
    return a.selectedKit == b.selectedKit && a.maxUserKits == b.maxUserKits &&
           a.baseContentPath == b.baseContentPath && a.presetKits == b.presetKits &&
           a.userKits == b.userKits && a.importedContents == b.importedContents;
}

ImageKits kitsOfImage(const ContentImage &image)
{
    const int presetCount = std::min(int(image.skit.presetCount), kMaxKits);
    // Presets are counted first and user kits get only the places left, so both together stay
    // within kMaxKits.
    const int userCount = std::min(int(image.skit.userCount), kMaxKits - presetCount);
    ImageKits kits;
    for (int j = 0; j < presetCount; ++j)
        kits.presets.append(kitFromImage(image, presetKitCode(j)));
    for (int d = 0; d < userCount; ++d)
        kits.users.append(kitFromImage(image, userKitCode(d)));
    return kits;
}

void presetKitsLoaded(KitState &state, const QString &path)
{
    state.baseContentPath = path;
    // The limit is taken from the presets already in the state, so they must be stored before this
    // call.
    state.maxUserKits = quint8(maxUserKitsFor(state.presetKits.size()));
}

void addImportedContent(KitState &state, ImportedContent content)
{
    // Earlier entries with the same path take the new image but are not removed, so a look-up by
    // path finds the same image whichever entry it meets.
    for (ImportedContent &earlier : state.importedContents) {
        if (earlier.path == content.path)
            earlier.image = content.image;
    }
    state.importedContents.append(std::move(content));
}
