/*
 * Keeps sound preparation settings at two levels and chooses between them for a given sound. The
 * library's set goes through QSettings; the groups' sets go through a JSON file that is read and
 * replaced as a whole. preparationForKey touches neither store, so its caller loads both first and
 * passes them in with the library list.
 */
#include "soundpreparation.h"

#include "reporter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QSettings>

const char kPreparationFileName[] = "soundprepare.json";

namespace {

const char kTrimKey[] = "prepare/trimStart";
const char kThresholdKey[] = "prepare/thresholdDb";
const char kNormalizeKey[] = "prepare/normalize";

// Returns false so that a caller can record the reason and leave in one statement; a null `error`
// drops the reason.
bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

} // namespace

SoundPreparation readLibraryPreparation()
{
    const QSettings settings;
    SoundPreparation preparation;
    preparation.trimStart = settings.value(QLatin1String(kTrimKey), false).toBool();
    // Stored text that is not a number becomes 0, not the default, and is then clamped like any
    // other value.
    preparation.thresholdDb = qBound(
        kMinThresholdDb, settings.value(QLatin1String(kThresholdKey), kDefaultThresholdDb).toInt(),
        kMaxThresholdDb);
    preparation.normalize = settings.value(QLatin1String(kNormalizeKey), false).toBool();
    return preparation;
}

void writeLibraryPreparation(const SoundPreparation &preparation)
{
    QSettings settings;
    settings.setValue(QLatin1String(kTrimKey), preparation.trimStart);
    settings.setValue(QLatin1String(kThresholdKey), preparation.thresholdDb);
    settings.setValue(QLatin1String(kNormalizeKey), preparation.normalize);
}

bool readGroupPreparations(const QString &path, GroupPreparations &groups, QString *error)
{
    // Emptied before the first check, so that a failure does not leave the caller's earlier groups
    // in place.
    groups.clear();
    QFile file(path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return fail(error, file.errorString());
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(error, parseError.errorString());
    const QJsonObject root = document.object();
    // object() of an array document is empty, and a second key beside "groups" is refused too.
    if (!document.isObject() || root.size() != 1 || !root.value(QStringLiteral("groups")).isArray())
        return fail(error, QStringLiteral("groups: not a list"));
    // Filled apart from `groups`: when entry 3 is bad, entries 0 to 2 must not reach the caller.
    GroupPreparations read;
    const QJsonArray list = root.value(QStringLiteral("groups")).toArray();
    for (int i = 0; i < list.size(); ++i) {
        const QString where = QStringLiteral("groups[%1]").arg(i);
        const QJsonObject entry = list.at(i).toObject();
        const QJsonValue name = entry.value(QStringLiteral("name"));
        const QJsonValue prepare = entry.value(QStringLiteral("prepare"));
        if (!list.at(i).isObject() || entry.size() != 2 || !name.isString() || !prepare.isObject())
            return fail(error, where + QStringLiteral(": not {\"name\": ..., \"prepare\": {...}}"));
        SoundPreparation preparation;
        QString reason;
        if (!preparationFromJson(prepare.toObject(), preparation, &reason))
            return fail(error, where + QStringLiteral(".prepare.") + reason);
        // Of two entries with the same name, the later one replaces the earlier.
        read.insert(name.toString(), preparation);
    }
    groups = read;
    return true;
}

bool writeGroupPreparations(const QString &path, const GroupPreparations &groups, QString *error)
{
    if (groups.isEmpty()) {
        // A file that is already missing counts as success.
        if (QFileInfo::exists(path) && !QFile::remove(path))
            return fail(error, QFile(path).errorString());
        return true;
    }
    QJsonArray list;
    for (auto it = groups.begin(); it != groups.end(); ++it)
        list.append(QJsonObject{{QStringLiteral("name"), it.key()},
                                {QStringLiteral("prepare"), preparationToJson(it.value())}});
    const QByteArray bytes = QJsonDocument(QJsonObject{{QStringLiteral("groups"), list}}).toJson();
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return fail(error, mainWindowTr("The folder %1 could not be created.").arg(folder));
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a return
    // before that leaves the old file whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(error, file.errorString());
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return fail(error, reason);
    }
    if (!file.commit())
        return fail(error, file.errorString());
    return true;
}

SoundPreparation preparationForKey(const QString &key, const LibraryList &list,
                                   const SoundPreparation &library, const GroupPreparations &groups)
{
    for (const LibraryGroup &group : list) {
        for (const LibraryItem &item : group.items) {
            // The first match decides, even when its group has no settings: a sound in "A" without
            // any and in "B" with its own gets the library's. Only the item's side is trimmed, so
            // `key` must come without outer spaces.
            if (item.file.trimmed() == key)
                return groups.value(group.name.trimmed(), library);
        }
    }
    return library;
}
