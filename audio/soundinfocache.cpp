#include "soundinfocache.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

#include <algorithm>

namespace {

bool stamp(const QString &path, qint64 &size, qint64 &modified)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
    size = info.size();
    modified = info.lastModified().toMSecsSinceEpoch();
    return true;
}

} // namespace

SoundInfoCache::SoundInfoCache(const QString &filePath) : filePath_(filePath)
{
    QFile file(filePath_);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    while (!file.atEnd()) {
        QString line = QString::fromUtf8(file.readLine());
        if (line.endsWith(QLatin1Char('\n')))
            line.chop(1);
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() != 6)
            continue;
        bool ok[5] = {};
        Entry entry;
        entry.size = fields[0].toLongLong(&ok[0]);
        entry.modified = fields[1].toLongLong(&ok[1]);
        entry.probe.seconds = fields[2].toDouble(&ok[2]);
        entry.probe.sampleRate = fields[3].toInt(&ok[3]);
        entry.probe.channels = fields[4].toInt(&ok[4]);
        if (std::all_of(std::begin(ok), std::end(ok), [](bool b) { return b; }) &&
            !fields[5].isEmpty())
            entries_.insert(fields[5], entry);
    }
}

bool SoundInfoCache::find(const QString &path, SoundProbe &probe) const
{
    qint64 size = 0;
    qint64 modified = 0;
    if (!stamp(path, size, modified))
        return false;
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = entries_.constFind(path);
    if (it == entries_.constEnd() || it->size != size || it->modified != modified)
        return false;
    probe = it->probe;
    return true;
}

void SoundInfoCache::insert(const QString &path, const SoundProbe &probe)
{
    qint64 size = 0;
    qint64 modified = 0;
    // Paths with a tab or a line break cannot be written as a line of the file.
    if (!probe.usable() || !stamp(path, size, modified) || path.contains(QLatin1Char('\t')) ||
        path.contains(QLatin1Char('\n')) || path.contains(QLatin1Char('\r')))
        return;
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.insert(path, {size, modified, probe});
    changed_ = true;
}

SoundProbe SoundInfoCache::probe(const QString &path)
{
    SoundProbe found;
    if (find(path, found))
        return found;
    found = probeSoundFile(path);
    insert(path, found);
    return found;
}

bool SoundInfoCache::save()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (!changed_)
        return true;
    QDir().mkpath(QFileInfo(filePath_).absolutePath());
    QSaveFile file(filePath_);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&file);
    out.setCodec("UTF-8");
    for (auto it = entries_.constBegin(); it != entries_.constEnd(); ++it)
        out << it->size << '\t' << it->modified << '\t'
            << QString::number(it->probe.seconds, 'g', 12) << '\t' << it->probe.sampleRate << '\t'
            << it->probe.channels << '\t' << it.key() << '\n';
    out.flush();
    if (!file.commit())
        return false;
    changed_ = false;
    return true;
}
