#ifndef KITWRIGHT_CONVERSIONCACHE_H
#define KITWRIGHT_CONVERSIONCACHE_H

// Converted PCM kept between runs, so that an unchanged library sound is not converted again.
//
// An entry is one file named after a hash of its key: a header that repeats the whole key and
// the length of the samples, then the samples. It is written beside its final name and renamed
// into place, so a crash never leaves a partial entry under an entry's name; an entry whose size
// or key does not match its header is taken for damaged and removed. The folder is kept under a
// bound, least recently used entries removed first (a hit sets the entry's modification time).
//
// The key holds everything the converted bytes depend on: the source file's absolute path,
// size, modification and status-change times in nanoseconds, inode and device (a content change
// that keeps the size and puts the old modification time back still changes the status-change
// time), the ffmpeg executable's version line and the conversion's arguments, and the settings
// of any step applied to the samples after conversion whose output is kept. What is kept today
// is ffmpeg's own output: the preparation for a pad (trim, normalise) reads it afterwards on
// every run, so changing those settings never needs ffmpeg again and never meets stale bytes.

#include <QString>
#include <QStringList>

// What a conversion's output depends on, besides the source file's identity.
struct ConversionRecipe {
    QString ffmpegVersion;   // the first line ffmpeg prints about itself
    QStringList arguments;   // ffmpeg's arguments, with a fixed stand-in for the output path
    QStringList preparation; // settings of the steps applied after conversion; none so far
};

class ConversionCache {
public:
    static constexpr qint64 kDefaultLimit = qint64(2) << 30;

    // The shared folder of the window and kitwright-cli: "kitwright/conversions" in the user's
    // cache folder (XDG_CACHE_HOME, usually ~/.cache).
    static QString defaultLocation();

    // A cache in `folder`, bounded by the limit stored there (kDefaultLimit when none is).
    explicit ConversionCache(const QString &folder = defaultLocation());

    QString folder() const { return folder_; }

    // The key of converting sourcePath by `recipe`; empty when the source cannot be identified
    // (then nothing is cached).
    static QString key(const QString &sourcePath, const ConversionRecipe &recipe);

    // Writes the cached samples of `key` to outputPath (replaced) and returns their length;
    // -1 when there is no usable entry (a damaged one is removed).
    qint64 fetch(const QString &key, const QString &outputPath) const;

    // Keeps the samples in samplesPath under `key`, then removes least recently used entries
    // until the folder is within its limit. Failures only mean that nothing was kept.
    bool store(const QString &key, const QString &samplesPath) const;

    // The limit in bytes, and setting it (kept in the folder; 0 turns storing off).
    qint64 limit() const;
    bool setLimit(qint64 bytes) const;

    // The bytes held by entries, and removing every entry.
    qint64 size() const;
    bool clear() const;

    // Removes least recently used entries until at most `bytes` remain.
    void trimTo(qint64 bytes) const;

    // The version line of the ffmpeg at `program`, remembered from an earlier conversion's
    // banner (see rememberFfmpegVersion); empty when unknown.
    QString ffmpegVersion(const QString &program) const;
    // Takes the version line from the first line of a conversion's standard error, when it is
    // ffmpeg's banner.
    void rememberFfmpegVersion(const QString &program, const QString &errorText) const;

private:
    QString entryPath(const QString &key) const;

    QString folder_;
};

#endif
