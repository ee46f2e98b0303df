#ifndef KITWRIGHT_WINDOWWIDGETS_H
#define KITWRIGHT_WINDOWWIDGETS_H

#include <QString>
#include <QWidget>

// A widget of the window by its object name; a missing one ends the test run.
template <typename T> T *widget(QWidget &window, const char *name)
{
    T *w = window.findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qFatal("no widget %s", name);
    return w;
}

#endif
