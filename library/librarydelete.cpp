#include "librarydelete.h"

#include "librarymodel.h"
#include "librarytexts.h"

#include <QDebug>
#include <QStandardItemModel>

#include <algorithm>
#include <functional>

using Kind = UserMessage::Kind;

namespace {

int itemCountOf(const QAbstractItemModel *model, int groupRow)
{
    return model->rowCount(model->index(groupRow, 0));
}

DeletionPlan::Entry *entryOf(DeletionPlan &plan, int groupRow)
{
    for (DeletionPlan::Entry &entry : plan.items) {
        if (entry.groupRow == groupRow)
            return &entry;
    }
    return nullptr;
}

// Removes the given rows under parent, the highest first, each run of neighbouring rows in one
// call: a view over the model then measures its rows once per run instead of once per row.
void removeRowRuns(QStandardItemModel *model, QList<int> rows, const QModelIndex &parent)
{
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int i = 0; i < rows.size();) {
        int j = i + 1;
        while (j < rows.size() && rows.at(j) == rows.at(j - 1) - 1)
            ++j;
        model->removeRows(rows.at(j - 1), j - i, parent);
        i = j;
    }
}

} // namespace

DeletionPlan planDeletion(const QModelIndexList &selected)
{
    DeletionPlan plan;
    if (selected.isEmpty()) {
        plan.refusal =
            UserMessage{Kind::Question, mainWindowTr("Tip"),
                        mainWindowTr("Please select the object to delete"), UserMessage::Ok};
        return plan;
    }
    const QAbstractItemModel *model = selected.first().model();
    // Each selected row shows up once through its Name cell.
    for (const QModelIndex &index : selected) {
        if (index.column() != 0)
            continue;
        const QModelIndex parent = index.parent();
        if (!parent.isValid()) {
            if (!plan.groups.contains(index.row()))
                plan.groups.append(index.row());
            continue;
        }
        if (isContentKey(index.siblingAtColumn(1).data().toString())) {
            plan = DeletionPlan();
            plan.refusal =
                UserMessage{Kind::Information, mainWindowTr("Tip"),
                            mainWindowTr("Deleting pcdx file is not supported!"), UserMessage::Ok};
            return plan;
        }
        DeletionPlan::Entry *entry = entryOf(plan, parent.row());
        if (!entry) {
            plan.items.append(DeletionPlan::Entry{parent.row(), {}});
            entry = &plan.items.last();
        }
        if (!entry->itemRows.contains(index.row()))
            entry->itemRows.append(index.row());
    }
    // A group selected with only some of its items stays; only those items go.
    for (int g = plan.groups.size() - 1; g >= 0; --g) {
        const DeletionPlan::Entry *entry = entryOf(plan, plan.groups.at(g));
        if (!entry)
            continue;
        const int count = itemCountOf(model, plan.groups.at(g));
        if (count != entry->itemRows.size())
            plan.groups.removeAt(g);
        else
            qDebug() << "num1 = num2";
    }
    return plan;
}

UserMessage deletionQuestion(const LibraryTexts &texts)
{
    return {texts.deleteConfirmKind, mainWindowTr("Delete"),
            mainWindowTr("Are you sure to delete it?"), UserMessage::Yes | UserMessage::No};
}

void applyDeletion(DeletionPlan plan, QStandardItemModel *model, LibraryList &list)
{
    for (DeletionPlan::Entry &entry : plan.items) {
        if (itemCountOf(model, entry.groupRow) == entry.itemRows.size()) {
            if (plan.groups.contains(entry.groupRow))
                continue;
            plan.groups.append(entry.groupRow);
        }
        removeRowRuns(model, entry.itemRows, model->index(entry.groupRow, 0));
    }
    removeRowRuns(model, plan.groups, QModelIndex());
    syncLibraryList(model, list);
}
