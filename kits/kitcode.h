#ifndef KITWRIGHT_KITCODE_H
#define KITWRIGHT_KITCODE_H

#include "kitrecord.h"

#include <QVector>

// The code of one kit of the kit list, as `selectedKit` holds it: 0xFF names no kit, a value
// with bit 7 clear is an index into the preset kits, a value with bit 7 set is 0x80 + an index
// into the user kits.
constexpr quint8 kNoKit = 0xFF;
constexpr quint8 kUserKitBit = 0x80;

// The most user kits that a code can name: 0x80 + 127 would be kNoKit, and larger indexes would
// wrap onto the first kits.
constexpr int kMaxCodedUserKits = 0x7F;

constexpr quint8 presetKitCode(int index)
{
    return quint8(index & 0x7F);
}
constexpr quint8 userKitCode(int index)
{
    return quint8(kUserKitBit | (index & 0x7F));
}
constexpr bool isUserKitCode(quint8 code)
{
    return (code & kUserKitBit) != 0;
}
constexpr int kitIndexOfCode(quint8 code)
{
    return code & 0x7F;
}

// The kit that code names; null for kNoKit and for an index beyond its list.
KitRecord *kitForCode(QVector<KitRecord> &presetKits, QVector<KitRecord> &userKits, quint8 code);

#endif
