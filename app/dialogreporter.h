#ifndef KITWRIGHT_DIALOGREPORTER_H
#define KITWRIGHT_DIALOGREPORTER_H

#include "dialogs.h"
#include "reporter.h"

#include <QCoreApplication>
#include <QProgressDialog>

#include <memory>

// A dialog seam that wants to see the progress values as they are shown (the tests' seam).
class ProgressObserver {
public:
    virtual ~ProgressObserver() = default;
    virtual void progressShown(int value) = 0;
};

// The window's reporter: core messages become message boxes of the dialog seam, and progress
// values, once showProgress has been called, the value of a window-modal progress dialog.
class DialogReporter : public Reporter {
public:
    explicit DialogReporter(Dialogs &dialogs) : dialogs_(dialogs) {}

    Button message(Kind kind, const QString &title, const QString &text, quint32 buttons) override
    {
        static const Dialogs::Kind kinds[] = {Dialogs::Kind::Information, Dialogs::Kind::Warning,
                                              Dialogs::Kind::Question};
        return Button(quint32(dialogs_.message(kinds[int(kind)], title, text,
                                               QMessageBox::StandardButtons(int(buttons)))));
    }

    // The progress dialog is made at the first value: modal to `window`, no cancel button,
    // range 0 to 100, shown after 5 ms. It belongs to the window so that the window takes no
    // input while the work processes events (sounds are converted meanwhile).
    void showProgress(QWidget *window, const QString &title, const QString &label)
    {
        progressWindow_ = window;
        progressTitle_ = title;
        progressLabel_ = label;
        progressEnabled_ = true;
    }

    // Every value set lets the window process its pending events once, so it repaints.
    void progress(int value) override
    {
        if (auto *observer = dynamic_cast<ProgressObserver *>(&dialogs_))
            observer->progressShown(value);
        if (!progressEnabled_)
            return;
        if (!dialog_) {
            dialog_ = std::make_unique<QProgressDialog>(progressWindow_);
            dialog_->setWindowModality(Qt::WindowModal);
            dialog_->setWindowTitle(progressTitle_);
            dialog_->setLabelText(progressLabel_);
            dialog_->setCancelButton(nullptr);
            dialog_->setMinimumDuration(5);
            dialog_->setRange(0, 100);
        }
        dialog_->setValue(value);
        QCoreApplication::processEvents();
    }

    // Hides and removes the progress dialog (after a stop or at the end).
    void closeProgress()
    {
        if (dialog_) {
            dialog_->setAutoClose(true);
            dialog_->hide();
        }
        dialog_.reset();
        progressEnabled_ = false;
    }

private:
    Dialogs &dialogs_;
    bool progressEnabled_ = false;
    QWidget *progressWindow_ = nullptr;
    QString progressTitle_;
    QString progressLabel_;
    std::unique_ptr<QProgressDialog> dialog_;
};

#endif
