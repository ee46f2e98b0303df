#ifndef KITWRIGHT_CLI_CLIFILES_H
#define KITWRIGHT_CLI_CLIFILES_H

// The files that kitwright-cli reads: only regular files. What it writes goes through
// ReplacementFile (replacement.h).

#include <QString>

// What path names when it is not a regular file ("a directory", "a FIFO", "a device", "a
// socket"), following symbolic links; empty for a regular file or a path that names nothing.
// Tells without opening the file, so a FIFO cannot hang the program.
QString nonRegularKind(const QString &path);

#endif
