#ifndef KITWRIGHT_CONTENTVERIFY_H
#define KITWRIGHT_CONTENTVERIFY_H

// Whether a content file is whole: the header check, every chunk accepted by its reader and
// lying inside the file, the word sum 0xFFFFFFFF, every table entry's data inside its own
// chunk after the table, each kit's pad block where its pads are, and every pad reference
// 0xFFFF or below its table's (or the INTE name list's) count.

#include <QString>
#include <QStringList>

class QIODevice;

// Each problem found is one line in `problems` (when given); true when there is none.
bool verifyContentFile(QIODevice *device, QStringList *problems = nullptr);
bool verifyContentFile(const QString &path, QStringList *problems = nullptr);

// The same checks on a file just written with its checksum field still 0 (an unsealed file),
// then the checksum written there, summed in the same pass over the file: the writer's last
// step. The device must be open for reading and writing.
bool verifyAndSealContentFile(QIODevice *device, QStringList *problems = nullptr);

#endif
