#ifndef KITWRIGHT_KITLIST_H
#define KITWRIGHT_KITLIST_H

#include "kitname.h"
#include "kitrecord.h"
#include "kitstate.h"
#include "kitstatefile.h"

#include <QList>
#include <QModelIndex>
#include <QString>
#include <QVector>

class QStandardItem;
class QStandardItemModel;

// Texts of the two group rows of the kit tree, translated. The groups are found by these
// exact texts, so every look-up goes through these two functions.
QString presetGroupText();
QString userGroupText();

// Whether another user kit may be created.
bool userKitLimitReached(int userKitCount, int maxUserKits);

// Index passed to select no kit.
constexpr int kNoKitIndex = 255;

// The kit to select after a change of the lists: kit `index` of the user group (isUser) or of
// the preset group; kNoKitIndex in the user group clears the pad panel.
struct KitSelection {
    bool isUser = true;
    int index = kNoKitIndex;
};

inline bool operator==(const KitSelection &a, const KitSelection &b)
{
    return a.isUser == b.isUser && a.index == b.index;
}

// Which kits of a content file to add, as `addKitsFromImage` takes them.
enum KitImportFlags : quint8 {
    kImportUserKitsMarked = 0x01,   // the file's user kits, marked "*"
    kImportPresetKits = 0x02,       // the file's preset kits, replacing the preset group
    kImportUserKitsUnmarked = 0x80, // the file's user kits, unmarked
};

// The kit tree (`kitModel`) and the two kit lists it shows, kept in step: child row i of a
// group holds kit i of that group's list, and column 0 of row i reads i + 1. The tree has at
// most two top-level group rows, "Preset Kit" (row 0, only while preset kits are loaded) and
// "User Kit"; a kit row has the number, the name (editable for user kits) and "*" for a kit
// that came from a content file.
class KitList {
public:
    KitList(QStandardItemModel &model, QVector<KitRecord> &presetKits,
            QVector<KitRecord> &userKits);

    // The group rows; null when absent.
    QStandardItem *presetGroup() const;
    QStandardItem *userGroup() const;

    // The user kit limit for the preset kits loaded now (maxUserKitsFor).
    int maxUserKits() const;

    // Whether index is a kit row (not a group row) of the preset or of the user group.
    bool isPresetKitRow(const QModelIndex &index) const;
    bool isUserKitRow(const QModelIndex &index) const;

    // Adds kits read from a content file. With kImportPresetKits the preset group is replaced
    // by presets (removed when presets is empty); with either user flag users are appended to
    // the user group, numbered on, up to kMaxCodedUserKits user kits in all. Nothing happens
    // when both lists are empty. Returns whether
    // the first kit of the first group is to be selected (the preset flag was given).
    bool addKits(const QVector<KitRecord> &presets, const QVector<KitRecord> &users, quint8 flags);

    // Appends kit to the user group, creating the group as the last top-level row if needed;
    // returns its row.
    int appendUserKit(const KitRecord &kit, bool imported);

    struct Removal {
        enum class Result { Nothing, PresetRefused, Removed } result = Result::Nothing;
        KitSelection selection;
    };
    // Deletes the kit or the whole group at current when confirmed; a single preset kit is
    // refused whatever the answer.
    Removal remove(const QModelIndex &current, bool confirmed);

    struct Move {
        enum class Result { Nothing, PresetRefused, Unmoved, Moved } result = Result::Nothing;
        int row = -1; // the moved kit's new row
    };
    // Moves the user kit at current by step rows (-1 up, +1 down), exchanging it with its
    // neighbour; the numbers of column 0 stay and the "*" marker travels with the kit.
    Move move(const QModelIndex &current, int step);

    struct Rename {
        enum class Result { Ignored, Unchanged, Rejected, Renamed } result = Result::Ignored;
        KitNameCheck check = KitNameCheck::Ok;
        int row = -1;
    };
    // Takes the text of a changed item of the tree as the new name of its user kit. Only the
    // editable name column of a user kit counts; a text equal to the current name changes
    // nothing. A rejected name is left in the item until restoreName.
    Rename rename(QStandardItem *item);
    // Puts the name of the item's user kit back into the item.
    void restoreName(QStandardItem *item) const;

    // What the tree shows beyond the two lists.
    KitTreeShape shape() const;
    // Builds the tree afresh from the two lists and shape: the preset group while there are
    // preset kits, then the user group when shape has it.
    void rebuild(const KitTreeShape &shape);

private:
    int groupRow(const QString &text) const;
    static QList<QStandardItem *> kitRow(int number, const QString &name, bool imported,
                                         bool nameEditable);

    QStandardItemModel &model_;
    QVector<KitRecord> &presetKits_;
    QVector<KitRecord> &userKits_;
};

struct ContentImage;

// Adds the kits of image to the kit list, flags as KitImportFlags. Returns whether the preset
// flag took effect: the image is then the base content file, and the first kit of the first
// group is to be selected.
bool addKitsFromImage(KitList &kits, const ContentImage &image, quint8 flags);

#endif
