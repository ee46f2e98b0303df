/*
 * Numbers preview requests from one counter and compares number and item key to tell a live result
 * from a stale one.
 */
#include "previewrequests.h"

#include <QDir>

PreviewRequests::Request PreviewRequests::begin(const QString &key, const QString &folder)
{
    Request request;
    request.serial = ++latest_;
    request.key = key;
    request.path = QDir::toNativeSeparators(
        QDir(folder).filePath(QStringLiteral("play-%1.wav").arg(request.serial)));
    return request;
}

bool PreviewRequests::isCurrent(const Request &request, const QString &selectedKey) const
{
    return request.serial == latest_ && request.key == selectedKey;
}

QString PreviewRequests::loaded(const Request &request)
{
    // Reloading the held file returns empty, so it is never reported as free.
    const QString before = loadedPath_ == request.path ? QString() : loadedPath_;
    loadedPath_ = request.path;
    return before;
}
