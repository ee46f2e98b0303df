#include "librarymodel.h"

#include "libraryxml.h"
#include "reporter.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QIcon>
#include <QStandardItemModel>

#include <algorithm>

namespace {

const char kSongIcon[] = ":/new/prefix1/res/song16x16.png";

QStandardItem *makeNameItem(const QIcon &icon, const QString &name)
{
    return new QStandardItem(icon, name);
}

QStandardItem *makeFileItem(const QString &key)
{
    auto *item = new QStandardItem(key);
    item->setEditable(false);
    return item;
}

// Items made at start-up take no drops and never have children.
void markLoaded(QStandardItem *item)
{
    item->setFlags((item->flags() & ~Qt::ItemIsDropEnabled) | Qt::ItemNeverHasChildren);
}

bool isPresetLabel(const QString &label, const PresetGroupLabels &labels)
{
    return !label.isEmpty() &&
           (label == labels.presetSoundGroupLabel || label == labels.presetMidiGroupLabel);
}

} // namespace

QString groupLabelTail(ContentGroup group, LibraryKind kind)
{
    static const char *const tails[2][2] = {{QT_TRANSLATE_NOOP("MainWindow", " Preset Sound"),
                                             QT_TRANSLATE_NOOP("MainWindow", " Preset MIDI")},
                                            {QT_TRANSLATE_NOOP("MainWindow", " User Sound"),
                                             QT_TRANSLATE_NOOP("MainWindow", " User MIDI")}};
    return QCoreApplication::translate(
        "MainWindow",
        tails[group == ContentGroup::Preset ? 0 : 1][kind == LibraryKind::Sound ? 0 : 1]);
}

void fillLibraryModel(const LibraryList &list, QStandardItemModel *model)
{
    model->setHorizontalHeaderLabels({QCoreApplication::translate("MainWindow", "Name"),
                                      QCoreApplication::translate("MainWindow", "File")});
    const QIcon icon(QString::fromLatin1(kSongIcon));
    for (const LibraryGroup &group : list) {
        auto *groupItem = new QStandardItem(group.name);
        for (const LibraryItem &entry : group.items) {
            QStandardItem *name = makeNameItem(icon, entry.name);
            QStandardItem *file = makeFileItem(entry.file);
            markLoaded(name);
            markLoaded(file);
            groupItem->appendRow({name, file});
        }
        model->appendRow(groupItem);
    }
}

QString makeGroupLabel(const QString &base, ContentGroup group, LibraryKind kind,
                       const QStandardItemModel *model)
{
    const QString tail = groupLabelTail(group, kind);
    QString label = base + tail;
    for (int n = 1; findGroupRow(label, model) < model->rowCount(); ++n)
        label = base + QLatin1Char('~') + QString::number(n) + tail;
    return label;
}

namespace {

// Inserts the items as child rows from `startRow` on, with their keys formed by the mode.
void placeItems(QStandardItem *groupItem, int startRow, const LibraryGroup &group, AddMode mode,
                const QString &label, const PresetGroupLabels &labels)
{
    const QIcon icon(QString::fromLatin1(kSongIcon));
    const bool locked = isPresetLabel(label, labels);
    int row = startRow;
    for (int i = 0; i < group.items.size(); ++i) {
        const LibraryItem &entry = group.items.at(i);
        if (entry.file.trimmed().isEmpty())
            continue;
        QString key = entry.file;
        if (mode == AddMode::PresetGroup)
            key = makeContentKey(group.name, ItemKey::Form::Internal, i);
        else if (mode == AddMode::KitImportUserGroup)
            key = makeContentKey(group.name, ItemKey::Form::Embedded, i);
        const QString name = entry.name.trimmed().isEmpty() ? baseNameOf(entry.file) : entry.name;
        QStandardItem *nameItem = makeNameItem(icon, name);
        if (locked)
            nameItem->setEditable(false);
        // Inserting rows, unlike setting children, emits no itemChanged: no rename runs.
        groupItem->insertRow(row++, {nameItem, makeFileItem(key)});
    }
}

} // namespace

void addGroupToModel(LibraryKind kind, LibraryGroup group, QStandardItemModel *model, AddMode mode,
                     LibraryList &list, PresetGroupLabels &labels)
{
    if (group.items.isEmpty() || group.name.trimmed().isEmpty())
        return;
    const QString base = baseNameOf(group.name);
    QString label;
    QStandardItem *groupItem = nullptr;
    int startRow = 0;
    switch (mode) {
    case AddMode::PresetGroup:
        label = makeGroupLabel(base, ContentGroup::Preset, kind, model);
        groupItem = new QStandardItem(label);
        model->insertRow(0, groupItem);
        (kind == LibraryKind::Sound ? labels.presetSoundGroupLabel : labels.presetMidiGroupLabel) =
            label;
        break;
    case AddMode::KitImportUserGroup: {
        label = makeGroupLabel(base, ContentGroup::User, kind, model);
        groupItem = new QStandardItem(label);
        const QString presetTail = groupLabelTail(ContentGroup::Preset, kind).trimmed();
        const QStandardItem *first = model->item(0);
        const bool underPreset = first && first->text().endsWith(presetTail);
        model->insertRow(underPreset ? 1 : 0, groupItem);
        break;
    }
    case AddMode::ImportedUserGroup:
        label = makeGroupLabel(base, ContentGroup::User, kind, model);
        groupItem = new QStandardItem(label);
        model->appendRow(groupItem);
        break;
    case AddMode::FilesIntoGroup: {
        label = group.name;
        const int row = findGroupRow(group.name, model);
        if (row < model->rowCount()) {
            groupItem = model->item(row);
            startRow = groupItem->rowCount();
        } else {
            groupItem = new QStandardItem(label);
            model->appendRow(groupItem);
        }
        break;
    }
    }
    placeItems(groupItem, startRow, group, mode, label, labels);
    syncLibraryList(model, list);
}

void insertContentGroup(int row, const LibraryGroup &group, QStandardItemModel *model,
                        LibraryList &list, const PresetGroupLabels &labels)
{
    auto *groupItem = new QStandardItem(group.name);
    model->insertRow(std::min(row, model->rowCount()), groupItem);
    placeItems(groupItem, 0, group, AddMode::FilesIntoGroup, group.name, labels);
    syncLibraryList(model, list);
}

void addItemsToGroupRow(int groupRow, const QVector<LibraryItem> &items, QStandardItemModel *model,
                        LibraryList &list, const PresetGroupLabels &labels)
{
    QStandardItem *groupItem = model->item(groupRow);
    if (!groupItem)
        return;
    LibraryGroup group{groupItem->text(), items};
    placeItems(groupItem, groupItem->rowCount(), group, AddMode::FilesIntoGroup, groupItem->text(),
               labels);
    syncLibraryList(model, list);
}

void syncLibraryList(const QStandardItemModel *model, LibraryList &list)
{
    list.clear();
    list.reserve(model->rowCount());
    for (int r = 0; r < model->rowCount(); ++r) {
        const QStandardItem *groupItem = model->item(r);
        LibraryGroup group;
        group.name = groupItem->text();
        group.items.reserve(groupItem->rowCount());
        for (int c = 0; c < groupItem->rowCount(); ++c) {
            const QStandardItem *name = groupItem->child(c, 0);
            const QStandardItem *file = groupItem->child(c, 1);
            group.items.append({name ? name->text() : QString(), file ? file->text() : QString()});
        }
        list.append(group);
    }
}

int findGroupRow(const QString &name, const QStandardItemModel *model)
{
    const int rows = model->rowCount();
    for (int r = 0; r < rows; ++r) {
        const QStandardItem *groupItem = model->item(r);
        if (groupItem && groupItem->text().trimmed() == name)
            return r;
    }
    return rows;
}

bool columnHasText(const QString &text, const QStandardItemModel *model, int column)
{
    for (int r = 0; r < model->rowCount(); ++r) {
        const QStandardItem *groupItem = model->item(r);
        if (!groupItem)
            continue;
        for (int c = 0; c < groupItem->rowCount(); ++c) {
            const QStandardItem *cell = groupItem->child(c, column);
            if (cell && cell->text().trimmed() == text)
                return true;
        }
    }
    return false;
}

LibraryLoadResult loadLibrary(LibraryList &list, QStandardItemModel *model, const QString &path,
                              const QDate &today)
{
    LibraryLoadResult result;
    // Only a file is moved aside; a folder in its place makes saving fail, which is reported.
    if (QFileInfo(path).isFile() && !readLibraryXml(path, list, &result.error)) {
        list.clear();
        result.movedTo = moveUnreadableAside(path, today, &result.moveError);
        result.status = result.movedTo.isEmpty() ? LibraryLoadResult::Status::NotMoved
                                                 : LibraryLoadResult::Status::MovedAside;
    }
    fillLibraryModel(list, model);
    return result;
}

QString unreadableListText(const QString &path, const LibraryLoadResult &result)
{
    switch (result.status) {
    case LibraryLoadResult::Status::Loaded:
        break;
    case LibraryLoadResult::Status::MovedAside:
        return mainWindowTr("The library file %1 cannot be read: %2\r\nIt has been moved to %3, "
                            "and the list starts empty.")
            .arg(path, result.error.describe(), result.movedTo);
    case LibraryLoadResult::Status::NotMoved:
        return mainWindowTr("The library file %1 cannot be read: %2\r\nIt could not be moved aside "
                            "(%3). The list starts empty, and the file is moved aside before the "
                            "list is saved.")
            .arg(path, result.error.describe(), result.moveError);
    }
    return QString();
}

bool isContentGroup(const QStandardItem *groupItem)
{
    const QStandardItem *firstFile = groupItem ? groupItem->child(0, 1) : nullptr;
    return firstFile && isContentKey(firstFile->text());
}

LibraryList userGroupsOf(const QStandardItemModel *model)
{
    LibraryList list;
    for (int r = 0; r < model->rowCount(); ++r) {
        const QStandardItem *groupItem = model->item(r);
        if (!groupItem)
            continue;
        // Items of content files are found again when their file is imported; the user's own
        // files are kept whatever group holds them. A group of content items only is left out.
        LibraryGroup group;
        group.name = groupItem->text().simplified();
        for (int c = 0; c < groupItem->rowCount(); ++c) {
            const QStandardItem *name = groupItem->child(c, 0);
            const QStandardItem *file = groupItem->child(c, 1);
            const QString fileText = file ? file->text() : QString();
            if (!isContentKey(fileText))
                group.items.append({name ? name->text() : QString(), fileText});
        }
        if (group.items.isEmpty() && groupItem->rowCount() > 0)
            continue;
        list.append(group);
    }
    return list;
}

bool saveLibraryModel(const QString &path, const QStandardItemModel *model, QString *error)
{
    return writeLibraryXml(path, userGroupsOf(model), error);
}
