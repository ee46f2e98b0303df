#ifndef KITWRIGHT_DIALOGS_H
#define KITWRIGHT_DIALOGS_H

#include "preparationdialog.h"
#include "reporter.h"

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <memory>

class QProgressDialog;
class QWidget;

// The one seam through which the window shows message boxes, file dialogs, input dialogs and
// the progress of a long operation. The window owns one instance; tests replace it with a
// scripted one that records every call.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A message box of the message's kind, title, text and buttons; returns the button the user
    // pressed.
    virtual QMessageBox::StandardButton
    message(const UserMessage &message,
            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton) = 0;

    // A one-line text input; returns the text (empty when cancelled) and sets *ok. With a
    // maxLength above 0 the input takes no more characters and shows the limit.
    virtual QString getText(const QString &title, const QString &label,
                            const QString &initialText = QString(), bool *ok = nullptr,
                            int maxLength = 0) = 0;

    virtual QStringList getOpenFileNames(const QString &caption, const QString &dir,
                                         const QString &filter) = 0;
    virtual QString getOpenFileName(const QString &caption, const QString &dir,
                                    const QString &filter) = 0;
    // defaultSuffix (without the dot) is added to a chosen name that has no suffix.
    virtual QString getSaveFileName(const QString &caption, const QString &dir,
                                    const QString &filter, const QString &defaultSuffix) = 0;
    virtual QString getExistingDirectory(const QString &caption, const QString &dir) = 0;

    // The progress of a long operation, from 0 to 100, modal to the window so that it takes no
    // input while the work processes events. showProgress names it; each setProgress shows a
    // value and lets the window process its pending events once, so it repaints; closeProgress
    // hides it. Values set while no progress is shown are ignored.
    // The progress has a Cancel button: progressCancelled() tells, until the progress is closed,
    // whether it was pressed or cancelProgress() was called (a close of the window, a signal).
    virtual void showProgress(const QString &title, const QString &label) = 0;
    virtual void setProgress(int value) = 0;
    virtual void closeProgress() = 0;
    virtual bool progressCancelled() const = 0;
    virtual void cancelProgress() = 0;

    // The "Prepare sounds…" dialog on `choice`; true, with `choice` as the user left it, when
    // the user pressed OK.
    virtual bool editPreparation(PreparationChoice &choice) = 0;

    // Shorthands for the common boxes.
    void information(const QString &title, const QString &text)
    {
        message({UserMessage::Kind::Information, title, text, UserMessage::Ok});
    }
    void warning(const QString &title, const QString &text,
                 QMessageBox::StandardButtons buttons = QMessageBox::Ok)
    {
        message({UserMessage::Kind::Warning, title, text, quint32(buttons)});
    }
};

// The real Qt dialogs, parented to the window.
class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QWidget *parent);
    ~QtDialogs() override;

    QMessageBox::StandardButton message(const UserMessage &message,
                                        QMessageBox::StandardButton defaultButton) override;
    QString getText(const QString &title, const QString &label, const QString &initialText,
                    bool *ok, int maxLength) override;
    QStringList getOpenFileNames(const QString &caption, const QString &dir,
                                 const QString &filter) override;
    QString getOpenFileName(const QString &caption, const QString &dir,
                            const QString &filter) override;
    QString getSaveFileName(const QString &caption, const QString &dir, const QString &filter,
                            const QString &defaultSuffix) override;
    QString getExistingDirectory(const QString &caption, const QString &dir) override;

    // A QProgressDialog shown by showProgress itself: window-modal, a Cancel button, range 0
    // to 100.
    void showProgress(const QString &title, const QString &label) override;
    void setProgress(int value) override;
    void closeProgress() override;
    bool editPreparation(PreparationChoice &choice) override;
    bool progressCancelled() const override;
    void cancelProgress() override;

private:
    QWidget *parent_;
    bool progressShown_ = false;
    bool progressCancelled_ = false;
    std::unique_ptr<QProgressDialog> progress_;
};

#endif
