#ifndef KITWRIGHT_LIBRARYSEARCH_H
#define KITWRIGHT_LIBRARYSEARCH_H

// Searching a library by item name and stepping through the hits. Hits are persistent indexes:
// a hit whose row has gone since the search is skipped, never used.

#include "librarylist.h"
#include "reporter.h"

#include <QList>
#include <QModelIndex>
#include <QPersistentModelIndex>

class QStandardItem;
class QStandardItemModel;
struct LibraryTexts;

using LibraryMatches = QList<QPersistentModelIndex>;

// Appends the Name cell of each child row of the group whose name contains `text`.
void collectMatches(const QStandardItem *group, const QString &text, LibraryMatches &matches,
                    Qt::CaseSensitivity cs = Qt::CaseSensitive);

// A search: the hits in model order, or a group row whose text is exactly the search text
// (the search stops there; hits of the groups before it are kept). A search that finds nothing
// with the exact letter case runs again ignoring case.
struct SearchResult {
    QModelIndex groupHit;
};
SearchResult searchLibrary(const QStandardItemModel *model, const QString &typed,
                           LibraryMatches &matches, MatchCursor &cursor);

// The message for a search that found nothing, with the text as typed.
UserMessage notFoundMessage(const LibraryTexts &texts, const QString &typed);

// The count beside the search field: "3 of 25" for the hit shown last, or "not found".
QString matchCountText(const LibraryMatches &matches, const MatchCursor &cursor);

// The hit to move to from `current` (which must be an item row), forward or back, without
// wrapping around; invalid when there is none. Moves `cursor.pos`.
QModelIndex stepMatch(const LibraryMatches &matches, MatchCursor &cursor,
                      const QModelIndex &current, bool forward);

#endif
