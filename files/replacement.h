#ifndef KITWRIGHT_REPLACEMENT_H
#define KITWRIGHT_REPLACEMENT_H

// The one way a user's file is written: the new file is created beside the target, written
// whole, and renamed over it in one step, so that the target names either its old or its new
// file at every moment and an interrupted or failed write leaves the old one as it was. A
// symbolic link at the output path is written through: the file it leads to is replaced, the
// link stays. The new file takes the replaced file's permission bits and, where the process
// may, its owner and group. Nothing but the program's own new file is ever removed.

#include <QString>

// Where writing to a path lands.
struct OutputTarget {
    QString path; // the path itself, or the file its chain of symbolic links ends at
    bool exists = false;
    uint mode = 0;     // permission bits to give the new file
    qint64 owner = -1; // owner and group of the file replaced; -1 for a new file
    qint64 group = -1;
    QString refusal; // why it must not be written, empty when it may
};

// The target of an output path: an existing file keeps its permission bits, a new one gets
// those of the umask; anything but a regular file (a folder, a device, a FIFO) is refused.
OutputTarget resolveOutputTarget(const QString &path);

class ReplacementFile {
public:
    enum class Commit {
        Replace, // the new file takes the target's place, whatever is there
        NewOnly  // the new file takes the target's name only while nothing else has it
    };

    explicit ReplacementFile(const QString &outputPath);
    // Removes the new file unless it was committed or kept.
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile &) = delete;
    ReplacementFile &operator=(const ReplacementFile &) = delete;

    const OutputTarget &target() const { return target_; }

    // Creates the new file in the target's folder under a name that marks it as this process's
    // (interruption.h), removing first (once per folder) what killed runs left there. A signal
    // removes it while it exists. False, with errorString(), when the target is refused or nothing
    // can be created.
    bool create();
    QString path() const { return path_; }
    // The new file, open for reading and writing from create() until commit() or the end of
    // the object; -1 otherwise. A writer may use it in place of opening path() again.
    int handle() const { return fd_; }
    // Sets aside the disk blocks of a new file of `size` bytes, where the file system can,
    // without changing its length: writing into blocks set aside takes ext4 a fifth less time
    // than writing into blocks it must find as it goes. Nothing happens where it cannot.
    void reserve(qint64 size);

    // Gives the new file the target's owner and group (where the process may), then its
    // permission bits, makes it durable and renames it to the target. False, with
    // errorString(), when that fails; the target is then as it was and the new file stays
    // until keep() or the destructor.
    bool commit(Commit how = Commit::Replace);
    // After commit: why the replaced file's owner or group could not be kept; empty when they
    // were (or there was no file to replace).
    QString ownerNote() const { return ownerNote_; }

    // Leaves the new file where it is, under its own name (a rename that failed).
    void keep();

    QString errorString() const { return error_; }

private:
    void discard();
    // Closes the new file's descriptor; false when the close reported an error.
    bool closeHandle();

    OutputTarget target_;
    QString path_;
    int fd_ = -1;
    QString error_;
    QString ownerNote_;
};

#endif
