// The window side of sounds made ready for a pad: the settings and their dialog, the preparation
// of each library sound for preview and Export, and the prepared lengths in the sound list.
#include "libraryxml.h"
#include "mainwindow.h"
#include "soundconversion.h"
#include "ui_mainwindow.h"

#include <QDate>
#include <QMutex>
#include <QMutexLocker>
#include <QScopedValueRollback>
#include <QStandardItemModel>

struct MainWindow::PreparedResults {
    QMutex mutex;
    QHash<QString, QPair<PreparedSound, SoundPreparation>> byKey;
};

void MainWindow::loadPreparations()
{
    libraryPreparation = readLibraryPreparation();
    preparationPath = libraryFilePath(QString::fromLatin1(kPreparationFileName));
    QString error;
    if (readGroupPreparations(preparationPath, groupPreparations, &error))
        return;
    // The file is kept for the user to look at; the groups follow the library meanwhile.
    const QString moved = moveUnreadableAside(preparationPath, QDate::currentDate(), nullptr);
    dialogs().warning(tr("Warning"),
                      preparationPath + QStringLiteral(": ") + error + QStringLiteral("\r\n") +
                          (moved.isEmpty() ? tr("The groups' own settings are not used.")
                                           : tr("The file was moved to %1.").arg(moved)));
}

SoundPreparation MainWindow::preparationOf(const QString &key) const
{
    return preparationForKey(key, soundList, libraryPreparation, groupPreparations);
}

SoundConverter MainWindow::preparingConverter(std::shared_ptr<PreparedResults> results) const
{
    // The conversions run on worker threads: they read copies taken here, never the window.
    const LibraryList list = soundList;
    const SoundPreparation library = libraryPreparation;
    const GroupPreparations groups = groupPreparations;
    return [list, library, groups, results](const QString &key, const QString &outputPath,
                                            bool asWav, const QVector<ImportedContent> &imported,
                                            Reporter &reporter) {
        const SoundPreparation preparation = preparationForKey(key, list, library, groups);
        PreparedSound prepared;
        const quint32 length = convertPreparedSound(key, outputPath, asWav, preparation, imported,
                                                    reporter, &prepared);
        if (length != 0 && prepared.prepared) {
            QMutexLocker lock(&results->mutex);
            results->byKey.insert(key, {prepared, preparation});
        }
        return length;
    };
}

std::shared_ptr<MainWindow::PreparedResults> MainWindow::newPreparedResults()
{
    return std::make_shared<PreparedResults>();
}

void MainWindow::showPreparedLengths(const PreparedResults &results)
{
    for (auto it = results.byKey.begin(); it != results.byKey.end(); ++it)
        setSoundToolTip(it.key(), preparedSoundText(it.value().first, it.value().second));
    for (auto it = results.byKey.begin(); it != results.byKey.end(); ++it)
        preparedWith_.insert(it.key(), it.value().second);
}

void MainWindow::setSoundToolTip(const QString &key, const QString &text)
{
    // A tool tip is no rename.
    const QScopedValueRollback<bool> guard(libraryRenaming_, true);
    for (int g = 0; g < soundModel->rowCount(); ++g) {
        QStandardItem *group = soundModel->item(g, 0);
        for (int r = 0; group && r < group->rowCount(); ++r) {
            QStandardItem *file = group->child(r, 1);
            if (!file || file->text().trimmed() != key)
                continue;
            file->setToolTip(text);
            if (QStandardItem *name = group->child(r, 0))
                name->setToolTip(text);
        }
    }
}

void MainWindow::forgetStalePreparations()
{
    for (auto it = preparedWith_.begin(); it != preparedWith_.end();) {
        if (preparationOf(it.key()) == it.value()) {
            ++it;
            continue;
        }
        setSoundToolTip(it.key(), QString());
        it = preparedWith_.erase(it);
    }
    // The preview is converted again with the new settings.
    if (!loadedSoundKey.isEmpty() && loadedPreparation_ != preparationOf(loadedSoundKey)) {
        stopPlayer();
        if (mediaPlayer)
            mediaPlayer->setMedia(QMediaContent());
        loadedSoundKey.clear();
    }
}

void MainWindow::prepareSounds()
{
    // The group of the current row: the row itself, or the group of a sound.
    QModelIndex row = ui->treeViewSoundList->currentIndex();
    if (row.isValid() && row.parent().isValid())
        row = row.parent();
    PreparationChoice choice;
    choice.library = libraryPreparation;
    if (row.isValid()) {
        choice.groupName = soundModel->index(row.row(), 0).data().toString().trimmed();
        choice.groupHasOwn = groupPreparations.contains(choice.groupName);
        choice.group = groupPreparations.value(choice.groupName, libraryPreparation);
    }
    if (!dialogs().editPreparation(choice))
        return;

    libraryPreparation = choice.library;
    writeLibraryPreparation(libraryPreparation);
    if (!choice.groupName.isEmpty()) {
        if (choice.groupHasOwn)
            groupPreparations.insert(choice.groupName, choice.group);
        else
            groupPreparations.remove(choice.groupName);
        saveGroupPreparations();
    }
    forgetStalePreparations();
}

void MainWindow::saveGroupPreparations()
{
    QString error;
    if (!writeGroupPreparations(preparationPath, groupPreparations, &error))
        dialogs().warning(tr("Error"), preparationPath + QStringLiteral(": ") + error);
}

void MainWindow::followGroupRename(const QString &from, const QString &to)
{
    if (from == to || !groupPreparations.contains(from))
        return;
    groupPreparations.insert(to, groupPreparations.take(from));
    saveGroupPreparations();
}

void MainWindow::dropPreparationsOfGoneGroups(const QStringList &groupsBefore)
{
    // Only groups that were shown and are gone now: a content file's group that is not shown
    // keeps its settings for the next import of that file.
    bool dropped = false;
    for (const QString &name : groupsBefore) {
        const bool present =
            std::any_of(soundList.begin(), soundList.end(),
                        [&](const LibraryGroup &group) { return group.name.trimmed() == name; });
        if (!present && groupPreparations.remove(name) > 0)
            dropped = true;
    }
    if (dropped)
        saveGroupPreparations();
}
