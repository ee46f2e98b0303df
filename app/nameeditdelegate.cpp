/*
 * Limits typing in a list's name editor by asking a callback for the row's limit each time an
 * editor is opened.
 */
#include "nameeditdelegate.h"

#include "reporter.h"

#include <QLineEdit>

NameEditDelegate::NameEditDelegate(std::function<int(const QModelIndex &)> limitOf, QObject *parent)
    : QStyledItemDelegate(parent), limitOf_(std::move(limitOf))
{
}

QWidget *NameEditDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    // Null when the base class made another kind of editor, which is then returned unchanged.
    auto *line = qobject_cast<QLineEdit *>(editor);
    // Calling an empty std::function would throw, so a missing callback counts as no limit.
    const int limit = limitOf_ ? limitOf_(index) : 0;
    if (line && limit > 0) {
        line->setMaxLength(limit);
        line->setPlaceholderText(nameLimitText(limit));
        line->setToolTip(nameLimitText(limit));
    }
    return editor;
}

QString nameLimitText(int limit)
{
    return mainWindowTr(QT_TRANSLATE_NOOP("MainWindow", "At most %1 characters")).arg(limit);
}
