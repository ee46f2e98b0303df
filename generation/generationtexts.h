#ifndef KITWRIGHT_GENERATIONTEXTS_H
#define KITWRIGHT_GENERATIONTEXTS_H

#include "reporter.h"

#include <QCoreApplication>
#include <QString>

// The generation's texts go through the window's catalogue context.
inline QString generationTr(const char *sourceText)
{
    return QCoreApplication::translate("MainWindow", sourceText);
}

// An information box titled "Error" with an OK button.
inline void reportError(Reporter &reporter, const QString &text)
{
    reporter.message(Reporter::Kind::Information, generationTr("Error"), text, Reporter::Ok);
}

// A warning box titled "Error" with a Yes button: path + ":" + text.
inline void reportFileError(Reporter &reporter, const QString &path, const char *text)
{
    reporter.message(Reporter::Kind::Warning, generationTr("Error"),
                     path + QLatin1Char(':') + generationTr(text), Reporter::Yes);
}

inline const QString &crlf()
{
    static const QString text = QStringLiteral("\r\n");
    return text;
}

#endif
