// The window side of kept kits and undo: the kit state file written a moment after each change
// and at close, read again at start with the imported content files; and one undo stack whose
// commands hold the window's state before and after an edit.
#include "editsnapshot.h"
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "contentopen.h"
#include "kitcode.h"
#include "kitlist.h"
#include "kitstatefile.h"
#include "librarymodel.h"
#include "libraryxml.h"

#include <QAction>
#include <QDate>
#include <QFile>
#include <QScopedValueRollback>
#include <QStandardItemModel>
#include <QTimer>
#include <QUndoCommand>
#include <QUndoStack>

#include <algorithm>
#include <functional>

namespace {

// The state file is written this long after the last change.
constexpr int kKitStateDelayMs = 400;

// At least this many edits can be undone.
constexpr int kUndoLimit = 200;

// Copies an item with its data, flags and all rows below it, by recursion. The item must sit in a
// model: its data is read through the model and the item's index, and a detached item has neither.
ItemTree treeOf(const QStandardItem &item)
{
    ItemTree tree;
    const QStandardItemModel *model = item.model();
    tree.data = model->itemData(item.index());
    tree.flags = item.flags();
    for (int r = 0; r < item.rowCount(); ++r) {
        std::vector<ItemTree> row;
        for (int c = 0; c < item.columnCount(); ++c) {
            const QStandardItem *child = item.child(r, c);
            // A cell without an item becomes an empty tree, so each row keeps its column count.
            // itemOf makes a real, empty item of it.
            row.push_back(child ? treeOf(*child) : ItemTree());
        }
        tree.rows.push_back(row);
    }
    return tree;
}

// The reverse of treeOf. The new item belongs to the caller until a model or parent takes it; the
// children are handed over here by appendRow.
QStandardItem *itemOf(const ItemTree &tree)
{
    auto *item = new QStandardItem;
    for (auto it = tree.data.begin(); it != tree.data.end(); ++it)
        item->setData(it.value(), it.key());
    item->setFlags(tree.flags);
    for (const std::vector<ItemTree> &row : tree.rows) {
        QList<QStandardItem *> items;
        for (const ItemTree &child : row)
            items << itemOf(child);
        item->appendRow(items);
    }
    return item;
}

// Compares by position: the same groups in another order count as different. Names and files are
// all that is looked at.
bool sameLists(const LibraryList &a, const LibraryList &b)
{
    // The sizes are compared first, here and for each group's items, so that indexing b with a's
    // indexes stays in range.
    if (a.size() != b.size())
        return false;
    for (int g = 0; g < a.size(); ++g) {
        if (a[g].name != b[g].name || a[g].items.size() != b[g].items.size())
            return false;
        for (int i = 0; i < a[g].items.size(); ++i) {
            if (a[g].items[i].name != b[g].items[i].name ||
                a[g].items[i].file != b[g].items[i].file)
                return false;
        }
    }
    return true;
}

// The groups of a library model that show content files, with their rows.
QVector<PlacedGroup> contentGroupsOf(const QStandardItemModel &model)
{
    QVector<PlacedGroup> groups;
    for (int r = 0; r < model.rowCount(); ++r) {
        const QStandardItem *group = model.item(r);
        if (!group || !isContentGroup(group))
            continue;
        PlacedGroup placed;
        // The row counts every group of the model, not just the content groups, so that
        // restoreContentGroups can put this one back between its old neighbours.
        placed.row = r;
        placed.group.name = group->text();
        for (int c = 0; c < group->rowCount(); ++c) {
            const QStandardItem *name = group->child(c, 0);
            const QStandardItem *file = group->child(c, 1);
            placed.group.items.append(
                {name ? name->text() : QString(), file ? file->text() : QString()});
        }
        groups.append(placed);
    }
    return groups;
}

// The import's read path, read-only; the image keeps the stamp of the read.
bool readContentFile(const QString &path, ContentImage &image)
{
    return openContentFile(path, image) == ContentOpenFailure::None;
}

} // namespace

namespace {

// An edit as two states of the window; the first redo is the edit itself, already done.
class SnapshotCommand : public QUndoCommand {
public:
    using Apply = std::function<void(const MainWindow::Snapshot &)>;
    // Both states are taken over by value, so later changes to the window cannot alter what undo
    // and redo bring back.
    SnapshotCommand(const QString &text, MainWindow::Snapshot before, MainWindow::Snapshot after,
                    Apply apply)
        : QUndoCommand(text), before_(std::move(before)), after_(std::move(after)),
          apply_(std::move(apply))
    {
    }
    void undo() override { apply_(before_); }
    void redo() override
    {
        // QUndoStack::push calls redo at once. Applying the state then would rebuild the kit list,
        // and perhaps the libraries, under an edit that already stands.
        if (done_)
            apply_(after_);
        done_ = true;
    }

private:
    MainWindow::Snapshot before_;
    MainWindow::Snapshot after_;
    Apply apply_;
    bool done_ = false;
};

} // namespace

// The kits and the shape of the kit list are always taken. The library fields are filled only on
// request, as that copies every row of both models; whoever reads them must check libraries first.
MainWindow::Snapshot MainWindow::snapshot(bool withLibraries)
{
    Snapshot s;
    s.kits = kitState_;
    s.shape = KitList(*kitModel, kitState_.presetKits, kitState_.userKits).shape();
    if (!withLibraries)
        return s;
    s.libraries = true;
    for (int r = 0; r < soundModel->rowCount(); ++r)
        s.soundRows.push_back(treeOf(*soundModel->item(r)));
    for (int r = 0; r < midiModel->rowCount(); ++r)
        s.midiRows.push_back(treeOf(*midiModel->item(r)));
    // Taken from the models and not copied from soundList and midiList, so that the lists agree
    // with the rows copied just above.
    syncLibraryList(soundModel, s.soundList);
    syncLibraryList(midiModel, s.midiList);
    s.labels = presetGroupLabels;
    s.preparations = groupPreparations;
    return s;
}

// Brings the window to a stored state, for undo and redo alike. The kits come first, then the
// selection, then the libraries if the snapshot holds them; a snapshot of kits alone leaves the
// library models untouched.
void MainWindow::applySnapshot(const Snapshot &s)
{
    // The guard gives restoring_ its former value back on every way out, so a restore inside
    // another one does not end the outer one early.
    const QScopedValueRollback<bool> guard(restoring_, true);
    // Must come before the rebuild: the KitList is built over these kit lists, and the shape
    // belongs to them and not to the kits held until now.
    kitState_ = s.kits;
    KitList(*kitModel, kitState_.presetKits, kitState_.userKits).rebuild(s.shape);
    ui->treeViewKitList->expandAll();
    if (kitState_.selectedKit == kNoKit)
        showKit(kitState_.userKits, kNoKit);
    else
        selectKit(isUserKitCode(kitState_.selectedKit), kitIndexOfCode(kitState_.selectedKit));
    if (s.libraries) {
        QStandardItemModel *models[2] = {soundModel, midiModel};
        const std::vector<ItemTree> *rows[2] = {&s.soundRows, &s.midiRows};
        for (int i = 0; i < 2; ++i) {
            // This deletes the model's items, so no pointer to a row of either library survives a
            // restore with libraries.
            models[i]->removeRows(0, models[i]->rowCount());
            for (const ItemTree &tree : *rows[i])
                models[i]->appendRow(itemOf(tree));
        }
        soundList = s.soundList;
        midiList = s.midiList;
        presetGroupLabels = s.labels;
        restoreGroupPreparations(s);
        // Matches found among the old rows say nothing about the new ones.
        soundMatches.clear();
        midiMatches.clear();
        *librariesNow_ = s;
        librariesNow_->kits = KitState();
        // Set without comparing the lists, so the timer started by kitsChanged below writes the
        // libraries as well as the kits.
        librariesChanged_ = true;
    }
    kitsChanged();
}

void MainWindow::restoreGroupPreparations(const Snapshot &s)
{
    // The settings of the groups the step brings back return, and those of groups it takes
    // away go; the settings of groups it leaves alone stay as they are now.
    bool changed = false;
    for (auto it = s.preparations.cbegin(); it != s.preparations.cend(); ++it) {
        if (!groupPreparations.contains(it.key())) {
            groupPreparations.insert(it.key(), it.value());
            changed = true;
        }
    }
    // Example: the snapshot has settings for A and B, the window now has them for B and C, and the
    // restored list shows A and B. A is inserted from the snapshot, B keeps its present settings,
    // and C is erased, being neither shown nor in the snapshot.
    for (auto it = groupPreparations.begin(); it != groupPreparations.end();) {
        const bool shown =
            std::any_of(s.soundList.begin(), s.soundList.end(), [&](const LibraryGroup &group) {
                return group.name.trimmed() == it.key();
            });
        if (!shown && !s.preparations.contains(it.key())) {
            // erase returns the next entry, so the iterator moves on by itself here and by ++ only
            // in the other branch.
            it = groupPreparations.erase(it);
            changed = true;
        } else {
            ++it;
        }
    }
    if (changed)
        saveGroupPreparations();
}

// Opens an edit; each call needs its endEdit. Calls may nest: only the outermost one sets the text
// and the state before, so an action built of several edits becomes one undo step.
void MainWindow::beginEdit(const char *text, bool withLibraries)
{
    if (editDepth_++ > 0) {
        // An inner edit of libraries widens the outer one.
        if (withLibraries && !editBefore_->libraries) {
            // librariesNow_ is replaced only when an outermost edit ends, when a snapshot is
            // applied or when undo is cleared. In the middle of an edit it therefore still shows
            // the libraries as they were when the outer edit began.
            editBefore_->libraries = true;
            editBefore_->soundRows = librariesNow_->soundRows;
            editBefore_->midiRows = librariesNow_->midiRows;
            editBefore_->soundList = librariesNow_->soundList;
            editBefore_->midiList = librariesNow_->midiList;
            editBefore_->labels = librariesNow_->labels;
            editBefore_->preparations = groupPreparations;
        }
        return;
    }
    // Kept untranslated; endEdit passes it through tr when it names the command.
    editText_ = QString::fromLatin1(text);
    // The library models may already hold the edit (a rename arrives after the item changed),
    // so the state before is the one kept after the last edit.
    editBefore_ = std::make_unique<Snapshot>(snapshot(false));
    if (withLibraries) {
        Snapshot &before = *editBefore_;
        before.libraries = true;
        before.soundRows = librariesNow_->soundRows;
        before.midiRows = librariesNow_->midiRows;
        before.soundList = librariesNow_->soundList;
        before.midiList = librariesNow_->midiList;
        before.labels = librariesNow_->labels;
        // The settings are read live, unlike the rows and lists. A change to them has to come
        // after beginEdit, or the state before would already contain it.
        before.preparations = groupPreparations;
    }
}

// Closes an edit; only the outermost call does any work. It compares the window with the state
// before and pushes one command if they differ.
void MainWindow::endEdit()
{
    if (--editDepth_ > 0)
        return;
    // Moved out, so that the member is empty again before anything below runs.
    std::unique_ptr<Snapshot> before = std::move(editBefore_);
    // Taken with libraries exactly when the state before has them, which an inner edit may have
    // brought about. Both states then cover the same ground and undo and redo restore the same
    // parts.
    Snapshot after = snapshot(before->libraries);
    bool changed = before->kits != after.kits || before->shape != after.shape;
    if (before->libraries) {
        const bool listsChanged = !sameLists(before->soundList, after.soundList) ||
                                  !sameLists(before->midiList, after.midiList);
        // Added to the flag, never cleared here: an earlier change whose save failed must stay
        // marked until a save succeeds.
        librariesChanged_ = librariesChanged_ || listsChanged;
        changed = changed || listsChanged;
        *librariesNow_ = after;
        librariesNow_->kits = KitState();
    }
    // Pushing drops the commands that could be redone, so an edit that changed nothing must not be
    // pushed.
    if (!changed)
        return;
    undoStack->push(new SnapshotCommand(tr(editText_.toLatin1().constData()), std::move(*before),
                                        std::move(after),
                                        [this](const Snapshot &s) { applySnapshot(s); }));
    kitsChanged();
}

// Puts the content groups read by restoreKits into the library models, once: a second call finds
// nothing pending. The saved rows count the lists' own groups too, so those must be in the models
// first. With own groups A and B and saved rows 1 and 3, the first lands between A and B, the
// second after B.
void MainWindow::restoreContentGroups()
{
    if (!pendingGroups_)
        return;
    const std::unique_ptr<ContentGroups> groups = std::move(pendingGroups_);
    presetGroupLabels = groups->labels;
    // Rows ascending, so that each lands where it was among the lists' own groups.
    for (const PlacedGroup &placed : groups->sound)
        insertContentGroup(placed.row, placed.group, soundModel, soundList, presetGroupLabels);
    for (const PlacedGroup &placed : groups->midi)
        insertContentGroup(placed.row, placed.group, midiModel, midiList, presetGroupLabels);
}

// Forgets all steps and takes the present libraries as the new starting point. After an import,
// for instance, the next library edit would otherwise start from libraries without the imported
// groups, and undoing it would remove them.
void MainWindow::clearUndo()
{
    undoStack->clear();
    *librariesNow_ = snapshot(true);
    // Only its libraries are used: holding the kits too would copy them at every later edit.
    librariesNow_->kits = KitState();
}

// Creates the undo stack, its actions and the save timer. It has to run before the first edit,
// clearUndo or saveKitsAtClose, which use these without a check.
void MainWindow::setUpUndo()
{
    undoStack = new QUndoStack(this);
    // Qt accepts a limit only while the stack is empty, so it is set right after creation.
    undoStack->setUndoLimit(kUndoLimit);
    // Empty until clearUndo or the end of a library edit fills it; a library edit begun before
    // that would have empty libraries as its state before.
    librariesNow_ = std::make_unique<Snapshot>();
    QAction *undo = undoStack->createUndoAction(this, tr("Undo"));
    undo->setShortcut(QKeySequence::Undo);
    QAction *redo = undoStack->createRedoAction(this, tr("Redo"));
    redo->setShortcuts(
        {QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_Z), QKeySequence(Qt::CTRL + Qt::Key_Y)});
    for (QAction *action : {undo, redo})
        action->setShortcutContext(Qt::WindowShortcut);
    // A shortcut works only when its action belongs to a widget; these are added to the window
    // itself.
    addAction(undo);
    addAction(redo);
    const QString hint = tr("Undo: Ctrl+Z. Redo: Ctrl+Shift+Z or Ctrl+Y.");
    ui->btKitConfigClear->setToolTip(hint);
    ui->labelKitName->setToolTip(hint);

    kitStateTimer_ = new QTimer(this);
    kitStateTimer_->setSingleShot(true);
    kitStateTimer_->setInterval(kKitStateDelayMs);
    connect(kitStateTimer_, &QTimer::timeout, this, [this] {
        // The libraries go first, so that the kits on disk are not newer than the groups they
        // refer to. A failure here does not keep the kits from being written.
        saveLibrariesAfterEdit();
        QString reason;
        if (writeKitState(&reason)) {
            kitStateFailureShown_ = false;
            return;
        }
        // Told once, until a write succeeds again.
        if (kitStateFailureShown_)
            return;
        // Set before the message, so that a timeout arriving while it is open does not bring up
        // another. Nothing is retried by itself: the next change or the close writes again.
        kitStateFailureShown_ = true;
        dialogs().warning(tr("Error"), tr("The kits could not be saved:\r\n%1")
                                           .arg(kitStatePath + QStringLiteral(": ") + reason));
    });
}

// The lists are written soon after a library edit as well as at close, so that a killed
// program keeps the groups and files its kits refer to. A failure is told once, until a write
// succeeds again; the close still saves and offers to try again.
void MainWindow::saveLibrariesAfterEdit()
{
    if (!librariesChanged_)
        return;
    bool saved[2] = {false, false};
    const QStringList failures = saveLibraries(saved);
    if (failures.isEmpty()) {
        librariesChanged_ = false;
        librariesFailureShown_ = false;
        return;
    }
    if (librariesFailureShown_)
        return;
    // librariesChanged_ stays set, so each later timeout tries the save again, silently.
    librariesFailureShown_ = true;
    dialogs().warning(
        tr("Error"),
        tr("The library could not be saved:\r\n%1").arg(failures.join(QStringLiteral("\r\n"))));
}

// Starting a running timer starts its wait anew, so a burst of changes is written once: changes at
// 0 and 300 ms lead to one write at about 700 ms. Before setUpUndo has made the timer, the call
// does nothing.
void MainWindow::kitsChanged()
{
    if (kitStateTimer_)
        kitStateTimer_->start();
}

// Returns true also when there is nothing to do; reason matters only after false.
bool MainWindow::writeKitState(QString *reason)
{
    // An empty path means that the kits are not kept: restoreKits clears it when an unreadable
    // file could not be moved aside.
    if (kitStatePath.isEmpty())
        return true;
    ContentGroups groups;
    groups.sound = contentGroupsOf(*soundModel);
    groups.midi = contentGroupsOf(*midiModel);
    groups.labels = presetGroupLabels;
    const QByteArray bytes = kitStateBytes(
        kitState_, KitList(*kitModel, kitState_.presetKits, kitState_.userKits).shape(), groups);
    if (bytes == kitStateWritten_)
        return true;
    if (!writeKitStateFile(kitStatePath, bytes, reason))
        return false;
    // Remembered only after success, so that the same bytes are tried again after a failed write.
    kitStateWritten_ = bytes;
    return true;
}

// Returns an empty string on success, else the path and the reason for the message.
QString MainWindow::saveKitsAtClose()
{
    // The write happens right here, so a pending timeout has nothing left to do.
    kitStateTimer_->stop();
    QString reason;
    // Once the kits are saved, a repeated close does not write them again.
    if (kitsSaved_ || writeKitState(&reason)) {
        kitsSaved_ = true;
        return QString();
    }
    return kitStatePath + QStringLiteral(": ") + reason;
}

// Reads the kept kits at start, or begins with one new kit when there is no usable file. The
// library groups of content files are only held in pendingGroups_ here, for restoreContentGroups
// to insert.
void MainWindow::restoreKits()
{
    kitStatePath = libraryFilePath(QString::fromLatin1(kKitStateFileName));
    SavedKits saved;
    const KitStateLoad load = loadKitStateFile(kitStatePath, saved);
    if (load.status != KitStateLoad::Loaded) {
        createUserKit(QStringLiteral("NewKit"));
        if (load.status == KitStateLoad::Unreadable) {
            QString moveError;
            const QString movedTo =
                moveUnreadableAside(kitStatePath, QDate::currentDate(), &moveError);
            // A file that stays where it was is never written over: the kits are then not kept.
            if (movedTo.isEmpty())
                kitStatePath.clear();
            // Shown only after kitStatePath is settled, so that a save timer running out meanwhile
            // cannot write over a file that could not be moved. The first text asks for the path
            // anew because kitStatePath is empty in that case.
            dialogs().warning(
                tr("Warning"),
                movedTo.isEmpty()
                    ? tr("The kit file %1 cannot be read: %2\r\nIt could not be moved aside (%3). "
                         "The kits start with \"NewKit\" and are not kept in this run.")
                          .arg(libraryFilePath(QString::fromLatin1(kKitStateFileName)), load.reason,
                               moveError)
                    : tr("The kit file %1 cannot be read: %2\r\nIt has been moved to %3, and the "
                         "kits start with \"NewKit\".")
                          .arg(kitStatePath, load.reason, movedTo));
        }
        return;
    }
    // Comes before the state is copied from saved, so that the window gets the kits with their
    // lost inputs already emptied.
    const RestoredContents restored = restoreContents(saved, readContentFile);
    pendingGroups_ = std::make_unique<ContentGroups>(saved.groups);
    kitState_ = saved.state;
    {
        // Covers the rebuild alone; the selection below runs with restoring_ back at its former
        // value.
        const QScopedValueRollback<bool> guard(restoring_, true);
        KitList(*kitModel, kitState_.presetKits, kitState_.userKits).rebuild(saved.shape);
    }
    ui->treeViewKitList->setItemsExpandable(true);
    ui->treeViewKitList->expandAll();
    if (kitState_.selectedKit == kNoKit)
        showKit(kitState_.userKits, kNoKit);
    else
        selectKit(isUserKitCode(kitState_.selectedKit), kitIndexOfCode(kitState_.selectedKit));
    if (restored.lostFiles.isEmpty())
        return;
    QStringList lines;
    lines << tr("These content files are gone or have changed since the last run:");
    lines << restored.lostFiles;
    if (!restored.lostInputs.isEmpty()) {
        lines << tr("The inputs that used them have been emptied:");
        for (const LostInput &lost : restored.lostInputs) {
            const QVector<KitRecord> &list =
                lost.userKit ? kitState_.userKits : kitState_.presetKits;
            const QString line = lost.userKit ? tr("User kit %1 \"%2\", input %3")
                                              : tr("Preset kit %1 \"%2\", input %3");
            // Kits and inputs count from 0 but are shown from 1: kit 0, input 2 reads as kit 1,
            // input 3. value() gives an empty record, and so an empty name, for an index outside
            // the list.
            lines << line.arg(lost.kit + 1).arg(list.value(lost.kit).name).arg(lost.input + 1);
        }
    }
    dialogs().warning(tr("Warning"), lines.join(QStringLiteral("\r\n")));
    // The emptied pads are kept at once.
    kitsChanged();
}
