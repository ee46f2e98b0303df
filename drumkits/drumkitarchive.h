#ifndef KITWRIGHT_DRUMKITARCHIVE_H
#define KITWRIGHT_DRUMKITARCHIVE_H

// Extraction of a .h2drumkit file: a tar archive (gzip-compressed or not) of a Hydrogen kit's
// folder. Archives come from anywhere, so every entry is checked before anything is written.

#include <QString>

#include <functional>

// The limits on one archive.
constexpr int kMaxArchiveEntries = 10000;
constexpr qint64 kMaxArchiveUnpacked = qint64(2) * 1024 * 1024 * 1024;

// Extracts archivePath into a new folder under parentDir named after the archive (NAME, or
// NAME-2, NAME-3 ... when that is taken: an existing folder is never written into) and returns
// it. Refuses, naming the entry, an absolute path or one with "..", a link, a device or any
// other entry that is neither a file nor a folder, more than kMaxArchiveEntries entries and
// more than kMaxArchiveUnpacked bytes unpacked. After a failure the new folder is removed and
// the result is empty with `error` set. progress, when given, receives 1 to 100 by the bytes
// of the archive read.
QString extractDrumkitArchive(const QString &archivePath, const QString &parentDir, QString *error,
                              const std::function<void(int)> &progress = {});

// The drumkit.xml of an extracted kit: at the folder's top or in one of its sub-folders
// (archives hold the kit's own folder); empty when there is none.
QString findDrumkitXml(const QString &folder);

#endif
