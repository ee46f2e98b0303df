#ifndef KITWRIGHT_TESTFILES_H
#define KITWRIGHT_TESTFILES_H

// Whole files written and read back by the tests.

#include <QByteArray>
#include <QFile>
#include <QString>

// Whether all of bytes went to the file at path (made or emptied first).
inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The file's bytes; empty when it cannot be read.
inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

#endif
