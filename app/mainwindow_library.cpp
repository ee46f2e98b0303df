// The window side of the sound and MIDI libraries: adding, deleting, renaming and searching.
// Each operation is written once for both libraries; LibrarySide holds what the twins differ in.
#include "drumkit.h"
#include "editsnapshot.h"
#include "exportcheck.h"
#include "itemkey.h"
#include "kitcode.h"
#include "libraryadd.h"
#include "librarydelete.h"
#include "librarymodel.h"
#include "libraryrename.h"
#include "librarysearch.h"
#include "librarytexts.h"
#include "libraryxml.h"
#include "mainwindow.h"
#include "mytreeview.h"
#include "soundinfocache.h"
#include "soundprobe.h"
#include "ui_mainwindow.h"

#include <QCoreApplication>
#include <QDate>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTimer>

#include <algorithm>

// A short-lived view of the window's members that owns nothing. The list, the matches and the
// cursor are references, so what a function changes through a LibrarySide is changed in the window
// itself.
struct MainWindow::LibrarySide {
    const LibraryTexts &texts;
    QStandardItemModel *model;
    QTreeView *view;
    LibraryList &list;
    QList<QPersistentModelIndex> &matches;
    MatchCursor &cursor;
    int page; // the page of stackedWidget_SoundMidi that shows the library
};

// The values are matched to the fields by position, so a new field needs its value at the same
// place in both lists. The page numbers must agree with the order of the pages in
// stackedWidget_SoundMidi.
MainWindow::LibrarySide MainWindow::librarySide(LibraryKind kind)
{
    if (kind == LibraryKind::Sound)
        return {libraryTexts(kind), soundModel, ui->treeViewSoundList, soundList, soundMatches,
                soundMatchCursor,   0};
    return {libraryTexts(kind), midiModel, ui->treeViewMidiList, midiList, midiMatches,
            midiMatchCursor,    1};
}

void MainWindow::loadLibraries()
{
    soundListPath = libraryFilePath(QString::fromLatin1(kSoundListFileName));
    midiListPath = libraryFilePath(QString::fromLatin1(kMidiListFileName));
    // Taken once, so that both lists get the same date even when the program starts around
    // midnight.
    const QDate today = QDate::currentDate();
    const LibraryLoadResult sound = loadLibrary(soundList, soundModel, soundListPath, today);
    const LibraryLoadResult midi = loadLibrary(midiList, midiModel, midiListPath, today);
    // NotMoved means that an unreadable file still lies at the list's path. The flag makes
    // saveLibraries() move it away before writing there. Index 0 is sound and 1 is MIDI, as in the
    // arrays of that method.
    listFilePendingMove_[0] = sound.status == LibraryLoadResult::Status::NotMoved;
    listFilePendingMove_[1] = midi.status == LibraryLoadResult::Status::NotMoved;
    // One message at start-up for both lists.
    QStringList texts;
    for (const QString &text :
         {unreadableListText(soundListPath, sound), unreadableListText(midiListPath, midi)}) {
        if (!text.isEmpty())
            texts << text;
    }
    if (!texts.isEmpty())
        dialogs().warning(tr("Warning"), texts.join(QStringLiteral("\r\n\r\n")));
    loadPreparations();
}

// Writes the lists not yet marked in saved, marks those that succeed and returns one text for each
// failure. One failure does not stop the other list. Calling again with the same array retries
// only what is left: after {true, false} just the MIDI list is written.
QStringList MainWindow::saveLibraries(bool saved[2])
{
    const QString paths[2] = {soundListPath, midiListPath};
    const QStandardItemModel *models[2] = {soundModel, midiModel};
    QStringList failures;
    for (int i = 0; i < 2; ++i) {
        if (saved[i])
            continue;
        QString reason;
        if (listFilePendingMove_[i]) {
            QString moveError;
            // An empty result alone is not yet a failure: if the file has meanwhile gone from its
            // path, there is nothing left to preserve and the list can be written.
            if (moveUnreadableAside(paths[i], QDate::currentDate(), &moveError).isEmpty() &&
                QFileInfo::exists(paths[i])) {
                failures
                    << paths[i] + QStringLiteral(": ") +
                           tr("The unreadable file could not be moved aside (%1).").arg(moveError);
                // Skipping the write keeps the unreadable file from being overwritten. Both the
                // flag and saved[i] stay as they were, so the next call tries the move again.
                continue;
            }
            listFilePendingMove_[i] = false;
        }
        if (saveLibraryModel(paths[i], models[i], &reason))
            saved[i] = true;
        else
            failures << paths[i] + QStringLiteral(": ") + reason;
    }
    return failures;
}

// Creates a group and goes straight on to choosing files for it. The edit begun here stays open
// across addLibraryFiles(), so it spans the group as well as its files.
void MainWindow::addLibraryGroup(LibraryKind kind)
{
    const EditScope edit(*this, QT_TR_NOOP("Add group"), true);
    const LibrarySide side = librarySide(kind);
    const QString typed = dialogs().getText(mainWindowTr(side.texts.newGroupTitle),
                                            mainWindowTr(side.texts.newGroupLabel));
    const NewGroupResult result = addNewGroup(typed, side.model, side.list);
    if (!result.message.isNull()) {
        dialogs().message(result.message);
        return;
    }
    // addLibraryFiles() finds its target from the current index, so the new group has to be made
    // current before the call.
    side.view->setCurrentIndex(side.model->index(result.row, 0));
    addLibraryFiles(kind);
}

QString MainWindow::checkSound(const QString &path, qint64 &convertedBytes, bool trimmed) const
{
    // The probe goes through soundInfo_, the same object that showSoundInfo() later asks with
    // find() for the length and format.
    return exportCheckOf(path, soundInfo_->probe(path), trimmed, convertedBytes);
}

QStringList MainWindow::checkAddedFiles(const QStringList &paths, bool midi) const
{
    // Checked in the background; the window keeps painting but takes no input meanwhile.
    const QStringList reasons = unusableFileReasons(
        paths, midi, [this](const QString &path, qint64 &bytes) { return checkSound(path, bytes); },
        tempDirPath, [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    // Saved once after the whole batch, not after each file.
    soundInfo_->save();
    return reasons;
}

// Fills columns 2 and 3 of the sound rows with length and format. It only looks up what soundInfo_
// already has, so a sound not found there keeps its cells as they are.
void MainWindow::showSoundInfo()
{
    for (int g = 0; g < soundModel->rowCount(); ++g) {
        QStandardItem *group = soundModel->item(g, 0);
        for (int r = 0; group && r < group->rowCount(); ++r) {
            const QStandardItem *file = group->child(r, 1);
            SoundProbe probe;
            // Column 1 holds the item's key, and only keys of the File form are looked up; other
            // items get no length or format from here.
            if (!file || parseItemKey(file->text()).form != ItemKey::Form::File ||
                !soundInfo_->find(file->text(), probe))
                continue;
            auto *length = new QStandardItem(soundLengthText(probe));
            auto *format = new QStandardItem(soundFormatText(probe));
            for (QStandardItem *cell : {length, format}) {
                // These cells only inform, so they can be neither edited as a name nor dragged.
                cell->setEditable(false);
                cell->setDragEnabled(false);
                if (probe.channels > 1)
                    cell->setToolTip(tr("The pad plays it in mono."));
            }
            // The group takes ownership of the cell and deletes the one it replaces, so filling
            // the columns repeatedly leaks nothing.
            group->setChild(r, 2, length);
            group->setChild(r, 3, format);
        }
    }
}

void MainWindow::addLibraryFiles(LibraryKind kind)
{
    const EditScope edit(*this, QT_TR_NOOP("Add files"), true);
    const LibrarySide side = librarySide(kind);
    // The target is settled before the file dialog opens, so that a missing or unsuitable group is
    // reported before files are picked.
    const AddTarget target = findAddTarget(side.model, side.view->currentIndex(), side.texts);
    if (!target.message.isNull()) {
        dialogs().message(target.message);
        return;
    }
    const QStringList chosen = dialogs().getOpenFileNames(
        tr("Select file to add"), places_.folder(Place::Add), tr(side.texts.fileFilter));
    if (chosen.isEmpty()) {
        dialogs().message(noFileChosen(target, side.model, side.list, side.texts));
        return;
    }
    // One path is enough to remember the folder, since the files chosen in one dialog come from
    // the same folder.
    places_.rememberFile(Place::Add, chosen.first());
    addChosenFiles(kind, chosen, target.groupRow);
}

// Sorts the paths into three kinds and adds them in turn: drum kits, then content files, which get
// groups of their own, then plain files, which go into the group at groupRow. Plain files are
// checked for usability only after the questions about refused files and duplicates are settled.
void MainWindow::addChosenFiles(LibraryKind kind, const QStringList &chosen, int groupRow)
{
    // Also files dropped on the library from outside.
    const EditScope edit(*this, QT_TR_NOOP("Add files"), true);
    const LibrarySide side = librarySide(kind);
    // Drum kits make groups of their own; the sound library takes them beside its files.
    QStringList files;
    QStringList drumkits;
    // The conditional picks the list that the path is appended to. For the MIDI library the format
    // is not examined, so every path goes to files.
    for (const QString &path : chosen)
        (kind == LibraryKind::Sound && drumkitFormatOf(path) != DrumkitFormat::None ? drumkits
                                                                                    : files)
            << path;
    for (const QString &path : drumkits)
        addDrumkit(path);
    if (files.isEmpty())
        return;
    FileChoice choice = examineChosenFiles(files, side.model);
    for (const QString &path : choice.refused)
        dialogs().message(refusedPathMessage(path));
    // The question appears only when there are duplicates. Answering No drops just the duplicates
    // and goes on with the other files.
    if (choice.hasDuplicates() && dialogs().message(duplicateQuestion()) == QMessageBox::No)
        choice.dropDuplicates();
    const QStringList contentFiles = choice.contentFiles();
    const QStringList plainFiles = choice.plainFiles();
    if (contentFiles.isEmpty() && plainFiles.isEmpty())
        return;

    // Content groups are appended at the end, so the target row keeps its place.
    const QPersistentModelIndex targetGroup = side.model->index(groupRow, 0);
    const int groupsBefore = side.model->rowCount();
    const ContentFilesResult added = addContentFiles(
        contentFiles, side.texts, side.model, side.list, presetGroupLabels,
        [this](ImportedContent &&content) { addImportedContent(kitState_, std::move(content)); });
    for (const UserMessage &message : added.messages)
        dialogs().message(message);
    // Rows from groupsBefore on are the new ones: with four groups before and six now, rows 4 and
    // 5 are expanded.
    for (int r = groupsBefore; r < side.model->rowCount(); ++r)
        side.view->expand(side.model->index(r, 0));
    // A stop while adding content files also skips the plain files. The persistent index follows
    // its row when others are inserted or removed and turns invalid if the group itself goes,
    // which is tested here.
    if (added.stopped || plainFiles.isEmpty() || !targetGroup.isValid())
        return;
    const QStringList usable = keepUsableFiles(kind, plainFiles, choice.paths.size());
    const int itemsBefore = side.model->rowCount(targetGroup);
    if (!usable.isEmpty())
        addPlainFiles(usable, targetGroup.row(), side.model, side.list, presetGroupLabels);
    if (kind == LibraryKind::Sound)
        showSoundInfo();
    // The rows are counted again instead of trusting usable.size(), so the selection fits what
    // really arrived. With five items before and eight after, rows 5 to 7 are selected; with no
    // new row the old selection stays.
    const int itemsAfter = side.model->rowCount(targetGroup);
    side.view->expand(targetGroup);
    if (itemsAfter <= itemsBefore)
        return;
    // The new items are shown selected, so that they are easy to find.
    const QModelIndex first = side.model->index(itemsBefore, 0, targetGroup);
    // The range covers columns 0 and 1, and the Rows flag widens it to the length and format
    // columns.
    side.view->selectionModel()->select(
        QItemSelection(first, side.model->index(itemsAfter - 1, 1, targetGroup)),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // NoUpdate moves only the current index. Setting it through the view would let the view change
    // the selection just made.
    side.view->selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    side.view->scrollTo(first);
}

// Takes over only drags that carry at least one local file. For the rest it returns false, so the
// view treats them as if no filter were there.
bool MainWindow::filterFileDrop(LibraryKind kind, QEvent *event)
{
    const auto hasLocalFiles = [](const QMimeData *mime) {
        if (!mime || !mime->hasUrls())
            return false;
        const QList<QUrl> urls = mime->urls();
        return std::any_of(urls.begin(), urls.end(), [](const QUrl &u) { return u.isLocalFile(); });
    };
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (!hasLocalFiles(drag->mimeData()))
            return false;
        // Set to copy whatever the source proposes, so that a file manager does not take the files
        // as moved and remove the originals.
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (!hasLocalFiles(drop->mimeData()))
            return false;
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        const LibrarySide side = librarySide(kind);
        // The filter watches the viewport, so the drop position is already in the coordinates that
        // indexAt() expects. A drop on the empty space below the rows falls back to the current
        // index.
        const QModelIndex under = side.view->indexAt(drop->pos());
        const AddTarget target = findAddTarget(
            side.model, under.isValid() ? under : side.view->currentIndex(), side.texts);
        if (!target.message.isNull()) {
            dialogs().message(target.message);
            // The drop is answered by the message, so it counts as handled and the view does not
            // process it again.
            return true;
        }
        // The extensions come from the file dialog's own filter text, so dropping and choosing
        // admit the same kinds. If nothing passes, the drop ends without a message.
        const QStringList files = droppedFiles(
            drop->mimeData()->urls(), filterExtensions(QString::fromLatin1(side.texts.fileFilter)));
        if (!files.isEmpty())
            addChosenFiles(kind, files, target.groupRow);
        return true;
    }
    default:
        return false;
    }
}

// The check returns one reason per path in the same order, and an empty reason means usable.
// Refused files are collected and reported in one message; chosen is only passed on to it.
QStringList MainWindow::keepUsableFiles(LibraryKind kind, const QStringList &paths, int chosen)
{
    const QStringList reasons = addedFileCheck(paths, kind == LibraryKind::Midi);
    QStringList usable;
    QStringList refused;
    QStringList refusedReasons;
    for (int i = 0; i < paths.size(); ++i) {
        if (reasons.at(i).isEmpty()) {
            usable << paths.at(i);
        } else {
            refused << paths.at(i);
            refusedReasons << reasons.at(i);
        }
    }
    if (!refused.isEmpty())
        dialogs().message(unusableFilesMessage(chosen, refused, refusedReasons));
    return usable;
}

// Nothing is changed until the plan is accepted and the question answered with Yes; the edit is
// begun only then.
void MainWindow::removeLibraryRows(LibraryKind kind)
{
    const LibrarySide side = librarySide(kind);
    const DeletionPlan plan = planDeletion(side.view->selectionModel()->selectedIndexes());
    if (!plan.refusal.isNull()) {
        dialogs().message(plan.refusal);
        return;
    }
    if (dialogs().message(deletionQuestion(side.texts)) != QMessageBox::Yes)
        return;
    // Recorded before the deletion, because afterwards the list no longer tells which groups there
    // were. The names are trimmed, as in renameLibraryItem().
    QStringList groupsBefore;
    for (const LibraryGroup &group : side.list)
        groupsBefore.append(group.name.trimmed());
    {
        const EditScope edit(*this, QT_TR_NOOP("Delete from the library"), true);
        // The selection goes with its rows; dropped first, it is not moved along at each removal.
        side.view->selectionModel()->clearSelection();
        const SectionResizePause pause(side.view->header());
        applyDeletion(plan, side.model, side.list);
        // Within the step, so that its undo brings the settings back with the groups.
        if (kind == LibraryKind::Sound)
            dropPreparationsOfGoneGroups(groupsBefore);
    }
    side.view->viewport()->update();
}

// Called for item changes in the model, when the item already holds the new text. decideRename()
// judges that text, applyRename() carries the decision out, and afterwards whatever refers to the
// old name is brought up to date.
void MainWindow::renameLibraryItem(LibraryKind kind, QStandardItem *item)
{
    // Changes that applyRename() makes to the item come back here as new item changes; the first
    // flag stops them from being handled as another rename. The second does the same while a state
    // is restored.
    if (libraryRenaming_ || restoring_)
        return;
    const EditScope edit(*this, QT_TR_NOOP("Rename in the library"), true);
    const LibrarySide side = librarySide(kind);
    const RenameDecision decision = decideRename(item, side.model, side.list, side.texts);
    if (decision.outcome == RenameDecision::Outcome::Ignored)
        return;
    if (!decision.message.isNull())
        dialogs().message(decision.message);
    // Read before applyRename() puts the new name into the list. It stays empty unless a group was
    // accepted and its row lies in the list, and an empty name skips the follow-up below.
    const QString oldGroupName = decision.outcome == RenameDecision::Outcome::AcceptedGroup &&
                                         decision.groupRow >= 0 &&
                                         decision.groupRow < side.list.size()
                                     ? side.list[decision.groupRow].name.trimmed()
                                     : QString();
    {
        // The guard resets the flag at the end of the block, also when an exception leaves it.
        const QScopedValueRollback<bool> guard(libraryRenaming_, true);
        applyRename(decision, item, side.list);
    }
    if (kind == LibraryKind::Sound && !oldGroupName.isEmpty())
        followGroupRename(oldGroupName, side.list[decision.groupRow].name.trimmed());
    // Pads keep names of their own, so they are updated in both kit lists. The kit is redrawn only
    // when updatePadNames() returns true.
    if (decision.outcome == RenameDecision::Outcome::AcceptedItem && !decision.key.isEmpty() &&
        updatePadNames(kind, decision.key, decision.text, kitState_.presetKits, kitState_.userKits,
                       kitState_.selectedKit))
        showKit(isUserKitCode(kitState_.selectedKit) ? kitState_.userKits : kitState_.presetKits,
                kitState_.selectedKit);
}

void MainWindow::searchLibraryList(LibraryKind kind, bool reportNotFound)
{
    const LibrarySide side = librarySide(kind);
    const QString typed = ui->lineEdit->text();
    // Through the references in side this replaces the window's matches and cursor, which
    // stepLibraryMatch() and showSearchCount() use afterwards.
    const SearchResult result = searchLibrary(side.model, typed, side.matches, side.cursor);
    // A hit on a group wins over matching items: the group becomes current and no sound is picked
    // for preview.
    if (result.groupHit.isValid()) {
        side.view->setCurrentIndex(result.groupHit);
        return;
    }
    if (!side.matches.isEmpty()) {
        side.view->setCurrentIndex(side.matches.first());
        if (kind == LibraryKind::Sound)
            selectSoundForPreview();
        return;
    }
    // Enter searches both libraries, so a text found only among the sounds would otherwise bring
    // up a message about the MIDI list. Only the library on the visible page reports.
    if (reportNotFound && ui->stackedWidget_SoundMidi->currentIndex() == side.page)
        dialogs().message(notFoundMessage(side.texts, typed));
}

void MainWindow::stepLibraryMatch(bool forward)
{
    const bool soundPage = ui->stackedWidget_SoundMidi->currentIndex() == 0;
    const LibrarySide side = librarySide(soundPage ? LibraryKind::Sound : LibraryKind::Midi);
    // The step starts from the view's current index, so after a click elsewhere in the list the
    // search goes on from there.
    const QModelIndex next =
        stepMatch(side.matches, side.cursor, side.view->currentIndex(), forward);
    if (!next.isValid())
        return;
    side.view->setCurrentIndex(next);
    if (soundPage)
        selectSoundForPreview();
    showSearchCount();
}

void MainWindow::searchSoundList()
{
    // Enter makes the pending search superfluous; without the stop, the same text would be
    // searched once more when the interval ends. The count is left to searchMidiList(), which runs
    // after this slot.
    searchTimer_->stop();
    searchLibraryList(LibraryKind::Sound);
}

void MainWindow::searchMidiList()
{
    searchLibraryList(LibraryKind::Midi);
    showSearchCount();
}

void MainWindow::connectSearch()
{
    searchTimer_ = new QTimer(this);
    searchTimer_->setSingleShot(true);
    // Each edit restarts the interval, so only a pause in typing starts a search: edits at 0, 100
    // and 180 ms lead to one search at about 380 ms.
    searchTimer_->setInterval(200);
    connect(searchTimer_, &QTimer::timeout, this, &MainWindow::searchAsTyped);
    // textEdited comes only from the user's input, not from setText(). qOverload picks the start()
    // without arguments among its overloads.
    connect(ui->lineEdit, &QLineEdit::textEdited, searchTimer_, qOverload<>(&QTimer::start));
    // Slots run in the order they were connected: the sound search first, which stops the timer,
    // then the MIDI search, which shows the count. Swapping the two lines would show the count
    // before the sound search has run.
    connect(ui->lineEdit, &QLineEdit::returnPressed, this, &MainWindow::searchSoundList);
    connect(ui->lineEdit, &QLineEdit::returnPressed, this, &MainWindow::searchMidiList);
    connect(ui->stackedWidget_SoundMidi, &QStackedWidget::currentChanged, this,
            &MainWindow::showSearchCount);
    // textChanged also reports a field emptied by the program, and the count then goes at once
    // instead of after the interval.
    connect(ui->lineEdit, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text.isEmpty())
            showSearchCount();
    });
}

void MainWindow::searchAsTyped()
{
    // An emptied field would match every item: it only clears the hits.
    if (ui->lineEdit->text().trimmed().isEmpty()) {
        soundMatches.clear();
        midiMatches.clear();
        soundMatchCursor = midiMatchCursor = MatchCursor();
    } else {
        // Passing false suppresses the not-found message, which would otherwise interrupt the
        // typing.
        searchLibraryList(LibraryKind::Sound, false);
        searchLibraryList(LibraryKind::Midi, false);
    }
    showSearchCount();
}

void MainWindow::showSearchCount()
{
    const bool soundPage = ui->stackedWidget_SoundMidi->currentIndex() == 0;
    const LibrarySide side = librarySide(soundPage ? LibraryKind::Sound : LibraryKind::Midi);
    // A field with only spaces counts as empty, as in searchAsTyped(), so no count is shown for
    // it.
    const bool idle = ui->lineEdit->text().trimmed().isEmpty();
    ui->labSearchCount->setText(idle ? QString() : matchCountText(side.matches, side.cursor));
}

// This button creates a group first; adding files to an existing group is the job of
// on_btSoundImport_clicked(). Qt connects these slots by name, so renaming a button in the form
// means renaming its slot.
void MainWindow::on_btSoundAdd_clicked()
{
    addLibraryGroup(LibraryKind::Sound);
}

void MainWindow::on_btMidiAdd_clicked()
{
    addLibraryGroup(LibraryKind::Midi);
}

void MainWindow::on_btMidiRemove_clicked()
{
    removeLibraryRows(LibraryKind::Midi);
}

void MainWindow::on_btSoundRemove_clicked()
{
    removeLibraryRows(LibraryKind::Sound);
}

void MainWindow::on_btSoundImport_clicked()
{
    addLibraryFiles(LibraryKind::Sound);
}

void MainWindow::on_btMidiImport_clicked()
{
    addLibraryFiles(LibraryKind::Midi);
}

// Changes made by the program arrive here as well as those typed by the user; renameLibraryItem()
// tells them apart by its flags.
void MainWindow::soundListItemModelChanged(QStandardItem *item)
{
    renameLibraryItem(LibraryKind::Sound, item);
}

void MainWindow::midiListItemModelChanged(QStandardItem *item)
{
    renameLibraryItem(LibraryKind::Midi, item);
}

void MainWindow::on_btFindPrevious_clicked()
{
    stepLibraryMatch(false);
}

void MainWindow::on_btFindNext_clicked()
{
    stepLibraryMatch(true);
}
