#ifndef KITWRIGHT_CLIREPORTER_H
#define KITWRIGHT_CLIREPORTER_H

#include "clifailure.h"
#include "reporter.h"

#include <QString>

// kitwright-cli's reporter: each message of the operation on `path` becomes one failure line on
// standard error, "kitwright-cli: <what> <path>: <text>", and the first offered button is the
// answer. Tips (how to go on in the window) are not for the command line and are left out.
class CliReporter : public Reporter {
public:
    CliReporter(const char *what, const QString &path) : what_(what), path_(path) {}

    UserMessage::Button message(const UserMessage &message) override
    {
        if (message.title != QLatin1String("Tip")) {
            reportFailure(what_, path_, message.text);
            ++messages;
        }
        return firstButton(message.buttons);
    }

    int messages = 0;

private:
    const char *what_;
    QString path_;
};

#endif
