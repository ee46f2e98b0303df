/*
 * Keeps converted samples as files in one folder, each named by a hash of a text key. A caller
 * builds that text with key(), tries fetch(), and after a miss converts and calls store(), which
 * trims the folder to its limit. No index is held in memory: sizes, ages and the limit are read
 * from the folder when needed, so objects on the same folder see each other's changes. Version
 * files beside the entries supply the ffmpeg line that a key needs.
 */
#include "conversioncache.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <vector>

#include <sys/stat.h>

namespace {

const QByteArray kMagic("KWPCMC1\n");
const QString kEntrySuffix = QStringLiteral(".pcm");
const QString kLimitName = QStringLiteral("limit");
const QString kVersionSuffix = QStringLiteral(".ffmpeg");
constexpr qint64 kBlock = 1 << 20;

// Appends the low `width` bytes of value, lowest first: 300 in 4 bytes becomes 2C 01 00 00.
void putLittleEndian(QByteArray &bytes, quint64 value, int width)
{
    for (int i = 0; i < width; ++i)
        bytes.append(char((value >> (8 * i)) & 0xFF));
}

// The caller must have checked that at + width lies within bytes. The quint8 step stops a byte
// such as 0xAC from being sign-extended into the higher bits.
quint64 getLittleEndian(const QByteArray &bytes, int at, int width)
{
    quint64 value = 0;
    for (int i = 0; i < width; ++i)
        value |= quint64(quint8(bytes[at + i])) << (8 * i);
    return value;
}

// Size, times and inode of a file, followed through links; empty when it cannot be read.
QString fileIdentity(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return QString();
    auto ns = [](const struct timespec &t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; };
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(qint64(st.st_size))
        .arg(ns(st.st_mtim))
        .arg(ns(st.st_ctim))
        .arg(quint64(st.st_ino))
        .arg(quint64(st.st_dev));
}

QString hashName(const QString &text)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

struct Entry {
    QString path;
    qint64 size;
    qint64 used;
};

// Copies exactly `length` bytes from the current positions. A short read or write fails at once
// and leaves partial output, which the caller must discard.
bool copyBlocks(QIODevice &from, QIODevice &to, qint64 length)
{
    QByteArray block(int(std::min(length, kBlock)), Qt::Uninitialized);
    while (length > 0) {
        const qint64 want = std::min(length, qint64(block.size()));
        if (from.read(block.data(), want) != want || to.write(block.constData(), want) != want)
            return false;
        length -= want;
    }
    return true;
}

} // namespace

QString ConversionCache::defaultLocation()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/kitwright/conversions");
}

ConversionCache::ConversionCache(const QString &folder) : folder_(folder) {}

QString ConversionCache::key(const QString &sourcePath, const ConversionRecipe &recipe)
{
    // A relative and an absolute spelling of one path share a key. A symbolic link is not
    // resolved, so the link and its target have separate keys even though their identity matches.
    const QString absolute = QFileInfo(sourcePath).absoluteFilePath();
    const QString identity = fileIdentity(absolute);
    // An empty key means "do not cache": fetch and store both refuse it.
    if (identity.isEmpty() || recipe.ffmpegVersion.isEmpty())
        return QString();
    // One field a line; the path and arguments cannot hold a line break that matters, as each
    // field is preceded by its length.
    QString text;
    // Writes name, length and value, so /tmp/a.wav gives "source 10 /tmp/a.wav". Changing names,
    // order or layout here makes existing entries unreachable.
    auto field = [&text](const QString &name, const QString &value) {
        text += name + QLatin1Char(' ') + QString::number(value.size()) + QLatin1Char(' ') + value +
                QLatin1Char('\n');
    };
    field(QStringLiteral("source"), absolute);
    field(QStringLiteral("identity"), identity);
    field(QStringLiteral("ffmpeg"), recipe.ffmpegVersion);
    for (const QString &argument : recipe.arguments)
        field(QStringLiteral("argument"), argument);
    // Settings of the steps after conversion go here, so that changing them misses the cache.
    for (const QString &setting : recipe.preparation)
        field(QStringLiteral("preparation"), setting);
    return text;
}

QString ConversionCache::entryPath(const QString &key) const
{
    return folder_ + QLatin1Char('/') + hashName(key) + kEntrySuffix;
}

qint64 ConversionCache::fetch(const QString &key, const QString &outputPath) const
{
    if (key.isEmpty())
        return -1;
    const QString path = entryPath(key);
    QFile entry(path);
    if (!entry.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray keyBytes = key.toUtf8();
    // Magic, 4-byte key length, key, 8-byte sample length: a 200-byte key makes a 220-byte header.
    const int headerSize = kMagic.size() + 4 + keyBytes.size() + 8;
    const QByteArray header = entry.read(headerSize);
    // The size test comes first so that the later reads never index past a short header.
    const bool whole = header.size() == headerSize && header.startsWith(kMagic) &&
                       getLittleEndian(header, kMagic.size(), 4) == quint64(keyBytes.size()) &&
                       header.mid(kMagic.size() + 4, keyBytes.size()) == keyBytes;
    const qint64 length = whole ? qint64(getLittleEndian(header, headerSize - 8, 8)) : -1;
    if (!whole || length <= 0 || entry.size() != headerSize + length) {
        entry.close();
        QFile::remove(path);
        return -1;
    }
    // Unlinking first gives the output a new file, so a reader that still has the old one open
    // keeps its bytes.
    QFile::remove(outputPath);
    QFile out(outputPath);
    // Reading the header left entry at the first sample. The flush brings out a write error while
    // the partial output can still be removed.
    if (!out.open(QIODevice::WriteOnly) || !copyBlocks(entry, out, length) || !out.flush()) {
        out.close();
        QFile::remove(outputPath);
        return -1;
    }
    out.close();
    entry.close();
    // Marks the entry as recently used for the bound.
    QFile touched(path);
    // ReadWrite keeps the contents, whereas WriteOnly alone would truncate the entry. If this
    // fails the hit still counts; the entry just looks older to trimTo.
    if (touched.open(QIODevice::ReadWrite))
        touched.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
    return length;
}

bool ConversionCache::store(const QString &key, const QString &samplesPath) const
{
    const qint64 bound = limit();
    if (key.isEmpty() || bound <= 0)
        return false;
    QFile samples(samplesPath);
    if (!samples.open(QIODevice::ReadOnly) || samples.size() <= 0 || samples.size() > bound)
        return false;
    if (!QDir().mkpath(folder_))
        return false;
    const QByteArray keyBytes = key.toUtf8();
    QByteArray header = kMagic;
    putLittleEndian(header, quint64(keyBytes.size()), 4);
    header += keyBytes;
    putLittleEndian(header, quint64(samples.size()), 8);

    // Written under a temporary name in the same folder and renamed into place when whole.
    QSaveFile entry(entryPath(key));
    if (!entry.open(QIODevice::WriteOnly))
        return false;
    if (entry.write(header) != header.size() || !copyBlocks(samples, entry, samples.size())) {
        entry.cancelWriting();
        return false;
    }
    if (!entry.commit())
        return false;
    trimTo(bound);
    return true;
}

qint64 ConversionCache::limit() const
{
    QFile file(folder_ + QLatin1Char('/') + kLimitName);
    if (!file.open(QIODevice::ReadOnly))
        return kDefaultLimit;
    bool ok = false;
    const qint64 bytes = file.readAll().trimmed().toLongLong(&ok);
    // A stored 0 is valid and kept; unreadable text or a negative number falls back to the
    // default.
    return ok && bytes >= 0 ? bytes : kDefaultLimit;
}

bool ConversionCache::setLimit(qint64 bytes) const
{
    if (bytes < 0 || !QDir().mkpath(folder_))
        return false;
    QSaveFile file(folder_ + QLatin1Char('/') + kLimitName);
    if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray::number(bytes) + '\n') < 0 ||
        !file.commit())
        return false;
    trimTo(bytes);
    return true;
}

qint64 ConversionCache::size() const
{
    qint64 total = 0;
    QDirIterator it(folder_, {QLatin1Char('*') + kEntrySuffix}, QDir::Files);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

bool ConversionCache::clear() const
{
    bool ok = true;
    QDirIterator it(folder_, {QLatin1Char('*') + kEntrySuffix, QLatin1Char('*') + kVersionSuffix},
                    QDir::Files);
    // remove stands before ok so that one failure does not stop the remaining files from being
    // tried. The limit file matches neither pattern and survives.
    while (it.hasNext())
        ok = QFile::remove(it.next()) && ok;
    return ok;
}

void ConversionCache::trimTo(qint64 bytes) const
{
    std::vector<Entry> entries;
    qint64 total = 0;
    QDirIterator it(folder_, {QLatin1Char('*') + kEntrySuffix}, QDir::Files);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        entries.push_back({info.filePath(), info.size(), info.lastModified().toMSecsSinceEpoch()});
        total += info.size();
    }
    if (total <= bytes)
        return;
    std::sort(entries.begin(), entries.end(),
              [](const Entry &a, const Entry &b) { return a.used < b.used; });
    // With 5, 4 and 3 MB from oldest to newest and a bound of 8, the total of 12 drops to 7 after
    // the first removal and the loop ends.
    for (const Entry &entry : entries) {
        if (total <= bytes)
            break;
        // A file that cannot be removed still counts, so the next oldest is tried as well.
        if (QFile::remove(entry.path))
            total -= entry.size;
    }
}

QString ConversionCache::ffmpegVersion(const QString &program) const
{
    const QString identity = fileIdentity(program);
    if (identity.isEmpty())
        return QString();
    // The executable's identity is part of the name, so a replaced ffmpeg finds no old version
    // line and stays unknown until its banner is seen.
    QFile file(folder_ + QLatin1Char('/') + hashName(program + QLatin1Char('\n') + identity) +
               kVersionSuffix);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll()).trimmed();
}

void ConversionCache::rememberFfmpegVersion(const QString &program, const QString &errorText) const
{
    const QString line = errorText.section(QLatin1Char('\n'), 0, 0).trimmed();
    const QString identity = fileIdentity(program);
    if (!line.startsWith(QLatin1String("ffmpeg version ")) || identity.isEmpty() ||
        ffmpegVersion(program) == line || !QDir().mkpath(folder_))
        return;
    QSaveFile file(folder_ + QLatin1Char('/') + hashName(program + QLatin1Char('\n') + identity) +
                   kVersionSuffix);
    if (file.open(QIODevice::WriteOnly) && file.write(line.toUtf8() + '\n') > 0)
        file.commit();
}
