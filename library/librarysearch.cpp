#include "librarysearch.h"

#include "librarytexts.h"

#include <QStandardItemModel>

void collectMatches(const QStandardItem *group, const QString &text, LibraryMatches &matches,
                    Qt::CaseSensitivity cs)
{
    for (int r = 0; r < group->rowCount(); ++r) {
        const QStandardItem *name = group->child(r, 0);
        if (name && name->text().contains(text, cs))
            matches.append(QPersistentModelIndex(name->index()));
    }
}

namespace {

SearchResult searchWithCase(const QStandardItemModel *model, const QString &text,
                            Qt::CaseSensitivity cs, LibraryMatches &matches, MatchCursor &cursor)
{
    SearchResult result;
    matches.clear();
    cursor.pos = 0;
    cursor.last = -1;
    for (int r = 0; r < model->rowCount(); ++r) {
        const QStandardItem *group = model->item(r);
        if (group->text().compare(text, cs) == 0) {
            result.groupHit = group->index();
            return result;
        }
        collectMatches(group, text, matches, cs);
        cursor.last = matches.size() - 1;
    }
    return result;
}

} // namespace

SearchResult searchLibrary(const QStandardItemModel *model, const QString &typed,
                           LibraryMatches &matches, MatchCursor &cursor)
{
    const QString text = typed.trimmed();
    const SearchResult exact = searchWithCase(model, text, Qt::CaseSensitive, matches, cursor);
    if (exact.groupHit.isValid() || !matches.isEmpty())
        return exact;
    return searchWithCase(model, text, Qt::CaseInsensitive, matches, cursor);
}

UserMessage notFoundMessage(const LibraryTexts &texts, const QString &typed)
{
    return {UserMessage::Kind::Information, mainWindowTr("Tip"),
            mainWindowTr(texts.notFound).arg(typed), UserMessage::Ok};
}

QString matchCountText(const LibraryMatches &matches, const MatchCursor &cursor)
{
    if (matches.isEmpty() || cursor.last < 0)
        return mainWindowTr("not found");
    return mainWindowTr("%1 of %2").arg(cursor.pos + 1).arg(matches.size());
}

namespace {

// The nearest valid hit to `target` within 0..last, looking first in the direction of travel.
int nearestValid(const LibraryMatches &matches, int last, int target, bool forward)
{
    const int step = forward ? 1 : -1;
    for (int i = target; i >= 0 && i <= last; i += step) {
        if (matches.at(i).isValid())
            return i;
    }
    for (int i = target - step; i >= 0 && i <= last; i -= step) {
        if (matches.at(i).isValid())
            return i;
    }
    return -1;
}

} // namespace

QModelIndex stepMatch(const LibraryMatches &matches, MatchCursor &cursor,
                      const QModelIndex &current, bool forward)
{
    if (matches.isEmpty() || cursor.last < 0 || !current.isValid() || !current.parent().isValid())
        return {};
    const int last = qMin(cursor.last, matches.size() - 1);
    if (matches.size() == 1)
        return matches.first().isValid() ? QModelIndex(matches.first()) : QModelIndex();
    int target;
    if (forward)
        target = cursor.pos >= last ? last : cursor.pos + 1;
    else
        target = cursor.pos <= 0 ? 0 : qMin(cursor.pos - 1, last);
    const int found = nearestValid(matches, last, target, forward);
    if (found < 0)
        return {};
    cursor.pos = found;
    return matches.at(found);
}
