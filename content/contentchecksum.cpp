#include "contentchecksum.h"

#include "littleendian.h"

#include <QFileDevice>
#include <QIODevice>

#include <algorithm>

#include <thread>
#include <vector>

void ContentWordSummer::add(const char *data, qint64 size)
{
    qint64 i = 0;
    while (i < size && m_filled != 0)
        push(quint8(data[i++]));
    // Whole words straight from the buffer.
    const auto *p = reinterpret_cast<const quint8 *>(data);
    quint32 sum = m_sum;
    const qint64 start = i;
    for (; i + 4 <= size; i += 4)
        sum += readLe32(p + i);
    m_sum = sum;
    // A partial last word takes its high-order bytes from the last whole word.
    if (i > start)
        std::copy(p + i - 4, p + i, m_word);
    while (i < size)
        push(quint8(data[i++]));
}

void ContentWordSummer::push(quint8 byte)
{
    m_word[m_filled++] = byte;
    if (m_filled == 4) {
        m_sum += readLe32(m_word);
        m_filled = 0;
    }
}

quint32 ContentWordSummer::finish() const
{
    return m_filled ? quint32(m_sum + readLe32(m_word)) : m_sum;
}

namespace {

// Sums a file through a read-only mapping of it, which spares copying its bytes; false when the
// system does not map it (the caller then reads it).
// Adds mapped bytes; a large file is summed in slices on several threads (the word sum does not
// depend on the order of the words), the last slice with the partial-word rule.
quint32 wordSumOf(const char *data, qint64 size)
{
    constexpr qint64 kSlice = 16 * 1024 * 1024;
    const int threads = int(std::min<qint64>(std::max(1u, std::thread::hardware_concurrency()),
                                             std::min<qint64>(8, size / kSlice)));
    if (threads <= 1) {
        ContentWordSummer summer;
        summer.add(data, size);
        return summer.finish();
    }
    const qint64 slice = (size / threads) & ~qint64(3);
    std::vector<ContentWordSummer> parts(size_t(threads - 1));
    std::vector<std::thread> workers;
    for (int t = 0; t < threads - 1; ++t)
        workers.emplace_back([&, t] { parts[size_t(t)].add(data + t * slice, slice); });
    ContentWordSummer last;
    last.add(data + (threads - 1) * slice, size - (threads - 1) * slice);
    for (std::thread &w : workers)
        w.join();
    quint32 sum = last.finish();
    for (const ContentWordSummer &p : parts)
        sum += p.finish();
    return sum;
}

// Sums a file through a read-only mapping of it, which spares copying its bytes; false when the
// system does not map it (the caller then reads it).
bool sumMapped(QFileDevice &file, quint32 &sum)
{
    const qint64 size = file.size();
    if (size <= 0 || (file.isWritable() && !file.flush()))
        return false;
    uchar *mapped = file.map(0, size);
    if (!mapped)
        return false;
    sum = wordSumOf(reinterpret_cast<const char *>(mapped), size);
    file.unmap(mapped);
    return true;
}

} // namespace

quint32 contentWordSum(const QByteArray &bytes)
{
    ContentWordSummer summer;
    summer.add(bytes.constData(), bytes.size());
    return summer.finish();
}

quint32 contentWordSum(QIODevice *device, bool *ok)
{
    if (ok)
        *ok = false;
    if (!device || !device->isReadable() || !device->seek(0))
        return 0;
    if (auto *file = qobject_cast<QFileDevice *>(device)) {
        quint32 sum = 0;
        if (sumMapped(*file, sum)) {
            if (ok)
                *ok = true;
            return sum;
        }
    }
    ContentWordSummer summer;
    QByteArray block(64 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 got = device->read(block.data(), block.size());
        if (got < 0)
            return summer.finish();
        if (got == 0)
            break;
        summer.add(block.constData(), got);
    }
    if (ok)
        *ok = true;
    return summer.finish();
}

quint32 contentChecksum(const QByteArray &bytes)
{
    return ~contentWordSum(bytes);
}

quint32 contentChecksum(QIODevice *device, bool *ok)
{
    return ~contentWordSum(device, ok);
}
