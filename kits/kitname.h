#ifndef KITWRIGHT_KITNAME_H
#define KITWRIGHT_KITNAME_H

// The rule for kit names, shared by the kit list and the BUILD.json reader.

#include <QString>

// Kit names are at most this long: the kit name field of a content file is 13 bytes.
constexpr int kMaxKitNameLength = 13;

enum class KitNameCheck { Ok, Blank, Invalid, TooLong };

// Checks a new or changed kit name: blank first, then the naming rule, then the length.
KitNameCheck checkKitName(const QString &name);

#endif
