#ifndef KITWRIGHT_DIALOGREPORTER_H
#define KITWRIGHT_DIALOGREPORTER_H

#include "dialogs.h"
#include "reporter.h"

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

private:
    Dialogs &dialogs_;
};

#endif
