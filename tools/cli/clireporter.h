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
    Button message(Kind, const QString &title, const QString &text, quint32 buttons) override
    {
        QString line = text;
        line.replace(QLatin1String("\r\n"), QLatin1String(" / "));
        line.replace(QLatin1Char('\n'), QLatin1String(" / "));
        std::fprintf(stderr, "kitwright-cli: %s: %s\n", qPrintable(escapeControls(title)),
                     qPrintable(escapeControls(line)));
        ++messages;
        for (int bit = 0; bit < 32; ++bit) {
            if (buttons & (1u << bit))
                return Button(1u << bit);
        }
        return NoButton;
    }

    int messages = 0;
};

#endif
