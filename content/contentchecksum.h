#ifndef KITWRIGHT_CONTENTCHECKSUM_H
#define KITWRIGHT_CONTENTCHECKSUM_H

// The whole-file checksum stored at offset 12 of a content file.
//
// The file is summed as consecutive little-endian 32-bit words into a wrapping 32-bit sum. When
// the length is not a multiple of 4, the 1 to 3 bytes of the last read fill the low-order bytes
// of a last word whose high-order bytes are those of the word read just before it (zeros when
// there is none), and that word is added too. The checksum is the complement of the sum,
// computed with header bytes 8 to 15 zero, so a finished file sums to 0xFFFFFFFF.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <mutex>
#include <vector>

class QIODevice;

constexpr quint32 kChecksumTotal = 0xFFFFFFFF;

// The word sum of bytes handed over in pieces of any size, in file order.
class ContentWordSummer {
public:
    void add(const char *data, qint64 size);
    quint32 finish() const;

private:
    void push(quint8 byte);

    quint8 m_word[4] = {0, 0, 0, 0};
    int m_filled = 0;
    quint32 m_sum = 0;
};

// The word sum of the bytes.
quint32 contentWordSum(const QByteArray &bytes);

// The word sum of the device's whole content, read from offset 0 to its end. `ok` (optional)
// is false when the device is not open for reading or a read fails ("the file cannot be read to
// its end" in `reason`), or when the device's size was not the same before and after, or not
// the number of bytes read ("the file changed while it was read").
quint32 contentWordSum(QIODevice *device, bool *ok = nullptr, QString *reason = nullptr);

// Word sums of parts of a file just written, each read back from the file as soon as it was
// written, so that the whole-file sum need not read those parts again. Parts hold whole words
// at offsets that are multiples of 4. Filled from several threads at once.
class SummedRanges {
public:
    struct Part {
        qint64 begin = 0;
        qint64 end = 0;
        quint32 sum = 0;
    };

    // Reads back the whole words within bytes [at, at + length) of the open file and keeps
    // their sum; a part that cannot be read is left to the whole-file sum.
    void addWritten(int descriptor, qint64 at, qint64 length);
    // The parts in file order; none at all when any two overlap (a part written twice).
    std::vector<Part> parts() const;

private:
    mutable std::mutex m_mutex;
    std::vector<Part> m_parts;
};

// The word sum of the device's whole content as above, reading only what `known` does not
// hold (the last two words are always read, for the partial-word rule).
quint32 contentWordSum(QIODevice *device, const SummedRanges &known, bool *ok = nullptr,
                       QString *reason = nullptr);

// The checksum (complement of the word sum) of the bytes and of the device's whole content.
quint32 contentChecksum(const QByteArray &bytes);
quint32 contentChecksum(QIODevice *device, bool *ok = nullptr, QString *reason = nullptr);

#endif
