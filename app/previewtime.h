#ifndef KITWRIGHT_PREVIEWTIME_H
#define KITWRIGHT_PREVIEWTIME_H

// The "mm:ss" texts of the preview's position and duration, from milliseconds; hours are
// dropped.

#include <QString>
#include <QTime>

inline QString positionText(qint64 ms)
{
    return QTime(0, int((ms / 60000) % 60), int((ms / 1000) % 60))
        .toString(QStringLiteral("mm:ss"));
}

inline QString durationText(qint64 ms)
{
    return QTime(0, int((ms % 3600000) / 60000), int((ms % 60000) / 1000))
        .toString(QStringLiteral("mm:ss"));
}

#endif
