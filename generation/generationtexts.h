#ifndef KITWRIGHT_GENERATIONTEXTS_H
#define KITWRIGHT_GENERATIONTEXTS_H

#include "reporter.h"

#include <QString>

// An information box titled "Error" with an OK button.
inline void reportError(Reporter &reporter, const QString &text)
{
    reporter.message(
        {UserMessage::Kind::Information, mainWindowTr("Error"), text, UserMessage::Ok});
}

// A warning box titled "Error" with a Yes button: path + ":" + text.
inline void reportFileError(Reporter &reporter, const QString &path, const char *text)
{
    reporter.message({UserMessage::Kind::Warning, mainWindowTr("Error"),
                      path + QLatin1Char(':') + mainWindowTr(text), UserMessage::Yes});
}

inline const QString &crlf()
{
    static const QString text = QStringLiteral("\r\n");
    return text;
}

#endif
