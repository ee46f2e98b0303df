/*
 * Reads and writes 16- and 32-bit integers at a byte pointer, which may be unaligned but must have
 * 2 or 4 accessible bytes.
 */
#ifndef KITWRIGHT_LITTLEENDIAN_H
#define KITWRIGHT_LITTLEENDIAN_H

#include <QtGlobal>

// Little-endian integers assembled byte by byte, independent of the host's byte order.

inline quint16 readLe16(const quint8 *p)
{
    return quint16(p[0] | (p[1] << 8));
}

inline quint32 readLe32(const quint8 *p)
{
    // Widening comes first: a top byte of 0x80, promoted to int, would shift into the sign bit.
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

inline void writeLe16(quint8 *p, quint16 value)
{
    p[0] = quint8(value & 0xFF);
    p[1] = quint8(value >> 8);
}

inline void writeLe32(quint8 *p, quint32 value)
{
    p[0] = quint8(value & 0xFF);
    p[1] = quint8((value >> 8) & 0xFF);
    p[2] = quint8((value >> 16) & 0xFF);
    p[3] = quint8(value >> 24);
}

#endif
