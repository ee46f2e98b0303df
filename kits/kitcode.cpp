/*
 * Finds the record a kit code names; the pointer is into the caller's list, so changing that
 * list's size may invalidate it.
 */
#include "kitcode.h"

KitRecord *kitForCode(QVector<KitRecord> &presetKits, QVector<KitRecord> &userKits, quint8 code)
{
    if (code == kNoKit)
        return nullptr;
    QVector<KitRecord> &kits = isUserKitCode(code) ? userKits : presetKits;
    const int index = kitIndexOfCode(code);
    return index < kits.size() ? &kits[index] : nullptr;
}
