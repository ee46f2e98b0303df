#ifndef KITWRIGHT_AUDIOTEXTS_H
#define KITWRIGHT_AUDIOTEXTS_H

#include <QCoreApplication>
#include <QString>

// The audio messages belong to the window's catalogue context; callers mark each source text
// with QT_TRANSLATE_NOOP("MainWindow", ...) so that lupdate finds it.
inline QString audioTr(const char *sourceText)
{
    return QCoreApplication::translate("MainWindow", sourceText);
}

#endif
