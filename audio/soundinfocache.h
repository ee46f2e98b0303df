#ifndef KITWRIGHT_SOUNDINFOCACHE_H
#define KITWRIGHT_SOUNDINFOCACHE_H

// What the probe found out about library sounds, kept in a file of the data folder beside the
// lists, so that the list files keep their form. An entry holds for a path while the file has
// the size and modification time it had when probed.
//
// The file holds one line per sound, fields separated by tabs:
//   size  mtime-ms  seconds  sample-rate  channels  path
// Lines that do not read so are left out.

#include "soundprobe.h"

#include <QHash>
#include <QString>

#include <mutex>

class SoundInfoCache {
public:
    // Reads the file at filePath when there is one.
    explicit SoundInfoCache(const QString &filePath);

    // The probe of the file at path as it is now; false when none is kept for it.
    bool find(const QString &path, SoundProbe &probe) const;
    // Keeps a usable probe of the file at path as it is now.
    void insert(const QString &path, const SoundProbe &probe);

    // The cached probe, or a new one that is then kept. Safe on several threads at a time.
    SoundProbe probe(const QString &path);

    // Writes the file when something was kept since it was read; false when it cannot.
    bool save();

private:
    struct Entry {
        qint64 size = 0;
        qint64 modified = 0;
        SoundProbe probe;
    };

    QString filePath_;
    mutable std::mutex mutex_;
    QHash<QString, Entry> entries_;
    bool changed_ = false;
};

#endif
