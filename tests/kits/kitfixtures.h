/*
 * Builds a small kit tree for tests and reads it back as plain text lists. The constructor adds
 * its kits through KitList rather than writing to the model, so the model and the two vectors are
 * filled by the code that normally keeps them together. The helpers then read names from either
 * side, letting a test compare rows with records.
 */
#ifndef KITWRIGHT_TESTS_KITFIXTURES_H
#define KITWRIGHT_TESTS_KITFIXTURES_H

#include "kitlist.h"

#include <QStandardItemModel>
#include <QStringList>

// A kit tree with its two lists, as the window holds them.
struct KitTree {
    QStandardItemModel model;
    QVector<KitRecord> presetKits;
    QVector<KitRecord> userKits;
    // Must stay below the three members it is built from, since members are initialised in the
    // order they are declared.
    KitList list{model, presetKits, userKits};

    static KitRecord kit(const QString &name)
    {
        KitRecord k;
        k.name = name;
        return k;
    }

    // Preset kits P1..Pn, then user kits U1..Um (the first `marked` of them imported).
    KitTree(int presets = 0, int users = 0, int marked = 0)
    {
        model.setColumnCount(3);
        QVector<KitRecord> p;
        for (int j = 0; j < presets; ++j)
            p.append(kit(QStringLiteral("P%1").arg(j + 1)));
        if (!p.isEmpty())
            list.addKits(p, {}, kImportPresetKits);
        // KitTree(1, 3, 2) gives P1, then U1 and U2 marked as imported and U3 not.
        for (int i = 0; i < users; ++i)
            list.appendUserKit(kit(QStringLiteral("U%1").arg(i + 1)), i < marked);
    }

    // Texts of one column of a group's rows.
    QStringList column(QStandardItem *group, int col) const
    {
        QStringList texts;
        // A null group gives an empty list, but each row needs an item in the column asked for.
        for (int r = 0; group && r < group->rowCount(); ++r)
            texts << group->child(r, col)->text();
        return texts;
    }

    static QStringList names(const QVector<KitRecord> &kits)
    {
        QStringList texts;
        for (const KitRecord &k : kits)
            texts << k.name;
        return texts;
    }

    // The group and the row must exist, as the pointers are used unchecked.
    QModelIndex userRow(int row) const { return list.userGroup()->child(row, 0)->index(); }
    QModelIndex presetRow(int row) const { return list.presetGroup()->child(row, 0)->index(); }

    QStringList topLevelTexts() const
    {
        QStringList texts;
        for (int r = 0; r < model.rowCount(); ++r)
            texts << model.item(r, 0)->text();
        return texts;
    }
};

#endif
