// The window's keyboard shortcuts. Each one runs what its button runs, and the buttons' tool
// tips name the keys.
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include <QAction>
#include <QKeySequence>

namespace {

// Both markers are filled by a single arg() call, so a percent sign in a translated text is not
// mistaken for the place of the keys. NativeText spells the keys as the platform does: "New Kit"
// with Ctrl+N gives "New Kit (Ctrl+N)" on Windows.
QString withKeys(const QString &text, const QKeySequence &keys)
{
    return QStringLiteral("%1 (%2)").arg(text, keys.toString(QKeySequence::NativeText));
}

} // namespace

void MainWindow::createShortcuts()
{
    const auto add = [this](const QKeySequence &keys, void (MainWindow::*run)()) {
        auto *action = new QAction(this);
        action->setShortcut(keys);
        // The shortcut fires wherever the focus is inside the window, which is why the Delete and
        // F2 handlers look up the focus themselves.
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, run);
        // A shortcut works only once its action belongs to a widget; being the window's child is
        // not enough.
        addAction(action);
    };
    // Each sequence is held in a variable because it is used twice, for the action and for the
    // tool tip, so the two cannot differ.
    const QKeySequence del(QKeySequence::Delete);
    const QKeySequence find(Qt::CTRL + Qt::Key_F);
    const QKeySequence import(Qt::CTRL + Qt::Key_I);
    const QKeySequence exportKeys(Qt::CTRL + Qt::Key_E);
    const QKeySequence newKit(Qt::CTRL + Qt::Key_N);
    const QKeySequence rename(Qt::Key_F2);
    add(del, &MainWindow::deleteFocusedSelection);
    add(find, &MainWindow::focusSearchField);
    add(import, &MainWindow::on_btKitImport_clicked);
    add(exportKeys, &MainWindow::on_btKitCreate_clicked);
    add(newKit, &MainWindow::on_btKitAdd_clicked);
    add(rename, &MainWindow::renameFocusedItem);

    ui->btKitAdd->setToolTip(withKeys(tr("New Kit"), newKit));
    ui->btKitRemove->setToolTip(withKeys(tr("Delete Kit"), del));
    ui->btSoundRemove->setToolTip(withKeys(tr("Delete Sound"), del));
    ui->btMidiRemove->setToolTip(withKeys(tr("Delete MIDI"), del));
    ui->btKitImport->setToolTip(withKeys(tr("Import"), import));
    ui->btKitCreate->setToolTip(withKeys(tr("Export"), exportKeys));
    ui->lineEdit->setToolTip(withKeys(tr("Search"), find));
    ui->treeViewKitList->setToolTip(withKeys(tr("Rename Kit"), rename));
}

// With the focus elsewhere nothing happens. An editor open inside a list is a widget of its own
// and does not count as that list.
void MainWindow::deleteFocusedSelection()
{
    // The list that has the focus decides what goes: a kit, or library items.
    QWidget *focus = focusWidget();
    if (focus == ui->treeViewKitList)
        on_btKitRemove_clicked();
    else if (focus == ui->treeViewSoundList)
        on_btSoundRemove_clicked();
    else if (focus == ui->treeViewMidiList)
        on_btMidiRemove_clicked();
}

void MainWindow::focusSearchField()
{
    // The old text is selected as well, so that typing replaces it.
    ui->lineEdit->setFocus(Qt::ShortcutFocusReason);
    ui->lineEdit->selectAll();
}

void MainWindow::renameFocusedItem()
{
    // In a library list F2 keeps renaming that list's items.
    QWidget *focus = focusWidget();
    if (focus == ui->treeViewSoundList || focus == ui->treeViewMidiList) {
        auto *view = static_cast<QTreeView *>(focus);
        view->edit(view->currentIndex());
        return;
    }
    const QModelIndex current = ui->treeViewKitList->currentIndex();
    // Group rows have no parent and are left alone; only kit rows are renamed here.
    if (!current.isValid() || !current.parent().isValid())
        return;
    // The name is in column 1, so a current index in another column of the row is moved there
    // first.
    const QModelIndex name = current.sibling(current.row(), 1);
    ui->treeViewKitList->setCurrentIndex(name);
    ui->treeViewKitList->setFocus(Qt::ShortcutFocusReason);
    ui->treeViewKitList->edit(name);
}
