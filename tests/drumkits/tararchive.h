#ifndef KITWRIGHT_TARARCHIVE_H
#define KITWRIGHT_TARARCHIVE_H

// Tar archives for the tests, written with libarchive's writer: well-formed kits and hostile
// ones (links, devices, escaping paths, huge entries).

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QVector>

#include <archive.h>
#include <archive_entry.h>

struct TarEntry {
    QString path;
    QByteArray data;
    unsigned type = AE_IFREG; // AE_IFREG, AE_IFDIR, AE_IFLNK, AE_IFCHR ...
    QString link;             // the target of a symbolic link
    QString hardlink;         // the target of a hard link
    qint64 declaredSize = -1; // a size to claim in the header instead of data's; no data written
};

namespace tartest {

struct Sink {
    QByteArray bytes;
    bool open = true;
};

inline la_ssize_t collect(archive *, void *client, const void *buffer, size_t length)
{
    auto *sink = static_cast<Sink *>(client);
    // A closed sink refuses the padding of a claimed size, which ends the writer at once.
    if (!sink->open)
        return -1;
    sink->bytes.append(static_cast<const char *>(buffer), int(length));
    return la_ssize_t(length);
}

} // namespace tartest

// The bytes of a tar archive (gzip-compressed when gzip) holding the entries in order. An
// entry with a declared size ends the archive right after its header, as a truncated download
// of a huge archive would.
inline QByteArray tarArchive(const QVector<TarEntry> &entries, bool gzip = false)
{
    tartest::Sink sink;
    archive *writer = archive_write_new();
    archive_write_set_format_pax_restricted(writer);
    if (gzip)
        archive_write_add_filter_gzip(writer);
    archive_write_set_bytes_per_block(writer, 0);
    archive_write_open(writer, &sink, nullptr, tartest::collect, nullptr);
    bool cut = false;
    for (const TarEntry &e : entries) {
        archive_entry *entry = archive_entry_new();
        archive_entry_set_pathname(entry, QFile::encodeName(e.path).constData());
        archive_entry_set_filetype(entry, e.type);
        archive_entry_set_perm(entry, e.type == AE_IFDIR ? 0755 : 0644);
        if (!e.link.isEmpty())
            archive_entry_set_symlink(entry, QFile::encodeName(e.link).constData());
        if (!e.hardlink.isEmpty())
            archive_entry_set_hardlink(entry, QFile::encodeName(e.hardlink).constData());
        if (e.type == AE_IFCHR)
            archive_entry_set_rdev(entry, 0x0103);
        const bool hasData = e.type == AE_IFREG && e.hardlink.isEmpty();
        archive_entry_set_size(entry, e.declaredSize >= 0 ? e.declaredSize
                                      : hasData           ? e.data.size()
                                                          : 0);
        archive_write_header(writer, entry);
        if (e.declaredSize >= 0) {
            archive_entry_free(entry);
            cut = true;
            break;
        }
        if (hasData && !e.data.isEmpty())
            archive_write_data(writer, e.data.constData(), size_t(e.data.size()));
        archive_entry_free(entry);
    }
    if (cut) {
        // Keep what was written so far; the writer's padding of the claimed size is refused.
        sink.open = false;
        archive_write_free(writer);
        return sink.bytes;
    }
    archive_write_close(writer);
    archive_write_free(writer);
    return sink.bytes;
}

// Entries for every file of folder, under the folder name `top`.
inline QVector<TarEntry> folderEntries(const QString &folder, const QString &top)
{
    QVector<TarEntry> entries{{top, {}, AE_IFDIR, {}, {}, -1}};
    QDirIterator it(folder, QDir::Files);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        entries.append(
            {top + QLatin1Char('/') + it.fileName(), file.readAll(), AE_IFREG, {}, {}, -1});
    }
    return entries;
}

#endif
