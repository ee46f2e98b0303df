#include "contentchecksum.h"

#include "littleendian.h"

#include <QIODevice>

namespace {

// Adds bytes as they come, 4 at a time. The word buffer is filled in place, so a partial last
// word keeps the high-order bytes of the word before it.
class WordSummer {
public:
    void add(const char *data, qint64 size)
    {
        for (qint64 i = 0; i < size; ++i) {
            m_word[m_filled++] = quint8(data[i]);
            if (m_filled == 4) {
                m_sum += readLe32(m_word);
                m_filled = 0;
            }
        }
    }

    quint32 finish() const { return m_filled ? quint32(m_sum + readLe32(m_word)) : m_sum; }

private:
    quint8 m_word[4] = {0, 0, 0, 0};
    int m_filled = 0;
    quint32 m_sum = 0;
};

} // namespace

quint32 contentWordSum(const QByteArray &bytes)
{
    WordSummer summer;
    summer.add(bytes.constData(), bytes.size());
    return summer.finish();
}

quint32 contentWordSum(QIODevice *device, bool *ok)
{
    if (ok)
        *ok = false;
    if (!device || !device->isReadable() || !device->seek(0))
        return 0;
    WordSummer summer;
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
