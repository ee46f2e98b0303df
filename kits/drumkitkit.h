#ifndef KITWRIGHT_DRUMKITKIT_H
#define KITWRIGHT_DRUMKITKIT_H

// A user kit made from a drum kit of another program: its name and its inputs filled by the
// placement of the kit's instruments.

#include "drumroles.h"
#include "kitrecord.h"

struct Drumkit;

// The drum kit's name as a kit name: the characters the naming rule does not allow dropped,
// then cut to kMaxKitNameLength, with what may not begin or end a name taken off its ends;
// "Kit N" (N = number) when nothing usable is left.
QString drumkitKitName(const QString &name, int number);

// A new kit named drumkitKitName(kit.name, number) whose inputs hold the placed instruments,
// each as its first sound, named after the instrument, keyed by its sample (native separators).
KitRecord kitFromDrumkit(const Drumkit &kit, const DrumkitPlacement &placement, int number);

#endif
