#include "librarysearch.h"

#include "librarytexts.h"

#include <QStandardItemModel>

void collectMatches(const QStandardItem *group, const QString &text, LibraryMatches &matches)
{
    for (int r = 0; r < group->rowCount(); ++r) {
        const QStandardItem *name = group->child(r, 0);
        if (name && name->text().contains(text))
            matches.append(QPersistentModelIndex(name->index()));
    }
}

SearchResult searchLibrary(const QStandardItemModel *model, const QString &typed,
                           LibraryMatches &matches, MatchCursor &cursor)
{
    SearchResult result;
    matches.clear();
    cursor.pos = 0;
    cursor.last = -1;
    const QString text = typed.trimmed();
    for (int r = 0; r < model->rowCount(); ++r) {
        const QStandardItem *group = model->item(r);
        if (group->text() == text) {
            result.groupHit = group->index();
            return result;
        }
        collectMatches(group, text, matches);
        cursor.last = matches.size() - 1;
    }
    return result;
}

UserMessage notFoundMessage(const LibraryTexts &texts, const QString &typed)
{
    return {UserMessage::Kind::Information, mainWindowTr("Tip"),
            mainWindowTr(texts.notFound).arg(typed), UserMessage::Ok};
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
