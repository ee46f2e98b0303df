#ifndef KITWRIGHT_FILEREPLACE_H
#define KITWRIGHT_FILEREPLACE_H

#include <QString>

// The first of path + "000000000", path + "000000001", ... that names no file.
QString numberedSiblingPath(const QString &path);

// Renames `from` over `to` in one step: `to` names either its old file or the new one at every
// moment; on POSIX systems the new file first takes the old file's permission bits. False (with
// the system's reason) when that or the rename fails; both files are then as before.
bool replaceFile(const QString &from, const QString &to, QString *reason = nullptr);

// Makes the bytes of an open file durable before it replaces another.
bool syncFile(int handle);

#endif
