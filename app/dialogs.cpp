#include "dialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QProgressDialog>

QtDialogs::QtDialogs(QWidget *parent) : parent_(parent) {}

QtDialogs::~QtDialogs() = default;

QMessageBox::StandardButton QtDialogs::message(const UserMessage &message,
                                               QMessageBox::StandardButton defaultButton)
{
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
                           bool *ok)
{
    return QInputDialog::getText(parent_, title, label, QLineEdit::Normal, initialText, ok);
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
    return dialog.selectedFiles().value(0);
}

QString QtDialogs::getExistingDirectory(const QString &caption, const QString &dir)
{
    return QFileDialog::getExistingDirectory(
        parent_, caption, dir, QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
}

void QtDialogs::showProgress(const QString &title, const QString &label)
{
    closeProgress();
    progressShown_ = true;
    // Shown at once, not after QProgressDialog's estimate: the window takes no input from here
    // on, also while the first step runs.
    progress_ = std::make_unique<QProgressDialog>(parent_);
    progress_->setWindowModality(Qt::WindowModal);
    progress_->setWindowTitle(title);
    progress_->setLabelText(label);
    progress_->setCancelButton(nullptr);
    progress_->setMinimumDuration(5);
    progress_->setRange(0, 100);
    progress_->setValue(0);
    progress_->show();
    QCoreApplication::processEvents();
}

void QtDialogs::setProgress(int value)
{
    if (!progressShown_ || !progress_)
        return;
    progress_->setValue(value);
    QCoreApplication::processEvents();
}

void QtDialogs::closeProgress()
{
    if (progress_) {
        progress_->setAutoClose(true);
        progress_->hide();
    }
    progress_.reset();
    progressShown_ = false;
}

bool QtDialogs::editPreparation(PreparationChoice &choice)
{
    PreparationDialog dialog(choice, parent_);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    choice = dialog.choice();
    return true;
}
