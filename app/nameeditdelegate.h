#ifndef KITWRIGHT_NAMEEDITDELEGATE_H
#define KITWRIGHT_NAMEEDITDELEGATE_H

#include <QStyledItemDelegate>

#include <functional>

// The in-place editor of a list's names: a line edit that takes no more characters than the
// name may hold, and says so in its placeholder and tooltip. limitOf gives the limit of a row
// (0: none).
class NameEditDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    NameEditDelegate(std::function<int(const QModelIndex &)> limitOf, QObject *parent);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;

private:
    std::function<int(const QModelIndex &)> limitOf_;
};

// "At most N characters", as the name editors and the new-kit dialog show it.
QString nameLimitText(int limit);

#endif
