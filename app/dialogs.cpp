/*
 * Shows the window's questions, file choosers and progress with real Qt widgets on one parent. The
 * message, text and file calls block until the user answers and keep nothing afterwards. The
 * progress is the stateful part: one dialog at a time, with a shown flag and a cancelled flag that
 * the button or the program can set. A running operation has to call setProgress regularly,
 * because that is where clicks and repaints are handled, and then ask progressCancelled before it
 * closes the progress.
 */
#include "dialogs.h"

#include "nameeditdelegate.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QProgressDialog>

QtDialogs::QtDialogs(QWidget *parent) : parent_(parent) {}

// Defined here, where QProgressDialog is a complete type; the header only declares it, and the
// unique_ptr could not delete it there.
QtDialogs::~QtDialogs() = default;

QMessageBox::StandardButton QtDialogs::message(const UserMessage &message,
                                               QMessageBox::StandardButton defaultButton)
{
    // The button bits are carried over number for number, so UserMessage's values have to match
    // those of QMessageBox.
    const auto buttons = QMessageBox::StandardButtons(int(message.buttons));
    switch (message.kind) {
    case UserMessage::Kind::Information:
        return QMessageBox::information(parent_, message.title, message.text, buttons,
                                        defaultButton);
    case UserMessage::Kind::Warning:
        return QMessageBox::warning(parent_, message.title, message.text, buttons, defaultButton);
    case UserMessage::Kind::Question:
        break;
    }
    return QMessageBox::question(parent_, message.title, message.text, buttons, defaultButton);
}

QString QtDialogs::getText(const QString &title, const QString &label, const QString &initialText,
                           bool *ok, int maxLength)
{
    QInputDialog dialog(parent_);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextValue(initialText);
    // QInputDialog has no length limit of its own, so it is set on the line edit inside. An
    // initial text beyond the limit is cut by this. The hint shows only while the field is empty.
    if (maxLength > 0) {
        if (auto *line = dialog.findChild<QLineEdit *>()) {
            line->setMaxLength(maxLength);
            line->setPlaceholderText(nameLimitText(maxLength));
        }
    }
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (ok)
        *ok = accepted;
    // An empty text confirmed with OK looks the same as a cancel in the returned value; only *ok
    // tells them apart.
    return accepted ? dialog.textValue() : QString();
}

QStringList QtDialogs::getOpenFileNames(const QString &caption, const QString &dir,
                                        const QString &filter)
{
    return QFileDialog::getOpenFileNames(parent_, caption, dir, filter);
}

QString QtDialogs::getOpenFileName(const QString &caption, const QString &dir,
                                   const QString &filter)
{
    return QFileDialog::getOpenFileName(parent_, caption, dir, filter);
}

QString QtDialogs::getSaveFileName(const QString &caption, const QString &dir,
                                   const QString &filter, const QString &defaultSuffix)
{
    // The static QFileDialog::getSaveFileName has no default suffix; the dialog object does.
    QFileDialog dialog(parent_, caption, dir, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    // value(0) gives an empty string for an empty selection, the same result as a cancel.
    return dialog.selectedFiles().value(0);
}

QString QtDialogs::getExistingDirectory(const QString &caption, const QString &dir)
{
    return QFileDialog::getExistingDirectory(
        parent_, caption, dir, QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
}

void QtDialogs::showProgress(const QString &title, const QString &label)
{
    // Ends a progress that is still open, so that a cancel of the earlier operation does not carry
    // over to this one.
    closeProgress();
    progressShown_ = true;
    progressCancelled_ = false;
    // Shown at once, not after QProgressDialog's estimate: the window takes no input from here
    // on, also while the first step runs.
    progress_ = std::make_unique<QProgressDialog>(parent_);
    progress_->setWindowModality(Qt::WindowModal);
    progress_->setWindowTitle(title);
    progress_->setLabelText(label);
    // Looked up in the MainWindow context, since this class has no translations of its own; the
    // macro only marks the text for extraction.
    progress_->setCancelButtonText(mainWindowTr(QT_TRANSLATE_NOOP("MainWindow", "Cancel")));
    progress_->setMinimumDuration(5);
    progress_->setRange(0, 100);
    // Kept once pressed: the dialog resets itself on a cancel.
    QObject::connect(progress_.get(), &QProgressDialog::canceled,
                     [this] { progressCancelled_ = true; });
    progress_->setValue(0);
    progress_->show();
    // The caller is about to keep the thread busy; without this the dialog would not be painted
    // before the first setProgress.
    QCoreApplication::processEvents();
}

void QtDialogs::setProgress(int value)
{
    if (!progressShown_ || !progress_)
        return;
    // A cancelled dialog has hidden itself and stays so while the run ends.
    if (!progressCancelled_)
        progress_->setValue(value);
    // Runs after a cancel too, so the window keeps repainting while the work winds down. It stays
    // last because a handled event can call back into this object.
    QCoreApplication::processEvents();
}

// May be called with nothing shown. The flags are cleared last, so progressCancelled() answers
// false from here on and a caller has to read it first.
void QtDialogs::closeProgress()
{
    if (progress_) {
        progress_->setAutoClose(true);
        progress_->hide();
    }
    progress_.reset();
    progressShown_ = false;
    progressCancelled_ = false;
}

bool QtDialogs::progressCancelled() const
{
    return progressShown_ && progressCancelled_;
}

void QtDialogs::cancelProgress()
{
    // Only raises the flag and leaves the dialog visible; the operation stops when it next asks.
    if (progressShown_)
        progressCancelled_ = true;
}

bool QtDialogs::editPreparation(PreparationChoice &choice)
{
    PreparationDialog dialog(choice, parent_);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Written only on OK, so a cancelled dialog leaves the caller's choice as it was.
    choice = dialog.choice();
    return true;
}
