#ifndef KITWRIGHT_DEVICEREAD_H
#define KITWRIGHT_DEVICEREAD_H

#include <QIODevice>
#include <QtGlobal>

// Reads exactly `size` bytes from the device's position, or fails: a short read never leaves
// bytes that were not read taken for data.
inline bool readExact(QIODevice *device, quint8 *out, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const qint64 got = device->read(reinterpret_cast<char *>(out) + done, size - done);
        if (got <= 0)
            return false;
        done += got;
    }
    return true;
}

#endif
