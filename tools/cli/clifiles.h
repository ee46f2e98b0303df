#ifndef KITWRIGHT_CLI_CLIFILES_H
#define KITWRIGHT_CLI_CLIFILES_H

// The files that kitwright-cli reads and writes: only regular files are read or replaced, a
// symbolic link is written through, and an output is replaced only by a complete new file.

#include <QString>

#include <sys/types.h>

// Where writing to a path lands.
struct OutputTarget {
    QString path;    // the path itself, or the file its chain of symbolic links ends at
    bool exists;     // path names a file now
    mode_t mode;     // permission bits to give the new file
    QString refusal; // why it must not be written, empty when it may
};

// The target of an output path: an existing file keeps its permission bits, a new one gets
// those of the umask; anything but a regular file (or a name that does not exist) is refused.
OutputTarget resolveOutputTarget(const QString &path);

// A file beside an output target that becomes the target by a rename once it is complete. It is
// removed when the work fails, when it goes out of scope uncommitted, and when SIGINT, SIGTERM
// or SIGHUP ends the program meanwhile. One at a time.
class PartialOutput {
public:
    explicit PartialOutput(const OutputTarget &target);
    ~PartialOutput();
    PartialOutput(const PartialOutput &) = delete;
    PartialOutput &operator=(const PartialOutput &) = delete;

    // Creates the file; false when it cannot be created.
    bool create();
    QString path() const { return partialPath; }
    // Gives the file its permission bits and renames it over the target.
    bool commit();

private:
    void discard();

    OutputTarget target;
    QString partialPath;
};

#endif
