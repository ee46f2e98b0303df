#ifndef KITWRIGHT_CONTENTREADER_H
#define KITWRIGHT_CONTENTREADER_H

// Checking and reading content files. The readers show nothing: each returns true or false and,
// when `reason` is given, puts a short English reason for a false result there.
//
// Every reader takes an open, readable, random-access device and seeks to its own chunk; the
// directory must be read first. Every read is checked: a chunk or table that ends before the
// bytes read from it fails, and no field is ever taken from bytes that were not read. Counts
// beyond the image's room (50 kits, 1024 MIDI entries, 1200 sound entries, table C of 5 rows of
// 8 bytes, table D of 15 bytes) and entries whose data lies outside the file are refused.
// A reader that fails leaves the parts of the image it reads as they were.

#include "contentimage.h"

#include <QString>

class QIODevice;

// True if the path, trimmed, is not empty, the file opens for reading, holds at least 16 bytes
// and starts with the magic, the format identifier and version 1. The file is closed again.
bool checkContentHeader(const QString &path, QString *reason = nullptr);

// The same check on the first 16 bytes of an open device.
bool checkContentHeader(QIODevice *device, QString *reason = nullptr);

// The header fields (offset 0) of an open device; false when it has fewer than 16 bytes.
bool readContentHeader(QIODevice *device, ContentHeader &header, QString *reason = nullptr);

// The INDE chunk at offset 16: entry count 5 to 10, the offsets of the five known chunks
// (others ignored, a later duplicate wins), and the PARA and INTE lengths and found places.
// PARA or INTE is absent (default length, found place 0) when the directory names none, another
// chunk lies at its offset or the offset lies past the end of the file; one that is there and
// runs past the end of the file is refused.
bool readDirectory(ContentImage &image, QIODevice *device, QString *reason = nullptr);

// The INTE chunk: counts, tables A and B and the internal MIDI and sound names. Names that run
// past the chunk's declared length are refused.
bool readInte(ContentImage &image, QIODevice *device, QString *reason = nullptr);

// The SKIT chunk: header, kit entries and pad entries. Pads are read in sequence after the
// last kit entry; the stored pad block offsets are not used for positioning.
bool readSkit(ContentImage &image, QIODevice *device, QString *reason = nullptr);

// The MIDI chunk: count and entries (name field raw, data offset and length, bytes A to C).
// Source paths and offsets of the slots are not touched.
bool readMidi(ContentImage &image, QIODevice *device, QString *reason = nullptr);

// The SOUN chunk: count and entries (name field raw, data offset and length, word A, bytes A
// and B). Source paths and offsets of the slots are not touched.
bool readSoun(ContentImage &image, QIODevice *device, QString *reason = nullptr);

// Directory, INTE, SKIT, SOUN and MIDI in this order, stopping at the first failure.
bool readContent(ContentImage &image, QIODevice *device, QString *reason = nullptr);

#endif
