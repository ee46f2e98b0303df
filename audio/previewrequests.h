#ifndef KITWRIGHT_PREVIEWREQUESTS_H
#define KITWRIGHT_PREVIEWREQUESTS_H

// The preview's requests, each made for one item: the conversion and the play that follows
// carry the request, and a result whose request is no longer the latest, or whose item is no
// longer the selected one, is dropped. Each request has a preview file of its own, so that a
// player that still reads an earlier file (it loads in the background) never gets the bytes of
// another item under this one's name.

#include <QString>

class PreviewRequests {
public:
    struct Request {
        quint64 serial = 0;
        QString key;  // the item it was made for
        QString path; // its preview file
    };

    // A new request for key, with its file in folder; earlier requests are no longer current.
    Request begin(const QString &key, const QString &folder);
    // Whether request is the latest one and its item is selectedKey.
    bool isCurrent(const Request &request, const QString &selectedKey) const;
    // Records that the player holds request's file; returns the file it held before (empty
    // when none), which nothing needs any more.
    QString loaded(const Request &request);

private:
    quint64 latest_ = 0;
    QString loadedPath_;
};

#endif
