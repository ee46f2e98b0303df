#ifndef KITWRIGHT_CONTENTWRITER_H
#define KITWRIGHT_CONTENTWRITER_H

// Writing a content file from a laid-out ContentImage (computeLayout has run): the chunk
// writers in file order, then the checksum. The PARA and INTE chunks are copied whole from the
// base file when it has them beyond their fixed part; data blobs are copied in blocks from the
// slots' source files, never held whole.

#include "contentimage.h"
#include "contenttable.h"

#include <QString>

#include <functional>

class QIODevice;

struct ContentWriteFailure {
    enum class Stage { None, Header, Directory, Para, Inte, Skit, Midi, Sound, Checksum };
    Stage stage = Stage::None;
    TableWriteFailure table; // for Midi and Sound
};

bool writeHeader(QIODevice *out, const ContentImage &image);
bool writeDirectory(QIODevice *out, const ContentImage &image);
// The base file's chunk when the image found it there and it is longer than the fixed part
// (false without a base path then), otherwise the fixed part: always what computeLayout laid out.
bool writePara(QIODevice *out, const ContentImage &image, const QString &basePath);
bool writeInte(QIODevice *out, const ContentImage &image, const QString &basePath);
// The 79-byte header. Its size bytes always describe the records and tables written (160-byte
// kits, 80-byte pads, 5 rows of 8 bytes and 15 bytes), whatever a base file carried.
bool writeSkitHeader(QIODevice *out, const ContentImage &image);
bool writeKitEntries(QIODevice *out, const ContentImage &image);
bool writePadEntries(QIODevice *out, const ContentImage &image);

// Every chunk in order, then (with `seal`) the checksum at offset 12, summed over the written
// file. Without `seal` the field stays 0, for verifyAndSealContentFile to fill in. `out` must be
// open for reading and writing, seekable and empty. `stageDone` (optional) hears of each stage
// written. `summed` (optional) gets the word sums of the stored data, read back as it is
// written, for verifyAndSealContentFile.
bool writeContentFile(QIODevice *out, const ContentImage &image, const QString &basePath,
                      ContentWriteFailure *failure = nullptr,
                      const std::function<void(ContentWriteFailure::Stage)> &stageDone = {},
                      bool seal = true, SummedRanges *summed = nullptr);

#endif
