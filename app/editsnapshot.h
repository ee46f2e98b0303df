#ifndef KITWRIGHT_EDITSNAPSHOT_H
#define KITWRIGHT_EDITSNAPSHOT_H

// What an undo step restores: the kits with the kit tree's shape and, for edits of the
// libraries, the two library models item by item with everything each item carries.

#include "kitstate.h"
#include "kitstatefile.h"
#include "librarylist.h"
#include "mainwindow.h"

#include <QMap>
#include <QVariant>

#include <vector>

// One item of a tree model: its data of every role, its flags, and its child rows.
struct ItemTree {
    QMap<int, QVariant> data;
    Qt::ItemFlags flags;
    std::vector<std::vector<ItemTree>> rows;
};

struct MainWindow::Snapshot {
    KitState kits;
    KitTreeShape shape;
    bool libraries = false;
    std::vector<ItemTree> soundRows;
    std::vector<ItemTree> midiRows;
    LibraryList soundList;
    LibraryList midiList;
    PresetGroupLabels labels;
    // The sound groups' own preparation settings, which go and come with their groups.
    GroupPreparations preparations;
};

// Records the edit made while it lives as one undo step; scopes nest, the outermost records.
class MainWindow::EditScope {
public:
    EditScope(MainWindow &window, const char *text, bool withLibraries) : window_(window)
    {
        window_.beginEdit(text, withLibraries);
    }
    ~EditScope() { window_.endEdit(); }
    EditScope(const EditScope &) = delete;
    EditScope &operator=(const EditScope &) = delete;

private:
    MainWindow &window_;
};

#endif
