// The window side of the kit import: a content file's kits go into the kit list, its internal
// and stored sounds and MIDI files into the libraries, and the file is kept for generation.
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "contentopen.h"
#include "itemkey.h"
#include "kitlist.h"
#include "librarymodel.h"
#include "storeditem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QStandardItemModel>

#include <memory>

namespace {

// Where the output file used to be written by default; importing it is refused.
QString oldDefaultOutputPath()
{
    const QChar sep = QDir::separator();
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + sep +
                                    QStringLiteral("output") + sep +
                                    QStringLiteral("pad-content.pcdx"));
}

// The items of a group of a content file: one per name, in file order, each with its index.
LibraryGroup indexedGroup(const QString &path, const QStringList &names)
{
    LibraryGroup group;
    group.name = path;
    for (int i = 0; i < names.size(); ++i)
        group.items.append({names.at(i), QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'))});
    return group;
}

// Removes the previous preset group (row 0) of a library and forgets its label. Row 0 goes only
// when it still is a preset group: after the user deleted that group, row 0 is another one.
void removePresetGroup(QStandardItemModel *model, QString &label, LibraryList &list)
{
    if (label.isEmpty())
        return;
    label.clear();
    const QStandardItem *first = model->item(0);
    const QStandardItem *firstKey = first ? first->child(0, 1) : nullptr;
    if (!firstKey || parseItemKey(firstKey->text()).form != ItemKey::Form::Internal)
        return;
    model->removeRow(0);
    syncLibraryList(model, list);
}

} // namespace

void MainWindow::on_btKitImport_clicked()
{
    const QString chosen =
        dialogs().getOpenFileName(tr("Select file to import"), places_.folder(Place::Import),
                                  tr("Percussion Pad Data Files(*.pcdx)"));
    if (chosen.isEmpty()) {
        dialogs().warning(tr("Warning"), tr("Choose no file!"), QMessageBox::Yes);
        return;
    }
    places_.rememberFile(Place::Import, chosen);
    importContentFile(chosen);
}

void MainWindow::rememberContentFile(const QString &path)
{
    places_.addRecentFile(path);
    updateRecentMenu();
}

void MainWindow::updateRecentMenu()
{
    QMenu *menu = ui->btKitImportRecent->menu();
    if (!menu) {
        menu = new QMenu(ui->btKitImportRecent);
        ui->btKitImportRecent->setMenu(menu);
        // Filled again each time it opens, so that a file removed since shows as gone.
        connect(menu, &QMenu::aboutToShow, this, &MainWindow::updateRecentMenu);
    }
    menu->clear();
    const QStringList files = places_.recentFiles();
    for (const QString &file : files) {
        QAction *action = menu->addAction(file);
        // A file that has gone is shown, but cannot be chosen.
        action->setEnabled(QFileInfo(file).isFile());
        connect(action, &QAction::triggered, this, [this, file] { importContentFile(file); });
    }
    ui->btKitImportRecent->setEnabled(!files.isEmpty());
}

bool MainWindow::importContentFile(const QString &chosenPath)
{
    const QString path = QDir::toNativeSeparators(chosenPath);
    if (path == oldDefaultOutputPath()) {
        dialogs().message({UserMessage::Kind::Question, tr("Warning"),
                           tr("Name of the import file and output file cannot be same, please "
                              "modify the file name and import again."),
                           UserMessage::Yes});
        return false;
    }

    auto content = std::make_unique<ImportedContent>();
    ContentImage &image = content->image;
    const ContentOpenFailure failure = openContentFile(path, image);
    if (failure != ContentOpenFailure::None) {
        dialogs().warning(tr("Error"),
                          path + QLatin1Char(':') + tr(contentOpenFailureText(failure)),
                          QMessageBox::Yes);
        return false;
    }

    const bool presets = ui->checkBox_PersetKit->isChecked();
    if (presets) {
        removePresetGroup(soundModel, presetGroupLabels.presetSoundGroupLabel, soundList);
        removePresetGroup(midiModel, presetGroupLabels.presetMidiGroupLabel, midiList);
    }
    addGroupToModel(LibraryKind::Sound, indexedGroup(path, image.inte.soundNames), soundModel,
                    AddMode::PresetGroup, soundList, presetGroupLabels);
    addGroupToModel(LibraryKind::Midi, indexedGroup(path, image.inte.midiNames), midiModel,
                    AddMode::PresetGroup, midiList, presetGroupLabels);
    addGroupToModel(LibraryKind::Sound, indexedGroup(path, storedSoundNames(image)), soundModel,
                    AddMode::KitImportUserGroup, soundList, presetGroupLabels);
    addGroupToModel(LibraryKind::Midi, indexedGroup(path, storedMidiNames(image)), midiModel,
                    AddMode::KitImportUserGroup, midiList, presetGroupLabels);

    const quint8 flags = quint8((presets ? kImportPresetKits : 0) |
                                (ui->checkBox_UserKit->isChecked() ? kImportUserKitsMarked : 0));
    // Also makes the file the base content file and sets the user kit limit when its preset
    // kits are loaded.
    addKitsFromImage(image, flags);

    content->path = path;
    addImportedContent(kitState_, std::move(*content));
    lastImportedPath_ = path;
    rememberContentFile(path);
    // A file operation: what came before it is not undone.
    clearUndo();
    kitsChanged();
    return true;
}
