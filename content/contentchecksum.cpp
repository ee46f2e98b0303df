#include "contentchecksum.h"

#include "littleendian.h"

#include <QIODevice>

#include <algorithm>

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
