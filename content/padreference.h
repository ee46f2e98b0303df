#ifndef KITWRIGHT_PADREFERENCE_H
#define KITWRIGHT_PADREFERENCE_H

// The 16-bit reference of a pad's sound or MIDI item: 0xFFFF none, below 0x8000 the index of
// an internal item of the device, 0x8000 + i entry i of the file's own SOUN or MIDI table.

#include "contentformat.h"

struct PadReference {
    enum Form { None, Internal, Stored };
    Form form = None;
    int index = -1; // the internal index or the table entry; -1 for None
};

inline PadReference decodePadReference(quint16 ref)
{
    if (ref == kRefNone)
        return {};
    if (ref < kRefUserBase)
        return {PadReference::Internal, ref};
    return {PadReference::Stored, ref - kRefUserBase};
}

// The reference of internal item `index` (0 to 0x7FFF).
inline quint16 internalPadReference(int index)
{
    return quint16(index);
}

// The reference of table entry `index` (0 to 0x7FFE).
inline quint16 storedPadReference(int index)
{
    return quint16(kRefUserBase + index);
}

#endif
