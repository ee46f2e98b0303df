/*
 * Keeps a Qt item model and the caller's two kit lists in step by changing both within the same
 * call. Group rows are looked up by text each time instead of being cached, so no pointer outlives
 * a removed group. The import mark exists only in the tree's third column: shape reads it out and
 * rebuild puts it back, while names and numbers can be made again from the lists. The editing
 * methods report what happened and leave it to the caller to show messages and move the selection.
 */
#include "kitlist.h"

#include "contentformat.h"
#include "kitcode.h"

#include <QCoreApplication>
#include <QStandardItemModel>

#include <algorithm>

// Shown in the window's language. The rows are found again by these same texts, and the
// language does not change while the program runs.
QString presetGroupText()
{
    return QCoreApplication::translate("MainWindow", "Preset Kit");
}

QString userGroupText()
{
    return QCoreApplication::translate("MainWindow", "User Kit");
}

bool userKitLimitReached(int userKitCount, int maxUserKits)
{
    // A count past the limit is possible, since imports are not held to it, so the test is not for
    // equality.
    return userKitCount >= maxUserKits;
}

KitList::KitList(QStandardItemModel &model, QVector<KitRecord> &presetKits,
                 QVector<KitRecord> &userKits)
    : model_(model), presetKits_(presetKits), userKits_(userKits)
{
}

int KitList::groupRow(const QString &text) const
{
    for (int row = 0; row < model_.rowCount(); ++row) {
        const QStandardItem *item = model_.item(row, 0);
        if (item && item->text() == text)
            return row;
    }
    return -1;
}

QStandardItem *KitList::presetGroup() const
{
    const int row = groupRow(presetGroupText());
    return row < 0 ? nullptr : model_.item(row, 0);
}

QStandardItem *KitList::userGroup() const
{
    const int row = groupRow(userGroupText());
    return row < 0 ? nullptr : model_.item(row, 0);
}

int KitList::maxUserKits() const
{
    return maxUserKitsFor(presetKits_.size());
}

bool KitList::isPresetKitRow(const QModelIndex &index) const
{
    // A group row has no valid parent and fails here; a cell in any column of a kit row passes.
    return index.isValid() && index.parent().isValid() &&
           index.parent().data().toString() == presetGroupText();
}

bool KitList::isUserKitRow(const QModelIndex &index) const
{
    return index.isValid() && index.parent().isValid() &&
           index.parent().data().toString() == userGroupText();
}

QList<QStandardItem *> KitList::kitRow(int number, const QString &name, bool imported,
                                       bool nameEditable)
{
    auto *numberItem = new QStandardItem(QString::number(number));
    numberItem->setEditable(false);
    auto *nameItem = new QStandardItem(name);
    // rename relies on this flag: preset names are read-only, and so are the number and marker
    // cells of every row.
    nameItem->setEditable(nameEditable);
    auto *markerItem = new QStandardItem(imported ? QStringLiteral("*") : QString());
    markerItem->setEditable(false);
    return {numberItem, nameItem, markerItem};
}

bool KitList::addKits(const QVector<KitRecord> &presets, const QVector<KitRecord> &users,
                      quint8 flags)
{
    // With no kits at all the preset flag has no effect either: a loaded preset group stays and
    // the result is false.
    if (presets.isEmpty() && users.isEmpty())
        return false;
    const bool withPresets = flags & kImportPresetKits;
    if (withPresets) {
        // The old presets go even when the new list is empty, so an image with only user kits
        // leaves no preset group behind.
        const int oldRow = groupRow(presetGroupText());
        if (oldRow >= 0) {
            presetKits_.clear();
            model_.removeRow(oldRow);
        }
        if (!presets.isEmpty()) {
            auto *group = new QStandardItem(presetGroupText());
            group->setEditable(false);
            // Row 0 keeps the presets above a user group that is already in the tree.
            model_.insertRow(0, group);
            for (int j = 0; j < presets.size(); ++j) {
                group->appendRow(kitRow(j + 1, presets[j].name, true, false));
                presetKits_.append(presets[j]);
            }
        }
    }
    if (flags & (kImportUserKitsMarked | kImportUserKitsUnmarked)) {
        // If both user flags are given, the kits are added once and marked.
        const bool marked = flags & kImportUserKitsMarked;
        // Imports do not count against the user kit limit, so repeated imports could pass the
        // kits that a kit code can name; those beyond are not added.
        for (const KitRecord &kit : users) {
            if (userKits_.size() >= kMaxCodedUserKits)
                break;
            appendUserKit(kit, marked);
        }
    }
    return withPresets;
}

int KitList::appendUserKit(const KitRecord &kit, bool imported)
{
    QStandardItem *group = userGroup();
    if (!group) {
        group = new QStandardItem(userGroupText());
        group->setEditable(false);
        model_.appendRow(group);
    }
    // The row count before appending is the new kit's row and, as long as tree and list are in
    // step, its index in the list.
    const int row = group->rowCount();
    group->appendRow(kitRow(row + 1, kit.name, imported, true));
    userKits_.append(kit);
    return row;
}

KitList::Removal KitList::remove(const QModelIndex &current, bool confirmed)
{
    Removal removal;
    if (!current.isValid())
        return removal;

    if (current.parent().isValid()) {
        // This is decided before the confirmation is looked at, so a preset kit gives
        // PresetRefused even for an unconfirmed call.
        if (!isUserKitRow(current)) {
            removal.result = Removal::Result::PresetRefused;
            return removal;
        }
        const int row = current.row();
        QStandardItem *group = userGroup();
        if (!confirmed || userKits_.isEmpty() || !group || row >= userKits_.size())
            return removal;
        userKits_.removeAt(row);
        group->removeRow(row);
        // Only the rows after the removed one moved up: after taking row 1 of four, rows 1 and 2
        // change from 3 and 4 to 2 and 3.
        for (int r = row; r < group->rowCount(); ++r)
            group->child(r, 0)->setText(QString::number(r + 1));
        removal.result = Removal::Result::Removed;
        // The kit that moved into the gap is selected, or the new last one: removing row 4 of five
        // selects row 3. With no user kits left it is the last preset kit, and with neither the
        // default selection, which names no kit.
        if (!userKits_.isEmpty())
            removal.selection = {true, std::min(row, int(userKits_.size()) - 1)};
        else if (!presetKits_.isEmpty())
            removal.selection = {false, int(presetKits_.size()) - 1};
        return removal;
    }

    if (!confirmed)
        return removal;
    // The group is known by its row: the current cell may be one of the group row's empty
    // columns, as after moving there from a kit's name with the keyboard.
    const QString text = current.sibling(current.row(), 0).data().toString();
    if (text == presetGroupText())
        presetKits_.clear();
    else if (text == userGroupText())
        userKits_.clear();
    else
        return removal;
    model_.removeRow(current.row());
    removal.result = Removal::Result::Removed;
    // The removed group's list is empty by now, so this picks the first kit of the other group, if
    // it has one.
    if (!presetKits_.isEmpty())
        removal.selection = {false, 0};
    else if (!userKits_.isEmpty())
        removal.selection = {true, 0};
    return removal;
}

KitList::Move KitList::move(const QModelIndex &current, int step)
{
    Move move;
    if (!current.isValid() || !current.parent().isValid())
        return move;
    if (!isUserKitRow(current)) {
        move.result = Move::Result::PresetRefused;
        return move;
    }
    const int row = current.row();
    const int target = row + step;
    QStandardItem *group = userGroup();
    // Moving the first kit up or the last one down ends here as Unmoved, with list and tree
    // untouched.
    if (!group || row >= userKits_.size() || target < 0 || target >= userKits_.size() ||
        target >= group->rowCount()) {
        move.result = Move::Result::Unmoved;
        return move;
    }
    std::swap(userKits_[row], userKits_[target]);
    // The two rows are treated as upper and upper + 1, so step must be -1 or +1. Moving row 3 up
    // gives target 2 and upper 2, and rows 2 and 3 are rewritten.
    const int upper = std::min(row, target);
    // The list is already swapped, so names are read from it by their new index. The markers have
    // no copy in the list and must be exchanged between the cells themselves.
    group->child(upper, 1)->setText(userKits_[upper].name);
    const QString upperMarker = group->child(upper, 2)->text();
    group->child(upper, 2)->setText(group->child(upper + 1, 2)->text());
    group->child(upper + 1, 2)->setText(upperMarker);
    group->child(upper + 1, 1)->setText(userKits_[upper + 1].name);
    move.result = Move::Result::Moved;
    move.row = target;
    return move;
}

KitList::Rename KitList::rename(QStandardItem *item)
{
    Rename rename;
    // Changes that are not an edited user kit name, such as renumbering or a new marker, are
    // ignored here.
    if (!item || !item->isEditable() || !item->parent() || item->column() != 1 ||
        item->parent()->text() != userGroupText() || item->row() >= userKits_.size())
        return rename;
    rename.row = item->row();
    const QString text = item->text();
    // This comes before the check, so writing back the stored name is Unchanged even if that name,
    // read from a content file, would not pass the rule.
    if (text == userKits_[rename.row].name) {
        rename.result = Rename::Result::Unchanged;
        return rename;
    }
    rename.check = checkKitName(text);
    if (rename.check != KitNameCheck::Ok) {
        rename.result = Rename::Result::Rejected;
        return rename;
    }
    userKits_[rename.row].name = text;
    rename.result = Rename::Result::Renamed;
    return rename;
}

void KitList::restoreName(QStandardItem *item) const
{
    // Since the text put back equals the stored name, passing the item to rename again gives
    // Unchanged and no second rejection.
    if (item && item->row() < userKits_.size())
        item->setText(userKits_[item->row()].name);
}

KitTreeShape KitList::shape() const
{
    KitTreeShape shape;
    const QStandardItem *group = userGroup();
    // The group needs its own flag because its row stays in the tree when its last kit is removed
    // one by one; an empty list does not tell whether it is shown.
    shape.userGroup = group != nullptr;
    for (int row = 0; group && row < userKits_.size(); ++row) {
        const QStandardItem *marker = group->child(row, 2);
        // One entry is added per user kit, in list order, and a missing marker cell counts as not
        // imported.
        shape.importedUserKits.append(marker && !marker->text().isEmpty());
    }
    return shape;
}

void KitList::rebuild(const KitTreeShape &shape)
{
    model_.removeRows(0, model_.rowCount());
    if (!presetKits_.isEmpty()) {
        auto *group = new QStandardItem(presetGroupText());
        group->setEditable(false);
        model_.appendRow(group);
        for (int j = 0; j < presetKits_.size(); ++j)
            group->appendRow(kitRow(j + 1, presetKits_[j].name, true, false));
    }
    if (!shape.userGroup)
        return;
    auto *group = new QStandardItem(userGroupText());
    group->setEditable(false);
    model_.appendRow(group);
    for (int d = 0; d < userKits_.size(); ++d) {
        // A shape with fewer entries than there are user kits leaves the remaining kits unmarked.
        const bool imported = d < shape.importedUserKits.size() && shape.importedUserKits[d];
        group->appendRow(kitRow(d + 1, userKits_[d].name, imported, true));
    }
}

bool addKitsFromImage(KitList &kits, const ContentImage &image, quint8 flags)
{
    const ImageKits read = kitsOfImage(image);
    return kits.addKits(read.presets, read.users, flags);
}
