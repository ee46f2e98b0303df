/*
 * Carries the settings of kits and pads between the editor's records and the content file's
 * entries, with the overload chosen by argument types deciding the direction.
 */
#include "kitrecord.h"

#include "records.h"

namespace {

// One list of the settings serves both directions.
template <typename To, typename From> void copyKit(To &to, const From &from)
{
    to.kitBytes = from.kitBytes;
    to.kitWord1 = from.kitWord1;
    to.kitWord2 = from.kitWord2;
    to.kitExtra = from.kitExtra;
}

// Names, keys and the three references are left out, so the destination keeps what it held there.
template <typename To, typename From> void copyPad(To &to, const From &from)
{
    to.sound1Byte = from.sound1Byte;
    to.sound2Byte = from.sound2Byte;
    to.padBytesABC = from.padBytesABC;
    to.padKind = from.padKind;
    to.padByteD = from.padByteD;
    to.padExtra = from.padExtra;
}

} // namespace

void copyKitSettings(KitEntry &to, const KitRecord &from)
{
    copyKit(to, from);
}

void copyKitSettings(KitRecord &to, const KitEntry &from)
{
    copyKit(to, from);
}

void copyPadSettings(PadEntry &to, const PadRecord &from)
{
    copyPad(to, from);
}

void copyPadSettings(PadRecord &to, const PadEntry &from)
{
    copyPad(to, from);
}
