#ifndef KITWRIGHT_LIBRARYDELETE_H
#define KITWRIGHT_LIBRARYDELETE_H

// Deleting selected rows of a library. Every selected item row goes; a selected group row goes
// with its items unless only some of them are selected with it (then only those go); a group
// whose items are all selected goes too. Items of preset and embedded groups cannot be deleted
// one by one. Files on disk are never touched.

#include "librarylist.h"
#include "reporter.h"

#include <QList>
#include <QModelIndexList>
#include <QVector>

class QStandardItemModel;
struct LibraryTexts;

struct DeletionPlan {
    // The selected item rows of one group, in selection order.
    struct Entry {
        int groupRow = -1;
        QList<int> itemRows;
    };

    UserMessage refusal;  // nothing selected, or a preset or embedded item among the selection
    QList<int> groups;    // group rows to delete, in the order added
    QVector<Entry> items; // one entry per group with selected items, in order of appearance
};

// The plan for the selected indexes of a view that selects whole rows.
DeletionPlan planDeletion(const QModelIndexList &selected);

// The confirmation asked before deleting.
UserMessage deletionQuestion(const LibraryTexts &texts);

// Removes what the plan says, rows with the highest numbers first, and rebuilds `list`.
void applyDeletion(DeletionPlan plan, QStandardItemModel *model, LibraryList &list);

#endif
