#ifndef KITWRIGHT_CONTENTVERIFY_H
#define KITWRIGHT_CONTENTVERIFY_H

// Whether a content file is whole, stricter than the readers: the header check, every chunk
// accepted by its reader, and the layout a written file has. The header, the directory and the
// chunks it names cover the file exactly (no overlap, no byte outside them, nothing after the
// last); every length agrees with what its chunk holds (INDE with its entries, INTE with its
// names, SKIT with its size bytes, tables and kits, MIDI and SOUN with their tables and data);
// reserved fields are 0; each known chunk is named once; each table entry's data follows the
// one before it; each MIDI entry is a Standard MIDI File; each kit's pad block is where its
// pads are; every pad reference is 0xFFFF or below its table's (or the INTE list's) count; and
// the words sum to 0xFFFFFFFF.

#include <QString>
#include <QStringList>

class QIODevice;
class SummedRanges;

// Each problem found is one line in `problems` (when given); true when there is none.
bool verifyContentFile(QIODevice *device, QStringList *problems = nullptr);
bool verifyContentFile(const QString &path, QStringList *problems = nullptr);

// The same checks on a file just written with its checksum field still 0 (an unsealed file),
// but for the insides of INTE and of stored MIDI data, which are copied unchanged from the
// user's files; then the checksum written there, summed in the same pass over the file: the
// writer's last step. Parts in `known` were read back and summed as they were written, and are
// not read again. The device must be open for reading and writing.
bool verifyAndSealContentFile(QIODevice *device, QStringList *problems = nullptr,
                              const SummedRanges *known = nullptr);

#endif
