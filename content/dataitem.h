#ifndef KITWRIGHT_DATAITEM_H
#define KITWRIGHT_DATAITEM_H

#include <QString>
#include <QtGlobal>

// One sound or MIDI blob to be written into a new content file: its entry name and where its
// bytes are (the key holds the path of the file with the data once the sections are built).
struct DataItem {
    QString name;
    QString key;
    quint32 sourceOffset = 0;
    quint32 dataLength = 0;
};

#endif
