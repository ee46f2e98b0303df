#include "contentformat.h"

quint32 tagValue(const QString &tag)
{
    if (tag.size() != 4)
        return 0;
    quint32 value = 0;
    for (int i = 0; i < 4; ++i) {
        const ushort code = tag.at(i).unicode();
        const quint32 byte = code < 256 ? code : 0;
        value |= byte << (8 * i);
    }
    return value;
}

QString tagText(quint32 tag)
{
    QString text;
    for (int i = 0; i < 4; ++i) {
        const char c = char((tag >> (8 * i)) & 0xFF);
        text += (c >= 0x20 && c < 0x7F) ? QChar::fromLatin1(c) : QChar('.');
    }
    return text;
}

QByteArray encodeName(const QString &name, int width)
{
    QByteArray field(qMax(width, 0), '\0');
    const int used = qMin(name.size(), field.size());
    for (int i = 0; i < used; ++i) {
        const ushort code = name.at(i).unicode();
        field[i] = char(code < 256 ? code : 0);
    }
    return field;
}

bool isValidUtf8(const char *bytes, int size)
{
    int i = 0;
    while (i < size) {
        const quint8 lead = quint8(bytes[i]);
        int more = 0;
        quint32 code = 0;
        quint32 least = 0; // the smallest code point that needs this many bytes
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
            code = lead & 0x1F;
            least = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            code = lead & 0x0F;
            least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            code = lead & 0x07;
            least = 0x10000;
        } else {
            return false;
        }
        if (size - i - 1 < more)
            return false;
        for (int k = 1; k <= more; ++k) {
            const quint8 next = quint8(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += 1 + more;
    }
    return true;
}

QString decodeName(const QByteArray &field, int width)
{
    const int limit = qMin(qMax(width, 0), field.size());
    int end = 0;
    while (end < limit && field.at(end) != '\0')
        ++end;
    // The device and other writers may store UTF-8; this program writes Latin-1 bytes, which
    // are rarely valid UTF-8 once they go beyond ASCII.
    if (isValidUtf8(field.constData(), end))
        return QString::fromUtf8(field.constData(), end);
    return QString::fromLatin1(field.constData(), end);
}
