#ifndef KITWRIGHT_DIALOGREPORTER_H
#define KITWRIGHT_DIALOGREPORTER_H

#include "dialogs.h"
#include "reporter.h"

#include <QElapsedTimer>

// The window's reporter: core messages become message boxes of the dialog seam, and progress
// values the values of its progress, once the window has shown one.
class DialogReporter : public Reporter {
public:
    explicit DialogReporter(Dialogs &dialogs) : dialogs_(dialogs) {}

    UserMessage::Button message(const UserMessage &message) override
    {
        return UserMessage::Button(quint32(dialogs_.message(message)));
    }

    void progress(int value) override { dialogs_.setProgress(value); }

    bool cancelled() override { return dialogs_.progressCancelled(); }

protected:
    Dialogs &dialogs_;
};

// The reporter of a conversion that shows no progress of its own (a preview): once it has run
// for a second, the progress with its Cancel is shown, and is closed again when the reporter
// goes. Asked to stop every few tens of milliseconds by the conversion, on the window's thread.
class DelayedProgressReporter : public DialogReporter {
public:
    DelayedProgressReporter(Dialogs &dialogs, const QString &title, const QString &label)
        : DialogReporter(dialogs), title_(title), label_(label)
    {
        timer_.start();
    }
    ~DelayedProgressReporter() override { finish(); }

    // Closes the progress, when it was shown.
    void finish()
    {
        if (shown_)
            dialogs_.closeProgress();
        shown_ = false;
        finished_ = true;
    }

    bool cancelled() override
    {
        if (!shown_ && !finished_ && timer_.elapsed() >= 1000) {
            shown_ = true;
            dialogs_.showProgress(title_, label_);
        }
        if (!shown_)
            return false;
        // The length of a conversion is not known: the value stays, the window takes events.
        dialogs_.setProgress(0);
        wasCancelled_ = wasCancelled_ || dialogs_.progressCancelled();
        return wasCancelled_;
    }

    bool wasCancelled() const { return wasCancelled_; }

private:
    QString title_;
    QString label_;
    QElapsedTimer timer_;
    bool shown_ = false;
    bool finished_ = false;
    bool wasCancelled_ = false;
};

#endif
