#include "contentchecksum.h"

#include "littleendian.h"

#include <QFileDevice>
#include <QIODevice>

#include <algorithm>
#include <thread>
#include <vector>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <unistd.h>
#endif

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

constexpr qint64 kSumBlockSize = 1024 * 1024;

const char kUnreadable[] = "the file cannot be read to its end";
const char kChanged[] = "the file changed while it was read";

#ifdef Q_OS_UNIX
// Adds bytes [begin, end) of a file descriptor, read with pread so that several threads share
// the descriptor; what went wrong, or null.
const char *sumRange(int descriptor, qint64 begin, qint64 end, ContentWordSummer &summer)
{
    std::vector<char> block(size_t(std::min(kSumBlockSize, end - begin)));
    for (qint64 at = begin; at < end;) {
        const ssize_t got =
            pread(descriptor, block.data(), size_t(std::min<qint64>(kSumBlockSize, end - at)), at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return kUnreadable;
        if (got == 0)
            return kChanged;
        summer.add(block.data(), got);
        at += got;
    }
    return nullptr;
}

// A large file is summed in slices on several threads (the word sum does not depend on the
// order of the words), the last slice with the partial-word rule. False when the file is too
// small for that or has no descriptor; the caller then reads it in one pass.
bool sumInSlices(QFileDevice &file, qint64 size, quint32 &sum, const char *&problem)
{
    constexpr qint64 kSlice = 16 * 1024 * 1024;
    const int threads = int(std::min<qint64>(std::max(1u, std::thread::hardware_concurrency()),
                                             std::min<qint64>(16, size / kSlice)));
    const int descriptor = file.handle();
    if (threads <= 1 || descriptor < 0 || (file.isWritable() && !file.flush()))
        return false;
    const qint64 slice = (size / threads) & ~qint64(3);
    const auto count = size_t(threads);
    std::vector<ContentWordSummer> parts(count);
    std::vector<const char *> problems(count, nullptr);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        const qint64 begin = t * slice;
        const qint64 end = t == threads - 1 ? size : begin + slice;
        workers.emplace_back([&, t, begin, end] {
            problems[size_t(t)] = sumRange(descriptor, begin, end, parts[size_t(t)]);
        });
    }
    for (std::thread &w : workers)
        w.join();
    sum = 0;
    problem = nullptr;
    for (int t = 0; t < threads; ++t) {
        sum += parts[size_t(t)].finish();
        if (!problem)
            problem = problems[size_t(t)];
    }
    if (!problem && file.size() != size)
        problem = kChanged;
    return true;
}
#endif

// The word sum of the device's bytes from offset 0 to its end; `problem` says what went wrong,
// or is null. The file is read, not mapped: a mapped file that shrinks while it is summed ends
// the program.
quint32 sumDevice(QIODevice *device, const char *&problem)
{
    problem = kUnreadable;
    if (!device || !device->isReadable() || !device->seek(0))
        return 0;
    const qint64 size = device->size();
#ifdef Q_OS_UNIX
    if (auto *file = qobject_cast<QFileDevice *>(device)) {
        quint32 sum = 0;
        if (sumInSlices(*file, size, sum, problem))
            return sum;
        problem = kUnreadable;
    }
#endif
    ContentWordSummer summer;
    QByteArray block(int(kSumBlockSize), Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const qint64 got = device->read(block.data(), block.size());
        if (got < 0)
            return summer.finish();
        if (got == 0)
            break;
        summer.add(block.constData(), got);
        total += got;
    }
    problem = total != size || device->size() != size ? kChanged : nullptr;
    return summer.finish();
}

} // namespace

quint32 contentWordSum(const QByteArray &bytes)
{
    ContentWordSummer summer;
    summer.add(bytes.constData(), bytes.size());
    return summer.finish();
}

quint32 contentWordSum(QIODevice *device, bool *ok, QString *reason)
{
    const char *problem = nullptr;
    const quint32 sum = sumDevice(device, problem);
    if (ok)
        *ok = !problem;
    if (reason)
        *reason = QString::fromLatin1(problem ? problem : "");
    return sum;
}

void SummedRanges::addWritten(int descriptor, qint64 at, qint64 length)
{
#ifdef Q_OS_UNIX
    const qint64 begin = (at + 3) & ~qint64(3);
    const qint64 end = (at + length) & ~qint64(3);
    if (descriptor < 0 || end <= begin)
        return;
    ContentWordSummer summer;
    if (sumRange(descriptor, begin, end, summer))
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_parts.push_back({begin, end, summer.finish()});
#else
    Q_UNUSED(descriptor)
    Q_UNUSED(at)
    Q_UNUSED(length)
#endif
}

std::vector<SummedRanges::Part> SummedRanges::parts() const
{
    std::vector<Part> sorted;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        sorted = m_parts;
    }
    std::sort(sorted.begin(), sorted.end(),
              [](const Part &a, const Part &b) { return a.begin < b.begin; });
    for (size_t i = 1; i < sorted.size(); ++i) {
        if (sorted[i].begin < sorted[i - 1].end)
            return {};
    }
    return sorted;
}

quint32 contentWordSum(QIODevice *device, const SummedRanges &known, bool *ok, QString *reason)
{
    auto *file = qobject_cast<QFileDevice *>(device);
    std::vector<SummedRanges::Part> parts = known.parts();
    const qint64 size = device ? device->size() : 0;
    const qint64 whole = size & ~qint64(3);
    while (!parts.empty() && parts.back().end > whole)
        parts.pop_back();
#ifdef Q_OS_UNIX
    if (!parts.empty() && size >= 8 && file && file->handle() >= 0 && device->isReadable() &&
        (!file->isWritable() || file->flush())) {
        // The parts start and end on whole words, so every gap between them is whole words too
        // and sums alone.
        const char *problem = nullptr;
        quint32 sum = 0;
        qint64 at = 0;
        for (size_t i = 0; i <= parts.size() && !problem; ++i) {
            const qint64 gapEnd = i < parts.size() ? parts[i].begin : whole;
            ContentWordSummer gap;
            if (gapEnd > at)
                problem = sumRange(file->handle(), at, gapEnd, gap);
            sum += gap.finish();
            if (i < parts.size()) {
                sum += parts[i].sum;
                at = parts[i].end;
            }
        }
        // A partial last word: its bytes and the high-order bytes of the word before it.
        if (!problem && size > whole) {
            ContentWordSummer last;
            problem = sumRange(file->handle(), whole - 4, size, last);
            quint8 previous[4];
            if (!problem && pread(file->handle(), previous, 4, whole - 4) != 4)
                problem = kUnreadable;
            if (!problem)
                sum += last.finish() - readLe32(previous);
        }
        if (!problem && device->size() != size)
            problem = kChanged;
        if (ok)
            *ok = !problem;
        if (reason)
            *reason = QString::fromLatin1(problem ? problem : "");
        return sum;
    }
#endif
    return contentWordSum(device, ok, reason);
}

quint32 contentChecksum(QIODevice *device, bool *ok, QString *reason)
{
    return ~contentWordSum(device, ok, reason);
}

quint32 contentChecksum(const QByteArray &bytes)
{
    return ~contentWordSum(bytes);
}
