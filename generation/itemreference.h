#ifndef KITWRIGHT_ITEMREFERENCE_H
#define KITWRIGHT_ITEMREFERENCE_H

#include "contentformat.h"
#include "dataitem.h"
#include "itemkey.h"
#include "padreference.h"

#include <QVector>

// The pad reference of a non-empty key: an internal item's index when it is below the number
// of internal names (0xFFFF otherwise), or 0x8000 + the index of the item with this key, which
// is appended (named after this pad) when it is the first use.
inline quint16 resolveItemReference(const QString &key, const QString &name, int internalCount,
                                    QVector<DataItem> &items)
{
    const ItemKey parsed = parseItemKey(key);
    if (parsed.form == ItemKey::Form::Internal)
        return parsed.index < internalCount ? internalPadReference(parsed.index) : kRefNone;
    for (int j = 0; j < items.size(); ++j) {
        if (items[j].key == key)
            return storedPadReference(j);
    }
    items.append(DataItem{name, key, 0, 0});
    return storedPadReference(items.size() - 1);
}

// The name of converted item k in the temporary folder: prefix + five digits.
inline QString numberedTempName(const QString &prefix, int k)
{
    return prefix + QStringLiteral("%1").arg(k, 5, 10, QLatin1Char('0'));
}

#endif
