/*
 * Turns a path into a filled ContentImage, or into a failure code with a reason. openContentFile
 * refuses a path that names something other than a regular file, opens the file, takes its stamp,
 * resets the image, and then reads header, directory and chunks from the same open file. The
 * directory has to come before the chunks because it supplies their offsets. The source path and
 * stamp are stored last, only on success.
 */
#include "contentopen.h"

#include "contentreader.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include "filekind.h"

#include <sys/stat.h>
#else
#include <QFileInfo>
#endif

namespace {

// One text per failure, in the order of ContentOpenFailure.
const char *const kFailureTexts[kContentOpenFailureCount] = {
    "",
    QT_TRANSLATE_NOOP("MainWindow", "Invalid data file!"),
    QT_TRANSLATE_NOOP("MainWindow", "Failed to open file!"),
    QT_TRANSLATE_NOOP("MainWindow", "File data error!"),
    QT_TRANSLATE_NOOP("MainWindow", "Invalid data file!"),
};

ContentOpenFailure fail(ContentOpenDetail &detail, ContentOpenFailure failure,
                        const QString &reason)
{
    detail.reason = reason;
    return failure;
}

} // namespace

const char *contentOpenFailureText(ContentOpenFailure failure)
{
    const int i = int(failure);
    // The text is still untranslated; a value outside the table gives the empty text.
    return i >= 0 && i < kContentOpenFailureCount ? kFailureTexts[i] : kFailureTexts[0];
}

QString nonRegularKind(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat status {};
    // A failed stat gives no kind, so openRegularFile goes on to open the path and reports the
    // system's own error.
    if (stat(QFile::encodeName(path).constData(), &status) != 0)
        return QString();
    return nonRegularModeKind(status.st_mode);
#else
    const QFileInfo info(path);
    if (!info.exists() || info.isFile())
        return QString();
    return info.isDir() ? QStringLiteral("a directory") : QStringLiteral("not a regular file");
#endif
}

FileStamp fileStampOf(const QString &path)
{
#ifdef Q_OS_UNIX
    // One stat, and the time in milliseconds as QFileInfo gives it, without its conversion
    // through the local time zone: an export checks the stamp of every item it copies.
    struct stat status {};
    if (stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return {};
    // A time of 5 s and 250000000 ns becomes 5250 ms.
    return {qint64(status.st_size),
            qint64(status.st_mtim.tv_sec) * 1000 + qint64(status.st_mtim.tv_nsec) / 1000000};
#else
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    return {info.size(), info.lastModified().toMSecsSinceEpoch()};
#endif
}

bool openRegularFile(const QString &path, QFile &file, QString *reason)
{
    const QString kind = nonRegularKind(path);
    if (!kind.isEmpty()) {
        if (reason)
            *reason = kind + QStringLiteral(", not a regular file");
        return false;
    }
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (reason)
            *reason = QStringLiteral("cannot open the file: ") + file.errorString();
        return false;
    }
    return true;
}

ContentOpenFailure openContentFile(const QString &path, ContentImage &image,
                                   const ContentReading &reading, ContentOpenDetail *detail,
                                   QFile *file)
{
    ContentOpenDetail local;
    ContentOpenDetail &d = detail ? *detail : local;
    d = ContentOpenDetail();
    QFile own;
    QFile &f = file ? *file : own;

    // The header check is what opens the file when it is asked for, so a file that cannot be
    // opened then is not a content file.
    const ContentOpenFailure unopened =
        reading.checkHeader ? ContentOpenFailure::NotContent : ContentOpenFailure::CannotOpen;
    if (reading.checkHeader && path.trimmed().isEmpty())
        return fail(d, ContentOpenFailure::NotContent, QStringLiteral("no file name"));
    if (!openRegularFile(path, f, &d.reason))
        return unopened;
    const FileStamp stamp = fileStampOf(path);

    // Must come before any reading: without the header check the header keeps these defaults, and
    // an optional chunk that fails keeps its count of 0.
    image.initialise();
    if (reading.checkHeader &&
        (!readContentHeader(&f, image.header, &d.reason) || !checkContentHeader(&f, &d.reason)))
        return ContentOpenFailure::NotContent;
    if (!readDirectory(image, &f, &d.reason))
        return ContentOpenFailure::BadDirectory;
    // PARA has no reader of its own. Only its length and place are recorded, so the params in the
    // image stay at their defaults.
    if (image.para.foundAt != 0)
        d.read |= chunkBit(ParaChunk);

    using Reader = bool (*)(ContentImage &, QIODevice *, QString *);
    const struct {
        ChunkId chunk;
        Reader read;
    } readers[] = {
        {InteChunk, readInte}, {SkitChunk, readSkit}, {SounChunk, readSoun}, {MidiChunk, readMidi}};
    for (const auto &r : readers) {
        const ContentChunks bit = chunkBit(r.chunk);
        if (!((reading.required | reading.optional) & bit))
            continue;
        // Kept apart from the caller's detail so that the text of a failed optional chunk does not
        // show up beside a success. A chunk in both sets counts as required.
        QString reason;
        if (r.read(image, &f, &reason)) {
            d.read |= bit;
        } else if (reading.required & bit) {
            d.reason = reason;
            return ContentOpenFailure::BadChunk;
        }
    }
    // After a failure sourcePath still holds its earlier value, although other parts of the image
    // may already have changed.
    image.sourcePath = path;
    image.sourceStamp = stamp;
    return ContentOpenFailure::None;
}
