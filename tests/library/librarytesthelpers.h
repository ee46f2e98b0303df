#ifndef KITWRIGHT_LIBRARYTESTHELPERS_H
#define KITWRIGHT_LIBRARYTESTHELPERS_H

// Small helpers shared by the library tests: lists written compactly and models shown as text.

#include "../common/testfiles.h"
#include "librarylist.h"

#include <QStandardItemModel>
#include <QStringList>

// "Drums: kick=/s/kick.wav, snare=/s/snare.wav | Empty:" as a list.
inline LibraryList listFrom(const QString &text)
{
    LibraryList list;
    if (text.isEmpty())
        return list;
    for (const QString &groupText : text.split(QStringLiteral(" | "))) {
        const int colon = groupText.indexOf(QLatin1Char(':'));
        LibraryGroup group;
        group.name = groupText.left(colon);
        const QString items = groupText.mid(colon + 1).trimmed();
        if (!items.isEmpty()) {
            for (const QString &itemText : items.split(QStringLiteral(", "))) {
                const int eq = itemText.indexOf(QLatin1Char('='));
                group.items.append({itemText.left(eq), itemText.mid(eq + 1)});
            }
        }
        list.append(group);
    }
    return list;
}

// The inverse of listFrom (names and files are shown in brackets to make blanks visible).
inline QString describe(const LibraryList &list)
{
    QStringList groups;
    for (const LibraryGroup &group : list) {
        QStringList items;
        for (const LibraryItem &item : group.items)
            items.append(QStringLiteral("[%1]=[%2]").arg(item.name, item.file));
        groups.append(QStringLiteral("[%1]: %2").arg(group.name, items.join(QStringLiteral(", "))));
    }
    return groups.join(QStringLiteral(" | "));
}

// The model's rows in the form of describe().
inline QString describe(const QStandardItemModel &model)
{
    QStringList groups;
    for (int r = 0; r < model.rowCount(); ++r) {
        const QStandardItem *group = model.item(r);
        QStringList items;
        for (int c = 0; c < group->rowCount(); ++c) {
            items.append(QStringLiteral("[%1]=[%2]")
                             .arg(group->child(c, 0)->text(), group->child(c, 1)->text()));
        }
        groups.append(
            QStringLiteral("[%1]: %2").arg(group->text(), items.join(QStringLiteral(", "))));
    }
    return groups.join(QStringLiteral(" | "));
}

#endif
