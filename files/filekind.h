#ifndef KITWRIGHT_FILEKIND_H
#define KITWRIGHT_FILEKIND_H

// The words for what a file's mode names when it is not a regular file, as the refusals of a
// non-regular input (nonRegularKind, contentopen.h) and output (ReplacementFile) give them.

#include <QString>

#include <sys/types.h>

// "a directory", "a FIFO", "a device", "a socket", or "not a regular file" for another kind;
// empty for a regular file.
QString nonRegularModeKind(mode_t mode);

#endif
