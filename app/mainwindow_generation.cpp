// The window side of generation: the checks, the output path, the progress dialog, the run over
// the generation core, and the clean-up after a content file the window uses was replaced.
#include "dialogreporter.h"
#include "exportcheck.h"
#include "generator.h"
#include "itemkey.h"
#include "librarymodel.h"
#include "mainwindow.h"
#include "soundconversion.h"
#include "soundinfocache.h"
#include "soundprobe.h"
#include "ui_mainwindow.h"

#include <QDir>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QStatusBar>

namespace {

// The MIDI list's group names, in order.
QStringList listedGroupNames(const QStandardItemModel &model)
{
    QStringList names;
    for (int r = 0; r < model.rowCount(); ++r)
        names << (model.item(r, 0) ? model.item(r, 0)->text() : QString());
    return names;
}

// The MIDI list's groups as the generation takes them: each child row's name and key.
QVector<QVector<ListedItem>> listedGroups(const QStandardItemModel &model)
{
    QVector<QVector<ListedItem>> groups;
    for (int r = 0; r < model.rowCount(); ++r) {
        const QStandardItem *group = model.item(r, 0);
        QVector<ListedItem> rows;
        for (int c = 0; group && c < group->rowCount(); ++c) {
            const QStandardItem *name = group->child(c, 0);
            const QStandardItem *key = group->child(c, 1);
            rows.append({name ? name->text() : QString(), key ? key->text() : QString()});
        }
        groups.append(rows);
    }
    return groups;
}

// Removes, from the last top-level group to the first, every group of the content file at path:
// its first child row holds a key of an item of exactly that file. The user's own groups hold
// file keys and stay, whatever their paths have in common with it.
void removeGroupsOfFile(QStandardItemModel &model, const QString &path)
{
    for (int r = model.rowCount() - 1; r >= 0; --r) {
        const QStandardItem *group = model.item(r, 0);
        if (!group || group->rowCount() == 0)
            continue;
        const QStandardItem *key = group->child(0, 1);
        if (!key)
            continue;
        const ItemKey item = parseItemKey(key->text().trimmed());
        if (item.form != ItemKey::Form::File && item.path == path)
            model.removeRow(r);
    }
}

} // namespace

void MainWindow::on_btKitCreate_clicked()
{
    // The run writes the kits as they are now: whatever reaches the window while it runs
    // cannot change the file.
    KitState kits = kitState_;
    if (kits.presetKits.isEmpty() && kits.userKits.isEmpty()) {
        dialogs().information(tr("Error"), tr("No drum kit is set!"));
        return;
    }
    if (kits.userKits.size() > kits.maxUserKits) {
        dialogs().information(tr("Error"), tr("The number of drum kits has reached its maximum. "
                                              "Please delete some of user drum kits!"));
        return;
    }
    const QString chosen = QDir::toNativeSeparators(dialogs().getSaveFileName(
        tr("Output"), suggestedOutputPath(), tr("pcdx files(*.pcdx)"), QStringLiteral("pcdx")));
    if (chosen.isEmpty()) {
        dialogs().information(tr("Error"), tr("The output file is not set."));
        return;
    }

    DialogReporter reporter(dialogs());
    beginRun();
    dialogs().showProgress(tr("Please wait..."), tr("File is being generated..."));
    GenerationInput input;
    input.kits = &kits;
    input.midiListGroups = listedGroups(*midiModel);
    input.midiListNames = listedGroupNames(*midiModel);
    input.tempDirPath = tempDirPath;
    input.chosenPath = chosen;
    const auto prepared = newPreparedResults();
    input.convertSound = preparingConverter(prepared);
    input.checkSound = [this](const QString &path, qint64 &bytes) {
        return checkSound(
            path, bytes,
            preparationForKey(path, soundList, libraryPreparation, groupPreparations).trimStart);
    };
    input.reporter = &reporter;
    const GenerationResult result = generateContentFile(input);
    // The checks probed the sounds: their lengths and formats are known now.
    soundInfo_->save();
    showSoundInfo();
    showPreparedLengths(*prepared);
    // A file operation: what came before it is not undone.
    clearUndo();
    kitsChanged();
    soundItems = result.soundItems;
    midiItems = result.midiItems;
    // The content files the run read again hold what is on disk now; the window keeps that.
    for (const QString &path : result.referencedPaths) {
        const ImportedContent *read = findImportedContent(kits.importedContents, path);
        ImportedContent *held = findImportedContent(kitState_.importedContents, path);
        if (read && held)
            *held = *read;
    }
    if (!result.ok) {
        dialogs().closeProgress();
        if (result.cancelled)
            statusBar()->showMessage(tr("Export cancelled."));
        else if (!result.problems.isEmpty())
            dialogs().information(tr("Error"), exportProblemsText(result.problems));
        endRun();
        return;
    }
    places_.setLastExportPath(chosen);
    places_.rememberFile(Place::Export, chosen);
    rememberContentFile(chosen);
    if (result.replacedExisting && !kitState_.importedContents.isEmpty())
        cleanUpAfterReplacing(chosen, result.referencedPaths);
    dialogs().closeProgress();
    endRun();
    dialogs().information(tr("Done"), tr("The file has been generated:") + QStringLiteral("\r\n") +
                                          tr("File location:") + QStringLiteral("\r\n") + chosen);
}

QString MainWindow::suggestedOutputPath() const
{
    if (!lastImportedPath_.isEmpty())
        return lastImportedPath_;
    if (!places_.lastExportPath().isEmpty())
        return places_.lastExportPath();
    const QString folder = places_.folder(
        Place::Export, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    return folder + QDir::separator() + QStringLiteral("pad-content");
}

void MainWindow::cleanUpAfterReplacing(const QString &path, const QStringList &referencedPaths)
{
    const bool used = kitState_.baseContentPath == path || referencedPaths.contains(path);
    if (used) {
        kitState_.presetKits.clear();
        kitState_.userKits.clear();
        kitState_.baseContentPath.clear();
        kitModel->removeRows(0, kitModel->rowCount());
    }
    removeGroupsOfFile(*soundModel, path);
    removeGroupsOfFile(*midiModel, path);
    syncLibraryList(soundModel, soundList);
    syncLibraryList(midiModel, midiList);
    for (int i = kitState_.importedContents.size() - 1; i >= 0; --i) {
        if (kitState_.importedContents[i].path == path)
            kitState_.importedContents.removeAt(i);
    }
    if (!used)
        return;
    // The new file holds the kits the user was editing: importing it gives them back, now
    // pointing into it.
    importContentFile(path);
    if (kitState_.presetKits.isEmpty() && kitState_.userKits.isEmpty())
        createUserKit(QStringLiteral("NewKit"));
}
