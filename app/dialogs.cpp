#include "dialogs.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>

QMessageBox::StandardButton QtDialogs::message(Kind kind, const QString &title, const QString &text,
                                               QMessageBox::StandardButtons buttons,
                                               QMessageBox::StandardButton defaultButton)
{
    switch (kind) {
    case Kind::Information:
        return QMessageBox::information(parent_, title, text, buttons, defaultButton);
    case Kind::Warning:
        return QMessageBox::warning(parent_, title, text, buttons, defaultButton);
    case Kind::Question:
        break;
    }
    return QMessageBox::question(parent_, title, text, buttons, defaultButton);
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
                                   const QString &filter)
{
    return QFileDialog::getSaveFileName(parent_, caption, dir, filter);
}

QString QtDialogs::getExistingDirectory(const QString &caption, const QString &dir)
{
    return QFileDialog::getExistingDirectory(
        parent_, caption, dir, QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
}
