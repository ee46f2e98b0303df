#ifndef KITWRIGHT_LIBRARYMODEL_H
#define KITWRIGHT_LIBRARYMODEL_H

// The tree models of the two libraries. Top-level rows are groups (one item in column 0, the
// group's label); child rows are items: column 0 the name (with the song icon), column 1 the
// key. A key is a file path, or a content file path + ":I" + 5 digits (a preset item named in
// the file) or + ":U" + 5 digits (an item stored in the file).

#include "itemkey.h"
#include "librarylist.h"
#include "libraryxml.h"

#include <QString>

class QStandardItem;
class QStandardItemModel;

enum class AddMode { PresetGroup, KitImportUserGroup, ImportedUserGroup, FilesIntoGroup };

// Groups that show a content file's items: its preset names, or the items stored in it.
enum class ContentGroup { Preset, User };

// The end of the label of such a group, translated: " Preset Sound", " User MIDI" and so on.
// Labels are made and recognised through it alike, so they match in any language.
QString groupLabelTail(ContentGroup group, LibraryKind kind);

// The header labels, then one group row per group with its items, in order.
void fillLibraryModel(const LibraryList &list, QStandardItemModel *model);

// Adds a group, or (AddMode::FilesIntoGroup) items to the group named group.name, then rebuilds
// `list` from the model. For the other modes group.name is the content file's path. Nothing is done
// for a group without items or with a blank name.
void addGroupToModel(LibraryKind kind, LibraryGroup group, QStandardItemModel *model, AddMode mode,
                     LibraryList &list, PresetGroupLabels &labels);

// Appends the items as child rows of the group at `groupRow`, each unnamed item taking its
// file's base name, then rebuilds `list`. Items with a blank file are skipped.
void addItemsToGroupRow(int groupRow, const QVector<LibraryItem> &items, QStandardItemModel *model,
                        LibraryList &list, const PresetGroupLabels &labels);

// Inserts a group of a content file, its keys as they are, at row (the end when beyond), then
// rebuilds `list`. The names of a group carrying a preset label cannot be edited.
void insertContentGroup(int row, const LibraryGroup &group, QStandardItemModel *model,
                        LibraryList &list, const PresetGroupLabels &labels);

// Empties the list and fills it from the model's rows and their Name and File texts.
void syncLibraryList(const QStandardItemModel *model, LibraryList &list);

// The first top-level row whose text, trimmed, equals name; the row count when there is none.
int findGroupRow(const QString &name, const QStandardItemModel *model);

// True when an item of any group has, in `column`, a text that trimmed equals `text`.
bool columnHasText(const QString &text, const QStandardItemModel *model, int column);

// The label of a preset or embedded group: base + groupLabelTail, with "~N" after the base when
// a row of that label exists.
QString makeGroupLabel(const QString &base, ContentGroup group, LibraryKind kind,
                       const QStandardItemModel *model);

// How loading a list file went.
struct LibraryLoadResult {
    enum class Status {
        Loaded,     // read, or there was no file yet
        MovedAside, // unreadable: moved to movedTo; the list starts empty
        NotMoved    // unreadable and could not be moved aside (moveError); the list starts empty
    };
    Status status = Status::Loaded;
    LibraryReadError error;
    QString movedTo;
    QString moveError;
};

// Reads the file into `list` and fills the model from it. A file that exists but cannot be
// read is moved aside (moveUnreadableAside, dated `today`) so that saving cannot replace it.
LibraryLoadResult loadLibrary(LibraryList &list, QStandardItemModel *model, const QString &path,
                              const QDate &today);

// The message telling the user about a list file that could not be read; null when it was.
QString unreadableListText(const QString &path, const LibraryLoadResult &result);

// Writes the user groups of the model to the file: items with a content file's key are left
// out, and so are the groups that hold nothing else. False, with a translated reason in `error`,
// when the file could not be written.
bool saveLibraryModel(const QString &path, const QStandardItemModel *model,
                      QString *error = nullptr);

// True for a preset or embedded group: its first item has a content file's key.
bool isContentGroup(const QStandardItem *groupItem);

// The user groups of the model as saveLibraryModel writes them: names trimmed and collapsed,
// without content files' items.
LibraryList userGroupsOf(const QStandardItemModel *model);

#endif
