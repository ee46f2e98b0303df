#ifndef KITWRIGHT_LIBRARYRENAME_H
#define KITWRIGHT_LIBRARYRENAME_H

// Renaming groups and items of a library in place. Group names must be non-blank and unique
// after trimming and collapsing blanks; item names must follow the naming rule and the kind's
// length limit. An accepted item name is carried to every pad that uses the item's key.

#include "kitrecord.h"
#include "librarylist.h"
#include "reporter.h"

#include <QString>
#include <QVector>

class QStandardItem;
class QStandardItemModel;
struct LibraryTexts;

// The first (maximum - 6) characters of text (the prefix when they break the naming rule),
// then "~" and the first 5-digit number from 00001 on that no item of the model is named.
QString makeDefaultName(const QString &text, const QStandardItemModel *model, const QString &prefix,
                        int maximum);

// What an edit of a model item leads to. Nothing is changed until applyRename.
struct RenameDecision {
    enum class Outcome { Ignored, Refused, AcceptedGroup, AcceptedItem };
    Outcome outcome = Outcome::Ignored;
    UserMessage message;  // for a refusal
    QString text;         // the text the item shows afterwards, and the name stored
    bool setText = false; // whether the item's text is set to `text`
    int groupRow = -1;
    int itemRow = -1; // -1 for a group
    QString key;      // File text of an accepted item
};

RenameDecision decideRename(const QStandardItem *item, const QStandardItemModel *model,
                            const LibraryList &list, const LibraryTexts &texts);

// Sets the item's text and stores the name in the list as the decision says. Setting the text
// emits itemChanged again; the caller ignores that second call.
void applyRename(const RenameDecision &decision, QStandardItem *item, LibraryList &list);

// Gives every pad assignment of the kind whose key equals `key` the new name, in the preset
// and then the user kits. True when a changed kit is the one `selectedKit` shows (a user kit
// counts when the low 7 bits of selectedKit equal its index).
bool updatePadNames(LibraryKind kind, const QString &key, const QString &newName,
                    QVector<KitRecord> &presetKits, QVector<KitRecord> &userKits,
                    quint8 selectedKit);

#endif
