#ifndef KITWRIGHT_CLIREPORTER_H
#define KITWRIGHT_CLIREPORTER_H

#include "cliescape.h"
#include "reporter.h"

#include <cstdio>

// kitwright-cli's reporter: each message becomes one line on standard error (its lines joined
// by " / ", then any other control character escaped), and the first offered button is the
// answer.
class CliReporter : public Reporter {
public:
    UserMessage::Button message(const UserMessage &message) override
    {
        QString line = message.text;
        line.replace(QLatin1String("\r\n"), QLatin1String(" / "));
        line.replace(QLatin1Char('\n'), QLatin1String(" / "));
        std::fprintf(stderr, "kitwright-cli: %s: %s\n", qPrintable(escapeControls(message.title)),
                     qPrintable(escapeControls(line)));
        ++messages;
        return firstButton(message.buttons);
    }

    int messages = 0;
};

#endif
