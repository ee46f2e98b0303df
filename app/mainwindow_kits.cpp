// The window side of the kit list and the pad panel: the slots gather the tree's current index
// and the dialog answers, the rules of kits/ change the kit lists and the tree, and the results
// are drawn here.
#include "editsnapshot.h"
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "kitcode.h"
#include "kitimage.h"
#include "kitlist.h"
#include "padpanel.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFontInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QStatusBar>

#include <algorithm>

namespace {

// The KitList works on the window's own model and lists, so what it changes is at once visible to
// the window. Callers make one when they need it and do not keep it beyond the call.
KitList kitListOf(MainWindow &window)
{
    return KitList(*window.kitModel, window.kitState().presetKits, window.kitState().userKits);
}

// Index 1 is the MIDI page and every other index counts as sound, in step with the page numbers
// that librarySide() hands out.
ListPage shownPage(const Ui::MainWindow &ui)
{
    return ui.stackedWidget_SoundMidi->currentIndex() == 1 ? ListPage::Midi : ListPage::Sound;
}

// The list of allowed symbols that follows the naming rule's text; it is not translated.
QString symbolsTail()
{
    return QStringLiteral("\r\n- _ . ~");
}

} // namespace

void MainWindow::setUpKits()
{
    restoreKits();
}

// When the image is not taken, false is returned before the source path, the selection or the
// panel is touched.
bool MainWindow::addKitsFromImage(const ContentImage &image, quint8 flags)
{
    KitList kits = kitListOf(*this);
    // The leading :: is needed: without it the name would find this method, which hides the free
    // function of the same name.
    if (!::addKitsFromImage(kits, image, flags))
        return false;
    presetKitsLoaded(kitState_, image.sourcePath);
    // With no kit under the first group the click handler redraws the selected kit, which
    // clears the panel when that kit went with the replaced preset group.
    const QModelIndex first = kitModel->index(0, 0, kitModel->index(0, 0));
    ui->treeViewKitList->setCurrentIndex(first);
    // Setting the current index does not emit clicked(), so the handler is called by hand to
    // update the selected code and the pads.
    on_treeViewKitList_clicked(first);
    return true;
}

void MainWindow::showKitLimitReached()
{
    dialogs().warning(tr("Warning"),
                      tr("The number of drum kits has reached its maximum. If you want to "
                         "generate new drum kit, please delete some user drum kits!"),
                      QMessageBox::Yes);
}

void MainWindow::createUserKit(const QString &name)
{
    createUserKit(newKitRecord(name));
}

// Neither the kit limit nor the name is checked here, and no edit is begun: on_btKitAdd_clicked()
// does all three before it calls, and another caller has to see to them itself.
void MainWindow::createUserKit(const KitRecord &kit)
{
    KitList kits = kitListOf(*this);
    // The row returned counts for the tree and for the list alike: a kit appended as the third
    // gets row 2, is child 2 of the user group and is shown under userKitCode(2).
    const int row = kits.appendUserKit(kit, false);
    ui->treeViewKitList->setItemsExpandable(true);
    ui->treeViewKitList->expandAll();
    ui->treeViewKitList->setCurrentIndex(kits.userGroup()->child(row, 0)->index());
    kitState_.selectedKit = userKitCode(row);
    showKit(kitState_.userKits, kitState_.selectedKit);
}

// Makes one kit current in the tree, in selectedKit and on the pads. The index has to fit both the
// list and the group's rows, because it is used on both. If it does not, a user request empties
// the panel, as after the last user kit is deleted, while a preset request leaves everything as it
// was.
void MainWindow::selectKit(bool isUser, int index)
{
    KitList kits = kitListOf(*this);
    const QVector<KitRecord> &list = isUser ? kitState_.userKits : kitState_.presetKits;
    QStandardItem *group = isUser ? kits.userGroup() : kits.presetGroup();
    if (index < 0 || index >= list.size() || !group || index >= group->rowCount()) {
        if (isUser)
            showKit(kitState_.userKits, kNoKit);
        return;
    }
    ui->treeViewKitList->setCurrentIndex(group->child(index, 0)->index());
    kitState_.selectedKit = isUser ? userKitCode(index) : presetKitCode(index);
    showKit(list, kitState_.selectedKit);
}

// Draws the kit with this code, and is also the place where a stale selection ends. The code is
// turned into an index into kitList, so the caller must pass the list that the code belongs to.
void MainWindow::showKit(const QVector<KitRecord> &kitList, quint8 code)
{
    const int i = kitIndexOfCode(code);
    // A code can outlive its kit when the list shrinks: index 3 in a list of three kits is past
    // the end. The name, the pads and selectedKit are then cleared together, so that later edits
    // do not reach for a kit that is gone.
    if (code == kNoKit || i >= kitList.size()) {
        ui->labelKitName->setText(QString());
        kitState_.selectedKit = kNoKit;
        showEmptyPanel();
        return;
    }
    ui->labelKitName->setText(kitList[i].name);
    for (int input = 0; input < kPadCount; ++input)
        showPad(kitList[i], input);
}

namespace {

// The icon's side and the space after it, in pixels, beside the name.
constexpr int kIconRoom = 20;

// Shows icon + " " + name (or nothing) in label, the name elided to the label's width; the full
// name is the tooltip.
void setPadLabelText(QLabel *label, const QString &text, const QString &icon)
{
    // The tool tip is cleared too, or the name of the previous kit's file would still pop up over
    // an empty label.
    if (text.isEmpty()) {
        label->setText(QString());
        label->setToolTip(QString());
        return;
    }
    // The icon and the one space after it come off, so that only the name is measured. With an
    // icon of two characters the name starts at position 3.
    const QString name = text.mid(icon.size() + 1);
    // A label 80 pixels wide leaves 60 for the name beside an icon and 76 without one. The floor
    // of 8 keeps the width positive for labels that are very narrow or not yet laid out.
    const int room = std::max(label->width() - (icon.isEmpty() ? 4 : kIconRoom), 8);
    const QString shown = label->fontMetrics().elidedText(name, Qt::ElideRight, room);
    // Only the name is shortened; the icon and its space are put back in front, so the icon stays
    // visible in the narrowest cell.
    label->setText(shown == name ? text : text.left(icon.size() + 1) + shown);
    label->setToolTip(name);
}

// Cells may lack the top and bottom labels, but the middle one is required.
void applyPadView(const PadCell &cell, const PadView &view, const QString &icon)
{
    cell.box->setStyleSheet(padPictureStyleSheet(view.picture));
    if (cell.top)
        setPadLabelText(cell.top, view.top, icon);
    setPadLabelText(cell.middle, view.middle, icon);
    if (cell.bottom)
        setPadLabelText(cell.bottom, view.bottom, icon);
}

} // namespace

void MainWindow::showPad(const KitRecord &kit, int input)
{
    if (input < 0 || input >= kPadCount)
        return;
    const PadCell &cell = padCells[size_t(input)];
    // The style sheets of the small cells set their font size; it counts once polished.
    cell.middle->ensurePolished();
    // QFontInfo reports the font really in use, not the one requested, so the icon is chosen for
    // the size that is drawn.
    const QString icon = songIconText(QFontInfo(cell.middle->font()).pointSize());
    // The same icon goes to padView() and to applyPadView(), because the second cuts the icon off
    // the front of the texts by its length. Two different icons would cut the names in the wrong
    // place.
    applyPadView(cell, padView(kit.pads[size_t(input)], input, shownPage(*ui), icon), icon);
}

// Clears the pads only. The name label and selectedKit are reset by showKit(), which is the way to
// show that no kit is selected.
void MainWindow::showEmptyPanel()
{
    for (int input = 0; input < kPadCount; ++input)
        applyPadView(padCells[size_t(input)], emptyPadView(input), QString());
}

// Besides real clicks this serves as the general redraw: after a kit image is loaded it gets the
// first kit's index, and on a resize a default index, which has no model and so takes the first
// branch.
void MainWindow::on_treeViewKitList_clicked(const QModelIndex &index)
{
    if (!index.model() || !index.parent().isValid()) {
        // No kit row: the page slots pass the current index, which may be a group row; the
        // shown kit is redrawn so that the panel follows the page.
        showKit(isUserKitCode(kitState_.selectedKit) ? kitState_.userKits : kitState_.presetKits,
                kitState_.selectedKit);
        return;
    }
    const int row = index.row();
    // The group is recognised by its text, not by its row. The user group must therefore carry
    // exactly userGroupText(); a kit under another text is treated as a preset.
    if (index.parent().data().toString() == userGroupText()) {
        // The row is used as the index into the list, so the tree rows and the kit list must stay
        // in the same order.
        kitState_.selectedKit = userKitCode(row);
        showKit(kitState_.userKits, kitState_.selectedKit);
    } else {
        kitState_.selectedKit = presetKitCode(row);
        showKit(kitState_.presetKits, kitState_.selectedKit);
    }
}

void MainWindow::on_btKitAdd_clicked()
{
    // The limit follows the preset kits loaded now, whatever loaded or removed them.
    kitState_.maxUserKits = quint8(kitListOf(*this).maxUserKits());
    // Checked before the name is asked for, so that nobody types a name for a kit that cannot be
    // added.
    if (userKitLimitReached(kitState_.userKits.size(), kitState_.maxUserKits)) {
        showKitLimitReached();
        return;
    }
    lastKitName = dialogs().getText(
        tr("Create a new kit"),
        tr("The kit name must begin and end with an alphanumeric character \r\n and can be "
           "interspersed with an alphanumeric character, a space,\r\n and the following "
           "symbols:") +
            symbolsTail(),
        QString(), nullptr, kMaxKitNameLength);
    const KitNameCheck check = checkKitName(lastKitName);
    // A refused name ends the slot without asking again. The edit is begun only after this check,
    // so a refusal changes no kit.
    if (check != KitNameCheck::Ok) {
        showKitNameRefusal(check, tr("New kit can't be blank"));
        return;
    }
    const EditScope edit(*this, QT_TR_NOOP("New Kit"), false);
    createUserKit(lastKitName);
    ui->treeViewKitList->viewport()->update();
}

// The message for a kit name that a check refused; new and renamed kits word a blank name
// differently.
void MainWindow::showKitNameRefusal(KitNameCheck check, const QString &blankText)
{
    switch (check) {
    case KitNameCheck::Blank:
        dialogs().information(tr("Error"), blankText);
        break;
    case KitNameCheck::Invalid:
        dialogs().information(tr("Error"),
                              tr("The kit name must begin and end with an alphanumeric character "
                                 "and can be interspersed with an alphanumeric character, a "
                                 "space, and the following symbols:") +
                                  symbolsTail());
        break;
    // The 13 is written out in the text and not taken from kMaxKitNameLength, so whoever changes
    // the limit has to change this text and its translations too.
    case KitNameCheck::TooLong:
        dialogs().information(tr("Error"),
                              tr("The maximum number of kit name's character can't exceed 13!"));
        break;
    case KitNameCheck::Ok:
        break;
    }
}

// The question comes before the edit is begun. The answer is passed on to remove() instead of
// ending the slot here, so the result alone decides what follows; a result other than
// PresetRefused or Removed leaves the window as it is.
void MainWindow::on_btKitRemove_clicked()
{
    const QMessageBox::StandardButton answer =
        dialogs().message({UserMessage::Kind::Warning, tr("Delete"), tr("Are you sure to Delete?"),
                           UserMessage::Yes | UserMessage::No});
    const EditScope edit(*this, QT_TR_NOOP("Delete Kit"), false);
    const KitList::Removal removal =
        kitListOf(*this).remove(ui->treeViewKitList->currentIndex(), answer == QMessageBox::Yes);
    if (removal.result == KitList::Removal::Result::PresetRefused) {
        dialogs().warning(tr("Warning"), tr("Only the user drum kit can be deleted!"),
                          QMessageBox::Yes);
    } else if (removal.result == KitList::Removal::Result::Removed) {
        kitState_.maxUserKits = quint8(kitListOf(*this).maxUserKits());
        // remove() also names the kit to show next. If that is a user index with no kit behind it,
        // selectKit() empties the panel.
        selectKit(removal.selection.isUser, removal.selection.index);
    }
}

// Kit codes stand for positions, so a move changes which kit a code means. When the kit at row 2
// moves up to row 1, userKitCode(2) belongs to its former neighbour; selectKit() therefore sets
// the code and the panel again from the row the move reports.
void MainWindow::on_btKitUp_clicked()
{
    const EditScope edit(*this, QT_TR_NOOP("Move kit"), false);
    const KitList::Move move = kitListOf(*this).move(ui->treeViewKitList->currentIndex(), -1);
    if (move.result == KitList::Move::Result::PresetRefused) {
        dialogs().warning(tr("Warning"), tr("Only the user drum kit can be moved!"),
                          QMessageBox::Yes);
        return;
    }
    if (move.result == KitList::Move::Result::Moved)
        selectKit(true, move.row);
    ui->treeViewKitList->viewport()->update();
}

void MainWindow::on_btKitDown_clicked()
{
    const EditScope edit(*this, QT_TR_NOOP("Move kit"), false);
    // An offset of 1 moves towards the end of the list, against -1 in the slot for moving up.
    const KitList::Move move = kitListOf(*this).move(ui->treeViewKitList->currentIndex(), 1);
    if (move.result == KitList::Move::Result::PresetRefused) {
        dialogs().warning(
            tr("Warning"),
            tr("Only the user drum kit can be moved, please select from the user drum kits!"),
            QMessageBox::Yes);
        return;
    }
    if (move.result == KitList::Move::Result::Moved)
        selectKit(true, move.row);
    ui->treeViewKitList->viewport()->update();
}

// Called after the tree item has changed, so the item already holds the typed text. rename()
// checks that text and takes it into the kit list, or the item gets its old name back.
void MainWindow::kitListItemModelChanged(QStandardItem *item)
{
    // While a state is being restored, items change without anyone renaming them; handling those
    // changes would begin new edits in the middle of the restore.
    if (restoring_)
        return;
    const EditScope edit(*this, QT_TR_NOOP("Rename Kit"), false);
    KitList kits = kitListOf(*this);
    const KitList::Rename rename = kits.rename(item);
    if (rename.result == KitList::Rename::Result::Renamed) {
        // The name above the pads follows only when the renamed kit is the one shown.
        if (kitState_.selectedKit == userKitCode(rename.row))
            ui->labelKitName->setText(kitState_.userKits[rename.row].name);
        return;
    }
    if (rename.result != KitList::Rename::Result::Rejected)
        return;
    showKitNameRefusal(rename.check, tr("Kit name can't be blank!"));
    kits.restoreName(item);
}

void MainWindow::on_btKitConfigClear_clicked()
{
    // Only a test, made before the edit begins, so that no edit is opened when no kit is selected.
    if (!kitForCode(kitState_.presetKits, kitState_.userKits, kitState_.selectedKit))
        return;
    // Begun before the kit is looked up: the state before shares the lists until they change.
    const EditScope edit(*this, QT_TR_NOOP("Clear All"), false);
    // QVector shares its data until it is written to. A pointer taken before the edit began could
    // point into the data that the earlier state now shares, and writing through it would change
    // that state as well. Looking the kit up again gives the window's own copy.
    KitRecord *kit = kitForCode(kitState_.presetKits, kitState_.userKits, kitState_.selectedKit);
    clearAssignments(*kit, shownPage(*ui));
    selectKit(isUserKitCode(kitState_.selectedKit), kitIndexOfCode(kitState_.selectedKit));
}

// Handles two pairs of widgets: the viewports of the library lists, which take files from outside,
// and the two halves of the pad panel. Returning true ends the event here; false lets the watched
// widget handle it as usual.
bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The viewports are compared, not the views, because a scroll area receives its mouse and drop
    // events on its viewport.
    if (watched == ui->treeViewSoundList->viewport() || watched == ui->treeViewMidiList->viewport())
        return filterFileDrop(watched == ui->treeViewSoundList->viewport() ? LibraryKind::Sound
                                                                           : LibraryKind::Midi,
                              event);
    if (watched != ui->widget_2 && watched != ui->bottom_widget)
        return QMainWindow::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so this one cast fits both events.
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (drag->mimeData() && drag->mimeData()->hasFormat(dragMimeType))
            drag->accept();
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop:
        return dropOnPanel(static_cast<QWidget *>(watched), static_cast<QDropEvent *>(event));
    case QEvent::ContextMenu: {
        auto *menu = static_cast<QContextMenuEvent *>(event);
        showPadMenu(static_cast<QWidget *>(watched), menu->pos(), menu->globalPos());
        return true;
    }
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Only the left button plays a pad; other presses go on to the widget.
        if (mouse->button() != Qt::LeftButton)
            return false;
        playPadAt(static_cast<QWidget *>(watched), mouse->pos());
        return true;
    }
    case QEvent::Resize:
        // Names are elided to the cells' new widths.
        on_treeViewKitList_clicked(QModelIndex());
        // The widget still has to process its own resize, so the event is not consumed.
        return false;
    default:
        return QMainWindow::eventFilter(watched, event);
    }
}

// The return value becomes that of the event filter. Without a selected kit the drop still counts
// as handled, since the status bar answers it; a drop between the cells does not.
bool MainWindow::dropOnPanel(QWidget *area, QDropEvent *event)
{
    event->acceptProposedAction();
    const QMimeData *mimeData = event->mimeData();
    if (!mimeData || !mimeData->hasFormat(dragMimeType))
        return false;
    if (kitState_.selectedKit == kNoKit) {
        statusBar()->showMessage(tr("Choose a kit before dropping onto the pads."));
        return true;
    }

    const int input = inputAt(area, event->posF().toPoint());
    if (input < 0)
        return false;

    if (!kitForCode(kitState_.presetKits, kitState_.userKits, kitState_.selectedKit))
        return true;
    // Begun before the kit is looked up: the state before shares the lists until they change.
    const EditScope edit(*this, QT_TR_NOOP("Drop on a pad"), false);
    // Fetched after the edit has begun, for the same reason as in on_btKitConfigClear_clicked().
    // The pointer stays in use for the redraw below, so the kit lists must not be resized in
    // between.
    KitRecord *kit = kitForCode(kitState_.presetKits, kitState_.userKits, kitState_.selectedKit);
    const DropResult result =
        dropOnInput(*kit, input, mimeData->data(dragMimeType), shownPage(*ui));
    // A drop can change more than the pad it fell on, so each input reported is redrawn.
    for (int changed : result.changedInputs)
        showPad(*kit, changed);
    if (result.note == DropResult::MidiOnPadsOnly)
        statusBar()->showMessage(tr("MIDI files go on pads 1 to 9."));
    else if (result.note == DropResult::MidiMoved)
        statusBar()->showMessage(tr("The MIDI file moved from pad %1 to pad %2.")
                                     .arg(result.midiMovedFrom + 1)
                                     .arg(input + 1));
    else
        statusBar()->clearMessage();
    return result.consumed;
}

// Returns the input whose cell lies under pos, given in the coordinates of area, or -1 between the
// cells.
int MainWindow::inputAt(QWidget *area, const QPoint &pos) const
{
    const bool padArea = area == ui->widget_2;
    // widget_2 holds the inputs below kPadAreaInputs and the other area holds the rest. Only the
    // cells of the given area are tried, because mapFrom() needs area to be a parent of the box.
    const int first = padArea ? 0 : kPadAreaInputs;
    const int last = padArea ? kPadAreaInputs : kPadCount;
    for (int i = first; i < last; ++i) {
        QGroupBox *box = padCells[size_t(i)].box;
        if (box->rect().contains(box->mapFrom(area, pos)))
            return i;
    }
    return -1;
}
