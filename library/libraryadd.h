#ifndef KITWRIGHT_LIBRARYADD_H
#define KITWRIGHT_LIBRARYADD_H

// Adding groups and files to a library: the decisions and model changes of each step, for the
// window to run between its dialogs.

#include "librarylist.h"
#include "librarymodel.h"
#include "reporter.h"

#include <QList>
#include <QStringList>
#include <QUrl>
#include <QVector>

#include <functional>

class QModelIndex;
class QStandardItemModel;
struct ImportedContent;
struct LibraryTexts;

// A typed name for a new group: refused with a message (blank, or taken after trimming and
// collapsing blanks), or appended as an empty group at `row`.
struct NewGroupResult {
    UserMessage message;
    int row = -1;
};
NewGroupResult addNewGroup(const QString &typed, QStandardItemModel *model, LibraryList &list);

// Where chosen files go: the group of the view's current row, or a message why there is none.
struct AddTarget {
    UserMessage message;
    int groupRow = -1;
    bool emptyGroupCurrent = false; // the current row is a group without items
};
AddTarget findAddTarget(const QStandardItemModel *model, const QModelIndex &current,
                        const LibraryTexts &texts);

// No file was chosen: the warning to show; an empty current group is removed.
UserMessage noFileChosen(const AddTarget &target, QStandardItemModel *model, LibraryList &list,
                         const LibraryTexts &texts);

// The chosen paths with native separators, each marked when a library item has it as its key.
// Plain files whose paths hold a character that the list file cannot hold are refused: they
// are not among the paths, and the user is told of each.
struct FileChoice {
    QStringList paths;
    QVector<bool> duplicate;
    QStringList refused;

    bool hasDuplicates() const;
    void dropDuplicates();
    // Paths with the extension "pcdx", last chosen first.
    QStringList contentFiles() const;
    // The other paths, in the order chosen.
    QStringList plainFiles() const;
};
FileChoice examineChosenFiles(const QStringList &chosen, const QStandardItemModel *model);

// The extensions a file dialog filter names ("*.wav" gives "wav"), each once, without "*.*".
QStringList filterExtensions(const QString &filter);

// The files of a drop from a file manager: each local file as it is, and the files under each
// dropped folder, at any depth and in name order, whose extension is one of `extensions` in
// any letter case. Paths are native.
QStringList droppedFiles(const QList<QUrl> &urls, const QStringList &extensions);

// The question asked when chosen files are in the library already.
UserMessage duplicateQuestion();

// Why a refused file is not added.
UserMessage refusedPathMessage(const QString &path);

// Adds, for each content file in order, its embedded sounds (or MIDI files) as a group at the
// end of the model, and hands the read file to `keep`. A file that fails the check costs only
// itself; one that cannot be opened or whose directory cannot be read ends the run
// (`stopped`). The messages are in the order they arose.
struct ContentFilesResult {
    QVector<UserMessage> messages;
    bool stopped = false;
};
ContentFilesResult addContentFiles(const QStringList &paths, const LibraryTexts &texts,
                                   QStandardItemModel *model, LibraryList &list,
                                   PresetGroupLabels &labels,
                                   const std::function<void(ImportedContent &&)> &keep);

// The most files a refusal names; the rest are counted.
constexpr int kMaxNamedRefusals = 20;

// The one message after an add that refused some files: "3 of 49 files could not be added:",
// then "name: reason" for each of the first kMaxNamedRefusals, then "and N more".
UserMessage unusableFilesMessage(int chosen, const QStringList &paths, const QStringList &reasons);

// Appends plain files to the group at `groupRow`, each named after its file.
void addPlainFiles(const QStringList &paths, int groupRow, QStandardItemModel *model,
                   LibraryList &list, const PresetGroupLabels &labels);

// Appends a group for a drum kit: named `name` (name~1, name~2 ... when a group of that name
// exists), holding the items in order, named the way files added to a group are. Returns its
// row; -1 (nothing added) for no items or a blank name.
int addDrumkitGroup(const QString &name, const QVector<LibraryItem> &items,
                    QStandardItemModel *model, LibraryList &list, const PresetGroupLabels &labels);

#endif
