/*
 * Decides where new groups and files go in a library, and puts what it has to tell the user into
 * returned UserMessage values instead of opening dialogs. An add starts at findAddTarget, whose
 * row feeds either noFileChosen or, once examineChosenFiles has sorted the paths, addPlainFiles.
 * That target is a plain row number, so it holds only while no group before it is added or
 * removed. The item model and the LibraryList describe the same library, so code that changes the
 * model passes both on to be updated.
 */
#include "libraryadd.h"

#include "librarytexts.h"
#include "libraryxml.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardItemModel>

using Kind = UserMessage::Kind;

NewGroupResult addNewGroup(const QString &typed, QStandardItemModel *model, LibraryList &list)
{
    NewGroupResult result;
    // Inner runs of blanks collapse too, so "  Rock   Kit " becomes "Rock Kit" and clashes with an
    // existing group of that name.
    const QString name = typed.simplified();
    if (name.isEmpty()) {
        result.message =
            UserMessage{Kind::Information, mainWindowTr("Error"),
                        mainWindowTr("New group name can't be blank"), UserMessage::Ok};
        return result;
    }
    // Existing labels are simplified only for the comparison. Case counts: "Drums" and "drums" can
    // both exist.
    for (int r = 0; r < model->rowCount(); ++r) {
        if (model->item(r)->text().simplified() == name) {
            result.message =
                UserMessage{Kind::Information, mainWindowTr("Tip"),
                            mainWindowTr("The group already exists,please recreate a new group."),
                            UserMessage::Ok};
            return result;
        }
    }
    model->appendRow(new QStandardItem(name));
    result.row = model->rowCount() - 1;
    // Must follow the append, so that the model handed over already has the new row.
    syncLibraryList(model, list);
    return result;
}

AddTarget findAddTarget(const QStandardItemModel *model, const QModelIndex &current,
                        const LibraryTexts &texts)
{
    AddTarget target;
    if (model->rowCount() == 0) {
        target.message = UserMessage{
            Kind::Information, mainWindowTr("Tip"),
            mainWindowTr("Please use new pushbutton to create a new group"), UserMessage::Yes};
        return target;
    }
    // A row number from another model would pick an unrelated group here, so an index of a foreign
    // model counts as no choice.
    if (!current.isValid() || current.model() != model) {
        target.message = UserMessage{Kind::Information, mainWindowTr("Choose no group"),
                                     mainWindowTr(texts.noCurrentRow), UserMessage::Ok};
        return target;
    }
    // Groups are the top-level rows and items their children, so an item leads to its group
    // through one parent step: with the third item of the group at row 2 current, groupRow is 2.
    const bool topLevel = !current.parent().isValid();
    target.groupRow = topLevel ? current.row() : current.parent().row();
    // Files added to a content file's group would be shown but never saved.
    if (isContentGroup(model->item(target.groupRow))) {
        target.message = UserMessage{
            Kind::Information, mainWindowTr("Tip"),
            mainWindowTr("This group shows the items of a content file and is not saved. Please "
                         "choose a group of your own to add files to."),
            UserMessage::Ok};
        // The row was set only to look the group up; back at -1 it agrees with the message that
        // there is no target.
        target.groupRow = -1;
        return target;
    }
    // An item as current row means its group has children, so only a group row can set this flag.
    target.emptyGroupCurrent = topLevel && !model->item(target.groupRow)->hasChildren();
    return target;
}

UserMessage noFileChosen(const AddTarget &target, QStandardItemModel *model, LibraryList &list,
                         const LibraryTexts &texts)
{
    // Only a group that is itself current and empty is removed; a group with items stays and the
    // user just gets the warning.
    if (!target.emptyGroupCurrent)
        return {Kind::Warning, mainWindowTr("Warning"), mainWindowTr("Choose no file!"),
                UserMessage::Yes};
    model->removeRow(target.groupRow);
    syncLibraryList(model, list);
    return {Kind::Warning, mainWindowTr("Warning"), mainWindowTr(texts.emptyGroupNoFile),
            UserMessage::Yes};
}

namespace {

bool isContentFilePath(const QString &path)
{
    // Without a dot lastIndexOf gives -1, and mid(0) then compares the whole path. Blanks after
    // the extension are ignored, but case counts.
    return path.mid(path.lastIndexOf(QLatin1Char('.')) + 1).trimmed() == QLatin1String("pcdx");
}

} // namespace

bool FileChoice::hasDuplicates() const
{
    return duplicate.contains(true);
}

void FileChoice::dropDuplicates()
{
    // Runs from the back because a removal shifts the later entries down: with entries 1 and 2
    // both marked, going forward would remove 1 and step past the old 2. Both lists lose the same
    // index, so they stay parallel.
    for (int i = paths.size() - 1; i >= 0; --i) {
        if (duplicate.at(i)) {
            paths.removeAt(i);
            duplicate.removeAt(i);
        }
    }
}

QStringList FileChoice::contentFiles() const
{
    QStringList result;
    for (int i = paths.size() - 1; i >= 0; --i) {
        if (isContentFilePath(paths.at(i)))
            result.append(paths.at(i));
    }
    return result;
}

QStringList FileChoice::plainFiles() const
{
    QStringList result;
    for (const QString &path : paths) {
        if (!isContentFilePath(path))
            result.append(path);
    }
    return result;
}

FileChoice examineChosenFiles(const QStringList &chosen, const QStandardItemModel *model)
{
    FileChoice choice;
    for (const QString &path : chosen) {
        const QString native = QDir::toNativeSeparators(path);
        // The list file keeps a plain file's path; a content file's path is never saved.
        if (!isContentFilePath(native) && firstCharXmlCannotHold(native) >= 0) {
            // A refused path enters neither paths nor duplicate, which keeps their indexes
            // matched.
            choice.refused.append(native);
            continue;
        }
        choice.paths.append(native);
        // Column 1 holds the item keys. The check is against the library only, so a path chosen
        // twice is not marked for that reason.
        choice.duplicate.append(columnHasText(native, model, 1));
    }
    return choice;
}

QStringList filterExtensions(const QString &filter)
{
    QStringList extensions;
    // "Sounds (*.wav *.mp3)" gives "wav" and "mp3". "*.*" gives nothing, because the captured part
    // may not contain an asterisk.
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([^\\s;()*]+)"));
    QRegularExpressionMatchIterator it = pattern.globalMatch(filter);
    while (it.hasNext()) {
        const QString extension = it.next().captured(1);
        if (!extensions.contains(extension))
            extensions.append(extension);
    }
    return extensions;
}

QStringList droppedFiles(const QList<QUrl> &urls, const QStringList &extensions)
{
    QStringList files;
    for (const QUrl &url : urls) {
        if (!url.isLocalFile())
            continue;
        const QFileInfo info(url.toLocalFile());
        // A file dropped by itself is taken whatever its extension; the filter applies only to
        // what is found inside folders.
        if (info.isFile()) {
            files.append(QDir::toNativeSeparators(info.absoluteFilePath()));
            continue;
        }
        if (!info.isDir())
            continue;
        QStringList found;
        QDirIterator it(info.absoluteFilePath(), QDir::Files | QDir::Readable,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (extensions.contains(QFileInfo(path).suffix(), Qt::CaseInsensitive))
                found.append(QDir::toNativeSeparators(path));
        }
        // QDirIterator promises no order, so the finds are sorted, by full path. Sorting each
        // folder on its own keeps the dropped entries in their drop order.
        found.sort();
        files.append(found);
    }
    return files;
}

UserMessage duplicateQuestion()
{
    return {Kind::Question, mainWindowTr("Information"),
            mainWindowTr("Some files already exist. Do you want to add duplicate files?"),
            UserMessage::Ok | UserMessage::No};
}

UserMessage unusableFilesMessage(int chosen, const QStringList &paths, const QStringList &reasons)
{
    QStringList lines;
    lines << mainWindowTr(QT_TRANSLATE_NOOP("MainWindow", "%1 of %2 files could not be added:"))
                 .arg(paths.size())
                 .arg(chosen);
    // With 22 refused paths this names 20 and the line after the loop says "and 2 more". value()
    // yields an empty reason when reasons is shorter than paths.
    for (int i = 0; i < paths.size() && i < kMaxNamedRefusals; ++i)
        lines << QFileInfo(paths.at(i)).fileName() + QStringLiteral(": ") + reasons.value(i);
    if (paths.size() > kMaxNamedRefusals)
        lines << mainWindowTr(QT_TRANSLATE_NOOP("MainWindow", "and %1 more"))
                     .arg(paths.size() - kMaxNamedRefusals);
    return {Kind::Information, mainWindowTr("Error"), lines.join(QStringLiteral("\r\n")),
            UserMessage::Ok};
}

UserMessage refusedPathMessage(const QString &path)
{
    // The result is -1 when the path has no such character, and path.at() must not be called with
    // that.
    const int bad = firstCharXmlCannotHold(path);
    return {Kind::Warning, mainWindowTr("Error"),
            path + QLatin1Char(':') +
                mainWindowTr("The file is not added: its path holds the character %1, which the "
                             "library list cannot hold (XML 1.0 does not allow it).")
                    .arg(bad < 0 ? QString() : characterName(path.at(bad))),
            UserMessage::Yes};
}

void addPlainFiles(const QStringList &paths, int groupRow, QStandardItemModel *model,
                   LibraryList &list, const PresetGroupLabels &labels)
{
    QVector<LibraryItem> items;
    // The name is left empty here, so the naming falls to addItemsToGroupRow; the path is the
    // item's key.
    for (const QString &path : paths)
        items.append({QString(), path});
    addItemsToGroupRow(groupRow, items, model, list, labels);
}

int addDrumkitGroup(const QString &name, const QVector<LibraryItem> &items,
                    QStandardItemModel *model, LibraryList &list, const PresetGroupLabels &labels)
{
    const QString base = name.simplified();
    // Checked before the model is touched, so a refused kit leaves no empty group behind.
    if (base.isEmpty() || items.isEmpty())
        return -1;
    QString label = base;
    // findGroupRow returns the row count when no group matches. With "Rock" and "Rock~1" present,
    // the label goes from "Rock" over "Rock~1" to "Rock~2".
    for (int n = 1; findGroupRow(label, model) < model->rowCount(); ++n)
        label = base + QLatin1Char('~') + QString::number(n);
    // The group has to be in the model first, since addItemsToGroupRow addresses it by row.
    model->appendRow(new QStandardItem(label));
    const int row = model->rowCount() - 1;
    QVector<LibraryItem> native;
    for (const LibraryItem &item : items)
        native.append({item.name, QDir::toNativeSeparators(item.file)});
    addItemsToGroupRow(row, native, model, list, labels);
    return row;
}
