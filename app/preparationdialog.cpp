/*
 * Builds the dialog that edits the library's preparation settings and, when it is opened on a
 * group, that group's own. The constructor fills the widgets from a PreparationChoice through
 * addFields(), and choice() collects them again through read(), so the widgets hold the working
 * copy and nothing is saved here. OK and Cancel just end the dialog; acting on choice() is left to
 * the caller.
 */
#include "preparationdialog.h"

#include "reporter.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QSpinBox>
#include <QVBoxLayout>

PreparationDialog::PreparationDialog(const PreparationChoice &choice, QWidget *parent)
    : QDialog(parent), groupName_(choice.groupName)
{
    setWindowTitle(mainWindowTr("Prepare sounds"));
    auto *layout = new QVBoxLayout(this);

    auto *libraryBox = new QGroupBox(mainWindowTr("Every sound of the library"), this);
    libraryBox->setObjectName(QStringLiteral("libraryBox"));
    library_ = addFields(libraryBox, QStringLiteral("library"), choice.library);
    layout->addWidget(libraryBox);

    if (!groupName_.isEmpty()) {
        // Checked: the group's own settings apply; unchecked: the library's.
        groupBox_ =
            new QGroupBox(mainWindowTr("Own settings for the group \"%1\"").arg(groupName_), this);
        groupBox_->setObjectName(QStringLiteral("groupBox"));
        groupBox_->setCheckable(true);
        // A group without its own settings starts from the library's values, so checking the box
        // begins with those.
        group_ = addFields(groupBox_, QStringLiteral("group"),
                           choice.groupHasOwn ? choice.group : choice.library);
        // setCheckable(true) leaves the box checked, so the real state is set here; while it is
        // unchecked, Qt disables the fields inside.
        groupBox_->setChecked(choice.groupHasOwn);
        layout->addWidget(groupBox_);
    }

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

PreparationDialog::Fields PreparationDialog::addFields(QGroupBox *box, const QString &prefix,
                                                       const SoundPreparation &shown)
{
    auto *form = new QFormLayout(box);
    Fields fields;
    fields.trim = new QCheckBox(mainWindowTr("Trim the silence before the hit"), box);
    fields.trim->setObjectName(prefix + QStringLiteral("Trim"));
    fields.trim->setChecked(shown.trimStart);
    form->addRow(fields.trim);
    fields.threshold = new QSpinBox(box);
    fields.threshold->setObjectName(prefix + QStringLiteral("Threshold"));
    // The range must come before setValue(): a new QSpinBox spans 0 to 99 and would clamp a
    // negative level to 0.
    fields.threshold->setRange(kMinThresholdDb, kMaxThresholdDb);
    fields.threshold->setSingleStep(1);
    fields.threshold->setSuffix(QStringLiteral(" dBFS"));
    fields.threshold->setValue(shown.thresholdDb);
    // toggled fires on later changes alone, so the first state is set by hand.
    fields.threshold->setEnabled(shown.trimStart);
    connect(fields.trim, &QCheckBox::toggled, fields.threshold, &QWidget::setEnabled);
    form->addRow(mainWindowTr("The hit starts at"), fields.threshold);
    fields.normalize = new QCheckBox(mainWindowTr("Normalise the peak to -0.3 dBFS"), box);
    fields.normalize->setObjectName(prefix + QStringLiteral("Normalize"));
    fields.normalize->setChecked(shown.normalize);
    form->addRow(fields.normalize);
    return fields;
}

SoundPreparation PreparationDialog::read(const Fields &fields)
{
    SoundPreparation preparation;
    preparation.trimStart = fields.trim->isChecked();
    // Taken even while trimming is off, so the number is kept for when it is turned on again.
    preparation.thresholdDb = fields.threshold->value();
    preparation.normalize = fields.normalize->isChecked();
    return preparation;
}

PreparationChoice PreparationDialog::choice() const
{
    PreparationChoice choice;
    choice.groupName = groupName_;
    choice.library = read(library_);
    if (groupBox_) {
        choice.groupHasOwn = groupBox_->isChecked();
        // Unchecked, the group follows the library as edited now, not its own disabled fields: if
        // the library's trim was just ticked, group.trimStart is true too.
        choice.group = choice.groupHasOwn ? read(group_) : choice.library;
    }
    return choice;
}
