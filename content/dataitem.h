#ifndef KITWRIGHT_DATAITEM_H
#define KITWRIGHT_DATAITEM_H

#include <QString>
#include <QtGlobal>

// One sound or MIDI blob to be written into a new content file: its entry name, its key and
// where its bytes are.
struct DataItem {
    QString name;
    QString key;        // the item's key, as the pads and lists hold it
    QString sourcePath; // the file that holds the bytes, once the sections are built
    quint32 sourceOffset = 0;
    quint32 dataLength = 0;
};

#endif
