#ifndef KITWRIGHT_PREPARATIONDIALOG_H
#define KITWRIGHT_PREPARATIONDIALOG_H

// "Prepare sounds…": the library's preparation settings and, for one group, whether it has its
// own and which.

#include "soundprepare.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QGroupBox;
class QSpinBox;

// What the dialog edits.
struct PreparationChoice {
    QString groupName; // the group the dialog was opened on; empty: the library's set only
    SoundPreparation library;
    bool groupHasOwn = false; // the group's own settings apply instead of the library's
    SoundPreparation group;

    bool operator==(const PreparationChoice &other) const
    {
        return groupName == other.groupName && library == other.library &&
               groupHasOwn == other.groupHasOwn && group == other.group;
    }
};

class PreparationDialog : public QDialog {
    Q_OBJECT
public:
    explicit PreparationDialog(const PreparationChoice &choice, QWidget *parent = nullptr);

    // What the widgets show now.
    PreparationChoice choice() const;

private:
    struct Fields {
        QCheckBox *trim = nullptr;
        QSpinBox *threshold = nullptr;
        QCheckBox *normalize = nullptr;
    };
    // The three fields of one set, named with `prefix` ("library", "group"), in `box`.
    static Fields addFields(QGroupBox *box, const QString &prefix, const SoundPreparation &shown);
    static SoundPreparation read(const Fields &fields);

    QString groupName_;
    Fields library_;
    QGroupBox *groupBox_ = nullptr;
    Fields group_;
};

#endif
