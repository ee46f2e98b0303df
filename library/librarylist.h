#ifndef KITWRIGHT_LIBRARYLIST_H
#define KITWRIGHT_LIBRARYLIST_H

#include <QString>
#include <QVector>

// One entry of a user library: the shown name and its key (the File column text).
struct LibraryItem {
    QString name;
    QString file;
};

struct LibraryGroup {
    QString name;
    QVector<LibraryItem> items;
};

// A user library: its groups in display order, mirroring the top-level rows of its model.
using LibraryList = QVector<LibraryGroup>;

// The two libraries are twins: the same code serves both, told apart by their kind.
enum class LibraryKind { Sound, Midi };

#endif
