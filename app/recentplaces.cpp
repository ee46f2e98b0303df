/*
 * Keeps the last used folders and files in an INI file. Each call opens its own short-lived
 * QSettings on path_, so no values are cached in the object, and a change is written out when that
 * temporary goes.
 */
#include "recentplaces.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

// These keys are the stored format: renaming one loses the folder remembered under it.
QString folderKey(Place place)
{
    switch (place) {
    case Place::Add:
        return QStringLiteral("folders/add");
    case Place::Import:
        return QStringLiteral("folders/import");
    case Place::Export:
        return QStringLiteral("folders/export");
    case Place::ExportSound:
        return QStringLiteral("folders/exportSound");
    }
    return QString();
}

const QString kLastExport = QStringLiteral("files/lastExport");
const QString kRecent = QStringLiteral("files/recent");

} // namespace

RecentPlaces::RecentPlaces(const QString &path) : path_(path.isEmpty() ? defaultPath() : path) {}

// The location depends on the application's name, which must therefore be set before a
// RecentPlaces is built without a path.
QString RecentPlaces::defaultPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("kitwright.conf"));
}

QString RecentPlaces::folder(Place place, const QString &fallback) const
{
    const QString known = QSettings(path_, QSettings::IniFormat).value(folderKey(place)).toString();
    // A remembered folder that has since been deleted or unmounted gives the fallback, but its
    // entry stays and counts again once the folder is back.
    return known.isEmpty() || !QFileInfo(known).isDir() ? fallback : known;
}

void RecentPlaces::rememberFile(Place place, const QString &filePath)
{
    if (!filePath.isEmpty())
        rememberFolder(place, QFileInfo(filePath).absolutePath());
}

void RecentPlaces::rememberFolder(Place place, const QString &folderPath)
{
    if (folderPath.isEmpty())
        return;
    QSettings(path_, QSettings::IniFormat)
        .setValue(folderKey(place), QDir::toNativeSeparators(folderPath));
}

QString RecentPlaces::lastExportPath() const
{
    return QSettings(path_, QSettings::IniFormat).value(kLastExport).toString();
}

void RecentPlaces::setLastExportPath(const QString &path)
{
    QSettings(path_, QSettings::IniFormat).setValue(kLastExport, path);
}

QStringList RecentPlaces::recentFiles() const
{
    return QSettings(path_, QSettings::IniFormat).value(kRecent).toStringList();
}

void RecentPlaces::addRecentFile(const QString &path)
{
    QStringList files = recentFiles();
    // Paths are compared as exact text. With 8 entries, adding one already listed goes 8, 7, 8 and
    // drops nothing; a new one makes 9, and the oldest goes.
    files.removeAll(path);
    files.prepend(path);
    while (files.size() > kMaxRecentFiles)
        files.removeLast();
    QSettings(path_, QSettings::IniFormat).setValue(kRecent, files);
}
