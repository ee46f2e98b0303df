/*
 * Unpacks a drumkit archive into a newly made folder and finds the drumkit.xml in it. Entries are
 * handled in archive order: each passes the count, path, type and size checks before anything is
 * written for it, and its data is then copied in blocks. One refused entry or failed write ends
 * the whole extraction and deletes the folder, so the caller gets a complete folder or an empty
 * string with *error set. The error pointer must therefore not be null, while progress may be
 * empty.
 */
#include "drumkitarchive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <archive.h>
#include <archive_entry.h>

#include <memory>

namespace {

// Lets unique_ptr release the libarchive reader on every return path.
struct ArchiveFree {
    void operator()(archive *a) const { archive_read_free(a); }
};

// Why an entry's path may not be written below the kit's folder; empty when it may.
QString pathRefusal(const QString &path)
{
    // A colon in second place marks a drive path such as "C:kit", which is refused on every
    // platform.
    if (path.startsWith(QLatin1Char('/')) || path.startsWith(QLatin1Char('\\')) ||
        (path.size() > 1 && path.at(1) == QLatin1Char(':')))
        return QStringLiteral("absolute path");
    // Backslashes count as separators too, so "a\..\b" is caught. Whole parts are compared, which
    // lets a name like "a..b" through.
    const QStringList parts = QString(path)
                                  .replace(QLatin1Char('\\'), QLatin1Char('/'))
                                  .split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.contains(QStringLiteral("..")))
        return QStringLiteral("path with \"..\"");
    return QString();
}

QString typeRefusal(archive_entry *entry)
{
    // Links are refused so that no later entry can be written through one to a place outside the
    // folder. A hard link may carry a regular file's type, so its link target is tested before the
    // switch.
    if (archive_entry_hardlink(entry) || archive_entry_filetype(entry) == AE_IFLNK)
        return QStringLiteral("link");
    switch (archive_entry_filetype(entry)) {
    case AE_IFREG:
    case AE_IFDIR:
        return QString();
    case AE_IFCHR:
    case AE_IFBLK:
        return QStringLiteral("device");
    default:
        break;
    }
    return QStringLiteral("neither a file nor a folder");
}

// A new folder under parent, NAME or NAME-2, NAME-3 ...: mkdir fails for a folder that exists,
// so a folder found there is never taken over.
QString claimFolder(const QString &parent, const QString &name)
{
    if (!QDir().mkpath(parent))
        return QString();
    QDir dir(parent);
    // The last name tried is NAME-9999; after that the result is empty, as it is when the parent
    // cannot be made.
    for (int n = 1; n < 10000; ++n) {
        const QString candidate = n == 1 ? name : name + QLatin1Char('-') + QString::number(n);
        if (!dir.exists(candidate) && dir.mkdir(candidate))
            return dir.absoluteFilePath(candidate);
    }
    return QString();
}

} // namespace

QString extractDrumkitArchive(const QString &archivePath, const QString &parentDir, QString *error,
                              const std::function<void(int)> &progress)
{
    const QString shownPath = QDir::toNativeSeparators(archivePath);
    std::unique_ptr<archive, ArchiveFree> reader(archive_read_new());
    archive_read_support_filter_all(reader.get());
    archive_read_support_format_tar(reader.get());
    if (archive_read_open_filename(reader.get(), QFile::encodeName(archivePath).constData(),
                                   65536) != ARCHIVE_OK) {
        *error = shownPath + QStringLiteral(": cannot be read: ") +
                 QString::fromLocal8Bit(archive_error_string(reader.get()));
        return QString();
    }
    // Only the last suffix is dropped: "rock.v2.h2drumkit" gives "rock.v2". A file named just
    // ".h2drumkit" leaves nothing and falls back to "drumkit".
    QString name = QFileInfo(archivePath).completeBaseName();
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        name = QStringLiteral("drumkit");
    const QString folder = claimFolder(parentDir, name);
    if (folder.isEmpty()) {
        *error = QDir::toNativeSeparators(parentDir) + QStringLiteral(": no folder can be made");
        return QString();
    }
    const qint64 archiveSize = QFileInfo(archivePath).size();
    // Used for every failure once the folder exists. claimFolder made the folder new, so the
    // recursive removal does not touch files that were there before.
    const auto fail = [&](const QString &text) {
        *error = shownPath + QStringLiteral(": ") + text;
        QDir(folder).removeRecursively();
        return QString();
    };

    int entries = 0;
    // Sums the bytes of all entries, not of one. It is at most kMaxArchiveUnpacked whenever an
    // entry starts, so the allowance left, used in the size check below, is never negative.
    qint64 unpacked = 0;
    std::unique_ptr<char[]> buffer(new char[65536]);
    for (;;) {
        archive_entry *entry = nullptr;
        const int status = archive_read_next_header(reader.get(), &entry);
        if (status == ARCHIVE_EOF)
            break;
        // A warning still leaves a usable entry, so only other states end the extraction.
        if (status != ARCHIVE_OK && status != ARCHIVE_WARN)
            return fail(QStringLiteral("not a readable drumkit archive: ") +
                        QString::fromLocal8Bit(archive_error_string(reader.get())));
        const QString path = QFile::decodeName(archive_entry_pathname(entry));
        const QString shownEntry = QLatin1Char('"') + path + QLatin1Char('"');
        // Folders and "./" entries count towards this limit as well.
        if (++entries > kMaxArchiveEntries)
            return fail(QStringLiteral("entry %1: more than %2 entries")
                            .arg(shownEntry)
                            .arg(kMaxArchiveEntries));
        QString refusal = pathRefusal(path);
        if (refusal.isEmpty())
            refusal = typeRefusal(entry);
        if (!refusal.isEmpty())
            return fail(QStringLiteral("entry %1: %2").arg(shownEntry, refusal));
        const QString target = QDir::cleanPath(folder + QLatin1Char('/') + path);
        if (target == folder)
            continue; // "./"
        if (archive_entry_filetype(entry) == AE_IFDIR) {
            if (!QDir().mkpath(target))
                return fail(QStringLiteral("entry %1: folder cannot be made").arg(shownEntry));
            continue;
        }
        // The size an entry says it has is refused before it is unpacked; the bytes really
        // unpacked are counted as well.
        if (archive_entry_size_is_set(entry) &&
            archive_entry_size(entry) > kMaxArchiveUnpacked - unpacked)
            return fail(QStringLiteral("entry %1: more than 2 GiB unpacked").arg(shownEntry));
        // An archive may list a file without an entry for its folder, or before it, so the folder
        // is made here; mkpath also succeeds when it exists.
        if (!QDir().mkpath(QFileInfo(target).absolutePath()))
            return fail(QStringLiteral("entry %1: folder cannot be made").arg(shownEntry));
        // A second entry with the same path replaces the first one's content, though the bytes of
        // both count towards the total.
        QFile out(target);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return fail(QStringLiteral("entry %1: %2").arg(shownEntry, out.errorString()));
        for (;;) {
            const la_ssize_t got = archive_read_data(reader.get(), buffer.get(), 65536);
            if (got == 0)
                break;
            if (got < 0)
                return fail(QStringLiteral("entry %1: %2")
                                .arg(shownEntry,
                                     QString::fromLocal8Bit(archive_error_string(reader.get()))));
            unpacked += got;
            if (unpacked > kMaxArchiveUnpacked)
                return fail(QStringLiteral("entry %1: more than 2 GiB unpacked").arg(shownEntry));
            if (out.write(buffer.get(), got) != got)
                return fail(QStringLiteral("entry %1: %2").arg(shownEntry, out.errorString()));
        }
        // Writes are buffered, so a full disk may show only here; the close in the destructor
        // could not report it.
        if (!out.flush())
            return fail(QStringLiteral("entry %1: %2").arg(shownEntry, out.errorString()));
        if (progress && archiveSize > 0) {
            // Filter -1 counts the bytes taken from the archive file itself, before decompression,
            // which is what archiveSize measures. With 3 MB of 12 MB read, the value is 25; the
            // bounds keep it from 1 to 100.
            const qint64 read = archive_filter_bytes(reader.get(), -1);
            progress(int(qBound<qint64>(1, read * 100 / archiveSize, 100)));
        }
    }
    // From here on the folder belongs to the caller, who has to remove it if the kit turns out
    // unusable.
    return folder;
}

// Looks in the folder itself first, then one level down, for archives that wrap the kit in a
// folder of its own. Deeper levels are not searched, the first match wins, and the result is empty
// when there is none.
QString findDrumkitXml(const QString &folder)
{
    const QString top = folder + QStringLiteral("/drumkit.xml");
    if (QFileInfo(top).isFile())
        return top;
    QDirIterator it(folder, QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QString inner = it.next() + QStringLiteral("/drumkit.xml");
        if (QFileInfo(inner).isFile())
            return inner;
    }
    return QString();
}
