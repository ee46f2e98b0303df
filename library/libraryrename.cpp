#include "libraryrename.h"

#include "librarymodel.h"
#include "librarytexts.h"
#include "naming.h"

#include <QStandardItemModel>

using Kind = UserMessage::Kind;

QString makeDefaultName(const QString &text, const QStandardItemModel *model, const QString &prefix,
                        int maximum)
{
    QString stem = text.left(qMax(0, maximum - 6));
    if (!isValidName(stem))
        stem = prefix;
    for (int n = 1;; ++n) {
        const QString candidate =
            stem + QLatin1Char('~') + QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0'));
        if (!columnHasText(candidate, model, 0))
            return candidate;
    }
}

namespace {

RenameDecision refuse(RenameDecision decision, Kind kind, const char *title, const QString &text,
                      const QString &oldName)
{
    decision.outcome = RenameDecision::Outcome::Refused;
    decision.message = UserMessage{kind, mainWindowTr(title), text, UserMessage::Ok};
    decision.text = oldName;
    decision.setText = true;
    return decision;
}

RenameDecision decideGroup(const QStandardItem *item, const QStandardItemModel *model,
                           const LibraryList &list, const LibraryTexts &texts)
{
    RenameDecision decision;
    decision.groupRow = item->row();
    const QString newName = item->text().simplified();
    const QString oldName = list.value(decision.groupRow).name;
    if (newName.isEmpty())
        return refuse(decision, Kind::Question, "warning", mainWindowTr(texts.blankGroupName),
                      oldName);
    bool others = false;
    for (int r = 0; r < model->rowCount(); ++r) {
        if (r == decision.groupRow)
            continue;
        if (model->item(r)->text().simplified() == newName)
            return refuse(decision, Kind::Question, "warning",
                          mainWindowTr("Don't create the same group name"), oldName);
        others = true;
    }
    decision.outcome = RenameDecision::Outcome::AcceptedGroup;
    decision.text = newName;
    // The row shows the collapsed form once another group has been compared with.
    decision.setText = others;
    return decision;
}

RenameDecision decideItem(const QStandardItem *item, const QStandardItemModel *model,
                          const LibraryList &list, const LibraryTexts &texts)
{
    RenameDecision decision;
    decision.groupRow = item->parent()->row();
    decision.itemRow = item->row();
    const QString newName = item->text();
    QString oldName;
    if (decision.groupRow < list.size() &&
        decision.itemRow < list.at(decision.groupRow).items.size())
        oldName = list.at(decision.groupRow).items.at(decision.itemRow).name;
    else
        oldName = makeDefaultName(newName, model, QString::fromLatin1(texts.fallbackPrefix),
                                  texts.maxNameLength);
    if (newName.isEmpty())
        return refuse(decision, Kind::Information, "Error", mainWindowTr(texts.blankItemName),
                      oldName);
    if (!isValidName(newName))
        return refuse(decision, Kind::Information, "Error",
                      mainWindowTr(texts.patternMessage) + QStringLiteral("\r\n- _ . ~"), oldName);
    if (newName.size() > texts.maxNameLength)
        return refuse(decision, Kind::Information, "Error", mainWindowTr(texts.tooLong), oldName);
    decision.outcome = RenameDecision::Outcome::AcceptedItem;
    decision.text = newName;
    const QStandardItem *file = item->parent()->child(item->row(), 1);
    decision.key = file ? file->text() : QString();
    return decision;
}

} // namespace

RenameDecision decideRename(const QStandardItem *item, const QStandardItemModel *model,
                            const LibraryList &list, const LibraryTexts &texts)
{
    if (!item || !item->isEditable() || item->model() != model)
        return {};
    if (!item->parent())
        return decideGroup(item, model, list, texts);
    if (item->column() != 0)
        return {};
    return decideItem(item, model, list, texts);
}

void applyRename(const RenameDecision &decision, QStandardItem *item, LibraryList &list)
{
    if (decision.outcome == RenameDecision::Outcome::Ignored)
        return;
    if (decision.setText)
        item->setText(decision.text);
    if (decision.groupRow < 0)
        return;
    // The lists follow their models; an entry that is missing is made.
    while (list.size() <= decision.groupRow)
        list.append(LibraryGroup());
    LibraryGroup &group = list[decision.groupRow];
    if (decision.itemRow < 0) {
        group.name = decision.text;
        return;
    }
    while (group.items.size() <= decision.itemRow)
        group.items.append(LibraryItem());
    group.items[decision.itemRow].name = decision.text;
}

bool updatePadNames(LibraryKind kind, const QString &key, const QString &newName,
                    QVector<KitRecord> &presetKits, QVector<KitRecord> &userKits,
                    quint8 selectedKit)
{
    const QString k = key.trimmed();
    const QString name = newName.trimmed();
    bool shownChanged = false;
    auto updateKits = [&](QVector<KitRecord> &kits, bool user) {
        for (int i = 0; i < kits.size(); ++i) {
            bool changed = false;
            for (PadRecord &pad : kits[i].pads) {
                if (kind == LibraryKind::Sound) {
                    if (pad.sound1Key == k) {
                        pad.sound1Name = name;
                        changed = true;
                    }
                    if (pad.sound2Key == k) {
                        pad.sound2Name = name;
                        changed = true;
                    }
                } else if (pad.midiKey == k) {
                    pad.midiName = name;
                    changed = true;
                }
            }
            const int shown = user ? (selectedKit & 0x7F) : selectedKit;
            if (changed && shown == i)
                shownChanged = true;
        }
    };
    updateKits(presetKits, false);
    updateKits(userKits, true);
    return shownChanged;
}
