#ifndef KITWRIGHT_RECENTPLACES_H
#define KITWRIGHT_RECENTPLACES_H

// The folders and files the user worked with last, kept across runs in "kitwright.conf" in the
// user's configuration folder: one folder per kind of dialog, the last path exported to, and
// the content files imported or exported most recently.

#include <QString>
#include <QStringList>

enum class Place { Add, Import, Export, ExportSound };

class RecentPlaces {
public:
    static constexpr int kMaxRecentFiles = 8;

    // The settings file at path; the default one when path is empty.
    explicit RecentPlaces(const QString &path = QString());

    static QString defaultPath();

    // The folder last used for place; `fallback` when none is known.
    QString folder(Place place, const QString &fallback = QString()) const;
    // Remembers the folder of a chosen file, or the chosen folder itself.
    void rememberFile(Place place, const QString &filePath);
    void rememberFolder(Place place, const QString &folderPath);

    QString lastExportPath() const;
    void setLastExportPath(const QString &path);

    // Newest first, at most kMaxRecentFiles, each path once.
    QStringList recentFiles() const;
    void addRecentFile(const QString &path);

private:
    QString path_;
};

#endif
